#include "Zarvo/Audio/Plugin/MIDIController.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

CMIDIController::CMIDIController(int inputCount, int outputCount)
{
    m_inputCCSettings.GetVector().SetSize(inputCount, true);
    m_outputCCSettings.GetVector().SetSize(outputCount, true);
    m_automationSettings.GetVector().SetSize(outputCount, true);
}

CMIDIController::~CMIDIController() = default;

const IConstMIDICCSettings& CMIDIController::GetInputCCSettings() const
{
    return m_inputCCSettings;
}

IMIDICCSettings& CMIDIController::GetInputCCSettings()
{
    return m_inputCCSettings;
}

const IConstMIDICCSettings& CMIDIController::GetOutputCCSettings() const
{
    return m_outputCCSettings;
}

IMIDICCSettings& CMIDIController::GetOutputCCSettings()
{
    return m_outputCCSettings;
}

const IConstAutomationSettings& CMIDIController::GetAutomationSettings() const
{
    return m_automationSettings;
}

IAutomationSettings& CMIDIController::GetAutomationSettings()
{
    return m_automationSettings;
}

IMIDICCMessage& CMIDIController::GetLastMessage()
{
    return m_lastMessage;
}

Core::IEventProvider& CMIDIController::GetChangedEvent()
{
    return m_changedEvent;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
