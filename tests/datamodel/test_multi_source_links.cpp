// Multiple-source links: several sources combined into several targets,
// with trigger ranges and gesture forwarding.

#include "DataModelTestSupport.h"
#include "LinkTestSupport.h"
#include "ProxyTestSources.h"

#include "FakeHostParam.h"

#include "Zarvo/Containers/StdConstIterator.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/MultipleCaptureLinks.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CEventJournal;
using ZarvoTest::CFakeHostParam;
using ZarvoTest::CRecordingParam;
using ZarvoTest::CSlopeFunction;
using ZarvoTest::SetUpParam;

namespace
{

using Events = std::vector<std::string>;

struct SStoredToValue
{
    const Core::TIConstValue<float>& operator()(const Core::TValue<float>& value) const { return value; }
};

float Mux(MuxFunction function, const std::vector<float>& inputs)
{
    std::list<Core::TValue<float>> values;
    for (float input : inputs)
        values.emplace_back(input);
    Containers::TStdConstIterator<Core::TIConstValue<float>, std::list<Core::TValue<float>>, SStoredToValue>
        iterator(values);
    return function(iterator);
}

// Parameters 0..1 (unclamped, so that any written value shows) as the
// sources and targets of one parameter link.
struct SMultiLinkFixture
{
    std::vector<std::unique_ptr<CRecordingParam>> sources;
    std::vector<std::unique_ptr<CRecordingParam>> targets;
    CMultipleCaptureParamLink link;

    SMultiLinkFixture(const std::vector<float>& sourceValues, int targetCount)
    {
        for (float value : sourceValues)
        {
            sources.push_back(std::make_unique<CRecordingParam>(0.0f, 1.0f, value, false));
            link.AddSource(sources.back().get());
        }
        for (int i = 0; i < targetCount; ++i)
        {
            targets.push_back(std::make_unique<CRecordingParam>(0.0f, 1.0f, 0.0f, false));
            link.AddTarget(targets.back().get());
        }
    }
};

} // namespace

TEST(MuxFunctions, CombineTheValuesInSourceOrder)
{
    struct SCase
    {
        const char* name;
        MuxFunction function;
        std::vector<float> values;
        float expected;
    };
    const std::vector<SCase> cases = {
        {"max", &MuxMax, {0.2f, 0.7f, 0.5f}, 0.7f},
        {"max of negatives", &MuxMax, {-3.0f, -1.0f, -2.0f}, -1.0f},
        {"max of none", &MuxMax, {}, 0.0f},
        {"min", &MuxMin, {0.2f, 0.7f, 0.5f}, 0.2f},
        {"min of positives", &MuxMin, {3.0f, 1.0f, 2.0f}, 1.0f},
        {"min of none", &MuxMin, {}, 0.0f},
        {"mean", &MuxMean, {0.2f, 0.7f, 0.5f}, (0.2f + 0.7f + 0.5f) / 3.0f},
        {"mean of none", &MuxMean, {}, 0.0f},
        {"-max", &MuxNegMax, {0.2f, 0.7f, 0.5f}, -0.7f},
        {"-min", &MuxNegMin, {0.2f, 0.7f, 0.5f}, -0.2f},
        {"-mean", &MuxNegMean, {1.0f, 2.0f}, -1.5f},
        {"< holds", &MuxIncreasing, {0.2f, 0.5f, 0.7f}, 1.0f},
        {"< fails on a tie", &MuxIncreasing, {0.2f, 0.2f, 0.7f}, 0.0f},
        {"< fails on the last pair", &MuxIncreasing, {0.2f, 0.5f, 0.4f}, 0.0f},
        {"<= holds on a tie", &MuxNonDecreasing, {0.2f, 0.2f, 0.7f}, 1.0f},
        {"<= fails", &MuxNonDecreasing, {0.7f, 0.2f}, 0.0f},
        {"> holds", &MuxDecreasing, {0.7f, 0.5f, 0.2f}, 1.0f},
        {"> fails on a tie", &MuxDecreasing, {0.7f, 0.7f}, 0.0f},
        {">= holds on a tie", &MuxNonIncreasing, {0.7f, 0.7f, 0.2f}, 1.0f},
        {">= fails", &MuxNonIncreasing, {0.2f, 0.7f}, 0.0f},
        {"= holds", &MuxEqual, {0.5f, 0.5f, 0.5f}, 1.0f},
        {"= fails", &MuxEqual, {0.5f, 0.5f, 0.4f}, 0.0f},
        {"an order test of one value holds", &MuxDecreasing, {0.3f}, 1.0f},
        {"<= over four values", &MuxNonDecreasing, {0.1f, 0.5f, 0.5f, 0.9f}, 1.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Mux(c.function, c.values), c.expected);
    }
}

