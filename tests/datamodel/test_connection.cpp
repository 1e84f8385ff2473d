// Parameter connection: two parameters following each other, with the
// constraint that pushes a clamped value back, and gestures both ways.

#include "DataModelTestSupport.h"
#include "LinkTestSupport.h"
#include "ProxyTestSources.h"

#include "FakeHostParam.h"

#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureParamConnection.h"
#include "Zarvo/Math/ScaleFunctions.h"

#include <string>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CRecordingParam;
using ZarvoTest::SetUpParam;

namespace
{

using Events = std::vector<std::string>;

// Two stored parameters and a connection between them, created unbound and
// bound as the skin model does.
struct SConnectionFixture
{
    CCaptureParam first;
    CCaptureParam second;
    CCaptureParamConnection connection{nullptr, nullptr};
    CEventJournal journal;

    SConnectionFixture(float firstMax, float secondMin, float secondMax)
    {
        SetUpParam(first, 0.0f, firstMax, 0.0f);
        SetUpParam(second, secondMin, secondMax, secondMin);
        journal.Listen(connection.GetEnableChangedEvent(), "enable");
    }

    void Bind()
    {
        connection.SetFirstParam(&first);
        connection.SetSecondParam(&second);
    }
};

} // namespace

TEST(ParamConnection, TheConstraintPushesAValueThatTheOtherSideClampsBack)
{
    struct SCase
    {
        const char* name;
        bool constraint;
        float firstStart;
        float expectedFirst;
        float expectedSecond;
    };
    // First 0..10, second 0..5, plain identity; the first is set to 8.
    const std::vector<SCase> cases = {
        {"constraint on", true, 0.0f, 5.0f, 5.0f},
        {"constraint off", false, 0.0f, 8.0f, 5.0f},
        {"constraint on, second already at 5", true, 5.0f, 5.0f, 5.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SConnectionFixture f(10.0f, 0.0f, 5.0f);
        f.connection.SetConstraint(c.constraint);
        f.first.SetValue(c.firstStart);
        f.Bind();
        f.connection.SetEnabled(true);
        EXPECT_EQ(f.second.GetValue(), c.firstStart);

        f.first.SetValue(8.0f);
        EXPECT_EQ(f.first.GetValue(), c.expectedFirst);
        EXPECT_EQ(f.second.GetValue(), c.expectedSecond);
    }
}

TEST(ParamConnection, TheConstraintEchoStopsBecauseARunningListenerIsNotEnteredAgain)
{
    // The connection writes the clamped value back into the first parameter
    // from inside its own listener of that parameter; the event provider
    // skips that listener, so the second is written only once.
    CRecordingParam first(0.0f, 10.0f, 0.0f);
    CRecordingParam second(0.0f, 5.0f, 0.0f);
    CCaptureParamConnection connection(&second, &first);
    connection.SetConstraint(true);
    connection.SetEnabled(true);
    first.ClearWrites();
    second.ClearWrites();
    CEventJournal journal;
    journal.Listen(first.GetValueChangedEvent(), "first");

    first.ChangeValue(8.0f);
    EXPECT_EQ(second.Writes(), std::vector<float>({8.0f}));
    EXPECT_EQ(first.Writes(), std::vector<float>({5.0f, 5.0f}));
    EXPECT_EQ(journal.Entries(), Events({"first", "first"}));
    EXPECT_EQ(first.GetValue(), 5.0f);
    EXPECT_EQ(second.GetValue(), 5.0f);
}

TEST(ParamConnection, SwitchingOnCopiesTheFirstIntoTheSecondAndRelativeModeMovesByDifferences)
{
    for (bool relative : {false, true})
    {
        SCOPED_TRACE(relative ? "relative" : "plain");
        SConnectionFixture f(10.0f, 0.0f, 10.0f);
        f.first.SetValue(3.0f);
        f.second.SetValue(7.0f);
        f.connection.SetDiffMode(relative);
        f.Bind();
        f.connection.SetEnabled(true);
        EXPECT_EQ(f.second.GetValue(), relative ? 7.0f : 3.0f);

        f.first.SetValue(4.0f);
        EXPECT_EQ(f.second.GetValue(), relative ? 8.0f : 4.0f);
        f.second.SetValue(6.0f);
        EXPECT_EQ(f.first.GetValue(), relative ? 2.0f : 6.0f);
    }
}

TEST(ParamConnection, LeavingRelativeModeWhileEnabledBringsTheSecondToTheFirst)
{
    SConnectionFixture f(10.0f, 0.0f, 10.0f);
    f.first.SetValue(3.0f);
    f.second.SetValue(7.0f);
    f.connection.SetDiffMode(true);
    f.Bind();
    f.connection.SetEnabled(true);
    f.connection.SetDiffMode(false);
    EXPECT_FALSE(f.connection.IsDiffMode());
    EXPECT_EQ(f.second.GetValue(), 3.0f);
}

TEST(ParamConnection, NormalizedReversedMapsBothWays)
{
    SConnectionFixture f(10.0f, 100.0f, 200.0f);
    f.Bind();
    f.connection.SetEnabled(true);
    CEventJournal reverse;
    reverse.Listen(f.connection.GetReverseChangedEvent(), "reverse");
    f.connection.SetNormalized(true);
    f.connection.SetReverse(true);
    f.connection.SetReverse(true);
    EXPECT_TRUE(f.connection.IsReversed());
    EXPECT_EQ(reverse.Count("reverse"), 1);
    // The mode setters brought the second in step with the first (at 0).
    EXPECT_EQ(f.second.GetValue(), 200.0f);

    f.first.SetValue(2.5f);
    EXPECT_FLOAT_EQ(f.second.GetValue(), 175.0f);
    f.second.SetValue(150.0f);
    EXPECT_FLOAT_EQ(f.first.GetValue(), 5.0f);
}

TEST(ParamConnection, ModeSettersOfADisabledConnectionAndSetConstraintNeverPush)
{
    SConnectionFixture f(10.0f, 100.0f, 200.0f);
    f.first.SetValue(2.5f);
    f.Bind();
    f.connection.SetNormalized(true);
    f.connection.SetReverse(true);
    f.connection.SetCurve(6);
    EXPECT_EQ(f.second.GetValue(), 100.0f);

    f.connection.SetEnabled(true);
    EXPECT_FLOAT_EQ(f.second.GetValue(), 175.0f);
    f.second.SetValue(120.0f);
    f.connection.SetConstraint(true);
    f.connection.SetConstraint(false);
    EXPECT_FLOAT_EQ(f.second.GetValue(), 120.0f);
    // A new response curve maps the first (now 8) into the second at once.
    const Math::IFunction* curve = nullptr;
    const Math::IFunction* inverse = nullptr;
    Math::GetScaleFunctions(1, curve, inverse);
    ASSERT_NE(curve->GetValue(0.8f), 0.8f);
    f.connection.SetCurve(1);
    EXPECT_FLOAT_EQ(f.second.GetValue(), 100.0f + (1.0f - curve->GetValue(0.8f)) * 100.0f);
}

TEST(ParamConnection, WhilePausedValuesStopButGesturesCross)
{
    SConnectionFixture f(10.0f, 0.0f, 10.0f);
    f.Bind();
    f.connection.SetEnabled(true);
    f.connection.SetPaused(true);

    f.first.SetValue(4.0f);
    f.second.SetValue(6.0f);
    EXPECT_EQ(f.first.GetValue(), 4.0f);
    f.connection.SetNormalized(true);
    EXPECT_EQ(f.second.GetValue(), 6.0f);

    f.first.StartCapture();
    EXPECT_TRUE(f.second.IsCapturing());
    f.first.StopCapture();
    EXPECT_FALSE(f.second.IsCapturing());
    f.second.StartCapture();
    EXPECT_TRUE(f.first.IsCapturing());
    f.second.StopCapture();
    EXPECT_FALSE(f.first.IsCapturing());

    // Resuming switches off and on again and resynchronises from the first.
    f.journal.Clear();
    f.connection.SetPaused(false);
    EXPECT_EQ(f.journal.Entries(), Events({"enable", "enable"}));
    EXPECT_EQ(f.second.GetValue(), 4.0f);
}

TEST(ParamConnection, SwitchingOffMidGestureEndsTheForwardedGestureOnly)
{
    CFakeHostParam first;
    CFakeHostParam second;
    CCaptureParamConnection connection(&second, &first);
    connection.SetEnabled(true);
    first.StartCapture();
    EXPECT_TRUE(second.IsCapturing());

    connection.SetEnabled(false);
    EXPECT_FALSE(second.IsCapturing());
    EXPECT_EQ(second.GetCallKinds(), std::vector<std::string>({"begin", "end"}));
    // The first parameter's own gesture is not the connection's to end.
    EXPECT_TRUE(first.IsCapturing());
    first.StopCapture();
    EXPECT_EQ(first.CountCalls("end"), 1);
    EXPECT_EQ(second.CountCalls("end"), 1);
}

TEST(ParamConnection, SwitchingOnDuringAGestureForwardsItAndDestructionEndsIt)
{
    CFakeHostParam first;
    CFakeHostParam second;
    second.StartCapture();
    {
        CCaptureParamConnection connection(&second, &first);
        connection.SetEnabled(true);
        EXPECT_TRUE(first.IsCapturing());
        EXPECT_EQ(first.CountCalls("begin"), 1);
    }
    EXPECT_FALSE(first.IsCapturing());
    EXPECT_EQ(first.CountCalls("end"), 1);
    EXPECT_TRUE(second.IsCapturing());
}

TEST(ParamConnection, RebindingPassesThroughOffAndDisconnectLeavesItInert)
{
    ZarvoTest::CProbeParam probe(1.0f);
    SConnectionFixture f(10.0f, 0.0f, 10.0f);
    f.Bind();
    f.connection.SetEnabled(true);
    f.journal.Clear();

    f.connection.SetFirstParam(&probe);
    EXPECT_EQ(f.journal.Entries(), Events({"enable", "enable"}));
    EXPECT_EQ(probe.ListenerCount(), 3);

    f.connection.Disconnect();
    EXPECT_EQ(probe.ListenerCount(), 0);
    EXPECT_TRUE(f.connection.IsEnabled());
    f.second.SetValue(5.0f);
    EXPECT_EQ(probe.SetCalls(), 0);

    // Binding both sides again switches on from the first.
    f.journal.Clear();
    f.Bind();
    EXPECT_EQ(f.second.GetValue(), 0.0f);
    EXPECT_EQ(f.journal.Entries(), Events({"enable", "enable", "enable", "enable"}));
}
