// Animated link and parameter animator, driven by a fake clock and a timer
// ticked by hand.

#include "DataModelTestSupport.h"
#include "LinkTestSupport.h"

#include "FakeClock.h"
#include "FakeHostParam.h"
#include "ManualTimerProvider.h"

#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureParamAnimation.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimeLink.h"

#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeClock;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CManualTimerProvider;
using ZarvoTest::CRecordingParam;
using ZarvoTest::SetUpParam;

namespace
{

using Events = std::vector<std::string>;

CParamInfo Range(float min, float max)
{
    return CParamInfo(2, "", "", "", nullptr, min, max, min);
}

// An enabled animated link from a source (0..20, unclamped) to a
// destination (0..10), with the clock built first.
struct STimeLinkFixture
{
    CFakeClock clock;
    CManualTimerProvider timers;
    CRecordingParam source{0.0f, 20.0f, 0.0f, false};
    CRecordingParam destination{0.0f, 10.0f, 0.0f};
    CCaptureParamTimeLink link{&timers, &source, &destination};

    STimeLinkFixture() { link.SetEnabled(true); }

    // Moves the clock on and runs the timers.
    void After(int milliseconds)
    {
        clock.AdvanceMs(milliseconds);
        timers.Tick();
    }
};

// A stored target (0..100 at 20) and an animator connected to it.
struct SAnimatorFixture
{
    CFakeClock clock;
    CManualTimerProvider timers;
    CCaptureParam target;
    std::unique_ptr<CCaptureParamAnimation> animator;
    CEventJournal journal;

    SAnimatorFixture()
    {
        SetUpParam(target, 0.0f, 100.0f, 20.0f);
        animator = std::make_unique<CCaptureParamAnimation>(&timers, &target);
        journal.Listen(animator->GetValueChangedEvent(), "value");
    }

    void After(int milliseconds)
    {
        clock.AdvanceMs(milliseconds);
        timers.Tick();
    }
};

} // namespace

TEST(AnimatedLink, MovesTheDestinationAlongAStraightLineOneStepPerTick)
{
    STimeLinkFixture f;
    f.source.ChangeValue(1.0f);
    EXPECT_TRUE(f.destination.Writes().empty());
    EXPECT_TRUE(f.link.IsAnimating());

    const std::vector<float> expected = {0.2f, 0.4f, 0.6f, 0.8f};
    for (float value : expected)
    {
        f.After(50);
        EXPECT_FLOAT_EQ(f.destination.GetValue(), value);
    }
    f.After(50);
    EXPECT_EQ(f.destination.GetValue(), 1.0f);
    EXPECT_FALSE(f.link.IsAnimating());
    f.After(50);
    EXPECT_EQ(f.destination.Writes().size(), 5u);
}

TEST(AnimatedLink, TheFirstTickAtOrAfterTheDurationWritesTheGoalExactly)
{
    STimeLinkFixture f;
    f.destination.ChangeValue(0.3f);
    f.source.ChangeValue(0.7f);
    for (int i = 0; i < 4; ++i)
        f.After(60);
    EXPECT_LT(f.destination.GetValue(), 0.7f);
    EXPECT_TRUE(f.link.IsAnimating());
    f.After(60);
    EXPECT_EQ(f.destination.GetValue(), 0.7f);
    EXPECT_FALSE(f.link.IsAnimating());
}

TEST(AnimatedLink, ADurationOfZeroWritesAtOnce)
{
    STimeLinkFixture f;
    f.link.SetDurationMs(0);
    f.source.ChangeValue(3.0f);
    EXPECT_EQ(f.destination.Writes(), std::vector<float>({3.0f}));
    EXPECT_FALSE(f.link.IsAnimating());
}

TEST(AnimatedLink, AGoalOutsideTheDestinationsRangeIsClamped)
{
    STimeLinkFixture f;
    f.source.ChangeValue(12.0f);
    f.After(125);
    EXPECT_FLOAT_EQ(f.destination.GetValue(), 5.0f);
    f.After(125);
    EXPECT_EQ(f.destination.GetValue(), 10.0f);
    f.After(50);
    for (float written : f.destination.Writes())
        EXPECT_LE(written, 10.0f);
}

TEST(AnimatedLink, ASecondChangeRestartsFromTheCurrentValueWithTheFullDuration)
{
    STimeLinkFixture f;
    f.source.ChangeValue(1.0f);
    f.After(100);
    EXPECT_FLOAT_EQ(f.destination.GetValue(), 0.4f);

    f.source.ChangeValue(0.0f);
    f.After(50);
    EXPECT_FLOAT_EQ(f.destination.GetValue(), 0.4f - 0.2f * 0.4f);
    f.After(150);
    EXPECT_TRUE(f.link.IsAnimating());
    f.After(50);
    EXPECT_EQ(f.destination.GetValue(), 0.0f);
}

TEST(AnimatedLink, AGoalEqualToTheDestinationWritesNothing)
{
    STimeLinkFixture f;
    f.destination.ChangeValue(5.0f);
    f.source.ChangeValue(5.0f);
    EXPECT_FALSE(f.link.IsAnimating());
    f.After(50);
    f.After(250);
    EXPECT_TRUE(f.destination.Writes().empty());
}

