#include "Zarvo/DataModel/Objects/CaptureSurface.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

template class TConstCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                                     &Math::Detail::SharedAverage>;
template class TCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                                &Math::Detail::SharedAverage>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
