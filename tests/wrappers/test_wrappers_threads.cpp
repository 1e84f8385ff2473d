#include "CountingEventProvider.h"
#include "ThreadTestSupport.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/DataModel/Wrappers/CaptureValueWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

using Zarvo::DataModel::Objects::CParamInfo;
using Zarvo::DataModel::Objects::IConstParamInfo;
using ZarvoTest::CActionCommand;
using ZarvoTest::CCountingMTEventProvider;

namespace
{

// A setting shared between threads, as a MIDI setting is: its value is
// atomic and its providers are locked ones.
class CSharedSetting
{
public:
    int GetChannel() const { return m_nChannel.load(); }
    void SetChannel(int channel)
    {
        m_nChannel.store(channel);
        m_changed.Notify();
    }

    std::atomic<int> m_nChannel{0};
    CCountingMTEventProvider m_changed;
    CCountingMTEventProvider m_begun;
    CCountingMTEventProvider m_ended;
};

using CChannelWrapper = Zarvo::DataModel::TCaptureValueWrapper<CSharedSetting, IConstParamInfo, CParamInfo,
                                                               int, int, Zarvo::System::CMTEventProvider>;

} // namespace

TEST(WrapperThreads, EventsRaisedOnAnotherThreadAreRelayedOnThatThread)
{
    CSharedSetting setting;
    CChannelWrapper wrapper(&setting, &CSharedSetting::GetChannel, &CSharedSetting::SetChannel, nullptr,
                            nullptr, &setting.m_changed, &setting.m_begun, &setting.m_ended);
    std::atomic<int> values{0}, starts{0}, ends{0}, wrongThread{0};
    std::thread::id raiser;
    std::atomic<bool> raiserKnown{false};
    auto onThread = [&](std::atomic<int>& counter)
    {
        if (!raiserKnown.load() || std::this_thread::get_id() != raiser)
            ++wrongThread;
        ++counter;
    };
    CActionCommand onValue([&] { onThread(values); });
    CActionCommand onStart([&] { onThread(starts); });
    CActionCommand onEnd([&] { onThread(ends); });
    wrapper.GetValueChangedEvent().AddListener(&onValue);
    wrapper.GetCaptureStartedEvent().AddListener(&onStart);
    wrapper.GetCaptureEndedEvent().AddListener(&onEnd);

    constexpr int kGestures = 200;
    std::thread worker(
        [&]
        {
            raiser = std::this_thread::get_id();
            raiserKnown.store(true);
            for (int i = 0; i < kGestures; ++i)
            {
                setting.m_begun.Notify();
                setting.SetChannel(i % 16);
                setting.m_ended.Notify();
            }
        });
    worker.join();

    EXPECT_EQ(values.load(), kGestures);
    EXPECT_EQ(starts.load(), kGestures);
    EXPECT_EQ(ends.load(), kGestures);
    EXPECT_EQ(wrongThread.load(), 0);
    EXPECT_FALSE(wrapper.IsCapturing());
    EXPECT_EQ(wrapper.GetValue(), static_cast<float>((kGestures - 1) % 16));
}

TEST(WrapperThreads, WrappersComeAndGoWhileAnotherThreadRaisesTheOwnersEvents)
{
    // The wrapper's own events are plain providers: listeners are added to
    // them only while the owner is not being raised (the gate), whereas the
    // subscriptions and withdrawals of the wrapper race with the raises.
    CSharedSetting setting;
    std::mutex gate;
    std::atomic<bool> stop{false};
    std::thread raiser(
        [&]
        {
            while (!stop.load())
            {
                std::lock_guard<std::mutex> round(gate);
                setting.m_begun.Notify();
                setting.SetChannel(3);
                setting.m_ended.Notify();
            }
        });

    for (int round = 0; round < 100; ++round)
    {
        std::atomic<int> values{0};
        CActionCommand onValue([&values] { ++values; });
        auto* wrapper =
            new CChannelWrapper(&setting, &CSharedSetting::GetChannel, &CSharedSetting::SetChannel, nullptr,
                                nullptr, &setting.m_changed, &setting.m_begun, &setting.m_ended);
        {
            std::lock_guard<std::mutex> between(gate);
            wrapper->GetValueChangedEvent().AddListener(&onValue);
        }
        EXPECT_TRUE(ZarvoTest::Eventually([&values] { return values.load() > 0; }));
        if (round % 2 == 0)
        {
            wrapper->Disconnect();
            // Withdrawn under the providers' locks: nothing arrives any more.
            const int seen = values.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(values.load(), seen);
            EXPECT_FALSE(wrapper->IsCapturing());
        }
        delete wrapper;
    }
    stop.store(true);
    raiser.join();

    EXPECT_EQ(setting.m_changed.GetListenerCount(), 0);
    EXPECT_EQ(setting.m_begun.GetListenerCount(), 0);
    EXPECT_EQ(setting.m_ended.GetListenerCount(), 0);
}
