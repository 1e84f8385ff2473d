// The wrappers through which the plug-in publishes its MIDI mappings, the
// last control change and the pause switches of its timer proxies.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "ManualTimerProvider.h"
#include "PluginTestSupport.h"
#include "Zarvo/Audio/Plugin/ExposedSettingWrappers.h"
#include "Zarvo/Audio/Plugin/MIDICCMessage.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"

using namespace ZarvoTest;
namespace Plugin = Zarvo::Audio::Plugin;
namespace Objects = Zarvo::DataModel::Objects;
using Wrapper = Zarvo::DataModel::TICaptureObject<float, Objects::IConstParamInfo>;

namespace
{

const Objects::CParamInfo kFrequency(2, "Frequency", "Hz", "centre", nullptr, 20.0f, 22000.0f, 650.0f);

std::string ValueText(const Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText().ToText(text, value);
    return Take(text);
}

std::unique_ptr<Wrapper> Make(Plugin::EMIDICCPart part, Plugin::IMIDICCSetting& setting)
{
    return std::unique_ptr<Wrapper>(Plugin::CreateMIDICCWrapper(part, setting, kFrequency));
}

} // namespace

TEST(ExposedWrappers, IntegerPartsTruncateAndDoNotClamp)
{
    Plugin::CMIDICCSetting setting;
    auto channel = Make(Plugin::kMIDICCChannel, setting);
    struct SCase
    {
        float written;
        int stored;
    };
    for (const SCase& c : {SCase{2.9f, 2}, SCase{-0.5f, 0}, SCase{40.0f, 40}, SCase{16.0f, 16}})
    {
        channel->SetValue(c.written);
        EXPECT_EQ(setting.GetChannel(), c.stored) << c.written;
        EXPECT_EQ(channel->GetValue(), static_cast<float>(c.stored));
    }
}

TEST(ExposedWrappers, EnabledPartIsOnForAnyValueButZeroAndNaN)
{
    Plugin::CMIDICCSetting setting;
    auto enabled = Make(Plugin::kMIDICCEnabled, setting);
    struct SCase
    {
        float written;
        bool on;
    };
    const SCase cases[] = {{0.25f, true}, {0.0f, false}, {1.0f, true}, {std::nanf(""), false}, {-3.0f, true}};
    for (const SCase& c : cases)
    {
        enabled->SetValue(c.written);
        EXPECT_EQ(setting.IsEnabled(), c.on) << c.written;
        EXPECT_EQ(enabled->GetValue(), c.on ? 1.0f : 0.0f);
    }
}

TEST(ExposedWrappers, MappingWrappersRaiseOneEventPerActualChange)
{
    Plugin::CMIDICCSetting setting;
    setting.SetNumber(12);
    auto number = Make(Plugin::kMIDICCNumber, setting);
    auto min = Make(Plugin::kMIDICCMin, setting);
    auto enabled = Make(Plugin::kMIDICCEnabled, setting);
    CEventJournal journal;
    journal.Listen(number->GetValueChangedEvent(), "number");
    journal.Listen(min->GetValueChangedEvent(), "min");
    journal.Listen(enabled->GetValueChangedEvent(), "enabled");

    number->SetValue(12.0f);
    EXPECT_TRUE(journal.Entries().empty());
    number->SetValue(13.0f);
    // The channel, number, min and max wrappers follow the mapping's change
    // event, which any field raises.
    EXPECT_EQ(journal.Entries(), (Journal{"number", "min"}));
    journal.Clear();
    min->SetValue(100.0f);
    EXPECT_EQ(setting.GetMin(), 100.0f);
    EXPECT_EQ(journal.Entries(), (Journal{"number", "min"}));
    journal.Clear();
    setting.SetEnabled(true);
    EXPECT_EQ(journal.Entries(), (Journal{"enabled", "number", "min"}));
}

TEST(ExposedWrappers, MappingDescriptionsFollowTheParameter)
{
    struct SCase
    {
        Plugin::EMIDICCPart part;
        const char* name;
        int type;
        float min, defaultValue, max;
        const char* unit;
        float shown;
        const char* text;
    };
    const SCase cases[] = {
        {Plugin::kMIDICCChannel, "Frequency Channel", 1, 0, 0, 16, "", 3.0f, "3"},
        {Plugin::kMIDICCNumber, "Frequency CC", 1, 0, 65, 127, "", 64.0f, "64"},
        {Plugin::kMIDICCMin, "Frequency min", 2, 20, 650, 22000, "Hz", 0.0f, nullptr},
        {Plugin::kMIDICCMax, "Frequency max", 2, 20, 650, 22000, "Hz", 0.0f, nullptr},
        {Plugin::kMIDICCEnabled, "Frequency Enabled", 0, 0, 0, 1, "", 1.0f, "On"},
    };
    Plugin::CMIDICCSetting setting;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        static const char* const kPartNames[] = {"channel", "cc", "min", "max", "enabled"};
        EXPECT_STREQ(Plugin::GetMIDICCPartName(c.part), kPartNames[c.part]);
        auto wrapper = Make(c.part, setting);
        const Objects::IConstParamInfo& info = wrapper->GetInfo();
        EXPECT_STREQ(info.GetName(), c.name);
        EXPECT_EQ(info.GetType(), c.type);
        EXPECT_EQ(info.GetMin(), c.min);
        EXPECT_EQ(info.GetDefault(), c.defaultValue);
        EXPECT_EQ(info.GetMax(), c.max);
        EXPECT_STREQ(info.GetUnit() != nullptr ? info.GetUnit() : "", c.unit);
        if (c.text != nullptr)
        {
            EXPECT_EQ(ValueText(info, c.shown), c.text);
        }
        else
        {
            EXPECT_EQ(ValueText(info, 1000.0f), ValueText(kFrequency, 1000.0f));
        }
    }
}

