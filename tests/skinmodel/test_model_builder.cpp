// The model builder over MODEL files: its passes and section steps, the
// data and link elements, formula objects, deferred bindings and the state
// sub-objects it publishes.

#include "ModelBuilderTestSupport.h"
#include "SkinModelTestSupport.h"

#include "Zarvo/DataModel/Collection.h"
#include "Zarvo/DataModel/Objects/CaptureLinks.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/DynamicObject.h"

#include <cmath>

namespace
{

using namespace ModelBuilderTest;
using SkinModelTest::CRaiseCounter;
using Zarvo::Containers::CNamedAttributes;

const std::vector<std::string> kSectionEnd = {"Pre-Linking objects (managing dynamic collections)...",
                                              "Setting up collections count...", "Linking objects...",
                                              "Storing objects information...", "Cleaning..."};

std::vector<std::string> Concat(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

using ModelBuilder = ModelBuilderFixture;

TEST_F(ModelBuilder, EveryElementOfAFileIsBuiltAndLinked)
{
    ASSERT_TRUE(Parse(FixturePath("all_elements.model")));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    // Information: the pass, then the section end.
    EXPECT_EQ(Messages(2), Concat({"Parsing the model..."}, kSectionEnd));
    EXPECT_STREQ(model.GetName(), "main");

    // Stored values.
    ASSERT_NE(Param("a"), nullptr);
    EXPECT_FLOAT_EQ(Param("a")->GetValue(), 3.0f);
    ASSERT_NE(Find<ICaptureCurve>("c"), nullptr);
    EXPECT_FLOAT_EQ(Find<ICaptureCurve>("c")->GetValue().GetValue(0.3f), 2.0f);
    ASSERT_NE(Find<ICaptureString>("s"), nullptr);
    EXPECT_STREQ(Find<ICaptureString>("s")->GetValue(), "hello");
    // Formula objects and value parameters, read-only.
    EXPECT_EQ(Param("twice"), nullptr);
    ASSERT_NE(ConstParam("twice"), nullptr);
    EXPECT_FLOAT_EQ(ConstParam("twice")->GetValue(), 6.0f);
    ASSERT_NE(Find<IConstCaptureCurve>("fc"), nullptr);
    EXPECT_FLOAT_EQ(Find<IConstCaptureCurve>("fc")->GetValue().GetValue(2.0f), 6.0f);
    ASSERT_NE(Find<IConstCaptureSurface>("fs"), nullptr);
    EXPECT_FLOAT_EQ(Find<IConstCaptureSurface>("fs")->GetValue().GetValue(1.0f, 2.0f), 6.0f);
    ASSERT_NE(ConstParam("cv"), nullptr);
    EXPECT_FLOAT_EQ(ConstParam("cv")->GetValue(), 3.0f); // fc(b) = 1 * 3
    ASSERT_NE(ConstParam("sv"), nullptr);
    EXPECT_FLOAT_EQ(ConstParam("sv")->GetValue(), 5.0f); // fs(b, b) = 1 + 1 + 3
    // Recorders and the animator.
    EXPECT_NE(Find<IConstCaptureCurve>("hist"), nullptr);
    EXPECT_NE(Find<IConstCaptureSurface>("shist"), nullptr);
    EXPECT_NE(Param("anim"), nullptr);
    // Links have moved their values.
    EXPECT_FLOAT_EQ(Param("b")->GetValue(), 1.0f); // disabled link
    EXPECT_STREQ(Find<ICaptureString>("s2")->GetValue(), "3.00 ");
    EXPECT_STREQ(Find<ICaptureString>("s3")->GetValue(), "hello");
    EXPECT_STREQ(Find<ICaptureString>("s4")->GetValue(), "hello, hello");
    EXPECT_FLOAT_EQ(Find<ICaptureCurve>("c3")->GetValue().GetValue(0.0f), 1.5f); // c - c2
    EXPECT_FLOAT_EQ(Param("m")->GetValue(), 3.0f);                               // max(a, b)
    EXPECT_FLOAT_EQ(Param("p2")->GetValue(), 0.25f);
    // Persistence and exposure lists.
    for (const char* id : {"a", "b", "s"})
        EXPECT_NE(model.GetPersistentObjects().Find(id), nullptr) << id;
    for (const char* id : {"a", "twice"})
        EXPECT_NE(model.GetExposedObjects().Find(id), nullptr) << id;
    // Collections and their items.
    EXPECT_NE(Param("bands[0].gain"), nullptr);
    EXPECT_NE(Param("bands[1].gain"), nullptr);
    EXPECT_NE(Param("leds[1].level"), nullptr);
    EXPECT_EQ(Param("leds[2].level"), nullptr);
    // The model is alive once the section ended.
    ASSERT_NE(ConstParam("alive"), nullptr);
    EXPECT_FLOAT_EQ(ConstParam("alive")->GetValue(), 1.0f);
}

TEST_F(ModelBuilder, AReducedParseBuildsOnlyWhatTheFileRefersToUnlessTheCallerPreParsed)
{
    const std::string path = scratch.WriteModel(R"(
        <PARAM id="lonely"/>
        <PARAM id="kept" persistent="true"/>
        <PARAM id="source"/>
        <PARAM id="target"/>
        <PARAM_LINK from="source" to="target"/>)");
    ASSERT_TRUE(builder.ParseModel(path.c_str(), true));
    // The pre-parse pass has no handler for the root element.
    EXPECT_EQ(Messages(2),
              Concat({"Pre-Parsing the model...", "Skipping 'MODEL': unknown tag", "Parsing the model..."},
                     kSectionEnd));
    EXPECT_FALSE(Has("lonely"));
    EXPECT_TRUE(Has("kept"));
    EXPECT_TRUE(Has("source"));
    EXPECT_TRUE(Has("target"));

    CMemMessageLog otherLog;
    CSkinModel other(&timers, &invoker, &otherLog);
    CSkinParser otherParser(&otherLog);
    CSkinModelFactory otherBuilder(&otherLog, &otherParser, &other, nullptr);
    ASSERT_TRUE(otherBuilder.PreParseModel(path.c_str()));
    ASSERT_TRUE(otherBuilder.ParseModel(path.c_str(), true));
    EXPECT_NE(other.GetAllObjects().Find("lonely"), nullptr);
}

TEST_F(ModelBuilder, AFailedPreParseCreatesNothing)
{
    const std::string path = scratch.WriteModel(R"(
        <PARAM id="p" persistent="true"/>
        <PARAM_LINK to="p"/>)");
    EXPECT_FALSE(builder.ParseModel(path.c_str(), true));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"PARAM_LINK: invalid link, missing from attribute.",
                                                  "Fatal error: model parsing failed"}));
    EXPECT_FALSE(Has("p"));
}

