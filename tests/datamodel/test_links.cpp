// Links: a destination following a source through a mapping, with the
// source's gestures forwarded, and the parameter shown as text.

#include "DataModelTestSupport.h"
#include "LinkTestSupport.h"
#include "ProxyTestSources.h"

#include "FakeHostParam.h"

#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureLinks.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CCountingFunction;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CRecordingParam;
using ZarvoTest::CSlopeFunction;
using ZarvoTest::TextOf;

namespace
{

using Events = std::vector<std::string>;

// A source (0..10, unclamped) and a destination (100..200) with a link
// between them; the journal records enable-changed as "enable".
struct SParamLinkFixture
{
    CRecordingParam source{0.0f, 10.0f, 2.5f, false};
    CRecordingParam destination{100.0f, 200.0f, 100.0f, false};
    CCaptureParamLink link{&source, &destination};
    CEventJournal journal;

    SParamLinkFixture() { journal.Listen(link.GetEnableChangedEvent(), "enable"); }
};

} // namespace

TEST(ParamLink, ANeverEnabledLinkDoesNotReactAndEnablingPushesTheValueUnlessModifyOnly)
{
    for (bool modifyOnly : {false, true})
    {
        SCOPED_TRACE(modifyOnly ? "modify-only" : "plain");
        SParamLinkFixture f;
        f.link.SetModifyOnly(modifyOnly);
        f.source.ChangeValue(5.0f);
        f.source.StartCapture();
        EXPECT_TRUE(f.destination.Writes().empty());
        EXPECT_FALSE(f.destination.IsCapturing());

        f.link.SetEnabled(true);
        EXPECT_EQ(f.journal.Entries(), Events({"enable"}));
        // The running gesture is forwarded either way.
        EXPECT_TRUE(f.destination.IsCapturing());
        if (modifyOnly)
            EXPECT_TRUE(f.destination.Writes().empty());
        else
            EXPECT_EQ(f.destination.Writes(), std::vector<float>({5.0f}));

        f.source.ChangeValue(6.0f);
        EXPECT_EQ(f.destination.GetValue(), 6.0f);
    }
}

