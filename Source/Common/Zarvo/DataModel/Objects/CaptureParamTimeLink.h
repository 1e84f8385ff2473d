#pragma once

#include "Zarvo/DataModel/CaptureObjectTimeLink.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/System/TimerProvider.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The animated parameter link: the destination glides along a straight line
// from its value when the source changed to the source's value, clamped into
// the destination's range. The last step writes the goal itself. No
// animation starts when the destination already holds the goal.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<IConstCaptureParam, ICaptureParam>
{
public:
    // The timer provider may be null (no ticks: only a duration of 0 or
    // less animates); source and destination may be null.
    CCaptureParamTimeLink(System::ITimerProvider* timerProvider, IConstCaptureParam* source,
                          ICaptureParam* destination);
    ~CCaptureParamTimeLink() override;

protected:
    bool PrepareAnimation() override;
    bool UpdateAnimation(double fraction) override;

private:
    float m_fStartValue = 0.0f;
    float m_fGoalValue = 0.0f;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
