// Gesture state, stored parameters, booleans, texts, curves, strings and
// surfaces.

#include "DataModelTestSupport.h"

#include "Zarvo/DataModel/Bool.h"
#include "Zarvo/DataModel/Capture.h"
#include "Zarvo/DataModel/CaptureText.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/Math/Constants.h"

#include <functional>
#include <limits>
#include <memory>

using namespace Zarvo;
using namespace Zarvo::DataModel;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CCountingBinaryFunction;
using ZarvoTest::CCountingFunction;
using ZarvoTest::CEventJournal;

namespace
{

using ZarvoTest::kNaN;

// Gestures are idempotent, and each event sees the flag already changed.
void ExpectGestureRules(Core::ICapture& capture)
{
    CEventJournal journal;
    std::vector<bool> seen;
    journal.Listen(capture.GetCaptureStartedEvent(), "started",
                   [&] { seen.push_back(capture.IsCapturing()); });
    journal.Listen(capture.GetCaptureEndedEvent(), "ended", [&] { seen.push_back(capture.IsCapturing()); });

    EXPECT_FALSE(capture.IsCapturing());
    capture.StopCapture();
    EXPECT_TRUE(journal.Entries().empty());

    capture.StartCapture();
    capture.StartCapture();
    EXPECT_TRUE(capture.IsCapturing());
    capture.StopCapture();
    capture.StopCapture();
    EXPECT_FALSE(capture.IsCapturing());
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"started", "ended"}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

} // namespace

TEST(Gestures, StartAndStopAreIdempotentAndTheFlagChangesBeforeTheEvent)
{
    {
        SCOPED_TRACE("CCapture");
        Core::CCapture capture;
        ExpectGestureRules(capture);
    }
    {
        SCOPED_TRACE("CCaptureParam");
        CCaptureParam param;
        ExpectGestureRules(param);
    }
    {
        SCOPED_TRACE("CCaptureText");
        CCaptureText text;
        ExpectGestureRules(text);
    }
    {
        SCOPED_TRACE("CCaptureCurve");
        CCaptureCurve curve;
        ExpectGestureRules(curve);
    }
    {
        SCOPED_TRACE("CCaptureString");
        CCaptureString string;
        ExpectGestureRules(string);
    }
    {
        SCOPED_TRACE("CCaptureSurface");
        CCaptureSurface surface;
        ExpectGestureRules(surface);
    }
}

TEST(Gestures, TheGestureNeverChangesAStoredParameter)
{
    CCaptureParam param;
    param.GetEditableInfo().SetMax(1.0f);
    param.SetValue(0.5f);
    param.StartCapture();
    EXPECT_EQ(param.GetValue(), 0.5f);
    param.SetValue(0.75f);
    param.StopCapture();
    EXPECT_EQ(param.GetValue(), 0.75f);
}

TEST(CaptureParam, ANewParameterReadsZeroWhateverItsDefault)
{
    CCaptureParam param;
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_EQ(param.GetInfo().GetType(), 2);
    EXPECT_EQ(&param.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&param.GetInfo()));
    param.GetEditableInfo().SetDefault(0.7f);
    param.GetEditableInfo().SetMax(1.0f);
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_EQ(param.GetInfo().GetDefault(), 0.7f);
}