TEST(ParamLink, MapsPlainOrNormalizedAndReversed)
{
    struct SCase
    {
        const char* name;
        bool normalized;
        bool reversed;
        float x;
        float expected;
    };
    // Source range 0..10, destination range 100..200, identity.
    const std::vector<SCase> cases = {
        {"normalized", true, false, 2.5f, 125.0f},
        {"normalized reversed", true, true, 2.5f, 175.0f},
        {"normalized above the source maximum", true, false, 12.0f, 200.0f},
        {"normalized below the source minimum", true, false, -3.0f, 100.0f},
        {"normalized reversed above the maximum", true, true, 12.0f, 100.0f},
        {"plain", false, false, 130.0f, 130.0f},
        {"plain reversed", false, true, 130.0f, 170.0f},
        {"plain is not clamped", false, false, 250.0f, 250.0f},
        {"plain reversed is not clamped", false, true, 20.0f, 280.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SParamLinkFixture f;
        f.link.SetNormalized(c.normalized);
        f.link.SetReverse(c.reversed);
        f.link.SetEnabled(true);
        f.source.ChangeValue(c.x);
        ASSERT_FALSE(f.destination.Writes().empty());
        EXPECT_FLOAT_EQ(f.destination.Writes().back(), c.expected);
    }
}

TEST(ParamLink, ModeSettersPushAtOnceEvenWhileDisabledAndRaiseReverseChangedOnAChange)
{
    SParamLinkFixture f;
    CEventJournal reverse;
    reverse.Listen(f.link.GetReverseChangedEvent(), "reverse");

    f.link.SetNormalized(true);
    EXPECT_FLOAT_EQ(f.destination.GetValue(), 125.0f);
    f.link.SetReverse(true);
    EXPECT_FLOAT_EQ(f.destination.GetValue(), 175.0f);
    EXPECT_TRUE(f.link.IsReversed());
    f.link.SetReverse(true);
    EXPECT_EQ(reverse.Count("reverse"), 1);

    // The transfer function: a response curve, or one of the owner's.
    f.link.SetReverse(false);
    int deletions = 0;
    f.link.SetFunction(new CCountingFunction(2.0f, &deletions), 1);
    EXPECT_FLOAT_EQ(f.destination.GetValue(), 150.0f);
    f.link.SetFunction(nullptr, 1);
    EXPECT_EQ(deletions, 0);
    f.link.SetCurve(6);
    EXPECT_EQ(deletions, 1);
    EXPECT_FLOAT_EQ(f.destination.GetValue(), 125.0f);
    EXPECT_FALSE(f.link.IsEnabled());
}

TEST(ParamLink, AnOwnedFunctionIsDeletedWithTheLinkAndABorrowedOneIsNot)
{
    int owned = 0;
    int borrowed = 0;
    CCountingFunction borrowedFunction(1.0f, &borrowed);
    {
        CRecordingParam source(0.0f, 1.0f, 0.0f);
        CRecordingParam destination(0.0f, 1.0f, 0.0f);
        CCaptureParamLink link(&source, &destination);
        link.SetFunction(&borrowedFunction, 0);
        auto* function = new CCountingFunction(1.0f, &owned);
        link.SetFunction(function, 1);
        // Setting the held function again keeps it.
        link.SetFunction(function, 1);
        EXPECT_EQ(owned, 0);
    }
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(borrowed, 0);
}

TEST(ParamLink, RelativeModeMovesByDifferencesAndLeavingItPushesThePlainValue)
{
    CRecordingParam source(0.0f, 10.0f, 2.0f);
    CRecordingParam destination(0.0f, 200.0f, 150.0f);
    CCaptureParamLink link(&source, &destination);
    link.SetDiffMode(true);
    EXPECT_TRUE(link.IsDiffMode());
    link.SetEnabled(true);
    EXPECT_EQ(destination.GetValue(), 150.0f);

    source.ChangeValue(3.0f);
    EXPECT_EQ(destination.GetValue(), 151.0f);

    // A resume moves nothing; only later changes count.
    link.SetPaused(true);
    source.ChangeValue(7.0f);
    link.SetPaused(false);
    EXPECT_EQ(destination.GetValue(), 151.0f);
    source.ChangeValue(8.0f);
    EXPECT_EQ(destination.GetValue(), 152.0f);

    link.SetDiffMode(false);
    EXPECT_EQ(destination.GetValue(), 8.0f);
}

TEST(ParamLink, ModifyOnlyWritesOnlyRealSourceChanges)
{
    SParamLinkFixture f;
    f.link.SetModifyOnly(true);
    f.link.SetEnabled(true);
    f.link.SetNormalized(true);
    f.link.SetReverse(true);
    f.link.SetDiffMode(true);
    f.link.SetDiffMode(false);
    f.link.SetCurve(6);
    f.link.SetPaused(true);
    f.link.SetPaused(false);
    f.source.RaiseValueChanged();
    EXPECT_TRUE(f.destination.Writes().empty());

    f.source.ChangeValue(5.0f);
    EXPECT_EQ(f.destination.Writes(), std::vector<float>({150.0f}));
}

TEST(ParamLink, ResumingPushesTheCurrentValueWithoutEnableChanged)
{
    SParamLinkFixture f;
    f.link.SetEnabled(true);
    f.link.SetPaused(true);
    f.source.ChangeValue(130.0f);
    f.source.StartCapture();
    EXPECT_EQ(f.destination.GetValue(), 2.5f);
    EXPECT_FALSE(f.destination.IsCapturing());

    f.journal.Clear();
    f.link.SetPaused(false);
    EXPECT_EQ(f.destination.GetValue(), 130.0f);
    EXPECT_TRUE(f.destination.IsCapturing());
    EXPECT_TRUE(f.journal.Entries().empty());
}

TEST(ParamLink, SetSourceOnAnEnabledLinkRaisesEnableChangedTwiceAndTakesTheNewSource)
{
    CRecordingParam other(0.0f, 10.0f, 4.0f);
    SParamLinkFixture f;
    other.StartCapture();
    f.link.SetSource(&other);
    EXPECT_TRUE(f.journal.Entries().empty());
    EXPECT_FALSE(f.destination.IsCapturing());

    f.link.SetSource(&f.source);
    f.link.SetEnabled(true);
    f.journal.Clear();
    f.link.SetSource(&other);
    EXPECT_EQ(f.journal.Entries(), Events({"enable", "enable"}));
    EXPECT_EQ(f.destination.GetValue(), 4.0f);
    EXPECT_TRUE(f.destination.IsCapturing());

    // The old source is no longer heard.
    f.source.ChangeValue(9.0f);
    EXPECT_EQ(f.destination.GetValue(), 4.0f);
    other.StopCapture();
    EXPECT_FALSE(f.destination.IsCapturing());
}

TEST(ParamLink, GesturesAreForwardedAndSwitchingOffEndsTheForwardedOne)
{
    SParamLinkFixture f;
    f.link.SetEnabled(true);
    f.source.StartCapture();
    EXPECT_TRUE(f.destination.IsCapturing());
    f.source.StopCapture();
    EXPECT_FALSE(f.destination.IsCapturing());

    f.source.StartCapture();
    f.link.SetEnabled(false);
    EXPECT_FALSE(f.destination.IsCapturing());
    EXPECT_TRUE(f.source.IsCapturing());
    f.source.StopCapture();
    EXPECT_EQ(f.destination.StopCalls(), 2);
}

TEST(ParamLink, LettingTheDestinationGoEndsTheForwardedGestureAlsoWhilePaused)
{
    struct SCase
    {
        const char* name;
        std::function<void(std::unique_ptr<CCaptureParamLink>&, CFakeHostParam& other)> letGo;
    };
    const std::vector<SCase> cases = {
        {"Disconnect", [](std::unique_ptr<CCaptureParamLink>& link, CFakeHostParam&) { link->Disconnect(); }},
        {"SetDestination", [](std::unique_ptr<CCaptureParamLink>& link, CFakeHostParam& other)
         { link->SetDestination(&other); }},
        {"destruction", [](std::unique_ptr<CCaptureParamLink>& link, CFakeHostParam&) { link.reset(); }},
    };
    for (const SCase& c : cases)
    {
        for (bool paused : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (paused ? ", paused" : ""));
            CRecordingParam source(0.0f, 1.0f, 0.0f);
            CFakeHostParam host;
            CFakeHostParam other;
            auto link = std::make_unique<CCaptureParamLink>(&source, &host);
            link->SetEnabled(true);
            source.StartCapture();
            link->SetPaused(paused);

            c.letGo(link, other);
            EXPECT_FALSE(host.IsCapturing());
            EXPECT_EQ(host.CountCalls("begin"), 1);
            EXPECT_EQ(host.CountCalls("end"), 1);
            EXPECT_EQ(other.CountCalls("begin"), 0);
            source.StopCapture();
            EXPECT_EQ(host.CountCalls("end"), 1);
        }
    }
}

