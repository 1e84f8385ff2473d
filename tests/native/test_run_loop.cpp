// The run loop on a fake clock: posted work, timers, modes.
#include "DisplayFixture.h"
#include "FakeClock.h"

#include <memory>

using namespace DisplayTest;

namespace
{

class RunLoopTest : public DisplayFixture
{
protected:
    void TearDown() override
    {
        for (D::CRunLoop::TimerId id : ids)
            loop.RemoveTimer(id);
        DisplayFixture::TearDown();
    }

    D::CRunLoop::TimerId Add(int periodMs, int& counter, D::ETimerKind kind = D::kTimerOrdinary)
    {
        ids.push_back(loop.AddTimer(periodMs, [&counter] { ++counter; }, kind));
        return ids.back();
    }

    ZarvoTest::CFakeClock clock;
    D::CRunLoop& loop = D::CRunLoop::Get();
    std::vector<D::CRunLoop::TimerId> ids;
};

TEST_F(RunLoopTest, PostedWorkRunsInOrderAtTheNextPumpInEveryMode)
{
    std::vector<int> order;
    loop.Post([&] { order.push_back(1); });
    loop.Post([&] {
        order.push_back(2);
        loop.Post([&] { order.push_back(4); }); // waits for the next pump
    });
    loop.Post([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(loop.GetPostedCount(), 3u);
    Pump(D::kRunModeModal);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    Pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(loop.IsLoopThread());
}

// Work that pumps again (a modal run, a host that idles the editor from
// inside a call of the work) lets its pump run the items posted after it,
// in their order, whatever the mode; the outer pump does not run them again.
TEST_F(RunLoopTest, APumpNestedInPostedWorkRunsTheItemsPostedAfterThatWork)
{
    for (D::ERunMode nestedMode : {D::kRunModeDefault, D::kRunModeModal})
    {
        std::vector<int> order;
        loop.Post([&] {
            order.push_back(1);
            Pump(nestedMode);
            order.push_back(4);
        });
        loop.Post([&] { order.push_back(2); });
        loop.Post([&] { order.push_back(3); });
        Pump();
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4})) << "nested mode " << nestedMode;
        EXPECT_EQ(loop.GetPostedCount(), 0u);
    }
}

TEST_F(RunLoopTest, ATimerFiresWhenDueAndALateOneFiresOnceAndGoesOnFromNow)
{
    int fired = 0;
    Add(50, fired);
    Pump();
    clock.AdvanceMs(49);
    Pump();
    EXPECT_EQ(fired, 0);
    clock.AdvanceMs(1);
    Pump();
    Pump();
    EXPECT_EQ(fired, 1);
    clock.AdvanceMs(500);
    Pump();
    EXPECT_EQ(fired, 2);
    clock.AdvanceMs(49);
    Pump();
    EXPECT_EQ(fired, 2);
    clock.AdvanceMs(1);
    Pump();
    EXPECT_EQ(fired, 3);
}

TEST_F(RunLoopTest, APeriodOfZeroOrLessIsDueAtEveryPumpOnce)
{
    for (int period : {0, -1, -50})
    {
        int fired = 0;
        const D::CRunLoop::TimerId id = Add(period, fired);
        Pump();
        Pump();
        Pump();
        EXPECT_EQ(fired, 3) << "period " << period;
        loop.RemoveTimer(id);
        Pump();
        EXPECT_EQ(fired, 3) << "period " << period;
    }
}

TEST_F(RunLoopTest, AModalPumpFiresOnlyModalKindTimers)
{
    int ordinary = 0, modal = 0, posted = 0;
    Add(10, ordinary);
    Add(10, modal, D::kTimerModal);
    clock.AdvanceMs(10);
    loop.Post([&] { ++posted; });
    Pump(D::kRunModeModal);
    EXPECT_EQ(ordinary, 0);
    EXPECT_EQ(modal, 1);
    EXPECT_EQ(posted, 1);
    // The ordinary timer was kept waiting; the default mode fires it.
    Pump();
    EXPECT_EQ(ordinary, 1);
    EXPECT_EQ(modal, 1);
}

TEST_F(RunLoopTest, TimersRemovedOrAddedWhileFiring)
{
    // A timer that removes itself, its captured state going with it.
    auto state = std::make_shared<int>(0);
    D::CRunLoop::TimerId self = 0;
    self = loop.AddTimer(0, [&, state] {
        ++*state;
        loop.RemoveTimer(self);
    });
    std::weak_ptr<int> watch = state;
    state.reset();
    Pump();
    EXPECT_FALSE(loop.HasTimer(self));
    EXPECT_TRUE(watch.expired());

    // One timer removes another due in the same pump: that one does not fire.
    int second = 0, added = 0;
    D::CRunLoop::TimerId victim = 0;
    ids.push_back(loop.AddTimer(0, [&] {
        loop.RemoveTimer(victim);
        if (added == 0)
            ids.push_back(loop.AddTimer(0, [&] { ++added; }));
    }));
    victim = Add(0, second);
    Pump();
    EXPECT_EQ(second, 0);
    // A timer added while firing waits for the next pump.
    EXPECT_EQ(added, 0);
    Pump();
    EXPECT_EQ(added, 1);
    loop.RemoveTimer(12345); // unknown: nothing
}

} // namespace