// An object published into the model before the section, with a refresh
// period.
class CTimedObject : public Zarvo::Core::IRefreshTime
{
public:
    void SetRefreshTime(int milliseconds) override { period = milliseconds; }
    int GetRefreshTime() const override { return period; }
    int period = 100;
};

TEST_F(ModelBuilder, TheModelStartSetsTheRefreshTimesOfObjectsAlreadyInTheModel)
{
    CTimedObject first, second;
    for (auto [id, object] :
         {std::pair<const char*, CTimedObject*>{"dsp.out0", &first}, {"dsp.out1", &second}})
    {
        auto* wrapped = new Zarvo::Runtime::CDynamicObject();
        wrapped->AddInterface(new Zarvo::Core::TOwnership<Zarvo::Core::IRefreshTime>(object, 0),
                              Zarvo::Runtime::IID_IRefreshTime);
        ASSERT_TRUE(model.GetAllObjects().Add(id, wrapped, 1));
    }
    ASSERT_TRUE(ParseBody(R"(<PARAM id="x"/><CURVE_FROM_PARAM_OVER_TIME id="h" param_id="x"/>)",
                          R"( refresh_time_ms="40" dsp.out1_refresh_time="10")"));
    EXPECT_EQ(first.period, 40);
    EXPECT_EQ(second.period, 10);
    // Created inside the section: its own period.
    auto* history = dynamic_cast<Zarvo::Core::IRefreshTime*>(Find<IConstCaptureCurve>("h"));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetRefreshTime(), 50);
}

