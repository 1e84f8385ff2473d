#include "Zarvo/DataModel/Wrappers/CaptureObjectWrapper.h"

namespace Zarvo
{
namespace DataModel
{

template class TIConstCaptureObjectWrapper<float, Objects::IConstParamInfo>;
template class TICaptureObjectWrapper<float, Objects::IConstParamInfo>;
template class TIConstCaptureObjectWrapper<const char*, Objects::IConstStringInfo>;

} // namespace DataModel
} // namespace Zarvo
