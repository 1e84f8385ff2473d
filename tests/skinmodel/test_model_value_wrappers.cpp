// The value wrappers through which a skin model publishes the settings of
// its objects: what each instance reads and writes on its owner, which
// event it follows, and the rules the instances share (gestures, writes
// without clamping, Disconnect).

#include "SkinModelTestSupport.h"

#include "Zarvo/DataModel/Controls/Enable.h"
#include "Zarvo/DataModel/Objects/CaptureLinks.h"
#include "Zarvo/DataModel/Objects/CaptureParamConnection.h"
#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/HistoryObjects.h"
#include "Zarvo/SkinEngine/Model/ModelValueWrappers.h"
#include "Zarvo/SkinEngine/Parser/SkinCollection.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace SkinModelTest;
using namespace Zarvo::SkinEngine;
using Zarvo::Core::CEnable;
using Zarvo::DataModel::TICaptureObjectWrapper;
using Zarvo::DataModel::TIConstCaptureObjectWrapper;
using Zarvo::DataModel::Objects::CCaptureParamConnection;
using Zarvo::DataModel::Objects::CCaptureParamLink;
using Zarvo::DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using Zarvo::DataModel::Objects::CCurveFromParamOverTime;
using Zarvo::DataModel::Objects::CEnumToText;
using Zarvo::DataModel::Objects::CParamInfo;
using Zarvo::DataModel::Objects::IConstParamInfo;

using IWrapper = TICaptureObjectWrapper<float, IConstParamInfo>;
using IConstWrapper = TIConstCaptureObjectWrapper<float, IConstParamInfo>;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A boolean description as the model publishes it: 0 to 1, two texts.
CParamInfo Switch(const char* name, const char* texts, float defaultValue)
{
    return CParamInfo(0, name, "", "", new CEnumToText(texts, 0), 0.0f, 1.0f, defaultValue, 1);
}

CParamInfo Integer(const char* name, float min, float max, float defaultValue)
{
    return CParamInfo(1, name, "", "", nullptr, min, max, defaultValue, 1);
}

class CFakeReverse : public Zarvo::DataModel::IReverse
{
public:
    void SetReverse(bool reverse) override
    {
        if (reverse == m_bReversed)
            return;
        m_bReversed = reverse;
        m_changed.Notify();
    }
    bool IsReversed() const override { return m_bReversed; }
    Zarvo::Core::IEventProvider& GetReverseChangedEvent() override { return m_changed; }

private:
    bool m_bReversed = false;
    Zarvo::Core::CEventProvider m_changed;
};

class CFakeRefreshTime : public Zarvo::Core::IRefreshTime
{
public:
    void SetRefreshTime(int milliseconds) override { value = milliseconds; }
    int GetRefreshTime() const override { return value; }
    int value = 50;
};

// The owners of every instance, and the instances over them. Owners are
// declared first, so they outlive the wrappers.
class ModelValueWrappers : public ::testing::Test
{
protected:
    CEnable link{false};
    CEnable settingsRow{false};
    CFakeReverse reverse;
    CFakeRefreshTime refresh;
    CSkinCollection bands{"bands"};
    CForEachSkinCollection leds{"leds"};
    CEnable model{true};
    CParamInfo info{2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f, 1};
};