TEST_F(ModelBuilder, AliveReadsZeroDuringTheSectionAndIsNeverMadeInAnItemModel)
{
    const CNamedAttributes none;
    model.GetObjectFilter().ExposeName("*");
    ASSERT_TRUE(builder.OnModelStart(none));
    ASSERT_NE(ConstParam("alive"), nullptr);
    EXPECT_EQ(Param("alive"), nullptr);
    EXPECT_FLOAT_EQ(ConstParam("alive")->GetValue(), 0.0f);
    EXPECT_EQ(Text(*ConstParam("alive")), "asleep");
    EXPECT_TRUE(Has("alive.info"));
    EXPECT_TRUE(Has("alive.default"));
    CRaiseCounter raised(ConstParam("alive")->GetValueChangedEvent());
    ASSERT_TRUE(builder.OnModelEnd());
    EXPECT_FLOAT_EQ(ConstParam("alive")->GetValue(), 1.0f);
    EXPECT_EQ(raised.count, 1);
    raised.Detach();

    CSkinModel child(&timers, &invoker, nullptr);
    CSkinParser childParser(&log);
    CSkinModelFactory childBuilder(&log, &childParser, &child, &model);
    ASSERT_TRUE(childBuilder.OnModelStart(none));
    EXPECT_EQ(child.GetAllObjects().Find("alive"), nullptr);
    childBuilder.OnModelEnd();
}

// --- Data elements and readers ---

TEST_F(ModelBuilder, ParameterDescriptionsFollowTheirAttributes)
{
    ASSERT_TRUE(ParseBody(R"(
        <PARAM id="flag" type="boolean"/>
        <PARAM id="wide" type="boolean" max="5"/>
        <PARAM id="plain" default="7"/>
        <PARAM id="gain" min="-40" max="40" default="6" unit="dB" name="Gain" comment="level"/>
        <PARAM id="onoff" type="enumeration" min="0" enum_values="Off;On" default="1"/>
        <PARAM id="count" type="integer" min="0" max="3" enum_values="a;b"/>
        <CURVE id="curve" x_min="20" y_default="-3" x_type="enumeration" x_enum_values="a;b;c"/>)"));
    EXPECT_TRUE(Warnings().empty());
    EXPECT_FLOAT_EQ(Param("flag")->GetInfo().GetMax(), 1.0f);
    EXPECT_EQ(Param("flag")->GetInfo().GetType(), 0);
    EXPECT_FLOAT_EQ(Param("flag")->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(Param("wide")->GetInfo().GetMax(), 5.0f);
    EXPECT_FLOAT_EQ(Param("plain")->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(Param("plain")->GetInfo().GetDefault(), 7.0f);
    const IConstParamInfo& gain = Param("gain")->GetInfo();
    EXPECT_STREQ(gain.GetUnit(), "dB");
    EXPECT_STREQ(gain.GetName(), "Gain");
    EXPECT_STREQ(gain.GetComment(), "level");
    EXPECT_FLOAT_EQ(Param("gain")->GetValue(), 6.0f);
    EXPECT_FLOAT_EQ(Param("onoff")->GetInfo().GetMax(), 1.0f);
    EXPECT_EQ(Text(*Param("onoff")), "On");
    auto* values = Find<ICaptureString>("onoff.enum_values");
    ASSERT_NE(values, nullptr);
    EXPECT_STREQ(values->GetValue(), "Off;On");
    EXPECT_STREQ(values->GetInfo().GetName(), "Enum Values");
    EXPECT_FALSE(Has("count.enum_values"));
    EXPECT_FLOAT_EQ(Find<ICaptureCurve>("curve")->GetValue().GetValue(1000.0f), -3.0f);
    EXPECT_TRUE(Has("curvex_.enum_values"));
    EXPECT_FLOAT_EQ(Find<ICaptureCurve>("curve")->GetInfo().GetXInfo().GetMax(), 22.0f);
}

TEST_F(ModelBuilder, AnEnumerationWhoseGivenRangeDiffersWarnsAndIsPublishedWhateverTheFilter)
{
    // Reduced: the filter holds only what the file keeps.
    const std::string path = scratch.WriteModel(R"(
        <PARAM id="mode" type="enumeration" min="0" max="2" enum_values="Off;On" persistent="true"/>)");
    ASSERT_TRUE(builder.ParseModel(path.c_str(), true));
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{
                  "the number of values in the enumeration list is different from specified min/max range"});
    EXPECT_FLOAT_EQ(Param("mode")->GetInfo().GetMax(), 1.0f);
    EXPECT_TRUE(Has("mode.enum_values"));
}

TEST_F(ModelBuilder, DataElementFailuresLogTheirTexts)
{
    const std::string path = scratch.WriteModel(R"(
        <PARAM/>
        <STRING id=""/>
        <FORMULA_PARAM id="bad" formula="1 +"/>
        <FORMULA_PARAM id="stray" formula="a # 2"/>
        <FORMULA_CURVE id="badc"/>
        <CURVE_VALUE_PARAM id="cv" curve_id="c"/>
        <PARAM_ANIMATOR id="an" param_id=""/>
        <SURFACE_FROM_CURVE_OVER_TIME/>
        <CURVE_FROM_PARAM_OVER_TIME id="h"/>
        <CURVE id="c"/>)");
    EXPECT_FALSE(builder.ParseModel(path.c_str(), false));
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "Cannot create parameter, id field is empty.", "Cannot create string, id field is empty.",
                  "Cannot create param, invalid formula.", "Cannot create param, invalid formula.",
                  "Cannot create curve, invalid formula.", "Cannot create curve, an id field is missing.",
                  "Cannot create parameter animator, id field is empty.",
                  "Cannot create surface, id field is empty.", "Cannot create curve, an id field is missing.",
                  "Fatal error: model parsing failed"}));
    // The value parameter is registered and reads its curve.
    ASSERT_NE(ConstParam("cv"), nullptr);
    EXPECT_FALSE(Has("an"));
    EXPECT_NE(Find<IConstCaptureCurve>("h"), nullptr);
}

