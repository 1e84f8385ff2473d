// The editor's road of one edit: a knob's control bound to a timer proxy
// over a host-side parameter. A press, moves and a release reach the host
// as begin-edit, automation and end-edit, in order.

#include "DataModelTestSupport.h"

#include "FakeHostParam.h"
#include "ManualTimerProvider.h"

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Controls::CParamControl;
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CManualTimerProvider;

namespace
{

using Kinds = std::vector<std::string>;

// A host parameter "gain" 0..10 dB at 0, its proxy, and a knob's control.
struct SKnob
{
    CManualTimerProvider timers;
    CFakeHostParam host{CParamInfo(2, "gain", "dB", "", nullptr, 0.0f, 10.0f, 0.0f), 0.0f};
    CCaptureParamTimerProxy proxy{&host, &timers};
    std::unique_ptr<CParamControl> control = std::make_unique<CParamControl>(proxy);
    // Listens to the control's events, so it goes before the control.
    std::unique_ptr<CEventJournal> journal = std::make_unique<CEventJournal>();

    SKnob()
    {
        journal->Listen(control->GetCaptureStartedEvent(), "started");
        journal->Listen(control->GetCaptureEndedEvent(), "ended");
        journal->Listen(control->GetParamCapture().GetCaptureStartedEvent(), "mirror started");
        journal->Listen(control->GetParamCapture().GetCaptureEndedEvent(), "mirror ended");
        journal->Listen(control->GetChangedEvent(), "changed");
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> entries = journal->Entries();
        journal->Clear();
        return entries;
    }
};

} // namespace

TEST(KnobDrag, PressMovesAndReleaseReachTheHostInOrderAndTheEventsComeAtOnce)
{
    SKnob k;

    k.control->StartCapture();
    EXPECT_EQ(k.Take(), Kinds({"started", "mirror started"}));

    for (float position : {0.1f, 0.2f, 0.2f, 0.35f})
        k.control->SetNormalizedValue(position);
    EXPECT_EQ(k.Take(), Kinds({"changed", "changed", "changed"}));
    EXPECT_FLOAT_EQ(k.control->GetDisplayedValue(), 0.35f);

    k.control->StopCapture();
    EXPECT_EQ(k.Take(), Kinds({"ended", "mirror ended"}));

    EXPECT_EQ(k.host.GetCallKinds(), Kinds({"begin", "automated", "automated", "automated", "end"}));
    const auto calls = k.host.GetCalls();
    EXPECT_FLOAT_EQ(calls[1].value, 1.0f);
    EXPECT_FLOAT_EQ(calls[2].value, 2.0f);
    EXPECT_FLOAT_EQ(calls[3].value, 3.5f);

    // Everything was published at once; the next ticks have nothing left.
    k.timers.Tick();
    k.timers.Tick();
    EXPECT_EQ(k.Take(), Kinds());
    EXPECT_EQ(k.host.GetCallKinds().size(), 5u);
    EXPECT_FALSE(k.proxy.IsCapturing());
}

TEST(KnobDrag, ResetInsideAGestureIsOneEdit)
{
    SKnob k;
    k.host.GetEditableInfo().SetDefault(4.0f);
    k.control->StartCapture();
    k.control->ResetToDefault();
    k.control->StopCapture();
    EXPECT_EQ(k.host.GetCallKinds(), Kinds({"begin", "automated", "end"}));
    EXPECT_FLOAT_EQ(k.control->GetDisplayedValue(), 0.4f);
}

TEST(KnobDrag, HostChangesReachTheKnobOnTheNextTick)
{
    SKnob k;
    k.host.SetHostValue(7.0f);
    EXPECT_FLOAT_EQ(k.control->GetDisplayedValue(), 0.0f);
    EXPECT_EQ(k.Take(), Kinds());

    k.timers.Tick();
    EXPECT_FLOAT_EQ(k.control->GetDisplayedValue(), 0.7f);
    EXPECT_EQ(k.Take(), Kinds({"changed"}));

    // A host gesture shows in the mirror only, on the ticks.
    k.host.StartCapture();
    k.host.SetHostValue(8.0f);
    EXPECT_EQ(k.Take(), Kinds());
    k.timers.Tick();
    EXPECT_EQ(k.Take(), Kinds({"mirror started", "changed"}));
    EXPECT_FALSE(k.control->IsCapturing());
    EXPECT_TRUE(k.control->GetParamCapture().IsCapturing());
    k.host.StopCapture();
    k.timers.Tick();
    EXPECT_EQ(k.Take(), Kinds({"mirror ended"}));
}

TEST(KnobDrag, ControlReboundInMidDragEndsTheHostGesture)
{
    SKnob k;
    CFakeHostParam otherHost(CParamInfo(2, "freq", "Hz", "", nullptr, 0.0f, 10.0f, 0.0f), 5.0f);
    CCaptureParamTimerProxy otherProxy(&otherHost, &k.timers);

    k.control->StartCapture();
    k.control->SetNormalizedValue(0.6f);
    k.control->Connect(otherProxy);

    EXPECT_EQ(k.host.GetCallKinds(), Kinds({"begin", "automated", "end"}));
    EXPECT_EQ(otherHost.GetCallKinds(), Kinds());
    EXPECT_FALSE(k.proxy.IsCapturing());
    EXPECT_FLOAT_EQ(k.control->GetDisplayedValue(), 0.5f);

    k.timers.Tick();
    EXPECT_EQ(k.host.GetCallKinds().size(), 3u);

    // The other parameter goes first.
    k.journal.reset();
    k.control.reset();
}

TEST(KnobDrag, ControlDestroyedInMidDragEndsTheHostGesture)
{
    SKnob k;
    k.control->StartCapture();
    k.control->SetNormalizedValue(0.3f);
    k.control->SetNormalizedValue(0.4f);

    k.journal.reset();
    k.control.reset();

    EXPECT_EQ(k.host.GetCallKinds(), Kinds({"begin", "automated", "automated", "end"}));
    EXPECT_FALSE(k.proxy.IsCapturing());
    k.timers.Tick();
    EXPECT_EQ(k.host.GetCallKinds().size(), 4u);
}
