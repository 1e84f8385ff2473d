// MIDI control-change mappings, automation output settings, the copy
// between collections of mappings and the controller that holds them.

#include "PluginTestSupport.h"

#include <cmath>
#include <limits>

#include "Zarvo/Audio/Plugin/AutomationSetting.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/XmlDataObject.h"

using namespace ZarvoTest;
using namespace Zarvo;
using namespace Zarvo::Audio::Plugin;
using Serialization::CMemDataObject;
using Serialization::CXmlDataObject;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The record of an object as compact XML text inside a root "r".
std::string RecordText(const Serialization::ISerialize& object, bool* result = nullptr)
{
    CXmlDataObject document("r");
    const bool written = object.Serialize(document);
    if (result != nullptr)
        *result = written;
    char* text = nullptr;
    if (!document.SaveToBuffer(text))
        return "<unprintable>";
    std::string all = Take(text);
    const size_t start = all.find("<r>");
    return start == std::string::npos ? all : all.substr(start);
}

// Reads `object` from the record "<r>body</r>".
bool ReadRecord(Serialization::IDeSerialize& object, const std::string& body)
{
    const std::string text = "<r>" + body + "</r>";
    CXmlDataObject document("r");
    EXPECT_TRUE(document.LoadFromBuffer(text.c_str(), static_cast<unsigned int>(text.size())));
    return object.DeSerialize(document);
}

// A mapping record with the given curve element (none when empty) and range.
std::string MappingRecord(const std::string& curve, const std::string& min = "0",
                          const std::string& max = "0", const std::string& enabled = "<enabled>0</enabled>")
{
    std::string record = "<channel>0</channel><version>1</version><number>0</number>" + enabled;
    if (!curve.empty())
        record += "<curve>" + curve + "</curve>";
    return record + "<min>" + min + "</min><max>" + max + "</max>";
}

void ListenToSetting(CEventJournal& journal, IMIDICCSetting& setting)
{
    journal.Listen(setting.GetEnableChangedEvent(), "enable");
    journal.Listen(setting.GetChangedEvent(), "changed");
}

void ListenToSetting(CEventJournal& journal, IAutomationSetting& setting)
{
    journal.Listen(setting.GetEnableChangedEvent(), "enable");
    journal.Listen(setting.GetChangedEvent(), "changed");
}

// A mapping that writes down the order of the setter calls it receives.
class CRecordingSetting : public CMIDICCSetting
{
public:
    void SetEnabled(bool enabled) override
    {
        calls.push_back("enabled");
        CMIDICCSetting::SetEnabled(enabled);
    }
    void SetChannel(int channel) override
    {
        calls.push_back("channel");
        CMIDICCSetting::SetChannel(channel);
    }
    void SetNumber(int number) override
    {
        calls.push_back("number");
        CMIDICCSetting::SetNumber(number);
    }
    void SetCurve(EParamValueCurve curve) override
    {
        calls.push_back("curve");
        CMIDICCSetting::SetCurve(curve);
    }
    void SetMin(float min) override
    {
        calls.push_back("min");
        CMIDICCSetting::SetMin(min);
    }
    void SetMax(float max) override
    {
        calls.push_back("max");
        CMIDICCSetting::SetMax(max);
    }

    std::vector<std::string> calls;
};

// A few mappings held by pointer, seen as a collection.
class CSettingList : public IMIDICCSettings
{
public:
    explicit CSettingList(std::vector<IMIDICCSetting*> settings) : m_settings(std::move(settings)) {}
    int GetCount() const override { return static_cast<int>(m_settings.size()); }
    const IMIDICCSetting& GetAt(int index) const override { return *m_settings[index]; }
    IMIDICCSetting& GetAt(int index) override { return *m_settings[index]; }

private:
    std::vector<IMIDICCSetting*> m_settings;
};

void Configure(IMIDICCSetting& setting, int channel, int number, bool enabled, EParamValueCurve curve,
               float min, float max)
{
    setting.SetChannel(channel);
    setting.SetNumber(number);
    setting.SetEnabled(enabled);
    setting.SetCurve(curve);
    setting.SetMin(min);
    setting.SetMax(max);
}

} // namespace