TEST_F(ModelValueWrappers, EveryInstanceReadsItsOwnersSettingAndCarriesItsDescription)
{
    bands.SetCount(3);
    std::unique_ptr<IWrapper> enabled(
        NewEnableWrapper(link, true, Switch("l.enabled", "disabled;enabled", 0)));
    std::unique_ptr<IWrapper> reversed(NewReverseWrapper(reverse, Switch("l.reverse", "normal;reverse", 0)));
    std::unique_ptr<IWrapper> period(
        NewRefreshTimeWrapper(refresh, Integer("a.refresh_time_ms", 0, 1e6f, 50)));
    std::unique_ptr<IWrapper> count(NewCountWrapper(bands, Integer("bands.count", 0, 10, 3)));
    std::unique_ptr<IConstWrapper> ledCount(
        NewConstCountWrapper(leds, Integer("leds.count", 0, 2147483648.0f, 0)));
    std::unique_ptr<IConstWrapper> alive(NewAliveWrapper(model, Switch("alive", "asleep;alive", 0)));
    std::unique_ptr<IWrapper> max(
        NewParamInfoWrapper(info, EParamInfoField::kMax, Integer("g.max", 0, 0, 0)));
    std::unique_ptr<IConstWrapper> min(
        NewConstParamInfoWrapper(info, EParamInfoField::kMin, Integer("g.min", 0, 0, 0)));
    std::unique_ptr<IConstWrapper> def(
        NewConstParamInfoWrapper(info, EParamInfoField::kDefault, Integer("g.default", 0, 0, 0)));

    struct CCase
    {
        const char* name;
        IConstWrapper* wrapper;
        float value;
    } cases[] = {{"l.enabled", enabled.get(), 0.0f},
                 {"l.reverse", reversed.get(), 0.0f},
                 {"a.refresh_time_ms", period.get(), 50.0f},
                 {"bands.count", count.get(), 3.0f},
                 {"leds.count", ledCount.get(), 0.0f},
                 {"alive", alive.get(), 1.0f},
                 {"g.max", max.get(), 40.0f},
                 {"g.min", min.get(), -40.0f},
                 {"g.default", def.get(), 0.0f}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.wrapper->GetValue(), c.value);
        EXPECT_STREQ(c.wrapper->GetInfo().GetName(), c.name);
        EXPECT_EQ(&c.wrapper->GetInfo(), &c.wrapper->GetObjectInfo());
        EXPECT_FALSE(c.wrapper->IsCapturing());
    }
    char* text = nullptr;
    enabled->GetInfo().GetValueToText().ToText(text, 1.0f);
    EXPECT_STREQ(text, "enabled");
    delete[] text;
}

TEST_F(ModelValueWrappers, EnabledTakesAnyValueButZeroAndNaNAsOn)
{
    std::unique_ptr<IWrapper> enabled(
        NewEnableWrapper(link, true, Switch("l.enabled", "disabled;enabled", 0)));
    CRaiseCounter changes(enabled->GetValueChangedEvent());
    const struct
    {
        float written;
        bool on;
        int raises;
    } table[] = {{0.5f, true, 1}, {1.0f, true, 1}, {0.0f, false, 2}, {-0.25f, true, 3}, {kNaN, false, 4}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.written);
        enabled->SetValue(row.written);
        EXPECT_EQ(link.IsEnabled(), row.on);
        EXPECT_FLOAT_EQ(enabled->GetValue(), row.on ? 1.0f : 0.0f);
        // Only the link's own event, raised on a change, reaches the listeners.
        EXPECT_EQ(changes.count, row.raises);
    }
    link.SetEnabled(true);
    EXPECT_EQ(changes.count, 5);
}

TEST_F(ModelValueWrappers, ASettingsRowFlagWithoutOwnerEventAnnouncesEveryWrite)
{
    std::unique_ptr<IWrapper> row(NewEnableWrapper(settingsRow, false, Switch("", "disabled;enabled", 0)));
    CRaiseCounter changes(row->GetValueChangedEvent());
    row->SetValue(1.0f);
    row->SetValue(1.0f);
    EXPECT_TRUE(settingsRow.IsEnabled());
    EXPECT_EQ(changes.count, 2);
    settingsRow.SetEnabled(false); // the owner's own change goes unannounced
    EXPECT_EQ(changes.count, 2);
    EXPECT_FLOAT_EQ(row->GetValue(), 0.0f);
}

TEST_F(ModelValueWrappers, ReverseFiresExactlyAsOftenAsItsOwner)
{
    std::unique_ptr<IWrapper> reversed(NewReverseWrapper(reverse, Switch("l.reverse", "normal;reverse", 0)));
    CRaiseCounter wrapperChanges(reversed->GetValueChangedEvent());
    CRaiseCounter ownerChanges(reverse.GetReverseChangedEvent());
    reversed->SetValue(1.0f);
    reversed->SetValue(1.0f);
    reverse.SetReverse(false);
    reversed->SetValue(0.0f);
    EXPECT_EQ(ownerChanges.count, 2);
    EXPECT_EQ(wrapperChanges.count, ownerChanges.count);
}

