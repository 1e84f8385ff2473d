// The curve store between a publishing audio thread and readers on other
// threads.

#include "PluginTestSupport.h"

#include <atomic>
#include <thread>

#include "CurveStoreTestSupport.h"
#include "ThreadTestSupport.h"

#include "Zarvo/Audio/Plugin/MTCaptureCurveFactory.h"

using namespace ZarvoTest;
using namespace Zarvo;
using namespace Zarvo::Audio::Plugin;

TEST(CurveStoreThreads, APublisherAndReadersOnOtherThreadsShareTheCurves)
{
    constexpr int kPublications = 5000;
    CCountingLock lock;
    CCurveSource source(2);
    CConstMTCaptureCurveFactories store(source.Infos(), source.Functions(), lock);

    // Listeners note the change only, as the editor's proxies do.
    std::atomic<int> noted{0};
    CActionCommand note([&] { ++noted; });
    store.GetAt(0).GetFunctionChangedEvent().AddListener(&note);

    std::atomic<bool> done{false};
    std::atomic<int> backwards{0};
    auto read = [&](int curve)
    {
        float last = -1.0f;
        while (!done.load())
        {
            std::unique_ptr<Math::IFunction> copy(store.GetAt(curve).CreateFunction());
            const float value = copy->GetValue(0.0f);
            // Publications only go forward.
            if (value < last)
                ++backwards;
            last = value;
        }
    };
    std::thread firstReader(read, 0);
    std::thread secondReader(read, 1);
    // Listeners come and go while the publisher raises.
    std::thread subscriber(
        [&]
        {
            while (!done.load())
            {
                CActionCommand passing;
                store.GetAt(1).GetFunctionChangedEvent().AddListener(&passing);
                store.GetAt(1).GetFunctionChangedEvent().RemoveListener(&passing);
            }
        });

    std::thread publisher(
        [&]
        {
            for (int i = 1; i <= kPublications; ++i)
            {
                source.Change(0, static_cast<float>(i));
                source.Change(1, static_cast<float>(i));
                store.Publish(source.Functions(), source.Flags());
            }
            done.store(true);
        });

    publisher.join();
    firstReader.join();
    secondReader.join();
    subscriber.join();
    store.GetAt(0).GetFunctionChangedEvent().RemoveListener(&note);

    EXPECT_EQ(backwards.load(), 0);
    EXPECT_EQ(noted.load(), kPublications);
    std::unique_ptr<Math::IFunction> last(store.GetAt(1).CreateFunction());
    EXPECT_EQ(last->GetValue(0.0f), static_cast<float>(kPublications));
}

// The audio thread's publication never waits: while another thread holds
// the core lock it publishes nothing and leaves every flag for the next
// try; with nothing dirty it does not even try the lock.
TEST(CurveStoreThreads, TryPublishLeavesEverythingForLaterWhileAnotherThreadHoldsTheLock)
{
    CCountingLock lock;
    CCurveSource source(2);
    CConstMTCaptureCurveFactories store(source.Infos(), source.Functions(), lock);
    std::atomic<int> noted{0};
    CActionCommand note([&] { ++noted; });
    store.GetAt(1).GetFunctionChangedEvent().AddListener(&note);

    EXPECT_TRUE(store.TryPublish(source.Functions(), source.Flags()));
    EXPECT_EQ(lock.Locks(), 0);

    source.Change(1, 5.0f);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder(
        [&]
        {
            store.GetFactory(0).Lock();
            held = true;
            while (!release)
                std::this_thread::yield();
            store.GetFactory(0).Unlock();
        });
    ASSERT_TRUE(Eventually([&] { return held.load(); }));
    EXPECT_FALSE(store.TryPublish(source.Functions(), source.Flags()));
    EXPECT_TRUE(source.IsDirty(1));
    EXPECT_EQ(noted.load(), 0);
    release = true;
    holder.join();

    EXPECT_TRUE(store.TryPublish(source.Functions(), source.Flags()));
    EXPECT_FALSE(source.IsDirty(1));
    EXPECT_EQ(noted.load(), 1);
    std::unique_ptr<Math::IFunction> copy(store.GetAt(1).CreateFunction());
    EXPECT_EQ(copy->GetValue(0.0f), 5.0f);
    store.GetAt(1).GetFunctionChangedEvent().RemoveListener(&note);
}
