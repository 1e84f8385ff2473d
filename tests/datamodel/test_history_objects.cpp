// History curves and surfaces: a parameter's or a curve's recent past,
// sampled on the ticks of a timer run by hand with a fake clock.

#include "DataModelTestSupport.h"
#include "LinkTestSupport.h"
#include "ProxyTestSources.h"

#include "FakeClock.h"
#include "ManualTimerProvider.h"

#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/HistoryObjects.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeClock;
using ZarvoTest::CManualTimerProvider;
using ZarvoTest::CSlopeFunction;
using ZarvoTest::SetUpParam;

namespace
{

using Events = std::vector<std::string>;

// A parameter (0..1, default 0.25, at 0.5) recorded by a history curve.
struct SCurveFixture
{
    CFakeClock clock;
    CManualTimerProvider timers;
    CCaptureParam param;
    std::unique_ptr<CCurveFromParamOverTime> history;
    CEventJournal journal;

    SCurveFixture()
    {
        SetUpParam(param, 0.0f, 1.0f, 0.5f);
        param.GetEditableInfo().SetDefault(0.25f);
        param.GetEditableInfo().SetName("level");
        history = std::make_unique<CCurveFromParamOverTime>(&param, &timers);
        journal.Listen(history->GetValueChangedEvent(), "value");
    }

    void After(int milliseconds)
    {
        clock.AdvanceMs(milliseconds);
        timers.Tick();
    }

    float At(float x) const { return history->GetValue().GetValue(x); }
};

// A curve (X 0..1 "x", Y -1..1 "y" with default 0.3, f(x) = 2x) recorded by a
// history surface.
struct SSurfaceFixture
{
    CFakeClock clock;
    CManualTimerProvider timers;
    CCaptureCurve curve;
    std::unique_ptr<CCaptureSurfaceFromCurveOverTime> history;
    CEventJournal journal;

    SSurfaceFixture()
    {
        curve.GetEditableInfo().SetXInfo(CParamInfo(2, "x", "Hz", "", nullptr, 0.0f, 1.0f, 0.0f));
        curve.GetEditableInfo().SetYInfo(CParamInfo(2, "y", "dB", "", nullptr, -1.0f, 1.0f, 0.3f));
        curve.SetValue(CSlopeFunction(2.0f));
        history = std::make_unique<CCaptureSurfaceFromCurveOverTime>(&curve, &timers);
        journal.Listen(history->GetValueChangedEvent(), "value");
    }

    void After(int milliseconds)
    {
        clock.AdvanceMs(milliseconds);
        timers.Tick();
    }

    float At(float x, float y) const { return history->GetValue().GetValue(x, y); }
};

void ExpectAxis(const IConstParamInfo& axis, const char* name, float min, float max, float defaultValue)
{
    EXPECT_STREQ(axis.GetName(), name);
    EXPECT_FLOAT_EQ(axis.GetMin(), min);
    EXPECT_FLOAT_EQ(axis.GetMax(), max);
    EXPECT_FLOAT_EQ(axis.GetDefault(), defaultValue);
}

} // namespace

TEST(CurveFromParamOverTime, StartsWithTenSecondsAtFiftyMillisecondsAndTheParametersDescription)
{
    SCurveFixture f;
    EXPECT_EQ(f.history->GetRefreshTime(), 50);
    EXPECT_EQ(f.timers.GetSlotCount(), 1);
    EXPECT_EQ(f.timers.GetSlots()[0].periodMs, 50);
    ExpectAxis(f.history->GetInfo().GetXInfo(), "time", -10.0f, 0.0f, 0.0f);
    EXPECT_STREQ(f.history->GetInfo().GetXInfo().GetUnit(), "s");
    ExpectAxis(f.history->GetInfo().GetYInfo(), "level", 0.0f, 1.0f, 0.25f);
    EXPECT_FALSE(f.history->IsCapturing());
    EXPECT_EQ(&f.history->GetObjectInfo(),
              static_cast<const DataModel::IConstObjectInfo*>(&f.history->GetInfo()));
    // Without a sample the curve shows the default.
    EXPECT_EQ(f.At(0.0f), 0.25f);
}

