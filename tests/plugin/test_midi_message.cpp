// The last received control change and the timer proxy through which the
// editor follows it.

#include "PluginTestSupport.h"

#include "ManualTimerProvider.h"

#include "Zarvo/Audio/Plugin/MIDICCMessage.h"

using namespace ZarvoTest;
using namespace Zarvo::Audio::Plugin;

namespace
{

// A message made of given values.
CMIDICCMessage& Fill(CMIDICCMessage& message, int channel, int number, int value)
{
    message.SetChannel(channel);
    message.SetNumber(number);
    message.SetValue(value);
    return message;
}

struct SProxyFixture
{
    CManualTimerProvider timers;
    CMIDICCMessage source;
    std::unique_ptr<CConstMIDICCMessageTimerProxy> proxy;
    CEventJournal journal;

    SProxyFixture()
    {
        Fill(source, 1, 2, 3);
        proxy = std::make_unique<CConstMIDICCMessageTimerProxy>(&source, &timers);
        journal.Listen(proxy->GetChangedEvent(), "changed");
    }

    Journal Tick()
    {
        journal.Clear();
        timers.Tick();
        return journal.Entries();
    }
};

} // namespace

TEST(MIDICCMessage, SettersStoreAndRaiseTheChangedEventOnlyOnAChange)
{
    CMIDICCMessage message;
    EXPECT_EQ(message.GetChannel(), 0);
    EXPECT_EQ(message.GetNumber(), 0);
    EXPECT_EQ(message.GetValue(), 0);
    CEventJournal journal;
    journal.Listen(message.GetChangedEvent(), "changed");

    message.SetChannel(0);
    message.SetNumber(0);
    message.SetValue(0);
    EXPECT_EQ(journal.Entries(), Journal());
    EXPECT_EQ(message.GetChangeCount(), 0u);

    Fill(message, 16, 127, 64);
    EXPECT_EQ(journal.Entries(), Journal(3, "changed"));
    EXPECT_EQ(message.GetChangeCount(), 3u);
    int channel = 0;
    int number = 0;
    int value = 0;
    message.GetMessage(channel, number, value);
    EXPECT_EQ(channel, 16);
    EXPECT_EQ(number, 127);
    EXPECT_EQ(value, 64);
}

TEST(MIDICCMessage, CopyFromCountsAChangeWhenForcedOrDifferentButRaisesNothing)
{
    CMIDICCMessage received;
    Fill(received, 5, 7, 100);
    CMIDICCMessage last;
    CEventJournal journal;
    journal.Listen(last.GetChangedEvent(), "changed");

    last.CopyFrom(received, false);
    EXPECT_EQ(last.GetChangeCount(), 1u);
    EXPECT_EQ(last.GetChannel(), 5);
    EXPECT_EQ(last.GetNumber(), 7);
    EXPECT_EQ(last.GetValue(), 100);

    last.CopyFrom(received, false);
    EXPECT_EQ(last.GetChangeCount(), 1u);
    last.CopyFrom(received, true);
    EXPECT_EQ(last.GetChangeCount(), 2u);
    // The audio thread's writer never runs listeners.
    EXPECT_EQ(journal.Entries(), Journal());
}

TEST(MIDICCMessage, ValuesBeyondSixteenBitsAreClamped)
{
    CMIDICCMessage message;
    Fill(message, -70000, 70000, -1);
    EXPECT_EQ(message.GetChannel(), -32768);
    EXPECT_EQ(message.GetNumber(), 32767);
    EXPECT_EQ(message.GetValue(), -1);
}

TEST(MIDICCMessageTimerProxy, SeveralChangesBetweenTwoTicksGiveOneEventOnTheNextTick)
{
    SProxyFixture f;
    // What the source held before the proxy was made is not announced.
    EXPECT_EQ(f.Tick(), Journal());

    CMIDICCMessage received;
    for (int value = 10; value < 13; ++value)
        f.source.CopyFrom(Fill(received, 2, 3, value), true);
    EXPECT_EQ(f.journal.Entries(), Journal());
    // Readers see the source at once; only the event waits for the tick.
    EXPECT_EQ(f.proxy->GetValue(), 12);
    EXPECT_EQ(f.proxy->GetChannel(), 2);
    EXPECT_EQ(f.proxy->GetNumber(), 3);
    EXPECT_EQ(f.Tick(), Journal({"changed"}));
    EXPECT_EQ(f.proxy->GetChangeCount(), 1u);
    EXPECT_EQ(f.Tick(), Journal());

    // A forced copy of an equal message is still announced.
    f.source.CopyFrom(received, true);
    EXPECT_EQ(f.Tick(), Journal({"changed"}));
    // An unforced one is not.
    f.source.CopyFrom(received, false);
    EXPECT_EQ(f.Tick(), Journal());
    // Changes through the setters are announced too.
    f.source.SetValue(1);
    EXPECT_EQ(f.Tick(), Journal({"changed"}));
    EXPECT_EQ(f.proxy->GetChangeCount(), 3u);
}

TEST(MIDICCMessageTimerProxy, RunsOnItsOwnTimerAndStopsItWhenDestroyed)
{
    CManualTimerProvider timers;
    CMIDICCMessage source;
    auto proxy = std::make_unique<CConstMIDICCMessageTimerProxy>(&source, &timers);
    ASSERT_EQ(timers.GetSlotCount(), 1);
    EXPECT_EQ(proxy->GetRefreshTime(), 50);
    EXPECT_EQ(timers.GetSlots()[0].periodMs, 50);

    proxy->SetRefreshTime(20);
    EXPECT_EQ(proxy->GetRefreshTime(), 20);
    ASSERT_EQ(timers.GetSlotCount(), 1);
    EXPECT_EQ(timers.GetSlots()[0].periodMs, 20);
    source.SetNumber(9);
    timers.Tick();
    EXPECT_EQ(proxy->GetChangeCount(), 1u);

    // Its face as a refresh time reaches the same period.
    Zarvo::Core::IRefreshTime& refresh = *proxy;
    refresh.SetRefreshTime(100);
    EXPECT_EQ(refresh.GetRefreshTime(), 100);
    EXPECT_EQ(timers.GetSlots()[0].periodMs, 100);

    proxy.reset();
    EXPECT_TRUE(timers.IsEmpty());
}