TEST(MIDICCSetting, ADefaultMappingWritesItsRecordInOrder)
{
    const CMIDICCSetting setting;
    EXPECT_EQ(setting.GetChannel(), 0);
    EXPECT_EQ(setting.GetNumber(), 0);
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(setting.GetCurve(), kParamValueCurveLinear);
    EXPECT_EQ(setting.GetMin(), 0.0f);
    EXPECT_EQ(setting.GetMax(), 0.0f);
    EXPECT_STREQ(setting.GetTypeId(), "{F6541269-6409-4db8-B203-22D1BA7AD106}");

    bool result = false;
    EXPECT_EQ(RecordText(setting, &result), "<r>" + MappingRecord("Linear") + "</r>");
    EXPECT_TRUE(result);
}

TEST(MIDICCSetting, EveryCurveIsWrittenByNameAndReadBack)
{
    for (int curve = 0; curve < kParamValueCurveCount; ++curve)
    {
        CMIDICCSetting written;
        Configure(written, 16, 127, true, static_cast<EParamValueCurve>(curve), 250.5f, -3.25f);
        CMemDataObject record;
        ASSERT_TRUE(written.Serialize(record));
        char* name = nullptr;
        ASSERT_TRUE(record.ReadString("curve", name));
        EXPECT_EQ(Take(name), kParamValueCurveNames[curve]);

        CMIDICCSetting read;
        EXPECT_TRUE(read.DeSerialize(record)) << curve;
        EXPECT_EQ(read.GetChannel(), 16);
        EXPECT_EQ(read.GetNumber(), 127);
        EXPECT_TRUE(read.IsEnabled());
        EXPECT_EQ(read.GetCurve(), curve);
        // A minimum above the maximum (an inverted mapping) is kept.
        EXPECT_EQ(read.GetMin(), 250.5f);
        EXPECT_EQ(read.GetMax(), -3.25f);
    }
}

TEST(MIDICCSetting, CurveNamesAreMatchedExactlyAndAnythingElseGivesLinear)
{
    struct SCase
    {
        std::string curveElement; // empty: no curve in the record
        EParamValueCurve expected;
        bool result;
    };
    const SCase cases[] = {
        {"Square Root", kParamValueCurveSquareRoot, true},
        {"Exp3", kParamValueCurveExp3, true},
        {"Log3", kParamValueCurveLog3, true},
        {"linear", kParamValueCurveLinear, false},
        {"Square root", kParamValueCurveLinear, false},
        {"Linear ", kParamValueCurveLinear, false},
        {"Bogus", kParamValueCurveLinear, false},
        {"", kParamValueCurveLinear, false},
    };
    for (const SCase& c : cases)
    {
        CMIDICCSetting setting;
        setting.SetCurve(kParamValueCurveExp1);
        EXPECT_EQ(ReadRecord(setting, MappingRecord(c.curveElement)), c.result) << c.curveElement;
        EXPECT_EQ(setting.GetCurve(), c.expected) << c.curveElement;
    }
}

TEST(MIDICCSetting, AnUnknownCurveIsNotWrittenAndTheRecordReportsIt)
{
    CMIDICCSetting setting;
    setting.SetCurve(static_cast<EParamValueCurve>(13));
    setting.SetMax(2.0f);
    bool result = true;
    EXPECT_EQ(RecordText(setting, &result),
              "<r><channel>0</channel><version>1</version><number>0</number><enabled>0</enabled>"
              "<min>0</min><max>2</max></r>");
    EXPECT_FALSE(result);
}

TEST(MIDICCSetting, ReadingRaisesEventsOnlyForWhatChanged)
{
    CMIDICCSetting setting;
    Configure(setting, 3, 7, true, kParamValueCurveSquare, -1.0f, 1.0f);
    CEventJournal journal;
    ListenToSetting(journal, setting);
    const std::string same = "<channel>3</channel><version>1</version><number>7</number><enabled>1</enabled>"
                             "<curve>Square</curve><min>-1</min>";

    // Equal to the current values: nothing.
    EXPECT_TRUE(ReadRecord(setting, same + "<max>1</max>"));
    EXPECT_EQ(journal.Entries(), Journal());

    // Only the maximum: changed once, no enable-changed.
    EXPECT_TRUE(ReadRecord(setting, same + "<max>5</max>"));
    EXPECT_EQ(journal.Entries(), Journal({"changed"}));
    EXPECT_EQ(setting.GetMax(), 5.0f);
    journal.Clear();

    // Without "enabled" the flag stays and nothing is raised; the answer
    // tells that a value was missing.
    EXPECT_FALSE(ReadRecord(setting, "<channel>3</channel><version>1</version><number>7</number>"
                                     "<curve>Square</curve><min>-1</min><max>5</max>"));
    EXPECT_TRUE(setting.IsEnabled());
    EXPECT_EQ(journal.Entries(), Journal());

    // The flag and two more values: enable-changed, then changed once.
    EXPECT_TRUE(ReadRecord(setting, "<channel>4</channel><version>1</version><number>9</number>"
                                    "<enabled>0</enabled><curve>Square</curve><min>-1</min><max>5</max>"));
    EXPECT_EQ(journal.Entries(), Journal({"enable", "changed"}));
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(setting.GetChannel(), 4);
    EXPECT_EQ(setting.GetNumber(), 9);
}

