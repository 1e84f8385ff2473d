// String viewer and control: relayed changes, rebinding and the control's
// own gestures.

#include "DataModelTestSupport.h"
#include "ProxyTestSources.h"

#include "Zarvo/DataModel/Controls/StringViewer.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"

#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Controls::CStringControl;
using DataModel::Controls::CStringViewer;
using DataModel::Objects::CCaptureString;
using ZarvoTest::CEventJournal;
using ZarvoTest::CProbeString;

namespace
{

using Events = std::vector<std::string>;

// A stored string that counts the gesture calls it receives.
class CCountingString : public CCaptureString
{
public:
    explicit CCountingString(const char* text) { SetValue(text); }

    void StartCapture() override
    {
        ++startCalls;
        CCaptureString::StartCapture();
    }

    void StopCapture() override
    {
        ++stopCalls;
        CCaptureString::StopCapture();
    }

    int startCalls = 0;
    int stopCalls = 0;
};

using ZarvoTest::CRaiseCounter;

} // namespace

TEST(StringViewer, ReadsAndDescribesThroughTheBoundString)
{
    CCaptureString string;
    string.GetEditableInfo().SetName("title");
    string.SetValue("hello");
    CStringViewer viewer(string);
    EXPECT_STREQ(viewer.GetValue(), "hello");
    EXPECT_EQ(&viewer.GetInfo(), &string.GetInfo());
    EXPECT_STREQ(viewer.GetObjectInfo().GetName(), "title");

    CEventJournal journal;
    journal.Listen(viewer.GetValueChangedEvent(), "changed");
    string.SetValue("world");
    string.SetValue("world");
    EXPECT_EQ(journal.Entries(), Events({"changed"}));
    EXPECT_STREQ(viewer.GetValue(), "world");
}

TEST(StringViewer, RebindingRaisesOnlyWhenTheTextDiffers)
{
    CProbeString first;
    first.ChangeValue("same");
    CProbeString second;
    second.ChangeValue("same");
    CProbeString third;
    third.ChangeValue("other");
    {
        CStringViewer viewer(first);
        EXPECT_EQ(first.ListenerCount(), 1);
        CEventJournal journal;
        journal.Listen(viewer.GetValueChangedEvent(), "changed");

        viewer.Connect(second);
        EXPECT_EQ(journal.Entries(), Events());
        EXPECT_EQ(first.ListenerCount(), 0);
        EXPECT_EQ(second.ListenerCount(), 1);

        viewer.Connect(third);
        EXPECT_EQ(journal.Entries(), Events({"changed"}));
        EXPECT_STREQ(viewer.GetValue(), "other");

        second.ChangeValue("ignored");
        EXPECT_EQ(journal.Entries(), Events({"changed"}));
    }
    EXPECT_EQ(third.ListenerCount(), 0);
}

TEST(StringControl, WritesGoToTheStringAndChangesComeBackThroughIt)
{
    CCountingString string("abc");
    CStringControl control(string);
    CEventJournal journal;
    journal.Listen(control.GetValueChangedEvent(), "changed");

    control.SetValue("abc");
    EXPECT_EQ(journal.Entries(), Events());
    control.SetValue("xyz");
    EXPECT_EQ(journal.Entries(), Events({"changed"}));
    EXPECT_STREQ(string.GetValue(), "xyz");
    EXPECT_STREQ(control.GetValue(), "xyz");
}

TEST(StringControl, GestureOpensOnceAndClosesOnce)
{
    CCountingString string("abc");
    CStringControl control(string);
    CEventJournal journal;
    journal.Listen(control.GetCaptureStartedEvent(), "started");
    journal.Listen(control.GetCaptureEndedEvent(), "ended");

    control.StopCapture();
    EXPECT_EQ(string.stopCalls, 0);

    control.StartCapture();
    control.StartCapture();
    EXPECT_EQ(journal.Entries(), Events({"started"}));
    EXPECT_EQ(string.startCalls, 1);
    EXPECT_TRUE(string.IsCapturing());
    EXPECT_TRUE(control.IsCapturing());

    control.StopCapture();
    control.StopCapture();
    EXPECT_EQ(journal.Entries(), Events({"started", "ended"}));
    EXPECT_EQ(string.stopCalls, 1);
    EXPECT_FALSE(string.IsCapturing());
}

TEST(StringControl, ViewerDoesNotLearnOfGesturesOfOtherControls)
{
    CCountingString string("abc");
    CStringViewer viewer(string);
    CStringControl control(string);
    CEventJournal journal;
    journal.Listen(viewer.GetCaptureStartedEvent(), "viewer started");

    control.StartCapture();
    EXPECT_TRUE(string.IsCapturing());
    EXPECT_FALSE(viewer.IsCapturing());
    string.StartCapture();
    EXPECT_EQ(journal.Entries(), Events());
    control.StopCapture();
}

TEST(StringControl, ConnectInMidGestureEndsTheGestureFirst)
{
    CCountingString first("a");
    CCountingString second("b");
    CStringControl control(first);
    bool stringStillOpenWhenEnded = false;
    CEventJournal journal;
    journal.Listen(control.GetCaptureEndedEvent(), "ended",
                   [&] { stringStillOpenWhenEnded = first.IsCapturing(); });
    journal.Listen(control.GetValueChangedEvent(), "changed");

    control.StartCapture();
    control.Connect(second);
    EXPECT_EQ(journal.Entries(), Events({"ended", "changed"}));
    EXPECT_TRUE(stringStillOpenWhenEnded);
    EXPECT_FALSE(first.IsCapturing());
    EXPECT_EQ(second.startCalls, 0);

    control.SetValue("c");
    EXPECT_STREQ(second.GetValue(), "c");
    EXPECT_STREQ(first.GetValue(), "a");
}

TEST(StringControl, DestroyedInMidGestureEndsTheGestureSilently)
{
    CCountingString string("a");
    CRaiseCounter ended;
    {
        CStringControl control(string);
        control.GetCaptureEndedEvent().AddListener(&ended);
        control.StartCapture();
    }
    EXPECT_FALSE(string.IsCapturing());
    EXPECT_EQ(string.stopCalls, 1);
    EXPECT_EQ(ended.count, 0);

    {
        CStringControl control(string);
    }
    EXPECT_EQ(string.stopCalls, 1);
}
