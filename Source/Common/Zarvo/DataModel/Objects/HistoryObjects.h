#pragma once

#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/HistoryObject.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Math/SweptCurvesFunction.h"
#include "Zarvo/Math/SweptValues.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The history objects sample a source on every tick of a timer and present
// the record as a read-only data-model object. The time axis runs from minus
// the history length (in seconds) up to 0, the newest sample. Changing the
// refresh time or the length empties the history. Paused, they take no
// sample and raise nothing; the timer keeps running. They poll their source
// and never listen to it; their gesture events are never raised.
//
// The history holds at most 2^20 samples whatever length and refresh time
// it is given; a negative length counts as 0.
//
// Timer ticks, reads and changes all run on the skin model's timer thread.

extern template class THistoryObject<Math::IFunction, IConstCurveInfo, CCurveInfo, Math::CSweptValues,
                                     IConstCaptureParam>;
extern template class THistoryObject<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                                     Math::CSweptCurvesFunction, IConstCaptureCurve>;

// A parameter's recent past as a curve: its X axis is time, its Y axis the
// parameter's description. Before the first samples, and for times older
// than the oldest, the curve shows the parameter's default.
class CCurveFromParamOverTime : public THistoryObject<Math::IFunction, IConstCurveInfo, CCurveInfo,
                                                      Math::CSweptValues, IConstCaptureParam>
{
public:
    // Samples every 50 ms over 10 s. A null source leaves the curve
    // unbound; a null timer provider takes no sample.
    CCurveFromParamOverTime(IConstCaptureParam* source, System::ITimerProvider* timerProvider);

    // Binds the parameter to record; its default and description become the
    // curve's default and Y axis. Samples taken so far stay.
    void SetSource(IConstCaptureParam& source);
    // Unbinds the parameter; the default becomes 0.
    void Disconnect() override;
};

// A curve's recent past as a surface: X is time, Y the curve's X axis and
// the value (Z) the curve's Y axis. Without a sample for a time it shows a
// constant at the curve's Y default.
class CCaptureSurfaceFromCurveOverTime
    : public THistoryObject<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo,
                            Math::CSweptCurvesFunction, IConstCaptureCurve>
{
public:
    // Samples every 100 ms over 10 s. A null source leaves the surface
    // unbound; a null timer provider takes no sample.
    CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* source, System::ITimerProvider* timerProvider);
    ~CCaptureSurfaceFromCurveOverTime() override;

    // Binds the curve to record; its axes give the surface's Y and Z axes.
    void SetSource(IConstCaptureCurve& source);
    // Unbinds the curve; the default becomes a constant 0; raises
    // value-changed.
    void Disconnect() override;
    // The history length; empties the history and, unlike the curve's,
    // raises value-changed.
    void SetDurationMs(int milliseconds);

private:
    void Unbind();
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