TEST(MultipleParamLink, WritesTheMuxOfTheSourcesIntoEveryTarget)
{
    SMultiLinkFixture f({0.2f, 0.7f, 0.5f}, 2);
    EXPECT_TRUE(f.targets[0]->Writes().empty());
    f.link.SetEnabled(true);
    EXPECT_FLOAT_EQ(f.targets[0]->GetValue(), 0.7f);
    EXPECT_FLOAT_EQ(f.targets[1]->GetValue(), 0.7f);

    f.link.SetMuxFunction(&MuxMean);
    EXPECT_FLOAT_EQ(f.targets[0]->GetValue(), (0.2f + 0.7f + 0.5f) / 3.0f);
    f.sources[1]->ChangeValue(0.1f);
    EXPECT_FLOAT_EQ(f.targets[1]->GetValue(), (0.2f + 0.1f + 0.5f) / 3.0f);
}

TEST(MultipleParamLink, WritesNothingWithoutSourceOrWithoutMuxFunction)
{
    SMultiLinkFixture none({}, 1);
    none.link.SetEnabled(true);
    none.link.SetMuxFunction(&MuxMean);
    EXPECT_TRUE(none.targets[0]->Writes().empty());

    SMultiLinkFixture f({0.2f}, 1);
    f.link.SetMuxFunction(nullptr);
    f.link.SetEnabled(true);
    f.sources[0]->ChangeValue(0.4f);
    EXPECT_TRUE(f.targets[0]->Writes().empty());
}

TEST(MultipleParamLink, NormalizedAndReversedMapThroughEachObjectsRange)
{
    struct SCase
    {
        const char* name;
        bool normalized;
        bool reversed;
        float sourceMax;
        float x;
        float targetMax;
        float expected;
    };
    const std::vector<SCase> cases = {
        {"normalized", true, false, 10.0f, 2.5f, 100.0f, 25.0f},
        {"normalized reversed", true, true, 10.0f, 2.5f, 100.0f, 75.0f},
        {"normalized above the range", true, false, 10.0f, 12.0f, 100.0f, 100.0f},
        {"reversed, not normalized", false, true, 1.0f, 0.25f, 1.0f, 0.75f},
        {"plain", false, false, 10.0f, 2.5f, 100.0f, 2.5f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecordingParam source(0.0f, c.sourceMax, c.x, false);
        CRecordingParam target(0.0f, c.targetMax, 0.0f, false);
        CMultipleCaptureParamLink link;
        link.AddSource(&source);
        link.AddTarget(&target);
        link.SetNormalized(c.normalized);
        link.SetReverse(c.reversed);
        EXPECT_TRUE(target.Writes().empty());
        link.SetEnabled(true);
        EXPECT_FLOAT_EQ(target.GetValue(), c.expected);
        EXPECT_EQ(link.IsReversed(), c.reversed);
        link.Disconnect();
    }
}

TEST(MultipleParamLink, SettingsRewriteTheTargetsEvenWhilePausedAndReverseChangedIsRaisedOnAChange)
{
    SMultiLinkFixture f({0.25f}, 1);
    CEventJournal journal;
    journal.Listen(f.link.GetReverseChangedEvent(), "reverse");
    f.link.SetEnabled(true);
    f.link.SetPaused(true);
    f.link.SetReverse(true);
    f.link.SetReverse(true);
    EXPECT_FLOAT_EQ(f.targets[0]->GetValue(), 0.75f);
    EXPECT_EQ(journal.Count("reverse"), 1);

    f.link.SetModifyOnly(true);
    f.link.SetReverse(false);
    EXPECT_FLOAT_EQ(f.targets[0]->GetValue(), 0.75f);
}

TEST(MultipleParamLink, ATriggerRangePassesOnlyChangesInsideIt)
{
    SMultiLinkFixture f({0.2f}, 1);
    f.link.SetTriggerMin(0.5f);
    f.link.SetTriggerMinEnabled(true);
    f.link.SetTriggerMax(0.8f);
    f.link.SetTriggerMaxEnabled(true);
    f.link.SetEnabled(true);
    f.targets[0]->ClearWrites();

    f.sources[0]->ChangeValue(0.3f);
    f.sources[0]->ChangeValue(0.9f);
    EXPECT_TRUE(f.targets[0]->Writes().empty());
    f.sources[0]->ChangeValue(0.6f);
    EXPECT_EQ(f.targets[0]->Writes(), std::vector<float>({0.6f}));
}

TEST(MultipleParamLink, ATriggerRangeInNormalizedModeTestsTheNormalizedValue)
{
    CRecordingParam source(0.0f, 10.0f, 0.0f, false);
    CRecordingParam target(0.0f, 1.0f, 0.0f, false);
    CMultipleCaptureParamLink link;
    link.SetNormalized(true);
    link.SetTriggerMin(0.5f);
    link.SetTriggerMinEnabled(true);
    link.AddSource(&source);
    link.AddTarget(&target);
    link.SetEnabled(true);
    target.ClearWrites();
    source.ChangeValue(4.0f);
    EXPECT_TRUE(target.Writes().empty());
    source.ChangeValue(6.0f);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.6f);
    link.Disconnect();
}

