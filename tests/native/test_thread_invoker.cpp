// The main-thread invoker on one thread: posting, cancelling, running at
// once on the loop's thread, re-entry and the invoker's end.
#include "DisplayFixture.h"
#include "NativeCommands.h"

#include "Zarvo/GUI/Native/ThreadInvoker.h"

#include <memory>

using namespace DisplayTest;
using Zarvo::GUI::COSXThreadInvoker;

namespace
{

class ThreadInvokerTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        invoker.BindToCurrentThread();
    }

    COSXThreadInvoker invoker;
    std::atomic<int> deletions{0};
};

TEST_F(ThreadInvokerTest, AsyncCommandsRunAtTheNextPumpInOrder)
{
    std::vector<int> order;
    CCountingCommand first(nullptr, [&] { order.push_back(1); });
    CCountingCommand second(nullptr, [&] { order.push_back(2); });
    EXPECT_TRUE(invoker.InvokeAsync(&first, false));
    EXPECT_TRUE(invoker.InvokeAsync(&second, false));
    EXPECT_EQ(invoker.GetPendingCount(), 2u);
    EXPECT_TRUE(order.empty());
    Pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(invoker.GetPendingCount(), 0u);
    // A command not owned may be queued again.
    EXPECT_TRUE(invoker.InvokeAsync(&first, false));
    Pump();
    EXPECT_EQ(first.runs, 2);
}

TEST_F(ThreadInvokerTest, CancelAllBeforeThePumpRunsNothingAndDeletesOwnedCommands)
{
    auto* owned = new CCountingCommand(&deletions);
    CCountingCommand kept(&deletions);
    EXPECT_TRUE(invoker.InvokeAsync(owned, true));
    EXPECT_TRUE(invoker.InvokeAsync(&kept, false));
    invoker.CancelAll();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(invoker.GetPendingCount(), 0u);
    Pump(); // the carriers arrive and find nothing
    EXPECT_EQ(kept.runs, 0);
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThreadInvokerTest, OwnedInvokeSyncOnTheLoopThreadRunsAtOnceAndDeletes)
{
    bool ran = false;
    auto* command = new CCountingCommand(&deletions, [&] { ran = true; });
    EXPECT_TRUE(invoker.InvokeSync(command, true));
    EXPECT_TRUE(ran);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(D::CRunLoop::Get().GetPostedCount(), 0u);
}

TEST_F(ThreadInvokerTest, WithoutThreadTheInvokerRefusesAndDeletesOwnedCommands)
{
    COSXThreadInvoker detached;
    EXPECT_FALSE(detached.IsBound());
    CCountingCommand kept(&deletions);
    EXPECT_FALSE(detached.InvokeAsync(new CCountingCommand(&deletions), true));
    EXPECT_FALSE(detached.InvokeSync(new CCountingCommand(&deletions), true));
    EXPECT_FALSE(detached.InvokeAsync(&kept, false));
    EXPECT_EQ(deletions, 2);
    // Detaching a bound invoker: refused again.
    invoker.SetThread(std::thread::id());
    EXPECT_FALSE(invoker.InvokeAsync(&kept, false));
    Pump();
    EXPECT_EQ(kept.runs, 0);
}

TEST_F(ThreadInvokerTest, ACommandThatInvokesAgainReentersWithoutBlocking)
{
    CCountingCommand inner;
    CCountingCommand posted;
    CCountingCommand outer(nullptr, [&] {
        EXPECT_TRUE(invoker.InvokeSync(&inner, false));
        EXPECT_TRUE(invoker.InvokeAsync(&posted, false));
    });
    EXPECT_TRUE(invoker.InvokeAsync(&outer, false));
    Pump();
    EXPECT_EQ(outer.runs, 1);
    EXPECT_EQ(inner.runs, 1);
    EXPECT_EQ(posted.runs, 0); // posted while the pump ran: the next one
    Pump();
    EXPECT_EQ(posted.runs, 1);
}

TEST_F(ThreadInvokerTest, ACommandMayCancelTheOthersOrEndItsInvoker)
{
    auto owner = std::make_unique<COSXThreadInvoker>();
    owner->BindToCurrentThread();
    bool laterRan = false;
    auto* later = new CCountingCommand(&deletions, [&] { laterRan = true; });
    CCountingCommand first(nullptr, [&] { owner.reset(); });
    EXPECT_TRUE(owner->InvokeAsync(&first, false));
    EXPECT_TRUE(owner->InvokeAsync(later, true));
    Pump();
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(deletions, 1); // cancelled by the invoker's end, not run
    EXPECT_FALSE(laterRan);
}

TEST_F(ThreadInvokerTest, SyncCommandMayEndItsInvoker)
{
    auto owner = std::make_unique<COSXThreadInvoker>();
    owner->BindToCurrentThread();
    auto* command = new CCountingCommand(&deletions, [&] { owner.reset(); });
    COSXThreadInvoker* raw = owner.get();
    EXPECT_TRUE(raw->InvokeSync(command, true));
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThreadInvokerTest, DroppedPostedWorkCancelsItsInvocation)
{
    auto* owned = new CCountingCommand(&deletions);
    EXPECT_TRUE(invoker.InvokeAsync(owned, true));
    D::CRunLoop::Get().ClearPosted();
    EXPECT_EQ(invoker.GetPendingCount(), 0u);
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThreadInvokerTest, TheInvokersEndCancelsWhatIsPending)
{
    CCountingCommand kept;
    {
        COSXThreadInvoker local;
        local.BindToCurrentThread();
        EXPECT_TRUE(local.InvokeAsync(new CCountingCommand(&deletions), true));
        EXPECT_TRUE(local.InvokeAsync(&kept, false));
    }
    EXPECT_EQ(deletions, 1);
    Pump();
    EXPECT_EQ(kept.runs, 0);
}

} // namespace
