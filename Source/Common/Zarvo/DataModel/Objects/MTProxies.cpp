#include "Zarvo/DataModel/Objects/MTProxies.h"

namespace Zarvo
{
namespace DataModel
{

template class TConstCaptureValueMTProxy<TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                         Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>;
template class TCaptureValueMTProxy<TICaptureObject<float, Objects::IConstParamInfo>,
                                    TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                    Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>;
template class TConstCaptureValueMTProxy<TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                         Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;
template class TCaptureValueMTProxy<TICaptureObject<const char*, Objects::IConstStringInfo>,
                                    TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                    Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;
template class TConstObjectMTProxy<TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                   Objects::IConstCurveInfo, Math::IFunction>;
template class TObjectMTProxy<TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                              TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                              Objects::IConstCurveInfo, Math::IFunction>;
template class TConstObjectMTProxy<
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
    Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
template class TObjectMTProxy<TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                              TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                              Objects::IConstSurfaceInfo, Math::IBinaryFunction>;

} // namespace DataModel
} // namespace Zarvo