TEST(MultipleParamLink, EnablingWithATriggerRangeWritesOnlyTheTargetsOutsideIt)
{
    SMultiLinkFixture f({0.7f}, 3);
    f.targets[0]->ChangeValue(0.5f);
    f.targets[1]->ChangeValue(0.9f);
    f.targets[2]->ChangeValue(0.1f);
    f.link.SetTriggerMin(0.4f);
    f.link.SetTriggerMinEnabled(true);
    f.link.SetTriggerMax(0.6f);
    f.link.SetTriggerMaxEnabled(true);
    f.link.SetEnabled(true);
    EXPECT_TRUE(f.targets[0]->Writes().empty());
    EXPECT_FLOAT_EQ(f.targets[1]->GetValue(), 0.7f);
    EXPECT_FLOAT_EQ(f.targets[2]->GetValue(), 0.7f);
}

TEST(MultipleParamLink, ATargetThatIsASourceIsNotWrittenByItsOwnChange)
{
    CRecordingParam first(0.0f, 1.0f, 0.2f, false);
    CRecordingParam second(0.0f, 1.0f, 0.7f, false);
    CRecordingParam target(0.0f, 1.0f, 0.0f, false);
    CMultipleCaptureParamLink link;
    link.AddSource(&first);
    link.AddSource(&second);
    link.AddTarget(&first);
    link.AddTarget(&target);
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(first.GetValue(), 0.7f);
    first.ClearWrites();

    first.ChangeValue(0.9f);
    EXPECT_TRUE(first.Writes().empty());
    EXPECT_FLOAT_EQ(target.GetValue(), 0.9f);
    second.ChangeValue(0.95f);
    EXPECT_FLOAT_EQ(first.GetValue(), 0.95f);
    link.Disconnect();
}

TEST(MultipleParamLink, AddingATargetOrASourceWritesAtOnceUnlessModifyOnly)
{
    for (bool modifyOnly : {false, true})
    {
        SCOPED_TRACE(modifyOnly ? "modify-only" : "plain");
        CRecordingParam source(0.0f, 1.0f, 0.4f, false);
        CRecordingParam other(0.0f, 1.0f, 0.6f, false);
        CRecordingParam first(0.0f, 1.0f, 0.0f, false);
        CRecordingParam second(0.0f, 1.0f, 0.0f, false);
        CMultipleCaptureParamLink link;
        link.SetModifyOnly(modifyOnly);
        link.AddSource(&source);
        link.AddTarget(&first);
        link.SetEnabled(true);
        link.AddTarget(&second);
        EXPECT_EQ(second.GetValue(), modifyOnly ? 0.0f : 0.4f);
        EXPECT_EQ(first.GetValue(), modifyOnly ? 0.0f : 0.4f);
        link.AddSource(&other);
        EXPECT_EQ(first.GetValue(), modifyOnly ? 0.0f : 0.6f);

        source.ChangeValue(0.8f);
        EXPECT_EQ(first.GetValue(), 0.8f);
        EXPECT_EQ(second.GetValue(), 0.8f);
        link.Disconnect();
    }
}