TEST(CurveFromParamOverTime, TheFirstTickShowsTheValueAtZeroAndTheDefaultBefore)
{
    SCurveFixture f;
    f.After(50);
    EXPECT_EQ(f.journal.Entries(), Events({"value"}));
    EXPECT_EQ(f.At(0.0f), 0.5f);
    EXPECT_EQ(f.At(1.0f), 0.5f);
    EXPECT_EQ(f.At(-0.02f), 0.25f);
    EXPECT_EQ(f.At(-5.0f), 0.25f);
}

TEST(CurveFromParamOverTime, AChangeBetweenTwoTicksReadsHalfWayAtTheMidpoint)
{
    SCurveFixture f;
    f.param.SetValue(0.0f);
    f.After(50);
    f.param.SetValue(1.0f);
    f.After(50);
    EXPECT_EQ(f.At(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(f.At(-0.025f), 0.5f);
    EXPECT_EQ(f.At(-0.5f), 0.25f);
}

TEST(CurveFromParamOverTime, ARefreshTimeBelowOneMillisecondIsStoredAsOne)
{
    SCurveFixture f;
    for (int refresh : {0, -20})
    {
        f.history->SetRefreshTime(refresh);
        EXPECT_EQ(f.history->GetRefreshTime(), 1);
        ASSERT_EQ(f.timers.GetSlotCount(), 1);
        EXPECT_EQ(f.timers.GetSlots()[0].periodMs, 1);
    }
}

TEST(CurveFromParamOverTime, SettingTheDurationSetsTheTimeAxisAndEmptiesTheHistory)
{
    SCurveFixture f;
    f.After(50);
    f.After(50);
    f.history->SetDurationMs(5000);
    ExpectAxis(f.history->GetInfo().GetXInfo(), "time", -5.0f, 0.0f, 0.0f);
    EXPECT_EQ(f.At(0.0f), 0.25f);

    // Sampling goes on in the new history.
    f.param.SetValue(0.75f);
    f.After(50);
    EXPECT_EQ(f.At(0.0f), 0.75f);
    f.history->SetRefreshTime(20);
    EXPECT_EQ(f.At(0.0f), 0.25f);
}

TEST(CurveFromParamOverTime, AHistoryLengthFromASkinCanNeitherGoNegativeNorAllocateWithoutBound)
{
    SCurveFixture f;
    f.history->SetDurationMs(-5000);
    ExpectAxis(f.history->GetInfo().GetXInfo(), "time", 0.0f, 0.0f, 0.0f);
    f.After(50);
    EXPECT_EQ(f.At(0.0f), 0.5f);

    f.history->SetRefreshTime(1);
    f.history->SetDurationMs(INT_MAX);
    EXPECT_GT(f.history->GetInfo().GetXInfo().GetMin(), -2.2e6f);
    f.After(1);
    f.param.SetValue(1.0f);
    f.After(1);
    EXPECT_EQ(f.At(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(f.At(-0.0005f), 0.75f);
}

TEST(CurveFromParamOverTime, WhilePausedNoSampleIsTakenAndNothingIsRaised)
{
    SCurveFixture f;
    f.history->SetPaused(true);
    EXPECT_TRUE(f.history->IsPaused());
    f.After(50);
    f.After(50);
    EXPECT_TRUE(f.journal.Entries().empty());
    EXPECT_EQ(f.At(0.0f), 0.25f);

    f.history->SetPaused(false);
    f.After(50);
    EXPECT_EQ(f.journal.Entries(), Events({"value"}));
    EXPECT_EQ(f.At(0.0f), 0.5f);
}

TEST(CurveFromParamOverTime, RebindingKeepsTheSamplesAndDisconnectStopsSampling)
{
    SCurveFixture f;
    f.After(50);
    CCaptureParam other;
    SetUpParam(other, -1.0f, 1.0f, -0.5f);
    f.history->SetSource(other);
    ExpectAxis(f.history->GetInfo().GetYInfo(), "", -1.0f, 1.0f, -1.0f);
    EXPECT_EQ(f.At(0.0f), 0.5f);
    EXPECT_EQ(f.At(-1.0f), -1.0f);
    f.After(50);
    EXPECT_EQ(f.At(0.0f), -0.5f);

    f.history->Disconnect();
    f.journal.Clear();
    f.After(50);
    EXPECT_TRUE(f.journal.Entries().empty());
    EXPECT_EQ(f.At(-1.0f), 0.0f);
}

TEST(CurveFromParamOverTime, DestructionStopsTheTimer)
{
    CFakeClock clock;
    CManualTimerProvider timers;
    {
        CCurveFromParamOverTime history(nullptr, &timers);
        EXPECT_EQ(timers.GetSlotCount(), 1);
        timers.Tick();
        EXPECT_EQ(history.GetValue().GetValue(0.0f), 0.0f);
    }
    EXPECT_TRUE(timers.IsEmpty());
}

TEST(SurfaceFromCurveOverTime, TakesItsAxesFromTheCurveAndReadsTheCurvesYDefaultWhileEmpty)
{
    SSurfaceFixture f;
    EXPECT_EQ(f.history->GetRefreshTime(), 100);
    ExpectAxis(f.history->GetInfo().GetXInfo(), "time", -10.0f, 0.0f, 0.0f);
    ExpectAxis(f.history->GetInfo().GetYInfo(), "x", 0.0f, 1.0f, 0.0f);
    EXPECT_STREQ(f.history->GetInfo().GetYInfo().GetUnit(), "Hz");
    ExpectAxis(f.history->GetInfo().GetZInfo(), "y", -1.0f, 1.0f, 0.3f);
    EXPECT_STREQ(f.history->GetInfo().GetZInfo().GetUnit(), "dB");
    EXPECT_FLOAT_EQ(f.At(0.0f, 0.5f), 0.3f);
    EXPECT_FLOAT_EQ(f.At(-3.0f, 0.9f), 0.3f);
}

TEST(SurfaceFromCurveOverTime, RecordsCopiesOfTheCurveAndInterpolatesInTime)
{
    SSurfaceFixture f;
    f.After(100);
    EXPECT_EQ(f.journal.Entries(), Events({"value"}));
    EXPECT_FLOAT_EQ(f.At(0.0f, 0.25f), 0.5f);

    f.curve.SetValue(CSlopeFunction(4.0f));
    f.After(100);
    EXPECT_FLOAT_EQ(f.At(0.0f, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(f.At(-0.05f, 0.25f), 0.75f);
    EXPECT_FLOAT_EQ(f.At(-5.0f, 0.25f), 0.3f);
}

TEST(SurfaceFromCurveOverTime, DurationPauseAndDisconnect)
{
    SSurfaceFixture f;
    f.After(100);
    f.journal.Clear();
    f.history->SetDurationMs(2000);
    EXPECT_EQ(f.journal.Entries(), Events({"value"}));
    ExpectAxis(f.history->GetInfo().GetXInfo(), "time", -2.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(f.At(0.0f, 0.5f), 0.3f);

    f.history->SetPaused(true);
    f.journal.Clear();
    f.After(100);
    EXPECT_TRUE(f.journal.Entries().empty());
    f.history->SetPaused(false);

    f.history->Disconnect();
    EXPECT_EQ(f.journal.Entries(), Events({"value"}));
    EXPECT_EQ(f.At(0.0f, 0.5f), 0.0f);
    f.journal.Clear();
    f.After(100);
    EXPECT_TRUE(f.journal.Entries().empty());
}