TEST_F(ModelBuilder, AnInvalidFormulaFailsEvenWhenItsIdIsNotWanted)
{
    const std::string path = scratch.WriteModel(R"(<FORMULA_PARAM id="nobody" formula="*"/>)");
    // The pre-parse reports the formula too.
    EXPECT_FALSE(builder.PreParseModel(path.c_str()));
    log.Clear();
    CSkinParser fresh(&log);
    CSkinModel other(&timers, &invoker, &log);
    CSkinModelFactory direct(&log, &fresh, &other, nullptr);
    fresh.SetRootElementName("MODEL");
    EXPECT_FALSE(fresh.Parse(path.c_str()));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot create param, invalid formula."});
}

TEST_F(ModelBuilder, ValueFormatsAndObjectListsFollowTheirAttributes)
{
    ASSERT_TRUE(ParseBody(R"(
        <PARAM id="a" min="0" max="10" default="2.5"/>
        <PARAM id="b"/>
        <STRING id="plain"/>
        <STRING id="pretty"/>
        <PARAM_TO_STRING_LINK from="a" to="plain" value_format="x2"/>
        <PARAM_TO_STRING_LINK from="a" to="pretty" value_format=".3" content="[{value}]"/>
        <PERSISTENT_OBJECTS param_ids="a" object_ids="b"/>
        <EXPOSED_OBJECTS param_ids="a"/>)"));
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"PARAM_TO_STRING_LINK, 'x2' : Invalid value format. Using default."});
    // The default template shows the source's own text.
    EXPECT_STREQ(Find<ICaptureString>("plain")->GetValue(), "2.50 ");
    EXPECT_STREQ(Find<ICaptureString>("pretty")->GetValue(), "[2.500]");
    EXPECT_NE(model.GetPersistentObjects().Find("a"), nullptr);
    EXPECT_EQ(model.GetPersistentObjects().Find("b"), nullptr);
    EXPECT_EQ(model.GetExposedObjects().Find("a"), nullptr);
}