TEST(CaptureParam, ClampsIntoTheRangeAndFiresValueChangedThenSetValue)
{
    struct SCase
    {
        float min;
        float max;
        float start;
        float request;
        float stored;
        bool fires;
    };
    const SCase cases[] = {
        {0.0f, 1.0f, 1.0f, 5.0f, 1.0f, true},  // beyond the bound it sits at: stored again, fired
        {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, false}, // equal: nothing
        {0.0f, 1.0f, 1.0f, -3.0f, 0.0f, true},
        {0.0f, 1.0f, 1.0f, kNaN, 1.0f, false},
        {0.0f, 1.0f, 1.0f, 0.25f, 0.25f, true},
        {5.0f, 1.0f, 1.0f, 3.0f, 1.0f, true}, // min above max: the maximum is tested first
        {5.0f, 1.0f, 1.0f, 0.0f, 5.0f, true},
        {-1.0f, 1.0f, 0.0f, -0.0f, 0.0f, false},
    };
    for (const SCase& c : cases)
    {
        CCaptureParam param;
        param.GetEditableInfo().SetMin(-100.0f);
        param.GetEditableInfo().SetMax(100.0f);
        param.SetValue(c.start);
        param.GetEditableInfo().SetMax(c.max);
        param.GetEditableInfo().SetMin(c.min);

        CEventJournal journal;
        journal.Listen(param.GetValueChangedEvent(), "value", [&] { EXPECT_EQ(param.GetValue(), c.stored); });
        journal.Listen(param.GetSetValueEvent(), "set");
        param.SetValue(c.request);
        EXPECT_EQ(param.GetValue(), c.stored) << c.request << " in " << c.min << ".." << c.max;
        const std::vector<std::string> expected =
            c.fires ? std::vector<std::string>{"value", "set"} : std::vector<std::string>{};
        EXPECT_EQ(journal.Entries(), expected) << c.request << " in " << c.min << ".." << c.max;
    }
}

TEST(CaptureParam, ANarrowerRangeDoesNotClampTheStoredValue)
{
    CCaptureParam param;
    param.GetEditableInfo().SetMax(10.0f);
    param.SetValue(8.0f);
    param.GetEditableInfo().SetMax(1.0f);
    EXPECT_EQ(param.GetValue(), 8.0f);
    param.SetValue(9.0f);
    EXPECT_EQ(param.GetValue(), 1.0f);
}

TEST(Bool, FiresOnlyOnAChange)
{
    CBool flag(false);
    CEventJournal journal;
    journal.Listen(flag.GetValueChangedEvent(), "value");
    flag.SetValue(false);
    flag.SetValue(true);
    flag.SetValue(true);
    EXPECT_TRUE(flag.GetValue());
    EXPECT_EQ(journal.Count("value"), 1);
}

TEST(CaptureText, FiresOnEverySetAndReadsNullAsEmpty)
{
    CCaptureText text(nullptr);
    EXPECT_STREQ(text.GetValue(), "");
    CEventJournal journal;
    journal.Listen(text.GetValueChangedEvent(), "value");
    text.SetValue("hello");
    text.SetValue("hello");
    EXPECT_EQ(journal.Count("value"), 2);
    text.SetValue(text.GetValue() + 1);
    EXPECT_STREQ(text.GetValue(), "ello");
    text.SetValue(nullptr);
    EXPECT_STREQ(text.GetValue(), "");
    EXPECT_EQ(journal.Count("value"), 4);
}

TEST(CaptureCurve, AFreshCurveIsTheIdentityAndAFreshSurfaceTheAverage)
{
    CCaptureCurve curve;
    CConstCaptureCurve constCurve;
    CCaptureSurface surface;
    CConstCaptureSurface constSurface;
    for (float x : {-2.0f, 0.0f, 0.5f, 3.0f})
    {
        EXPECT_EQ(curve.GetValue().GetValue(x), x);
        EXPECT_EQ(constCurve.GetValue().GetValue(x), x);
        EXPECT_EQ(surface.GetValue().GetValue(x, 1.0f), (x + 1.0f) * 0.5f);
        EXPECT_EQ(constSurface.GetValue().GetValue(x, 1.0f), (x + 1.0f) * 0.5f);
    }
    EXPECT_FALSE(constCurve.IsCapturing());
}

