#pragma once

#include "Zarvo/DataModel/Objects/CaptureFunction.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Math/SharedDefaults.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A stored curve, read-only (see TConstCaptureFunction). Without a function
// it holds an owned copy of the shared identity, so that it reads as y = x.
using CConstCaptureCurve =
    TConstCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo, &Math::Detail::SharedIdentity>;

// A stored curve that can be set (see TCaptureFunction).
using CCaptureCurve =
    TCaptureFunction<Math::IFunction, IConstCurveInfo, CCurveInfo, &Math::Detail::SharedIdentity>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