TEST(MIDICCSetting, ReadingKeepsValuesThatAreMissingOrNotNumbers)
{
    CMIDICCSetting setting;
    Configure(setting, 2, 5, true, kParamValueCurveExp, -4.0f, 4.0f);
    EXPECT_FALSE(ReadRecord(setting, "<curve>Exp</curve><max>nan</max>"));
    EXPECT_EQ(setting.GetChannel(), 2);
    EXPECT_EQ(setting.GetNumber(), 5);
    EXPECT_TRUE(setting.IsEnabled());
    EXPECT_EQ(setting.GetCurve(), kParamValueCurveExp);
    EXPECT_EQ(setting.GetMin(), -4.0f);
    // A NaN range would make every mapped value NaN.
    EXPECT_EQ(setting.GetMax(), 4.0f);
}

TEST(MIDICCSetting, SettersRaiseEventsOnlyOnAChange)
{
    CMIDICCSetting setting;
    CEventJournal journal;
    ListenToSetting(journal, setting);

    setting.SetChannel(0);
    setting.SetNumber(0);
    setting.SetEnabled(false);
    setting.SetCurve(kParamValueCurveLinear);
    setting.SetMin(0.0f);
    setting.SetMax(0.0f);
    setting.SetMin(kNaN);
    setting.SetMax(kNaN);
    EXPECT_EQ(journal.Entries(), Journal());
    EXPECT_EQ(setting.GetMin(), 0.0f);
    EXPECT_EQ(setting.GetMax(), 0.0f);

    setting.SetEnabled(true);
    EXPECT_EQ(journal.Entries(), Journal({"enable", "changed"}));
    journal.Clear();
    setting.SetChannel(2);
    setting.SetNumber(64);
    setting.SetCurve(kParamValueCurveLog);
    setting.SetMin(-1.0f);
    setting.SetMax(1.0f);
    EXPECT_EQ(journal.Entries(), Journal(5, "changed"));
}

TEST(MIDICCSetting, CopiesTakeTheValuesButNeitherRaiseNorShareEvents)
{
    CMIDICCSetting source;
    Configure(source, 9, 33, true, kParamValueCurveLog2, 2.0f, -2.0f);
    CMIDICCSetting target;
    CEventJournal journal;
    ListenToSetting(journal, target);

    target = source;
    EXPECT_EQ(journal.Entries(), Journal());
    const IMIDICCSetting& seen = source;
    const CMIDICCSetting copy(seen);
    const IMIDICCSetting* copies[] = {&target, &copy};
    for (const IMIDICCSetting* setting : copies)
    {
        EXPECT_EQ(setting->GetChannel(), 9);
        EXPECT_EQ(setting->GetNumber(), 33);
        EXPECT_TRUE(setting->IsEnabled());
        EXPECT_EQ(setting->GetCurve(), kParamValueCurveLog2);
        EXPECT_EQ(setting->GetMin(), 2.0f);
        EXPECT_EQ(setting->GetMax(), -2.0f);
    }
}

TEST(MIDICCSetting, CopyMIDICCSettingsCallsTheSettersInOrderUpToTheSmallerCount)
{
    CMIDICCSetting first;
    Configure(first, 1, 10, true, kParamValueCurveExp2, 0.5f, 0.25f);
    CMIDICCSetting second;
    Configure(second, 2, 20, false, kParamValueCurveLog1, -5.0f, 5.0f);
    CMIDICCSetting third;
    CSettingList source({&first, &second, &third});

    CRecordingSetting a;
    CRecordingSetting b;
    CSettingList destination({&a, &b});
    CopyMIDICCSettings(source, destination);

    const std::vector<std::string> order = {"channel", "enabled", "number", "curve", "max", "min"};
    EXPECT_EQ(a.calls, order);
    EXPECT_EQ(b.calls, order);
    EXPECT_EQ(a.GetChannel(), 1);
    EXPECT_EQ(a.GetNumber(), 10);
    EXPECT_TRUE(a.IsEnabled());
    EXPECT_EQ(a.GetCurve(), kParamValueCurveExp2);
    EXPECT_EQ(a.GetMin(), 0.5f);
    EXPECT_EQ(a.GetMax(), 0.25f);
    EXPECT_EQ(b.GetNumber(), 20);
    EXPECT_EQ(b.GetCurve(), kParamValueCurveLog1);

    // A longer destination keeps its extra entries.
    CRecordingSetting c;
    CSettingList longer({&c, &c, &c, &c});
    CSettingList shortSource({&second});
    CopyMIDICCSettings(shortSource, longer);
    EXPECT_EQ(c.calls, order);
}