TEST(CaptureCurve, AFunctionOwnedByTheCallerIsNeverDeleted)
{
    int deletions = 0;
    CCountingFunction function(2.0f, &deletions);
    {
        CConstCaptureCurve curve(&function, 0);
        EXPECT_EQ(&curve.GetValue(), &function);
    }
    EXPECT_EQ(deletions, 0);

    int binaryDeletions = 0;
    CCountingBinaryFunction binary(&binaryDeletions);
    {
        CConstCaptureSurface surface(&binary, 0);
        EXPECT_EQ(surface.GetValue().GetValue(2.0f, 3.0f), 6.0f);
    }
    EXPECT_EQ(binaryDeletions, 0);

    int ownedDeletions = 0;
    {
        CConstCaptureCurve curve(new CCountingFunction(3.0f, &ownedDeletions), 1);
        EXPECT_EQ(curve.GetValue().GetValue(1.0f), 3.0f);
    }
    EXPECT_EQ(ownedDeletions, 1);
}

TEST(CaptureCurve, SetValueKeepsACopyAndFiresEveryTime)
{
    int deletions = 0;
    CCountingFunction function(2.0f, &deletions);
    CCaptureCurve curve;
    CEventJournal journal;
    journal.Listen(curve.GetValueChangedEvent(), "value");
    curve.SetValue(function);
    curve.SetValue(function);
    EXPECT_EQ(journal.Count("value"), 2);
    EXPECT_NE(&curve.GetValue(), &function);
    EXPECT_EQ(curve.GetValue().GetValue(4.0f), 8.0f);
    EXPECT_EQ(deletions, 0);

    // Setting the curve's own function is safe.
    curve.SetValue(curve.GetValue());
    EXPECT_EQ(curve.GetValue().GetValue(4.0f), 8.0f);
    EXPECT_EQ(journal.Count("value"), 3);
}

TEST(CaptureCurve, SetValueAndTheDescriptionAreIndependent)
{
    CCaptureCurve curve;
    curve.GetEditableInfo().SetName("response");
    curve.GetEditableInfo().SetYInfo(CParamInfo(2, "dB", "dB", "", nullptr, -40.0f, 40.0f, 0.0f));
    curve.SetValue(Math::CConstantFunction(1.0f));
    EXPECT_STREQ(curve.GetInfo().GetName(), "response");
    EXPECT_EQ(curve.GetInfo().GetYInfo().GetMin(), -40.0f);
    EXPECT_EQ(&curve.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&curve.GetInfo()));
}

TEST(CaptureSurface, SetValueKeepsACopyAndFiresEveryTime)
{
    int deletions = 0;
    CCountingBinaryFunction function(&deletions);
    CCaptureSurface surface;
    CEventJournal journal;
    journal.Listen(surface.GetValueChangedEvent(), "value");
    surface.SetValue(function);
    surface.SetValue(surface.GetValue());
    EXPECT_EQ(journal.Count("value"), 2);
    EXPECT_EQ(surface.GetValue().GetValue(2.0f, 5.0f), 10.0f);
    EXPECT_EQ(deletions, 0);
}

TEST(CaptureString, FiresOnlyForADifferentTextAndReadsNullAsEmpty)
{
    CCaptureString string;
    EXPECT_STREQ(string.GetValue(), "");
    CEventJournal journal;
    journal.Listen(string.GetValueChangedEvent(), "value");

    string.SetValue(nullptr);
    string.SetValue("");
    EXPECT_TRUE(journal.Entries().empty());

    string.SetValue("text");
    string.SetValue("text");
    EXPECT_EQ(journal.Count("value"), 1);

    string.SetValue(string.GetValue() + 2);
    EXPECT_STREQ(string.GetValue(), "xt");
    string.SetValue(nullptr);
    EXPECT_STREQ(string.GetValue(), "");
    EXPECT_EQ(journal.Count("value"), 3);

    string.GetEditableInfo().SetDefault("default");
    EXPECT_STREQ(string.GetInfo().GetDefault(), "default");
    EXPECT_STREQ(string.GetValue(), "");
}