TEST(ExposedWrappers, LastMessageWrappersReadTheMessageOrTheirDefault)
{
    CManualTimerProvider timers;
    Plugin::CMIDICCMessage message;
    Plugin::CConstMIDICCMessageTimerProxy proxy(&message, &timers);
    std::unique_ptr<Plugin::CMIDICCMessageWrapper> channel(Plugin::CreateLastMessageChannelWrapper(proxy));
    std::unique_ptr<Plugin::CMIDICCMessageWrapper> number(Plugin::CreateLastMessageNumberWrapper(proxy));
    EXPECT_STREQ(channel->GetInfo().GetName(), "Channel");
    EXPECT_EQ(channel->GetInfo().GetMin(), 1.0f);
    EXPECT_EQ(channel->GetInfo().GetMax(), 16.0f);
    EXPECT_EQ(channel->GetInfo().GetDefault(), 1.0f);
    EXPECT_EQ(channel->GetInfo().GetType(), 1);
    EXPECT_STREQ(number->GetInfo().GetName(), "CC");
    EXPECT_EQ(number->GetInfo().GetMax(), 127.0f);
    EXPECT_EQ(number->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(ValueText(channel->GetInfo(), 3.0f), "3.00") << "the display text of a real number";

    CEventJournal journal;
    journal.Listen(channel->GetValueChangedEvent(), "channel");
    Plugin::CMIDICCMessage received;
    received.SetChannel(7);
    received.SetNumber(21);
    received.SetValue(100);
    message.CopyFrom(received, false);
    timers.Tick();
    EXPECT_EQ(journal.Entries(), (Journal{"channel"}));
    EXPECT_EQ(channel->GetValue(), 7.0f);
    EXPECT_EQ(number->GetValue(), 21.0f);

    channel->Disconnect();
    EXPECT_EQ(channel->GetValue(), 1.0f);
}

TEST(ExposedWrappers, PauseSwitchRaisesOnEveryWriteAndStopsItsProxy)
{
    CManualTimerProvider timers;
    Objects::CCaptureParam param;
    param.GetEditableInfo().CopyFrom(kFrequency);
    param.SetValue(650.0f);
    Objects::CCaptureParamTimerProxy proxy(&param, &timers);
    std::unique_ptr<Plugin::CParamProxyPausedWrapper> paused(Plugin::CreatePausedWrapper(proxy, "dsp.input0.paused"));
    const Objects::IConstParamInfo& info = paused->GetInfo();
    EXPECT_STREQ(info.GetName(), "dsp.input0.paused");
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);
    EXPECT_EQ(ValueText(info, 1.0f), "1.00");

    CEventJournal journal;
    journal.Listen(paused->GetValueChangedEvent(), "paused");
    journal.Listen(proxy.GetValueChangedEvent(), "proxy");
    EXPECT_EQ(paused->GetValue(), 0.0f);
    paused->SetValue(1.0f);
    paused->SetValue(1.0f);
    EXPECT_EQ(journal.Entries(), (Journal{"paused", "paused"}));
    EXPECT_EQ(paused->GetValue(), 1.0f);
    EXPECT_TRUE(proxy.IsPaused());

    journal.Clear();
    param.SetValue(1000.0f);
    timers.Tick();
    EXPECT_TRUE(journal.Entries().empty()) << "a paused proxy publishes nothing";
    paused->SetValue(0.0f);
    param.SetValue(2000.0f);
    timers.Tick();
    EXPECT_EQ(journal.Entries(), (Journal{"paused", "proxy"}));

    // The gesture of a wrapper without gesture members is its own.
    CEventJournal gestures;
    gestures.Listen(paused->GetCaptureStartedEvent(), "started");
    gestures.Listen(paused->GetCaptureEndedEvent(), "ended");
    paused->StopCapture();
    paused->StartCapture();
    paused->StartCapture();
    paused->StopCapture();
    EXPECT_EQ(gestures.Entries(), (Journal{"started", "ended"}));
}
