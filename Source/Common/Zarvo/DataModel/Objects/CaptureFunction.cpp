#include "Zarvo/DataModel/Objects/CaptureFunction.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

template class TConstCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo,
                                     &Math::Detail::SharedIdentity>;
template class TCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo, &Math::Detail::SharedIdentity>;
template class TConstCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                                     &Math::Detail::SharedAverage>;
template class TCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                                &Math::Detail::SharedAverage>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
