// Run-loop timers of the native widgets on the fake clock: periods, restarts,
// stopping from inside the command, the provider's end and modal pumps.
#include "DisplayFixture.h"
#include "FakeClock.h"
#include "NativeCommands.h"

#include "Zarvo/GUI/Native/TimerProvider.h"

#include <memory>

using namespace DisplayTest;
using Zarvo::GUI::COSXTimerProvider;

namespace
{

class TimerProviderTest : public DisplayFixture
{
protected:
    // The provider ends before the test's commands are gone.
    void TearDown() override
    {
        provider.reset();
        DisplayFixture::TearDown();
    }

    ZarvoTest::CFakeClock clock;
    std::unique_ptr<COSXTimerProvider> provider = std::make_unique<COSXTimerProvider>();
    std::atomic<int> deletions{0};
};

TEST_F(TimerProviderTest, FiresOncePerElapsedPeriodAndOnceAfterALongGap)
{
    CCountingCommand command;
    provider->StartTimer(50, &command);
    Pump();
    EXPECT_EQ(command.runs, 0);
    clock.AdvanceMs(49);
    Pump();
    EXPECT_EQ(command.runs, 0);
    clock.AdvanceMs(1);
    Pump();
    EXPECT_EQ(command.runs, 1);
    // A long gap: once, then rescheduled from now.
    clock.AdvanceMs(500);
    Pump();
    Pump();
    EXPECT_EQ(command.runs, 2);
    clock.AdvanceMs(49);
    Pump();
    EXPECT_EQ(command.runs, 2);
    clock.AdvanceMs(1);
    Pump();
    EXPECT_EQ(command.runs, 3);
}

TEST_F(TimerProviderTest, StartingTwiceLeavesOneTimerWithTheSecondPeriod)
{
    CCountingCommand command;
    provider->StartTimer(10, &command);
    provider->StartTimer(100, &command);
    EXPECT_EQ(provider->GetTimerCount(), 1u);
    EXPECT_EQ(D::CRunLoop::Get().GetTimerCount(), 1u);
    clock.AdvanceMs(10);
    Pump();
    EXPECT_EQ(command.runs, 0);
    clock.AdvanceMs(90);
    Pump();
    EXPECT_EQ(command.runs, 1);
}

TEST_F(TimerProviderTest, PeriodsOfZeroOrLessFireAtEveryPumpOnce)
{
    for (int period : {0, -1, -1000})
    {
        SCOPED_TRACE(period);
        CCountingCommand command;
        provider->StartTimer(period, &command);
        Pump();
        EXPECT_EQ(command.runs, 1);
        Pump();
        EXPECT_EQ(command.runs, 2);
        Zarvo::Core::ICommand* stopped = &command;
        provider->StopTimer(stopped, false);
        EXPECT_EQ(stopped, &command);
    }
}

TEST_F(TimerProviderTest, StopWithDestroyInsideTheCommandsOwnExecute)
{
    Zarvo::Core::ICommand* handle = nullptr;
    auto* command = new CCountingCommand(&deletions, [&] { provider->StopTimer(handle, true); });
    handle = command;
    provider->StartTimer(10, command);
    clock.AdvanceMs(10);
    Pump();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(provider->GetTimerCount(), 0u);
    clock.AdvanceMs(100);
    Pump();
    EXPECT_EQ(deletions, 1);
}

TEST_F(TimerProviderTest, StopWithoutTimerStillDeletesOnRequestAndNullIsIgnored)
{
    Zarvo::Core::ICommand* command = new CCountingCommand(&deletions);
    provider->StopTimer(command, false);
    EXPECT_NE(command, nullptr);
    provider->StopTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(deletions, 1);
    provider->StartTimer(10, nullptr);
    provider->StopTimer(command, true); // null: nothing
    EXPECT_EQ(provider->GetTimerCount(), 0u);
}

TEST_F(TimerProviderTest, TheProvidersEndStopsItsTimersAndKeepsTheirCommands)
{
    CCountingCommand first(&deletions);
    CCountingCommand second(&deletions);
    {
        COSXTimerProvider local;
        local.StartTimer(10, &first);
        local.StartTimer(20, &second);
        EXPECT_EQ(D::CRunLoop::Get().GetTimerCount(), 2u);
    }
    EXPECT_EQ(D::CRunLoop::Get().GetTimerCount(), 0u);
    clock.AdvanceMs(100);
    Pump();
    EXPECT_EQ(first.runs + second.runs, 0);
    EXPECT_EQ(deletions, 0);
}

TEST_F(TimerProviderTest, ACommandMayEndItsProviderWhileItFires)
{
    auto local = std::make_unique<COSXTimerProvider>();
    CCountingCommand other;
    CCountingCommand ender(nullptr, [&] { local.reset(); });
    local->StartTimer(10, &ender);
    local->StartTimer(10, &other);
    clock.AdvanceMs(10);
    Pump();
    EXPECT_EQ(ender.runs, 1);
    EXPECT_EQ(local, nullptr);
    EXPECT_EQ(D::CRunLoop::Get().GetTimerCount(), 0u);
    clock.AdvanceMs(10);
    Pump();
    EXPECT_EQ(ender.runs, 1);
}

TEST_F(TimerProviderTest, AModalPumpRunsPostedWorkAndModalTimersOnly)
{
    CCountingCommand ordinary;
    CCountingCommand modal;
    provider->StartTimer(10, &ordinary);
    provider->StartTimer(10, &modal, D::kTimerModal);
    int posted = 0;
    D::CRunLoop::Get().Post([&] { ++posted; });
    clock.AdvanceMs(10);
    Pump(D::kRunModeModal);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(modal.runs, 1);
    EXPECT_EQ(ordinary.runs, 0);
    // Back in the default mode the ordinary timer is due.
    Pump();
    EXPECT_EQ(ordinary.runs, 1);
    EXPECT_EQ(modal.runs, 1);
}

TEST_F(TimerProviderTest, WithoutRunLoopNothingStarts)
{
    COSXTimerProvider none(nullptr);
    CCountingCommand command;
    none.StartTimer(0, &command);
    EXPECT_FALSE(none.HasTimer(&command));
    Pump();
    EXPECT_EQ(command.runs, 0);
    Zarvo::Core::ICommand* owned = new CCountingCommand(&deletions);
    none.StopTimer(owned, true);
    EXPECT_EQ(deletions, 1);
}

} // namespace