TEST(MultipleParamLink, WhilePausedNothingMovesAndResumingRaisesEnableChangedTwice)
{
    SMultiLinkFixture f({0.2f}, 1);
    CEventJournal journal;
    journal.Listen(f.link.GetEnableChangedEvent(), "enable");
    f.link.SetEnabled(true);
    f.link.SetEnabled(true);
    EXPECT_EQ(journal.Entries(), Events({"enable"}));
    f.link.SetPaused(true);
    f.sources[0]->ChangeValue(0.3f);
    f.sources[0]->StartCapture();
    EXPECT_FLOAT_EQ(f.targets[0]->GetValue(), 0.2f);
    EXPECT_FALSE(f.targets[0]->IsCapturing());

    journal.Clear();
    f.link.SetPaused(false);
    EXPECT_EQ(journal.Entries(), Events({"enable", "enable"}));
    EXPECT_FLOAT_EQ(f.targets[0]->GetValue(), 0.3f);
    EXPECT_TRUE(f.targets[0]->IsCapturing());
}

TEST(MultipleParamLink, AGestureStartReachesEveryOtherTargetOnceAndAnyEndEndsThem)
{
    CRecordingParam first(0.0f, 1.0f, 0.0f);
    CRecordingParam second(0.0f, 1.0f, 0.0f);
    CFakeHostParam hostA;
    CFakeHostParam hostB;
    CMultipleCaptureParamLink link;
    link.AddSource(&first);
    link.AddSource(&second);
    link.AddTarget(&first);
    link.AddTarget(&hostA);
    link.AddTarget(&hostB);
    link.SetEnabled(true);

    first.StartCapture();
    second.StartCapture();
    EXPECT_EQ(hostA.CountCalls("begin"), 1);
    EXPECT_EQ(hostB.CountCalls("begin"), 1);
    // The first source is started by its own gesture only.
    EXPECT_EQ(first.StartCalls(), 1);

    second.StopCapture();
    EXPECT_FALSE(hostA.IsCapturing());
    EXPECT_FALSE(hostB.IsCapturing());
    EXPECT_FALSE(first.IsCapturing());
    first.StopCapture();
    EXPECT_EQ(hostA.CountCalls("end"), 1);
    EXPECT_EQ(hostB.CountCalls("end"), 1);
    link.Disconnect();
}