TEST_F(ModelBuilder, APersistentListNamingNothingOnlyWarns)
{
    EXPECT_TRUE(ParseBody(R"(<PERSISTENT_PARAMS param_ids="ghost"/>)"));
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{
                  "ghost: cannot make object persistent (already persistent or unknown object)."});
}

// --- Links and deferred commands ---

TEST_F(ModelBuilder, LinkChecksNameTheMissingAttribute)
{
    EXPECT_FALSE(ParseBody(R"(
        <PARAM_LINK to="x"/>
        <PARAM_LINK/>
        <PARAM_MULTI_LINK from="x"/>
        <PARAM_CONNECTION id1="x"/>)"));
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"PARAM_LINK: invalid link, missing from attribute.",
                                        "PARAM_LINK: invalid link, missing to attribute.",
                                        "PARAM_MULTI_LINK: invalid link, missing to attribute.",
                                        "PARAM_CONNECTION: invalid connection, missing id2 attribute.",
                                        "Fatal error: model parsing failed"}));
}

TEST_F(ModelBuilder, ASemicolonListIsOneIdentifierForASingleLinkAndSeveralForAMultipleLink)
{
    EXPECT_FALSE(ParseBody(R"(
        <PARAM id="a" min="0" max="10" default="2"/>
        <PARAM id="b" min="0" max="10" default="6"/>
        <PARAM id="single" min="0" max="10"/>
        <PARAM id="multi" min="0" max="10"/>
        <PARAM_LINK from="a;b" to="single"/>
        <PARAM_MULTI_LINK from="a;b" to="multi"/>)"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"a;b: Unknown identifier (object does not exist).",
                                                  "Fatal error: model parsing failed"}));
    EXPECT_FLOAT_EQ(Param("single")->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(Param("multi")->GetValue(), 4.0f); // the mean
}

TEST_F(ModelBuilder, AFormulaBeatsTheResponseCurveOfAParameterLink)
{
    ASSERT_TRUE(ParseBody(R"(
        <PARAM id="a" min="0" max="10" default="3"/>
        <PARAM id="b" min="0" max="100"/>
        <PARAM_LINK from="a" to="b" formula="v*v" variable="v" response_curve="log"/>)"));
    EXPECT_FLOAT_EQ(Param("b")->GetValue(), 9.0f);
}

TEST_F(ModelBuilder, MultipleLinkMuxFunctions)
{
    const struct
    {
        const char* mux;
        float first, second, third;
        float expected;
    } table[] = {{nullptr, 3, 2, 1, 2}, {"-mean", 3, 2, 1, -2}, {">", 3, 2, 1, 1},
                 {">", 1, 2, 3, 0},     {"&lt;=", 1, 1, 3, 1},  {"max", 1, 5, 3, 5},
                 {"-min", 1, 5, 3, -1}, {"=", 2, 2, 2, 1},      {"unknown", 3, 6, 0, 3}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.mux != nullptr ? row.mux : "(none)");
        CMemMessageLog rowLog;
        CSkinModel rowModel(&timers, &invoker, &rowLog);
        CSkinParser rowParser(&rowLog);
        CSkinModelFactory rowBuilder(&rowLog, &rowParser, &rowModel, nullptr);
        const std::string mux = row.mux != nullptr ? std::string(" mux_function=\"") + row.mux + "\"" : "";
        char body[512];
        std::snprintf(body, sizeof body,
                      R"(<PARAM id="f" min="-10" max="10" default="%g"/>
                         <PARAM id="g" min="-10" max="10" default="%g"/>
                         <PARAM id="h" min="-10" max="10" default="%g"/>
                         <PARAM id="out" min="-10" max="10"/>
                         <PARAM_MULTI_LINK from="f;g;h" to="out"%s/>)",
                      row.first, row.second, row.third, mux.c_str());
        ASSERT_TRUE(rowBuilder.ParseModel(scratch.WriteModel(body).c_str(), false))
            << (rowLog.GetCount() > 0 ? rowLog.GetEntries().front().text.GetString() : "");
        EXPECT_FLOAT_EQ(FindModelObject<ICaptureParam>(rowModel.GetAllObjects(), "out", false)->GetValue(),
                        row.expected);
    }
}

