#pragma once

#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// Short names of the capture objects that links, connections and computed
// values bind to.
using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;
using ICaptureParam = TICaptureObject<float, IConstParamInfo>;
using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction&, IConstCurveInfo>;
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using IConstCaptureString = TIConstCaptureObject<const char*, IConstStringInfo>;
using ICaptureString = TICaptureObject<const char*, IConstStringInfo>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