TEST(MultipleParamLink, SwitchingOffDisconnectingOrDestroyingEndsTheGesturesItStarted)
{
    struct SCase
    {
        const char* name;
        std::function<void(std::unique_ptr<CMultipleCaptureParamLink>&)> letGo;
    };
    const std::vector<SCase> cases = {
        {"SetEnabled(false)", [](std::unique_ptr<CMultipleCaptureParamLink>& l) { l->SetEnabled(false); }},
        {"Disconnect", [](std::unique_ptr<CMultipleCaptureParamLink>& l) { l->Disconnect(); }},
        {"destruction", [](std::unique_ptr<CMultipleCaptureParamLink>& l) { l.reset(); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecordingParam source(0.0f, 1.0f, 0.0f);
        CFakeHostParam started;
        CFakeHostParam ownGesture;
        ownGesture.StartCapture();
        auto link = std::make_unique<CMultipleCaptureParamLink>();
        link->AddSource(&source);
        link->AddTarget(&started);
        link->AddTarget(&ownGesture);
        link->SetEnabled(true);
        source.StartCapture();
        EXPECT_TRUE(started.IsCapturing());

        c.letGo(link);
        EXPECT_FALSE(started.IsCapturing());
        EXPECT_EQ(started.GetCallKinds(), std::vector<std::string>({"begin", "end"}));
        // A gesture that the link did not start is left alone.
        EXPECT_TRUE(ownGesture.IsCapturing());
        source.StopCapture();
        EXPECT_EQ(started.CountCalls("end"), 1);
        if (link)
            link->Disconnect();
    }
}

TEST(MultipleParamLink, DisconnectAndDestructionRemoveEveryListener)
{
    ZarvoTest::CProbeParam first(0.1f);
    ZarvoTest::CProbeParam second(0.2f);
    {
        CMultipleCaptureParamLink link;
        link.AddSource(&first);
        link.AddSource(&second);
        link.AddSource(nullptr);
        link.AddTarget(nullptr);
        EXPECT_EQ(first.ListenerCount() + second.ListenerCount(), 6);
        link.Disconnect();
        EXPECT_EQ(first.ListenerCount() + second.ListenerCount(), 0);
        link.AddSource(&first);
        link.AddTarget(&second);
        link.SetEnabled(true);
        first.ChangeValue(0.4f);
        EXPECT_FLOAT_EQ(second.GetValue(), 0.4f);
    }
    EXPECT_EQ(first.ListenerCount(), 0);
}

TEST(MultipleCurveLink, WritesTheCombinationOfCopiesOfTheSourceCurves)
{
    CCaptureCurve first;
    CCaptureCurve second;
    CCaptureCurve target;
    first.SetValue(CSlopeFunction(2.0f));
    second.SetValue(CSlopeFunction(3.0f));
    CMultipleCaptureCurveLink link;
    link.AddTarget(&target);
    link.SetEnabled(true);
    // Without a source the targets receive 0 everywhere.
    EXPECT_EQ(target.GetValue().GetValue(4.0f), 0.0f);

    link.AddSource(&first);
    link.AddSource(&second);
    EXPECT_FLOAT_EQ(target.GetValue().GetValue(2.0f), 10.0f);

    const Math::TFunctionsOperation<&Math::FunctionsLibrary::Product> product;
    link.SetMuxFunction(product);
    EXPECT_FLOAT_EQ(target.GetValue().GetValue(2.0f), 24.0f);
    first.SetValue(CSlopeFunction(-1.0f));
    EXPECT_FLOAT_EQ(target.GetValue().GetValue(2.0f), -12.0f);
    link.Disconnect();
}

TEST(MultipleCurveLink, ATargetThatIsASourceIsNotWrittenByItsOwnChange)
{
    CCaptureCurve first;
    CCaptureCurve second;
    first.SetValue(CSlopeFunction(2.0f));
    second.SetValue(CSlopeFunction(3.0f));
    CMultipleCaptureCurveLink link;
    link.AddSource(&first);
    link.AddSource(&second);
    link.AddTarget(&first);
    link.AddTarget(&second);
    CEventJournal journal;
    journal.Listen(first.GetValueChangedEvent(), "first");
    journal.Listen(second.GetValueChangedEvent(), "second");
    link.SetEnabled(true);
    EXPECT_EQ(journal.Entries(), Events({"first", "second"}));

    journal.Clear();
    first.SetValue(CSlopeFunction(1.0f));
    // The first's own change reaches only the second.
    EXPECT_EQ(journal.Count("first"), 1);
    EXPECT_EQ(journal.Count("second"), 1);
    EXPECT_FLOAT_EQ(second.GetValue().GetValue(1.0f), 6.0f);
    link.Disconnect();
}

TEST(MultipleStringLink, JoinsTheSourceTextsWithTheSeparatorAndWritesTheSourcesToo)
{
    CCaptureString a;
    CCaptureString b;
    CCaptureString c;
    CCaptureString target;
    a.SetValue("a");
    b.SetValue("b");
    c.SetValue("c");
    CMultipleCaptureStringLink link;
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddSource(&c);
    link.AddTarget(&target);
    link.SetSeparator(", ");
    link.SetEnabled(true);
    EXPECT_STREQ(target.GetValue(), "a, b, c");

    link.SetSeparator("");
    EXPECT_STREQ(target.GetValue(), "abc");
    link.SetSeparator(nullptr);
    EXPECT_STREQ(target.GetValue(), "abc");

    // A target that is a source is written as well.
    link.AddTarget(&c);
    EXPECT_STREQ(c.GetValue(), "abc");
    EXPECT_STREQ(target.GetValue(), "abc");
    link.Disconnect();
}

TEST(MultipleStringLink, WithoutSourcesWritesTheEmptyText)
{
    CCaptureString target;
    target.SetValue("old");
    CMultipleCaptureStringLink link;
    link.AddTarget(&target);
    link.SetEnabled(true);
    EXPECT_STREQ(target.GetValue(), "");
}
