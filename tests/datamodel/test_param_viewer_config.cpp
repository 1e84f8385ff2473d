// Viewer configuration: positions counts, the mapping between view
// positions and values, and the events of its setters.

#include "DataModelTestSupport.h"
#include "ProxyTestSources.h"

#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Controls::CParamViewerConfig;
using DataModel::Objects::CParamInfo;
using ZarvoTest::CEventJournal;
using ZarvoTest::CSlopeFunction;

namespace
{

using Events = std::vector<std::string>;

using ZarvoTest::kBoolean;
using ZarvoTest::kInteger;
using ZarvoTest::kReal;
using ZarvoTest::kNaN;
using ZarvoTest::kInf;
constexpr int kTwoState = 3;

// How an axis is set up; a count of 0 leaves the configuration's own.
struct SAxis
{
    int type;
    float min;
    float max;
    int count = 0;
    bool reversed = false;
    bool log = false;
    float zoom = 1.0f;
    float offset = 0.0f;
};

// A description and a configuration bound to it.
struct SConfig
{
    CParamInfo info;
    CParamViewerConfig config{info};

    explicit SConfig(int type, float min = 0.0f, float max = 10.0f, float defaultValue = 0.0f)
        : info(type, "p", "", "", nullptr, min, max, defaultValue)
    {
    }

    explicit SConfig(const SAxis& axis) : SConfig(axis.type, axis.min, axis.max)
    {
        if (axis.count != 0)
            config.SetPositionsCount(axis.count);
        config.SetReverse(axis.reversed);
        config.SetLogScale(axis.log);
        config.SetZoom(axis.zoom);
        config.SetOffset(axis.offset);
    }
};

// Journals the events of a configuration.
void ListenToConfig(CEventJournal& journal, CParamViewerConfig& config)
{
    journal.Listen(config.GetReverseChangedEvent(), "reverse");
    journal.Listen(config.GetZoomChangedEvent(), "zoom");
    journal.Listen(config.GetOffsetChangedEvent(), "offset");
    journal.Listen(config.GetConfigChangedEvent(), "config");
    journal.Listen(config.GetParamInfoChangedEvent(), "info");
}

} // namespace

TEST(ParamViewerConfig, StepsOfTheDescriptionBoundTheConfiguredCount)
{
    SConfig integer(kInteger, 0.0f, 4.0f);
    EXPECT_EQ(integer.config.GetPositionsCount(), 5);
    integer.config.SetPositionsCount(10);
    EXPECT_EQ(integer.config.GetPositionsCount(), 5);
    integer.config.SetPositionsCount(-3);
    EXPECT_EQ(integer.config.GetPositionsCount(), 5);
    integer.config.SetPositionsCount(3);
    EXPECT_EQ(integer.config.GetPositionsCount(), 3);

    SConfig boolean(kBoolean, 0.0f, 1.0f);
    EXPECT_EQ(boolean.config.GetPositionsCount(), 2);
    SConfig twoState(kTwoState, 1.0f, 2.0f);
    EXPECT_EQ(twoState.config.GetPositionsCount(), 2);

    SConfig real(kReal);
    EXPECT_EQ(real.config.GetPositionsCount(), -1);
    real.config.SetPositionsCount(1000);
    EXPECT_EQ(real.config.GetPositionsCount(), 1000);
    real.config.SetPositionsCount(-7);
    EXPECT_EQ(real.config.GetPositionsCount(), -1);
}

