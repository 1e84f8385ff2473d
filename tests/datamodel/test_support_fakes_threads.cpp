// The queue invoker and the fake host parameter across threads.

#include "DataModelTestSupport.h"

#include "FakeHostParam.h"
#include "QueueInvoker.h"
#include "ThreadTestSupport.h"

#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <atomic>
#include <thread>

using namespace Zarvo;
using ZarvoTest::CActionCommand;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CQueueInvoker;
using ZarvoTest::Eventually;

TEST(QueueInvokerThreads, SyncWorkFromAnotherThreadWaitsForThePump)
{
    CQueueInvoker invoker;
    std::atomic<int> deletions{0};
    std::thread::id ranOn;
    std::atomic<bool> returned{false};
    bool result = false;

    std::thread caller(
        [&]
        {
            result = invoker.InvokeSync(
                new CActionCommand([&] { ranOn = std::this_thread::get_id(); }, &deletions), true);
            returned = true;
        });
    ASSERT_TRUE(Eventually([&] { return invoker.GetPendingCount() == 1; }));
    EXPECT_FALSE(returned.load());
    EXPECT_EQ(invoker.Pump(), 1);
    caller.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(deletions.load(), 1);
}

TEST(QueueInvokerThreads, ShutdownReleasesAWaitingCallerUnrun)
{
    std::atomic<int> deletions{0};
    bool result = true;
    auto invoker = std::make_unique<CQueueInvoker>();
    CActionCommand* command = new CActionCommand({}, &deletions);
    std::thread caller([&] { result = invoker->InvokeSync(command, true); });
    ASSERT_TRUE(Eventually([&] { return invoker->GetPendingCount() == 1; }));
    invoker.reset();
    caller.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(deletions.load(), 1);
}

TEST(QueueInvokerThreads, AnotherThreadBecomesTheInvokerThreadWhenItBindsIt)
{
    CQueueInvoker invoker;
    std::atomic<int> runs{0};
    std::thread worker(
        [&]
        {
            invoker.BindToCurrentThread();
            EXPECT_TRUE(invoker.IsInvokerThread());
            CActionCommand command([&] { ++runs; });
            EXPECT_TRUE(invoker.InvokeSync(&command, false));
        });
    worker.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_FALSE(invoker.IsInvokerThread());
}

TEST(FakeHostParamThreads, HostChangesRaiseOnTheHostThreadAndAreLoggedWithIt)
{
    CFakeHostParam param(DataModel::Objects::CParamInfo(2, "p", "", "", nullptr, 0.0f, 100.0f, 0.0f));
    std::atomic<int> raisedOnHost{0};
    std::thread::id hostThread;
    CActionCommand listener(
        [&]
        {
            if (std::this_thread::get_id() == hostThread)
                ++raisedOnHost;
        });
    param.GetValueChangedEvent().AddListener(&listener);

    std::atomic<bool> go{false};
    std::thread host(
        [&]
        {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 1; i <= 100; ++i)
                param.SetHostValue(static_cast<float>(i));
        });
    hostThread = host.get_id();
    go = true;
    for (int i = 0; i < 50; ++i)
    {
        param.StartCapture();
        param.SetValue(1000.0f + static_cast<float>(i));
        param.StopCapture();
    }
    host.join();
    param.GetValueChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&listener));

    int hostCalls = 0;
    for (const CFakeHostParam::SCall& call : param.GetCalls())
    {
        if (call.kind == "host")
        {
            ++hostCalls;
            EXPECT_EQ(call.thread, hostThread);
        }
        else
        {
            EXPECT_EQ(call.thread, std::this_thread::get_id());
        }
    }
    EXPECT_EQ(hostCalls, 100);
    EXPECT_EQ(param.CountCalls("begin"), 50);
    EXPECT_EQ(param.CountCalls("end"), 50);
    EXPECT_EQ(raisedOnHost.load(), 100);
}
