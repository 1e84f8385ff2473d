#pragma once

#include "Zarvo/Audio/Plugin/AutomationSetting.h"
#include "Zarvo/Audio/Plugin/MIDICCMessage.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/CoreUtilities/Collection.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using IConstMIDICCSettings = Containers::TIConstVector<IMIDICCSetting>;
using IMIDICCSettings = Containers::TIVector<IMIDICCSetting>;
using IConstAutomationSettings = Containers::TIConstVector<IAutomationSetting>;
using IAutomationSettings = Containers::TIVector<IAutomationSetting>;

// The collections of mappings and automation settings that one plug-in
// instance holds, seen through their interfaces.
using CMIDICCSettingVector =
    Core::TDynamicVector<CMIDICCSetting, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
using CAutomationSettingVector =
    Core::TDynamicVector<CAutomationSetting, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
using CMIDICCSettings =
    CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting, IMIDICCSettings, CMIDICCSettingVector>;
using CAutomationSettings = CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting,
                                                              IAutomationSettings, CAutomationSettingVector>;

// The MIDI side of a plug-in instance: one input mapping per input
// parameter, one output mapping and one automation setting per output
// parameter, and the last control change received.
class IMIDIController
{
public:
    virtual const IConstMIDICCSettings& GetInputCCSettings() const = 0;
    virtual IMIDICCSettings& GetInputCCSettings() = 0;
    virtual const IConstMIDICCSettings& GetOutputCCSettings() const = 0;
    virtual IMIDICCSettings& GetOutputCCSettings() = 0;
    virtual const IConstAutomationSettings& GetAutomationSettings() const = 0;
    virtual IAutomationSettings& GetAutomationSettings() = 0;
    virtual IMIDICCMessage& GetLastMessage() = 0;
    virtual ~IMIDIController() = default;
};

// The controller of one plug-in instance. Its counts are fixed at
// construction; the entries start as default mappings and settings.
class CMIDIController : public IMIDIController
{
public:
    CMIDIController(int inputCount, int outputCount);
    ~CMIDIController() override;

    CMIDIController(const CMIDIController&) = delete;
    CMIDIController& operator=(const CMIDIController&) = delete;

    const IConstMIDICCSettings& GetInputCCSettings() const override;
    IMIDICCSettings& GetInputCCSettings() override;
    const IConstMIDICCSettings& GetOutputCCSettings() const override;
    IMIDICCSettings& GetOutputCCSettings() override;
    const IConstAutomationSettings& GetAutomationSettings() const override;
    IAutomationSettings& GetAutomationSettings() override;
    IMIDICCMessage& GetLastMessage() override;

    // An event of the controller itself; nothing raises it yet.
    Core::IEventProvider& GetChangedEvent();

private:
    CMIDICCSettings m_inputCCSettings;
    CMIDICCSettings m_outputCCSettings;
    CAutomationSettings m_automationSettings;
    CMIDICCMessage m_lastMessage;
    Core::CEventProvider m_changedEvent;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