TEST_F(ModelValueWrappers, ReverseOfAParameterLinkFiresAsOftenAsTheLinksOwnEvent)
{
    CCaptureParamLink paramLink(nullptr, nullptr);
    std::unique_ptr<IWrapper> reversed(
        NewReverseWrapper(paramLink, Switch("l.reverse", "normal;reverse", 0)));
    CRaiseCounter wrapperChanges(reversed->GetValueChangedEvent());
    CRaiseCounter linkChanges(paramLink.GetReverseChangedEvent());
    for (float written : {1.0f, 1.0f, 0.0f, 0.0f, 0.5f})
        reversed->SetValue(written);
    paramLink.SetReverse(false);
    EXPECT_EQ(linkChanges.count, 4);
    EXPECT_EQ(wrapperChanges.count, linkChanges.count);
    EXPECT_FLOAT_EQ(reversed->GetValue(), 0.0f);
}

// The relative mode and the paused state: owners without a change event.
TEST_F(ModelValueWrappers, ModeAndPausedAnnounceEveryWriteThroughThemAndNothingElse)
{
    CCaptureParamLink paramLink(nullptr, nullptr);
    CCaptureParamConnection connection(nullptr, nullptr);
    CCurveFromParamOverTime curveHistory(nullptr, nullptr);
    CCaptureSurfaceFromCurveOverTime surfaceHistory(nullptr, nullptr);
    struct CCase
    {
        const char* name;
        std::unique_ptr<IWrapper> wrapper;
        std::function<bool()> read;
        std::function<void(bool)> write;
    } cases[] = {
        {"link mode",
         std::unique_ptr<IWrapper>(NewDiffModeWrapper(paramLink, Switch("l.mode", "normal;diff", 0))),
         [&] { return paramLink.IsDiffMode(); }, [&](bool on) { paramLink.SetDiffMode(on); }},
        {"connection mode",
         std::unique_ptr<IWrapper>(NewDiffModeWrapper(connection, Switch("c.mode", "normal;diff", 0))),
         [&] { return connection.IsDiffMode(); }, [&](bool on) { connection.SetDiffMode(on); }},
        {"curve paused",
         std::unique_ptr<IWrapper>(NewPausedWrapper(curveHistory, Switch("h.paused", "running;paused", 0))),
         [&] { return curveHistory.IsPaused(); }, [&](bool on) { curveHistory.SetPaused(on); }},
        {"surface paused",
         std::unique_ptr<IWrapper>(NewPausedWrapper(surfaceHistory, Switch("s.paused", "running;paused", 0))),
         [&] { return surfaceHistory.IsPaused(); }, [&](bool on) { surfaceHistory.SetPaused(on); }},
    };
    for (CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRaiseCounter changes(c.wrapper->GetValueChangedEvent());
        c.wrapper->SetValue(1.0f);
        c.wrapper->SetValue(1.0f);
        EXPECT_TRUE(c.read());
        EXPECT_EQ(changes.count, 2);
        c.write(false);
        EXPECT_EQ(changes.count, 2);
        EXPECT_FLOAT_EQ(c.wrapper->GetValue(), 0.0f);
        c.wrapper->SetValue(kNaN);
        EXPECT_FALSE(c.read());
        EXPECT_EQ(changes.count, 3);
    }
}

TEST_F(ModelValueWrappers, TheCountIsWrittenTruncatedAndUnclampedAndFollowsTheCollection)
{
    bands.SetItemFactory(new CPlainItemFactory);
    std::unique_ptr<IWrapper> count(NewCountWrapper(bands, Integer("bands.count", 0, 1, 0)));
    CRaiseCounter changes(count->GetValueChangedEvent());
    count->SetValue(2.7f);
    EXPECT_EQ(bands.GetCount(), 2);
    EXPECT_FLOAT_EQ(count->GetValue(), 2.0f);
    EXPECT_EQ(changes.count, 1);
    count->SetValue(2.2f); // same count: the collection announces nothing
    EXPECT_EQ(changes.count, 1);
    bands.SetCount(5);
    EXPECT_EQ(changes.count, 2);
    count->SetValue(-3.0f);
    EXPECT_EQ(bands.GetCount(), 0);
}

