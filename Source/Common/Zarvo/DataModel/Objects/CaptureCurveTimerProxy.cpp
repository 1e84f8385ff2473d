#include "Zarvo/DataModel/Objects/CaptureCurveTimerProxy.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace Detail
{

CPublishedCurveCopy::~CPublishedCurveCopy()
{
    delete m_pCopy;
}

void CPublishedCurveCopy::Take(IConstCaptureCurveFactory& source)
{
    Math::IFunction* copy = source.CreateFunction();
    if (copy == nullptr)
        copy = source.GetInfo().GetDefaultFunction().Clone();
    delete m_pCopy;
    m_pCopy = copy;
}

} // namespace Detail

template class TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo,
                                             IConstCaptureCurveFactory, Detail::CPublishedCurveCopy>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