TEST(ParamLink, DisconnectStopsListeningToTheSource)
{
    ZarvoTest::CProbeParam source(1.0f);
    CRecordingParam destination(0.0f, 10.0f, 0.0f);
    {
        CCaptureParamLink link(&source, &destination);
        link.SetEnabled(true);
        EXPECT_EQ(source.ListenerCount(), 3);
        link.Disconnect();
        EXPECT_EQ(source.ListenerCount(), 0);
        link.SetSource(&source);
    }
    // Destruction unregisters too.
    EXPECT_EQ(source.ListenerCount(), 0);
}

TEST(CurveAndStringLinks, CopyTheSourceValue)
{
    CCaptureCurve sourceCurve;
    CCaptureCurve destinationCurve;
    CCaptureCurveLink curveLink(&sourceCurve, &destinationCurve);
    curveLink.SetEnabled(true);
    sourceCurve.SetValue(CSlopeFunction(2.0f));
    EXPECT_FLOAT_EQ(destinationCurve.GetValue().GetValue(3.0f), 6.0f);

    CCaptureString sourceString;
    CCaptureString destinationString;
    sourceString.SetValue("before");
    CCaptureStringLink stringLink(&sourceString, &destinationString);
    EXPECT_STREQ(destinationString.GetValue(), "");
    stringLink.SetEnabled(true);
    EXPECT_STREQ(destinationString.GetValue(), "before");
    sourceString.SetValue("after");
    EXPECT_STREQ(destinationString.GetValue(), "after");
}

TEST(ParamToStringLink, WritesTheFormattedValueAndRewritesOnEveryFormatterChangeEvenWhileDisabled)
{
    CRecordingParam source(0.0f, 10.0f, 2.5f);
    source.Info().SetUnit("dB");
    CCaptureString destination;
    CCaptureParamToStringLink link(&source, &destination);
    EXPECT_STREQ(destination.GetValue(), "");

    link.SetEnabled(true);
    EXPECT_STREQ(destination.GetValue(), "2.50 dB");
    EXPECT_EQ(destination.GetValue(), TextOf(link.GetValueToText(), 2.5f));
    source.ChangeValue(3.0f);
    EXPECT_STREQ(destination.GetValue(), "3.00 dB");

    link.SetEnabled(false);
    link.GetValueToText().SetTextTemplate("{value} {unit}");
    EXPECT_STREQ(destination.GetValue(), "3.0 dB");
    link.SetPaused(true);
    link.GetValueToText().SetNumberFormat("%.3f");
    EXPECT_STREQ(destination.GetValue(), "3.000 dB");

    link.SetModifyOnly(true);
    link.GetValueToText().SetNumberFormat("%.2f");
    EXPECT_STREQ(destination.GetValue(), "3.000 dB");
}

TEST(ParamToStringLink, TakesTheDescriptionOfTheSourceWhenItIsBound)
{
    CRecordingParam first(0.0f, 10.0f, 1.0f);
    first.Info().SetUnit("Hz");
    CCaptureString destination;
    CCaptureParamToStringLink link(nullptr, nullptr);
    link.GetValueToText().SetTextTemplate("{value}{unit}");
    link.SetSource(&first);
    // A disabled link writes nothing when its destination is bound.
    link.SetDestination(&destination);
    EXPECT_STREQ(destination.GetValue(), "");

    // Binding the source describes it to the formatter, which rewrites.
    link.SetSource(nullptr);
    link.SetSource(&first);
    EXPECT_STREQ(destination.GetValue(), "1.0Hz");

    // Later changes of the source's description do not reach the formatter.
    first.Info().SetUnit("kHz");
    first.ChangeValue(2.0f);
    EXPECT_STREQ(destination.GetValue(), "1.0Hz");
    link.SetEnabled(true);
    EXPECT_STREQ(destination.GetValue(), "2.0Hz");
}