TEST_F(ModelValueWrappers, FloatsBeyondTheIntRangeSaturateAndNaNGivesZero)
{
    // No factory: the collection takes any count up to its cap without
    // building items.
    const int cap = CSkinCollection::kMaxCount;
    std::unique_ptr<IWrapper> count(NewCountWrapper(bands, Integer("bands.count", 0, 2147483648.0f, 0)));
    std::unique_ptr<IWrapper> period(
        NewRefreshTimeWrapper(refresh, Integer("a.refresh_time_ms", 0, 1e6f, 50)));
    const struct
    {
        float written;
        int period;
        int count;
    } table[] = {{2147483648.0f, INT_MAX, cap},
                 {kNaN, 0, 0},
                 {-1e10f, INT_MIN, 0},
                 {20.9f, 20, 20},
                 {-0.5f, 0, 0},
                 {-3.9f, -3, 0}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.written);
        period->SetValue(row.written);
        count->SetValue(row.written);
        EXPECT_EQ(refresh.value, row.period);
        EXPECT_EQ(bands.GetCount(), row.count);
    }
    bands.SetCount(INT_MAX);
    EXPECT_FLOAT_EQ(count->GetValue(), static_cast<float>(cap));
}

TEST_F(ModelValueWrappers, TheForEachCountFollowsItsCollections)
{
    bands.SetItemFactory(new CPlainItemFactory);
    leds.SetItemFactory(new CPlainItemFactory);
    leds.Connect("bands", bands);
    std::unique_ptr<IConstWrapper> ledCount(
        NewConstCountWrapper(leds, Integer("leds.count", 0, 2147483648.0f, 0)));
    CRaiseCounter changes(ledCount->GetValueChangedEvent());
    bands.SetCount(4);
    EXPECT_FLOAT_EQ(ledCount->GetValue(), 4.0f);
    EXPECT_EQ(changes.count, 1);
    changes.Detach();
    ledCount.reset();
    leds.Disconnect();
}

TEST_F(ModelValueWrappers, AliveFollowsTheModelsEnabledState)
{
    std::unique_ptr<IConstWrapper> alive(NewAliveWrapper(model, Switch("alive", "asleep;alive", 0)));
    CRaiseCounter changes(alive->GetValueChangedEvent());
    EXPECT_FLOAT_EQ(alive->GetValue(), 1.0f);
    model.SetEnabled(false);
    EXPECT_FLOAT_EQ(alive->GetValue(), 0.0f);
    EXPECT_EQ(changes.count, 1);
    model.SetEnabled(true);
    EXPECT_EQ(changes.count, 2);
}

TEST_F(ModelValueWrappers, DescriptionFieldsAreReadAndWrittenAndFollowTheDescription)
{
    std::unique_ptr<IWrapper> max(
        NewParamInfoWrapper(info, EParamInfoField::kMax, Integer("g.max", 0, 0, 0)));
    std::unique_ptr<IWrapper> def(
        NewParamInfoWrapper(info, EParamInfoField::kDefault, Integer("g.default", 0, 0, 0)));
    std::unique_ptr<IConstWrapper> min(
        NewConstParamInfoWrapper(info, EParamInfoField::kMin, Integer("g.min", 0, 0, 0)));
    CRaiseCounter maxChanges(max->GetValueChangedEvent());
    CRaiseCounter minChanges(min->GetValueChangedEvent());
    max->SetValue(20.0f);
    EXPECT_FLOAT_EQ(info.GetMax(), 20.0f);
    def->SetValue(-6.5f);
    EXPECT_FLOAT_EQ(info.GetDefault(), -6.5f);
    // Every info-changed of the description reaches all of them.
    EXPECT_EQ(maxChanges.count, 2);
    EXPECT_EQ(minChanges.count, 2);
    info.SetMin(-10.0f);
    EXPECT_FLOAT_EQ(min->GetValue(), -10.0f);
    EXPECT_EQ(minChanges.count, 3);
}

