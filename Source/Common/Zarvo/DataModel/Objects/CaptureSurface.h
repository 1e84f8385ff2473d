#pragma once

#include "Zarvo/DataModel/Objects/CaptureFunction.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Math/SharedDefaults.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A stored surface, read-only (see TConstCaptureFunction): a function of
// two variables. Without a function it holds an owned copy of the shared
// average, so that it reads as the average of its two variables.
using CConstCaptureSurface = TConstCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                                                   &Math::Detail::SharedAverage>;

// A stored surface that can be set (see TCaptureFunction).
using CCaptureSurface =
    TCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo, &Math::Detail::SharedAverage>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