TEST(AnimatedLink, AnAnimationEndsEarlyWhenTheDestinationAlreadyShowsTheGoal)
{
    STimeLinkFixture f;
    f.source.ChangeValue(1.0f);
    f.After(50);
    f.destination.ChangeValue(1.0f);
    f.After(50);
    EXPECT_FALSE(f.link.IsAnimating());
    EXPECT_EQ(f.destination.Writes().size(), 1u);
}

TEST(AnimatedLink, DisablingStopsNewAnimationsNotTheRunningOne)
{
    STimeLinkFixture f;
    f.source.ChangeValue(1.0f);
    f.After(50);
    f.link.SetEnabled(false);
    f.source.ChangeValue(2.0f);
    f.After(200);
    EXPECT_EQ(f.destination.GetValue(), 1.0f);
    f.After(250);
    EXPECT_EQ(f.destination.GetValue(), 1.0f);
}

TEST(AnimatedLink, TheTimerRunsForTheLinksLifeWithItsRefreshTime)
{
    CFakeClock clock;
    CManualTimerProvider timers;
    {
        CCaptureParamTimeLink link(&timers, nullptr, nullptr);
        ASSERT_EQ(timers.GetSlotCount(), 1);
        EXPECT_EQ(timers.GetSlots()[0].periodMs, 50);
        EXPECT_EQ(link.GetRefreshTime(), 50);
        link.SetRefreshTime(20);
        EXPECT_EQ(timers.GetSlots()[0].periodMs, 20);
        EXPECT_EQ(timers.GetSlotCount(), 1);
        const int starts = timers.GetStartCount();
        link.SetRefreshTime(20);
        EXPECT_EQ(timers.GetStartCount(), starts);
    }
    EXPECT_TRUE(timers.IsEmpty());
}

TEST(AnimatedLink, TheSourceGestureStartsAtOnceAndEndsWithTheAnimation)
{
    CFakeClock clock;
    CManualTimerProvider timers;
    CRecordingParam source(0.0f, 10.0f, 0.0f);
    CFakeHostParam host(Range(0.0f, 10.0f), 0.0f);
    CCaptureParamTimeLink link(&timers, &source, &host);
    link.SetEnabled(true);

    source.StartCapture();
    EXPECT_TRUE(host.IsCapturing());
    source.ChangeValue(5.0f);
    clock.AdvanceMs(100);
    timers.Tick();
    source.StopCapture();
    EXPECT_TRUE(host.IsCapturing());
    clock.AdvanceMs(150);
    timers.Tick();
    EXPECT_FALSE(host.IsCapturing());
    EXPECT_EQ(host.GetCallKinds(), std::vector<std::string>({"begin", "automated", "automated", "end"}));
}

TEST(AnimatedLink, AGestureEndWithoutAnimationReachesTheDestinationAtOnce)
{
    CFakeClock clock;
    CManualTimerProvider timers;
    CRecordingParam source(0.0f, 10.0f, 0.0f);
    CFakeHostParam host(Range(0.0f, 10.0f), 0.0f);
    CCaptureParamTimeLink link(&timers, &source, &host);
    link.SetEnabled(true);

    source.StartCapture();
    source.StopCapture();
    EXPECT_FALSE(host.IsCapturing());

    // A new gesture during the glide keeps the destination's gesture open.
    source.StartCapture();
    source.ChangeValue(5.0f);
    source.StopCapture();
    source.StartCapture();
    clock.AdvanceMs(300);
    timers.Tick();
    EXPECT_TRUE(host.IsCapturing());
    source.StopCapture();
    EXPECT_FALSE(host.IsCapturing());
    EXPECT_EQ(host.CountCalls("begin"), 2);
    EXPECT_EQ(host.CountCalls("end"), 2);
}

TEST(AnimatedLink, SwitchingOffMidGestureEndsItAtOnceOrWithTheAnimation)
{
    for (bool animating : {false, true})
    {
        SCOPED_TRACE(animating ? "during an animation" : "without animation");
        CFakeClock clock;
        CManualTimerProvider timers;
        CRecordingParam source(0.0f, 10.0f, 0.0f);
        CFakeHostParam host(Range(0.0f, 10.0f), 0.0f);
        CCaptureParamTimeLink link(&timers, &source, &host);
        link.SetEnabled(true);
        source.StartCapture();
        if (animating)
            source.ChangeValue(5.0f);

        link.SetEnabled(false);
        EXPECT_EQ(host.IsCapturing(), animating);
        clock.AdvanceMs(250);
        timers.Tick();
        EXPECT_FALSE(host.IsCapturing());
        EXPECT_EQ(host.CountCalls("end"), 1);
        source.StopCapture();
        EXPECT_EQ(host.CountCalls("end"), 1);
    }
}