TEST(AutomationSetting, ADefaultSettingIsEnabledAndWritesItsRecord)
{
    const CAutomationSetting setting;
    EXPECT_TRUE(setting.IsEnabled());
    bool result = false;
    EXPECT_EQ(RecordText(setting, &result), "<r><version>1</version><enabled>1</enabled></r>");
    EXPECT_TRUE(result);
}

TEST(AutomationSetting, ReadingRaisesBothEventsOnceOnAChangeAndNothingOtherwise)
{
    CAutomationSetting setting;
    CEventJournal journal;
    ListenToSetting(journal, setting);

    EXPECT_FALSE(ReadRecord(setting, "<version>1</version>"));
    EXPECT_TRUE(setting.IsEnabled());
    EXPECT_EQ(journal.Entries(), Journal());

    EXPECT_TRUE(ReadRecord(setting, "<version>1</version><enabled>0</enabled>"));
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(journal.Entries(), Journal({"enable", "changed"}));
    journal.Clear();

    EXPECT_TRUE(ReadRecord(setting, "<version>1</version><enabled>0</enabled>"));
    EXPECT_EQ(journal.Entries(), Journal());

    setting.SetEnabled(false);
    EXPECT_EQ(journal.Entries(), Journal());
    setting.SetEnabled(true);
    EXPECT_EQ(journal.Entries(), Journal({"enable", "changed"}));
}

TEST(AutomationSetting, AssignmentCopiesSilentlyWhileSetEnabledRaises)
{
    CAutomationSettings source;
    source.GetVector().SetSize(2, true);
    source.GetAt(0).SetEnabled(false);

    CAutomationSettings assigned;
    assigned.GetVector().SetSize(2, true);
    CEventJournal journal;
    ListenToSetting(journal, assigned.GetAt(0));
    assigned.GetVector() = source.GetVector();
    EXPECT_FALSE(assigned.GetAt(0).IsEnabled());
    EXPECT_TRUE(assigned.GetAt(1).IsEnabled());
    EXPECT_EQ(journal.Entries(), Journal());

    CAutomationSettings copied;
    copied.GetVector().SetSize(2, true);
    CEventJournal copiedJournal;
    ListenToSetting(copiedJournal, copied.GetAt(0));
    for (int i = 0; i < 2; ++i)
        copied.GetAt(i).SetEnabled(source.GetAt(i).IsEnabled());
    EXPECT_FALSE(copied.GetAt(0).IsEnabled());
    EXPECT_EQ(copiedJournal.Entries(), Journal({"enable", "changed"}));
}

TEST(MIDIController, HoldsOneInputMappingPerInputAndAnOutputMappingAndAutomationSettingPerOutput)
{
    CMIDIController controller(7, 3);
    const IMIDIController& seen = controller;
    EXPECT_EQ(seen.GetInputCCSettings().GetCount(), 7);
    EXPECT_EQ(seen.GetOutputCCSettings().GetCount(), 3);
    EXPECT_EQ(seen.GetAutomationSettings().GetCount(), 3);
    // Both views show the same entries.
    controller.GetInputCCSettings().GetAt(6).SetNumber(42);
    EXPECT_EQ(seen.GetInputCCSettings().GetAt(6).GetNumber(), 42);
    EXPECT_FALSE(seen.GetOutputCCSettings().GetAt(2).IsEnabled());
    EXPECT_TRUE(seen.GetAutomationSettings().GetAt(2).IsEnabled());
    EXPECT_EQ(controller.GetLastMessage().GetChannel(), 0);
    EXPECT_EQ(controller.GetLastMessage().GetNumber(), 0);
    EXPECT_EQ(controller.GetLastMessage().GetValue(), 0);
}