TEST_F(ModelBuilder, ACurveMultipleLinkSubtractsFromTheLeft)
{
    ASSERT_TRUE(ParseBody(R"(
        <CURVE id="f" y_default="10"/>
        <CURVE id="g" y_default="3"/>
        <CURVE id="h" y_default="2"/>
        <CURVE id="out"/>
        <CURVE_MULTI_LINK from="f;g;h" to="out" mux_function="-"/>)"));
    EXPECT_FLOAT_EQ(Find<ICaptureCurve>("out")->GetValue().GetValue(0.5f), 5.0f);
}

TEST_F(ModelBuilder, AForwardReferenceConnectsAndAWrongKindFailsTheSectionOnly)
{
    EXPECT_FALSE(ParseBody(R"(
        <PARAM_LINK from="later" to="target"/>
        <PARAM_LINK from="later" to="twice"/>
        <PARAM id="later" min="0" max="10" default="4"/>
        <PARAM id="target" min="0" max="10"/>
        <PARAM_LINK from="twice" to="other"/>
        <PARAM id="other" min="0" max="10"/>
        <FORMULA_PARAM id="twice" formula="later*2"/>)"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"twice: Unknown parameter identifier (wrong object type).",
                                                  "Fatal error: model parsing failed"}));
    EXPECT_FLOAT_EQ(Param("target")->GetValue(), 4.0f);
    EXPECT_FLOAT_EQ(Param("other")->GetValue(), 8.0f);
}

TEST_F(ModelBuilder, OneBindingPerDistinctFormulaName)
{
    EXPECT_FALSE(ParseBody(R"(<FORMULA_PARAM id="f" formula="zz*zz+zz+1"/>)"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"zz: Unknown identifier (object does not exist).",
                                                  "Fatal error: model parsing failed"}));
    // The unbound name counts as 0.
    EXPECT_FLOAT_EQ(ConstParam("f")->GetValue(), 1.0f);
}

// --- Formula objects ---

