#pragma once

#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/CaptureValueMTProxy.h"
#include "Zarvo/DataModel/ObjectMTProxy.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/DataModel/Objects/ValueHolders.h"
#include "Zarvo/Math/Function.h"

// The thread-crossing proxies of the data model's objects: parameters,
// strings, curves and surfaces, read-only and writable. They are compiled
// once, in the data-model library.

namespace Zarvo
{
namespace DataModel
{

extern template class TConstCaptureMTProxy<TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                           Objects::IConstParamInfo,
                                           TPublishedValue<float, Objects::CParamFloatValueHolder>>;
extern template class TCaptureMTProxy<
    TICaptureObject<float, Objects::IConstParamInfo>, TIConstCaptureObject<float, Objects::IConstParamInfo>,
    Objects::IConstParamInfo, TPublishedValue<float, Objects::CParamFloatValueHolder>>;
extern template class TConstCaptureMTProxy<TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                           Objects::IConstStringInfo,
                                           TPublishedValue<const char*, Objects::CStringValueHolder>>;
extern template class TCaptureMTProxy<TICaptureObject<const char*, Objects::IConstStringInfo>,
                                      TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                      Objects::IConstStringInfo,
                                      TPublishedValue<const char*, Objects::CStringValueHolder>>;
extern template class TConstCaptureMTProxy<
    TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>, Objects::IConstCurveInfo,
    TPublishedFunction<Math::IFunction>>;
extern template class TCaptureMTProxy<TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                      TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                      Objects::IConstCurveInfo, TPublishedFunction<Math::IFunction>>;
extern template class TConstCaptureMTProxy<
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
    Objects::IConstSurfaceInfo, TPublishedFunction<Math::IBinaryFunction>>;
extern template class TCaptureMTProxy<
    TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
    Objects::IConstSurfaceInfo, TPublishedFunction<Math::IBinaryFunction>>;

namespace Objects
{

// Short names of the eight instances.
using CConstCaptureParamMTProxy = TConstCaptureValueMTProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                                            IConstParamInfo, float, CParamFloatValueHolder>;
using CCaptureParamMTProxy = TCaptureValueMTProxy<TICaptureObject<float, IConstParamInfo>,
                                                  TIConstCaptureObject<float, IConstParamInfo>,
                                                  IConstParamInfo, float, CParamFloatValueHolder>;
using CConstCaptureStringMTProxy =
    TConstCaptureValueMTProxy<TIConstCaptureObject<const char*, IConstStringInfo>, IConstStringInfo,
                              const char*, CStringValueHolder>;
using CCaptureStringMTProxy = TCaptureValueMTProxy<TICaptureObject<const char*, IConstStringInfo>,
                                                   TIConstCaptureObject<const char*, IConstStringInfo>,
                                                   IConstStringInfo, const char*, CStringValueHolder>;
using CConstCaptureCurveMTProxy =
    TConstObjectMTProxy<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>, IConstCurveInfo,
                        Math::IFunction>;
using CCaptureCurveMTProxy = TObjectMTProxy<TICaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                            TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                            IConstCurveInfo, Math::IFunction>;
using CConstCaptureSurfaceMTProxy =
    TConstObjectMTProxy<TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>,
                        IConstSurfaceInfo, Math::IBinaryFunction>;
using CCaptureSurfaceMTProxy =
    TObjectMTProxy<TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>,
                   TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>, IConstSurfaceInfo,
                   Math::IBinaryFunction>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
