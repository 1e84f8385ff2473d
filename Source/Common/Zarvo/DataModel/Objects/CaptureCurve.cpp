#include "Zarvo/DataModel/Objects/CaptureCurve.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

template class TConstCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo,
                                     &Math::Detail::SharedIdentity>;
template class TCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo, &Math::Detail::SharedIdentity>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