TEST(ParamViewerConfig, OnePositionShowsTheStartOfTheRangeEverywhere)
{
    SConfig real(kReal, 0.0f, 10.0f);
    real.config.SetPositionsCount(0);
    EXPECT_EQ(real.config.GetPositionsCount(), 1);
    for (float position : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_EQ(real.config.PositionToValue(position), 0.0f) << position;
    EXPECT_EQ(real.config.ValueToPosition(false, 7.0f), 0.0f);

    real.config.SetReverse(true);
    for (float position : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(real.config.PositionToValue(position), 10.0f) << position;
}

TEST(ParamViewerConfig, PositionsMapToValuesThroughRangeStepsZoomScaleAndDirection)
{
    struct SCase
    {
        const char* name;
        SAxis axis;
        float position;
        float value;
    };
    const std::vector<SCase> cases = {
        {"continuous real", {kReal, 0, 10}, 0.5f, 5.0f},
        {"11 positions round to the nearest", {kReal, 0, 10, 11}, 0.44f, 4.0f},
        {"11 positions, upper half", {kReal, 0, 10, 11}, 0.46f, 5.0f},
        {"zoom 2 offset 0.5 at 0 shows u = 0.25", {kReal, 0, 10, 0, false, false, 2, 0.5f}, 0.0f, 2.5f},
        {"zoom 2 offset 0.5 at 1 shows u = 0.75", {kReal, 0, 10, 0, false, false, 2, 0.5f}, 1.0f, 7.5f},
        {"zoom 2 offset 0 shows the lower half", {kReal, 0, 10, 0, false, false, 2, 0}, 1.0f, 5.0f},
        {"zoom 2 offset 1 shows the upper half", {kReal, 0, 10, 0, false, false, 2, 1}, 0.0f, 5.0f},
        {"logarithmic middle", {kReal, 20, 20000, 0, false, true}, 0.5f, 632.455532f},
        {"logarithmic start", {kReal, 20, 20000, 0, false, true}, 0.0f, 20.0f},
        {"logarithmic over a minimum of 0 gives 0", {kReal, 0, 100, 0, false, true}, 0.7f, 0.0f},
        {"reversed start is the maximum", {kReal, 0, 10, 0, true}, 0.0f, 10.0f},
        {"reversed end is the minimum", {kReal, 0, 10, 0, true}, 1.0f, 0.0f},
        {"integer steps", {kInteger, 0, 4}, 0.6f, 2.0f},
        {"integer with negative range", {kInteger, -4, 0}, 0.3f, -3.0f},
        {"boolean below the middle", {kBoolean, 0, 1}, 0.4f, 0.0f},
        {"boolean above the middle", {kBoolean, 0, 1}, 0.6f, 1.0f},
        {"boolean 1..2 at 0 is the minimum", {kBoolean, 1, 2}, 0.0f, 1.0f},
        {"boolean 1..2 at 1 is the maximum", {kBoolean, 1, 2}, 1.0f, 2.0f},
        {"two-state 1..2 at 1 is the maximum", {kTwoState, 1, 2}, 1.0f, 2.0f},
        {"two-state reversed at 0 is the maximum", {kTwoState, 1, 2, 0, true}, 0.0f, 2.0f},
    };
    for (const SCase& c : cases)
    {
        SConfig s(c.axis);
        EXPECT_NEAR(s.config.PositionToValue(c.position), c.value, 1e-4f * std::fabs(c.value) + 1e-5f)
            << c.name;
    }
}

TEST(ParamViewerConfig, ValuesMapToPositionsThroughRangeStepsZoomScaleAndDirection)
{
    struct SCase
    {
        const char* name;
        SAxis axis;
        bool clamp;
        float value;
        float position;
    };
    const std::vector<SCase> cases = {
        {"continuous real", {kReal, 0, 10}, true, 2.5f, 0.25f},
        {"11 positions round to the nearest", {kReal, 0, 10, 11}, true, 4.3f, 0.4f},
        {"logarithmic middle", {kReal, 20, 20000, 0, false, true}, true, 632.455532f, 0.5f},
        {"reversed maximum at 0", {kReal, 0, 10, 0, true}, true, 10.0f, 0.0f},
        {"zoomed minimum before the window", {kReal, 0, 10, 0, false, false, 2, 0.5f}, false, 0.0f, -0.5f},
        {"zoomed minimum clamped", {kReal, 0, 10, 0, false, false, 2, 0.5f}, true, 0.0f, 0.0f},
        {"zoomed maximum beyond the window", {kReal, 0, 10, 0, false, false, 2, 0.5f}, false, 10.0f, 1.5f},
        {"zoomed maximum clamped", {kReal, 0, 10, 0, false, false, 2, 0.5f}, true, 10.0f, 1.0f},
        {"NaN clamped", {kReal, 0, 10}, true, kNaN, 0.0f},
        {"above the range clamped", {kReal, 0, 10}, true, 25.0f, 1.0f},
        {"above the range unclamped", {kReal, 0, 10}, false, 25.0f, 2.5f},
        {"integer on its step", {kInteger, 0, 4}, true, 3.0f, 0.75f},
        {"one-width range", {kReal, 5, 5}, true, 5.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        SConfig s(c.axis);
        EXPECT_NEAR(s.config.ValueToPosition(c.clamp, c.value), c.position, 1e-5f) << c.name;
    }
}

TEST(ParamViewerConfig, RangeEndsAndDefaultHaveTheirPositions)
{
    SConfig s(SAxis{kReal, 0, 10, 0, false, false, 2, 0.5f});
    EXPECT_FLOAT_EQ(s.config.GetRangeStartPosition(false), -0.5f);
    EXPECT_FLOAT_EQ(s.config.GetRangeStartPosition(true), 0.0f);
    EXPECT_FLOAT_EQ(s.config.GetRangeEndPosition(false), 1.5f);
    s.config.SetReverse(true);
    EXPECT_FLOAT_EQ(s.config.GetRangeStartPosition(false), -0.5f);
    EXPECT_FLOAT_EQ(s.config.GetRangeEndPosition(false), 1.5f);

    SConfig plain(kReal, 0.0f, 10.0f, 2.5f);
    EXPECT_FLOAT_EQ(plain.config.GetDefaultPosition(true), 0.25f);
    plain.config.SetReverse(true);
    EXPECT_FLOAT_EQ(plain.config.GetDefaultPosition(true), 0.75f);
    EXPECT_FLOAT_EQ(plain.config.GetRangeStartPosition(false), 0.0f);
}

TEST(ParamViewerConfig, EveryResponseCurveIsUndoneByItsInverse)
{
    for (int kind = -1; kind <= 13; ++kind)
    {
        for (bool log : {false, true})
        {
            SConfig s(kReal, 20.0f, 20000.0f);
            s.config.SetLogScale(log);
            s.config.SetResponseCurve(kind);
            for (float position : {0.1f, 0.25f, 0.5f, 0.8f, 0.95f})
            {
                const float value = s.config.PositionToValue(position);
                EXPECT_NEAR(s.config.ValueToPosition(false, value), position, 2e-4f)
                    << "kind " << kind << " log " << log << " position " << position;
            }
        }
    }
}

TEST(ParamViewerConfig, StepValuesRoundHalfAwayFromZero)
{
    // Responses that turn position 0.5 into 2.5 and -2.5.
    CSlopeFunction half(0.5f);
    CSlopeFunction oneAndHalf(1.5f);
    CSlopeFunction identityLike(1.0f);

    SConfig up(kInteger, 0.0f, 10.0f);
    up.config.SetResponseFunctions(&half, &identityLike);
    EXPECT_EQ(up.config.PositionToValue(0.5f), 3.0f);
    EXPECT_EQ(up.config.PositionToValue(0.0f), 0.0f);

    SConfig down(kInteger, -10.0f, 0.0f);
    down.config.SetResponseFunctions(&oneAndHalf, &identityLike);
    EXPECT_EQ(down.config.PositionToValue(0.5f), -3.0f);

    // A null function stands for the identity.
    SConfig plain(kInteger, 0.0f, 10.0f);
    plain.config.SetResponseFunctions(nullptr, nullptr);
    EXPECT_EQ(plain.config.PositionToValue(0.3f), 3.0f);
    EXPECT_FLOAT_EQ(plain.config.ValueToPosition(true, 3.0f), 0.3f);
}

TEST(ParamViewerConfig, ZoomPositionsOffSpreadsTheCountOverTheWholeRange)
{
    SConfig s(SAxis{kReal, 0, 10, 11, false, false, 2, 0});
    EXPECT_EQ(s.config.GetPositionsCount(), 11);
    EXPECT_FLOAT_EQ(s.config.GetVisiblePositionsCount(), 6.0f);

    s.config.SetZoomPositions(false);
    EXPECT_EQ(s.config.GetPositionsCount(), 21);
    EXPECT_FLOAT_EQ(s.config.GetVisiblePositionsCount(), 11.0f);
    // The visible window now holds 11 steps: position 0.1 is one step.
    EXPECT_FLOAT_EQ(s.config.PositionToValue(0.1f), 0.5f);

    // A continuous axis stays continuous at any zoom.
    SConfig continuous(SAxis{kReal, 0, 10, 0, false, false, 3, 0});
    continuous.config.SetZoomPositions(false);
    EXPECT_EQ(continuous.config.GetPositionsCount(), -1);
    EXPECT_EQ(continuous.config.GetVisiblePositionsCount(), -1.0f);
    EXPECT_FLOAT_EQ(continuous.config.PositionToValue(0.5f), 5.0f / 3.0f);
}

TEST(ParamViewerConfig, HugeCountsSaturateInsteadOfOverflowing)
{
    SConfig zoomed(SAxis{kReal, 0, 10, 11});
    zoomed.config.SetZoomPositions(false);
    zoomed.config.SetZoom(1e9f);
    EXPECT_EQ(zoomed.config.GetPositionsCount(), INT_MAX);
    EXPECT_TRUE(std::isfinite(zoomed.config.GetVisiblePositionsCount()));
    const float value = zoomed.config.PositionToValue(0.5f);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 10.0f);
    EXPECT_TRUE(std::isfinite(zoomed.config.ValueToPosition(false, 3.0f)));

    // The natural count of a huge integer range.
    SConfig integer(kInteger, -1e12f, 1e12f);
    EXPECT_EQ(integer.config.GetPositionsCount(), INT_MAX);
    EXPECT_FLOAT_EQ(integer.config.PositionToValue(1.0f), 1e12f);
}

TEST(ParamViewerConfig, RefreshPositionsGivesTheNaturalCount)
{
    SConfig real(SAxis{kReal, 0, 10, 11});
    real.config.RefreshPositions();
    EXPECT_EQ(real.config.GetPositionsCount(), -1);

    SConfig integer(SAxis{kInteger, 0, 4, 3});
    integer.config.RefreshPositions();
    EXPECT_EQ(integer.config.GetPositionsCount(), 5);
}

TEST(ParamViewerConfig, ZoomAndOffsetRaiseOnRealChangesOnly)
{
    SConfig s(kReal);
    CEventJournal journal;
    ListenToConfig(journal, s.config);

    // The lower bound keeps zoom 1, but the request was a change.
    s.config.SetZoom(0.5f);
    EXPECT_EQ(journal.Entries(), Events({"zoom", "config"}));
    EXPECT_EQ(s.config.GetZoom(), 1.0f);
    journal.Clear();
    s.config.SetZoom(1.0f);
    s.config.SetZoom(kNaN);
    s.config.SetZoom(kInf);
    s.config.SetOffset(kNaN);
    s.config.SetOffset(-kInf);
    s.config.SetOffset(0.0f);
    EXPECT_EQ(journal.Entries(), Events());
    EXPECT_EQ(s.config.GetZoom(), 1.0f);
    EXPECT_EQ(s.config.GetOffset(), 0.0f);

    s.config.SetZoom(4.0f);
    s.config.SetOffset(1.5f); // not bounded
    EXPECT_EQ(journal.Entries(), Events({"zoom", "config", "offset", "config"}));
    EXPECT_EQ(s.config.GetOffset(), 1.5f);
    // u = (0 + 3 * 1.5) / 4
    EXPECT_FLOAT_EQ(s.config.PositionToValue(0.0f), 11.25f);
}

TEST(ParamViewerConfig, SwitchesRaiseOnChangesAndResponseCurvesOnEveryCall)
{
    SConfig s(kReal);
    CEventJournal journal;
    ListenToConfig(journal, s.config);

    s.config.SetReverse(true);
    s.config.SetReverse(true);
    EXPECT_EQ(journal.Entries(), Events({"reverse", "config"}));
    EXPECT_TRUE(s.config.IsReversed());
    journal.Clear();

    s.config.SetLogScale(false);
    s.config.SetZoomPositions(true);
    s.config.SetPositionsCount(-1);
    EXPECT_EQ(journal.Entries(), Events());

    s.config.SetLogScale(true);
    s.config.SetZoomPositions(false);
    s.config.SetPositionsCount(11);
    s.config.SetPositionsCount(11);
    EXPECT_EQ(journal.Entries(), Events({"config", "config", "config"}));
    EXPECT_FALSE(s.config.IsZoomPositions());
    journal.Clear();

    s.config.SetResponseCurve(6);
    s.config.SetResponseCurve(6);
    CSlopeFunction identity(1.0f);
    s.config.SetResponseFunctions(&identity, &identity);
    EXPECT_EQ(journal.Entries(), Events({"config", "config", "config"}));
}

TEST(ParamViewerConfig, DescriptionChangesAreFollowedWithOneConfigChangedEvent)
{
    SConfig s(kInteger, 0.0f, 9.0f);
    EXPECT_EQ(s.config.GetPositionsCount(), 10);
    CEventJournal journal;
    ListenToConfig(journal, s.config);

    s.info.SetMax(4.0f);
    EXPECT_EQ(journal.Entries(), Events({"config"}));
    EXPECT_EQ(s.config.GetPositionsCount(), 5);
    EXPECT_EQ(s.config.PositionToValue(1.0f), 4.0f);

    // A count below the natural one stays when the range grows.
    s.config.SetPositionsCount(3);
    s.info.SetMax(100.0f);
    EXPECT_EQ(s.config.GetPositionsCount(), 3);
    EXPECT_EQ(s.config.PositionToValue(0.5f), 50.0f);

    // Becoming real keeps the count; the span follows.
    s.info.SetType(kReal);
    s.info.SetMin(50.0f);
    EXPECT_EQ(s.config.GetPositionsCount(), 3);
    EXPECT_FLOAT_EQ(s.config.PositionToValue(0.5f), 75.0f);
}

TEST(ParamViewerConfig, RebindingFollowsTheNewDescriptionOnly)
{
    // The new description outlives the configuration.
    CParamInfo other(kInteger, "q", "", "", nullptr, 0.0f, 2.0f, 0.0f);
    SConfig s(kReal, 0.0f, 10.0f);
    CEventJournal journal;
    ListenToConfig(journal, s.config);

    s.config.SetParamInfo(other);
    EXPECT_EQ(journal.Entries(), Events({"config", "info"}));
    EXPECT_EQ(&s.config.GetParamInfo(), &other);
    EXPECT_EQ(s.config.GetPositionsCount(), 3);
    EXPECT_EQ(s.config.PositionToValue(1.0f), 2.0f);
    journal.Clear();

    s.info.SetMax(50.0f);
    EXPECT_EQ(journal.Entries(), Events());
    other.SetMax(4.0f);
    EXPECT_EQ(journal.Entries(), Events({"config"}));
}

TEST(ParamViewerConfig, ListenerMayCallBackIntoTheConfiguration)
{
    SConfig s(kReal);
    CEventJournal journal;
    float seen = -1.0f;
    journal.Listen(s.config.GetConfigChangedEvent(), "config",
                   [&]
                   {
                       seen = s.config.PositionToValue(1.0f);
                       s.config.SetOffset(1.0f);
                   });
    s.config.SetZoom(2.0f);
    EXPECT_EQ(seen, 5.0f);
    EXPECT_EQ(s.config.GetOffset(), 1.0f);
    EXPECT_FLOAT_EQ(s.config.PositionToValue(1.0f), 10.0f);
}

TEST(ParamViewerConfig, ADestroyedConfigurationNoLongerHearsItsDescription)
{
    CParamInfo info(kInteger, "p", "", "", nullptr, 0.0f, 4.0f, 0.0f);
    {
        CParamViewerConfig config(info);
        EXPECT_EQ(config.GetPositionsCount(), 5);
    }
    // Would reach the destroyed configuration's listener otherwise.
    info.SetMax(8.0f);
    CParamViewerConfig config(info);
    EXPECT_EQ(config.GetPositionsCount(), 9);
}
