#include "Zarvo/DataModel/Objects/CaptureParamTimeLink.h"

#include "Zarvo/Core/Value.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider* timerProvider,
                                             IConstCaptureParam* source, ICaptureParam* destination)
    : TCaptureObjectTimeLink<IConstCaptureParam, ICaptureParam>(timerProvider, source, destination)
{
}

CCaptureParamTimeLink::~CCaptureParamTimeLink() = default;

bool CCaptureParamTimeLink::PrepareAnimation()
{
    if (m_pDestination == nullptr || m_pSource == nullptr)
        return false;
    m_fStartValue = m_pDestination->GetValue();
    float goal = m_pSource->GetValue();
    const IConstParamInfo& info = m_pDestination->GetInfo();
    if (!(goal <= info.GetMax()))
        goal = info.GetMax();
    if (goal < info.GetMin())
        goal = info.GetMin();
    m_fGoalValue = goal;
    return Core::IsValueChange(m_fStartValue, m_fGoalValue);
}

bool CCaptureParamTimeLink::UpdateAnimation(double fraction)
{
    if (m_pDestination == nullptr)
        return true;
    if (!Core::IsValueChange(m_pDestination->GetValue(), m_fGoalValue))
        return false;
    // The last step lands on the goal exactly, whatever the rounding of the
    // straight line.
    const float value = fraction >= 1.0
                            ? m_fGoalValue
                            : m_fStartValue + static_cast<float>(fraction) * (m_fGoalValue - m_fStartValue);
    m_pDestination->SetValue(value);
    return true;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
