// The last message and the mappings across threads: the audio thread
// writes and reads without waiting while other threads follow, edit and
// subscribe.

#include "PluginTestSupport.h"

#include <atomic>
#include <thread>

#include "ManualTimerProvider.h"
#include "ThreadTestSupport.h"

#include "Zarvo/Audio/Plugin/MIDICCMessage.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"

using namespace ZarvoTest;
using namespace Zarvo::Audio::Plugin;

namespace
{

constexpr int kWrites = 20000;

// Messages written by the test's audio thread: the number and the value
// are equal and the channel follows from them, so a reading that mixes two
// writes shows.
void WriteMessage(CMIDICCMessage& message, int i)
{
    const int number = i % 128;
    message.SetChannel(number % 16 + 1);
    message.SetNumber(number);
    message.SetValue(number);
}

bool IsWhole(const IConstMIDICCMessage& message)
{
    int channel = 0;
    int number = 0;
    int value = 0;
    message.GetMessage(channel, number, value);
    if (channel == 0 && number == 0 && value == 0)
        return true; // not written yet
    return number == value && channel == number % 16 + 1;
}

} // namespace

TEST(LastMessageThreads, AnAudioThreadWritesWhileProxiesTickAndListenersComeAndGo)
{
    CMIDICCMessage last;
    CManualTimerProvider timers;
    std::atomic<bool> audioDone{false};
    std::atomic<bool> editorReady{false};
    std::atomic<int> brokenReadings{0};

    // The editor's thread: the proxy and its timer live here; extra proxies
    // are made and dropped while the audio thread writes.
    std::atomic<int> announcements{0};
    std::thread editor(
        [&]
        {
            CConstMIDICCMessageTimerProxy proxy(&last, &timers);
            CActionCommand listener([&] { ++announcements; });
            proxy.GetChangedEvent().AddListener(&listener);
            editorReady.store(true);
            while (!audioDone.load())
            {
                auto passing = std::make_unique<CConstMIDICCMessageTimerProxy>(&last, &timers);
                timers.Tick();
                if (!IsWhole(proxy))
                    ++brokenReadings;
                passing.reset();
            }
            // The last writes are announced by the next tick at the latest;
            // after that the proxy is quiet.
            timers.Tick();
            const int settled = announcements.load();
            EXPECT_GE(settled, 1);
            timers.Tick();
            EXPECT_EQ(announcements.load(), settled);
            EXPECT_EQ(proxy.GetChangeCount(), static_cast<uint64_t>(settled));
            proxy.GetChangedEvent().RemoveListener(&listener);
        });

    // Another thread subscribes to the message's own event and reads it.
    std::thread other(
        [&]
        {
            while (!audioDone.load())
            {
                CActionCommand listener;
                last.GetChangedEvent().AddListener(&listener);
                if (!IsWhole(last))
                    ++brokenReadings;
                last.GetChangedEvent().RemoveListener(&listener);
            }
        });

    std::thread audio(
        [&]
        {
            // The writes begin once the proxy exists, so that it sees some
            // of them however the threads are scheduled.
            while (!editorReady.load())
                std::this_thread::yield();
            CMIDICCMessage received;
            for (int i = 1; i <= kWrites; ++i)
            {
                WriteMessage(received, i);
                last.CopyFrom(received, true);
            }
            audioDone.store(true);
        });

    audio.join();
    other.join();
    editor.join();
    EXPECT_EQ(brokenReadings.load(), 0);
    EXPECT_EQ(last.GetChangeCount(), static_cast<uint64_t>(kWrites));
    EXPECT_EQ(last.GetValue(), kWrites % 128);
}

TEST(LastMessageThreads, SettersOnOtherThreadsMeetTheAudioThreadsCopies)
{
    CMIDICCMessage last;
    std::atomic<int> raised{0};
    CActionCommand listener([&] { ++raised; });
    last.GetChangedEvent().AddListener(&listener);

    std::thread audio(
        [&]
        {
            CMIDICCMessage received;
            WriteMessage(received, 5);
            for (int i = 0; i < kWrites; ++i)
                last.CopyFrom(received, true);
        });
    int changes = 0;
    for (int i = 0; i < kWrites / 10; ++i)
    {
        last.SetValue(1000 + i % 2);
        ++changes;
    }
    audio.join();
    last.GetChangedEvent().RemoveListener(&listener);

    // Every setter call changed the value it found (the audio thread writes
    // only 5) or found its own earlier value: no more events than calls.
    EXPECT_LE(raised.load(), changes);
    EXPECT_GE(raised.load(), 1);
    // Each forced copy and each setter call that changed the value counted.
    EXPECT_EQ(last.GetChangeCount(), static_cast<uint64_t>(kWrites + raised.load()));
}

TEST(MappingThreads, TheAudioThreadReadsWholeValuesWhileTheEditorWritesAndSubscribes)
{
    CMIDICCSetting mapping;
    std::atomic<bool> done{false};
    std::atomic<int> badReadings{0};

    std::thread audio(
        [&]
        {
            while (!done.load())
            {
                const float min = mapping.GetMin();
                const float max = mapping.GetMax();
                const int number = mapping.GetNumber();
                // The editor writes only these values.
                if ((min != 0.0f && min != -1.0f) || (max != 0.0f && max != 1.0f) || number < 0 ||
                    number > 127 || mapping.GetChannel() > 16)
                    ++badReadings;
                (void)mapping.IsEnabled();
                (void)mapping.GetCurve();
            }
        });
    std::thread subscriber(
        [&]
        {
            while (!done.load())
            {
                CActionCommand listener;
                mapping.GetChangedEvent().AddListener(&listener);
                mapping.GetEnableChangedEvent().AddListener(&listener);
                mapping.GetChangedEvent().RemoveListener(&listener);
                mapping.GetEnableChangedEvent().RemoveListener(&listener);
            }
        });

    std::atomic<int> changes{0};
    CActionCommand counter([&] { ++changes; });
    mapping.GetChangedEvent().AddListener(&counter);
    for (int i = 0; i < kWrites / 4; ++i)
    {
        const bool odd = (i % 2) != 0;
        mapping.SetMin(odd ? -1.0f : 0.0f);
        mapping.SetMax(odd ? 1.0f : 0.0f);
        mapping.SetNumber(i % 128);
        mapping.SetChannel(i % 16 + 1);
        mapping.SetEnabled(odd);
        mapping.SetCurve(odd ? kParamValueCurveExp : kParamValueCurveLinear);
    }
    done.store(true);
    audio.join();
    subscriber.join();
    mapping.GetChangedEvent().RemoveListener(&counter);
    EXPECT_EQ(badReadings.load(), 0);
    EXPECT_GT(changes.load(), 0);
}