// The rules every writable instance shares, over each of them.
TEST_F(ModelValueWrappers, GesturesStayInTheWrapperAndDisconnectLeavesOnlyTheOwnEvent)
{
    bands.SetItemFactory(new CPlainItemFactory);
    bands.SetCount(2);
    struct CCase
    {
        std::string name;
        std::unique_ptr<IWrapper> wrapper;
        std::function<float()> owner;
        float written;
    };
    CCaptureParamLink paramLink(nullptr, nullptr);
    CCurveFromParamOverTime history(nullptr, nullptr);
    std::vector<CCase> cases;
    cases.push_back({"enabled",
                     std::unique_ptr<IWrapper>(NewEnableWrapper(link, true, Switch("e", "a;b", 1))),
                     [this] { return link.IsEnabled() ? 1.0f : 0.0f; }, 1.0f});
    cases.push_back({"row",
                     std::unique_ptr<IWrapper>(NewEnableWrapper(settingsRow, false, Switch("e", "a;b", 1))),
                     [this] { return settingsRow.IsEnabled() ? 1.0f : 0.0f; }, 1.0f});
    cases.push_back({"reverse", std::unique_ptr<IWrapper>(NewReverseWrapper(reverse, Switch("r", "a;b", 1))),
                     [this] { return reverse.IsReversed() ? 1.0f : 0.0f; }, 1.0f});
    cases.push_back({"refresh",
                     std::unique_ptr<IWrapper>(NewRefreshTimeWrapper(refresh, Integer("t", 0, 1, 7))),
                     [this] { return static_cast<float>(refresh.value); }, 30.0f});
    cases.push_back({"count", std::unique_ptr<IWrapper>(NewCountWrapper(bands, Integer("c", 0, 9, 7))),
                     [this] { return static_cast<float>(bands.GetCount()); }, 4.0f});
    cases.push_back({"mode", std::unique_ptr<IWrapper>(NewDiffModeWrapper(paramLink, Switch("d", "a;b", 1))),
                     [&paramLink] { return paramLink.IsDiffMode() ? 1.0f : 0.0f; }, 1.0f});
    cases.push_back({"paused", std::unique_ptr<IWrapper>(NewPausedWrapper(history, Switch("p", "a;b", 1))),
                     [&history] { return history.IsPaused() ? 1.0f : 0.0f; }, 1.0f});
    cases.push_back(
        {"max",
         std::unique_ptr<IWrapper>(NewParamInfoWrapper(info, EParamInfoField::kMax, Integer("m", 0, 0, 7))),
         [this] { return info.GetMax(); }, 12.0f});

    for (CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        IWrapper& wrapper = *c.wrapper;
        CRaiseCounter starts(wrapper.GetCaptureStartedEvent());
        CRaiseCounter ends(wrapper.GetCaptureEndedEvent());
        CRaiseCounter changes(wrapper.GetValueChangedEvent());
        const float before = c.owner();
        wrapper.StartCapture();
        wrapper.StartCapture();
        EXPECT_TRUE(wrapper.IsCapturing());
        wrapper.StopCapture();
        EXPECT_FALSE(wrapper.IsCapturing());
        EXPECT_EQ(starts.count, 1);
        EXPECT_EQ(ends.count, 1);
        EXPECT_EQ(c.owner(), before);

        wrapper.StartCapture();
        wrapper.Disconnect();
        EXPECT_FALSE(wrapper.IsCapturing());
        EXPECT_EQ(ends.count, 1);
        EXPECT_FLOAT_EQ(wrapper.GetValue(), wrapper.GetInfo().GetDefault());
        wrapper.SetValue(c.written);
        EXPECT_EQ(c.owner(), before);
        EXPECT_EQ(changes.count, 1);
    }
}

} // namespace
