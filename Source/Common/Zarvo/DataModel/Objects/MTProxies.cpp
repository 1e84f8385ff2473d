#include "Zarvo/DataModel/Objects/MTProxies.h"

namespace Zarvo
{
namespace DataModel
{

template class TConstCaptureMTProxy<TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                    Objects::IConstParamInfo,
                                    TPublishedValue<float, Objects::CParamFloatValueHolder>>;
template class TCaptureMTProxy<
    TICaptureObject<float, Objects::IConstParamInfo>, TIConstCaptureObject<float, Objects::IConstParamInfo>,
    Objects::IConstParamInfo, TPublishedValue<float, Objects::CParamFloatValueHolder>>;
template class TConstCaptureMTProxy<TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                    Objects::IConstStringInfo,
                                    TPublishedValue<const char*, Objects::CStringValueHolder>>;
template class TCaptureMTProxy<TICaptureObject<const char*, Objects::IConstStringInfo>,
                               TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                               Objects::IConstStringInfo,
                               TPublishedValue<const char*, Objects::CStringValueHolder>>;
template class TConstCaptureMTProxy<TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                    Objects::IConstCurveInfo, TPublishedFunction<Math::IFunction>>;
template class TCaptureMTProxy<TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                               TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                               Objects::IConstCurveInfo, TPublishedFunction<Math::IFunction>>;
template class TConstCaptureMTProxy<
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
    Objects::IConstSurfaceInfo, TPublishedFunction<Math::IBinaryFunction>>;
template class TCaptureMTProxy<TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                               TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                               Objects::IConstSurfaceInfo, TPublishedFunction<Math::IBinaryFunction>>;

} // namespace DataModel
} // namespace Zarvo