TEST(AnimatedLink, DestructionDuringAGestureEndsItOnTheDestination)
{
    CFakeClock clock;
    CManualTimerProvider timers;
    CRecordingParam source(0.0f, 10.0f, 0.0f);
    CFakeHostParam host(Range(0.0f, 10.0f), 0.0f);
    {
        CCaptureParamTimeLink link(&timers, &source, &host);
        link.SetEnabled(true);
        source.StartCapture();
        source.ChangeValue(5.0f);
    }
    EXPECT_FALSE(host.IsCapturing());
    EXPECT_EQ(host.CountCalls("end"), 1);
}

TEST(ParamAnimator, StartsAtTheTargetsValueWithItsDescriptionAndClampsWrites)
{
    SAnimatorFixture f;
    EXPECT_EQ(f.animator->GetValue(), 20.0f);
    EXPECT_EQ(f.animator->GetInfo().GetMax(), 100.0f);
    EXPECT_TRUE(f.animator->IsEnabled());

    f.animator->SetValue(150.0f);
    EXPECT_EQ(f.animator->GetValue(), 100.0f);
    EXPECT_EQ(f.journal.Entries(), Events({"value"}));
    EXPECT_EQ(f.target.GetValue(), 20.0f);
    f.After(125);
    EXPECT_FLOAT_EQ(f.target.GetValue(), 60.0f);
    f.After(125);
    EXPECT_EQ(f.target.GetValue(), 100.0f);
}

TEST(ParamAnimator, DisabledOrWithoutDurationItWritesAtOnce)
{
    SAnimatorFixture f;
    CEventJournal enable;
    enable.Listen(f.animator->GetEnableChangedEvent(), "enable");
    f.animator->SetEnabled(false);
    f.animator->SetEnabled(false);
    EXPECT_EQ(enable.Entries(), Events({"enable"}));
    f.animator->SetValue(70.0f);
    EXPECT_EQ(f.target.GetValue(), 70.0f);

    // The duration set while disabled applies once enabled again.
    f.animator->SetDurationMs(100);
    f.animator->SetEnabled(true);
    f.animator->SetValue(80.0f);
    f.After(50);
    EXPECT_FLOAT_EQ(f.target.GetValue(), 75.0f);
    f.animator->SetDurationMs(0);
    f.animator->SetValue(10.0f);
    EXPECT_EQ(f.target.GetValue(), 10.0f);
}

TEST(ParamAnimator, ATargetChangedElsewhereStopsTheAnimationAndTheAnimatorFollows)
{
    SAnimatorFixture f;
    f.animator->SetValue(80.0f);
    f.After(50);
    EXPECT_FLOAT_EQ(f.target.GetValue(), 32.0f);
    // The animator's own steps are not taken for changes made elsewhere.
    EXPECT_EQ(f.animator->GetValue(), 80.0f);

    f.target.SetValue(50.0f);
    EXPECT_EQ(f.animator->GetValue(), 50.0f);
    f.After(50);
    f.After(250);
    EXPECT_EQ(f.target.GetValue(), 50.0f);
}

TEST(ParamAnimator, FollowsTheTargetsDescriptionAndLetsItGoOnDisconnect)
{
    SAnimatorFixture f;
    f.target.GetEditableInfo().SetMax(200.0f);
    EXPECT_EQ(f.animator->GetInfo().GetMax(), 200.0f);

    f.animator->Disconnect();
    f.target.SetValue(90.0f);
    EXPECT_EQ(f.animator->GetValue(), 20.0f);
    f.animator->SetValue(30.0f);
    f.After(300);
    EXPECT_EQ(f.target.GetValue(), 90.0f);
    EXPECT_EQ(f.animator->GetInfo().GetMax(), 200.0f);
}

TEST(ParamAnimator, ItsGestureReachesTheTargetAtOnceAndEndsWhenTheGlideIsOver)
{
    CFakeClock clock;
    CManualTimerProvider timers;
    CFakeHostParam host(Range(0.0f, 10.0f), 2.0f);
    {
        CCaptureParamAnimation animator(&timers, &host);
        animator.StartCapture();
        EXPECT_TRUE(host.IsCapturing());
        animator.SetValue(4.0f);
        animator.StopCapture();
        EXPECT_TRUE(host.IsCapturing());
        clock.AdvanceMs(250);
        timers.Tick();
        EXPECT_FALSE(host.IsCapturing());
        EXPECT_EQ(host.GetValue(), 4.0f);

        // Without a glide the end is passed on at once.
        animator.StartCapture();
        animator.StopCapture();
        EXPECT_FALSE(host.IsCapturing());
        EXPECT_EQ(host.CountCalls("begin"), 2);
        EXPECT_EQ(host.CountCalls("end"), 2);
    }
    EXPECT_TRUE(timers.IsEmpty());
}

TEST(ParamAnimator, PausingFreezesTheLinkAndResumingBringsTheTargetUpToDate)
{
    SAnimatorFixture f;
    f.animator->SetPaused(true);
    f.animator->SetValue(60.0f);
    f.After(300);
    EXPECT_EQ(f.target.GetValue(), 20.0f);
    f.animator->SetPaused(false);
    f.After(300);
    EXPECT_EQ(f.target.GetValue(), 60.0f);
    f.animator->SetRefreshTime(10);
    EXPECT_EQ(f.animator->GetRefreshTime(), 10);
}