TEST_F(ModelBuilder, AFormulaParameterFollowsItsInput)
{
    ASSERT_TRUE(ParseBody(R"(
        <PARAM id="a" min="0" max="10" default="3"/>
        <FORMULA_PARAM id="twice" formula="a*2" min="0" max="1"/>)"));
    IConstCaptureParam* twice = ConstParam("twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_FLOAT_EQ(twice->GetValue(), 6.0f);
    CRaiseCounter raised(twice->GetValueChangedEvent());
    Param("a")->SetValue(4.0f);
    EXPECT_EQ(raised.count, 1);
    EXPECT_FLOAT_EQ(twice->GetValue(), 8.0f);
}

TEST_F(ModelBuilder, AFormulaCurveWhoseCurveInputFailedEvaluatesItAsZero)
{
    EXPECT_FALSE(ParseBody(R"(
        <FORMULA_CURVE id="fc" formula="missing(t) + t" variable="t"/>
        <FORMULA_SURFACE id="fs" formula="gone(x, y) + 1"/>)"));
    EXPECT_EQ(Errors().size(), 3u);
    EXPECT_FLOAT_EQ(Find<IConstCaptureCurve>("fc")->GetValue().GetValue(3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Find<IConstCaptureSurface>("fs")->GetValue().GetValue(3.0f, 5.0f), 1.0f);
}

// --- State sub-objects ---

TEST_F(ModelBuilder, TheEnabledSubObjectOfADisabledLink)
{
    ASSERT_TRUE(ParseBody(R"(
        <PARAM id="a" min="0" max="10" default="3"/>
        <PARAM id="b" min="0" max="10"/>
        <PARAM_LINK id="l" from="a" to="b" enabled="false"/>
        <PARAM_LINK from="a" to="b" enabled="false"/>)"));
    ICaptureParam* enabled = Param("l.enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_FLOAT_EQ(enabled->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(enabled->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(Text(*enabled), "disabled");
    CRaiseCounter raised(enabled->GetValueChangedEvent());
    enabled->SetValue(0.5f);
    EXPECT_EQ(raised.count, 1);
    EXPECT_FLOAT_EQ(enabled->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(Param("b")->GetValue(), 3.0f);
    enabled->SetValue(1.0f);
    EXPECT_EQ(raised.count, 1);
    EXPECT_TRUE(Has("l.reverse"));
    EXPECT_TRUE(Has("l.mode"));
    // The link without an id publishes nothing: the only sub-objects are l's.
    EXPECT_FALSE(Has(".enabled"));
}

TEST_F(ModelBuilder, TheModeSubObjectRaisesOnEveryWrite)
{
    ASSERT_TRUE(ParseBody(R"(
        <PARAM id="a" min="0" max="10"/>
        <PARAM id="b" min="0" max="10"/>
        <PARAM_CONNECTION id="c" id1="a" id2="b" mode="diff"/>)"));
    ICaptureParam* mode = Param("c.mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_FLOAT_EQ(mode->GetValue(), 1.0f);
    EXPECT_EQ(Text(*mode), "diff");
    CRaiseCounter raised(mode->GetValueChangedEvent());
    mode->SetValue(1.0f);
    mode->SetValue(1.0f);
    EXPECT_EQ(raised.count, 2);
}

TEST_F(ModelBuilder, TheRefreshTimeSubObjectDefaultsToThePreviousPeriod)
{
    ASSERT_TRUE(ParseBody(R"(
        <PARAM id="a"/>
        <CURVE_FROM_PARAM_OVER_TIME id="h" param_id="a" refresh_time_ms="10" paused="true"/>)"));
    ICaptureParam* period = Param("h.refresh_time_ms");
    ASSERT_NE(period, nullptr);
    EXPECT_FLOAT_EQ(period->GetValue(), 10.0f);
    EXPECT_FLOAT_EQ(period->GetInfo().GetDefault(), 50.0f);
    EXPECT_STREQ(period->GetInfo().GetUnit(), "ms");
    period->SetValue(20.9f);
    EXPECT_FLOAT_EQ(period->GetValue(), 20.0f);
    ASSERT_NE(Param("h.paused"), nullptr);
    EXPECT_FLOAT_EQ(Param("h.paused")->GetValue(), 1.0f);
}

TEST_F(ModelBuilder, ADuplicateLinkIdIsRefusedWhileTheFirstLinkKeepsWorking)
{
    EXPECT_FALSE(ParseBody(R"(
        <PARAM id="a" min="0" max="10" default="3"/>
        <PARAM id="b" min="0" max="10"/>
        <PARAM id="c" min="0" max="10"/>
        <PARAM_LINK id="l" from="a" to="b"/>
        <PARAM_LINK id="l" from="a" to="c"/>)"));
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().front(),
              "'l.reverse' : this object identifier already exists, use another identifier.");
    Param("l.enabled")->SetValue(0.0f);
    Param("a")->SetValue(5.0f);
    EXPECT_FLOAT_EQ(Param("b")->GetValue(), 3.0f);
    EXPECT_FLOAT_EQ(Param("c")->GetValue(), 5.0f);
}

TEST_F(ModelBuilder, TheEnabledReaderWithAPrefixReadsOnlyThePrefixedAttribute)
{
    Zarvo::DataModel::Objects::CCaptureParamLink link(nullptr, nullptr);
    CNamedAttributes attributes;
    attributes.SetValue("id", "w");
    attributes.SetValue("enabled", "false");
    model.GetObjectFilter().ExposeName("*");
    EXPECT_TRUE(builder.ReadEnabledAttribute(link, attributes, "x_"));
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_TRUE(Has("w.x_enabled"));
    model.Clear();
}

} // namespace
