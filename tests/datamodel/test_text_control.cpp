// Parameter text viewer and text control: the display text of a value and
// typed texts written back as values.

#include "DataModelTestSupport.h"

#include "CommaLocale.h"

#include "Zarvo/DataModel/Controls/ParamTextViewer.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Controls::CParamTextControl;
using DataModel::Controls::CParamTextViewer;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParamInfo;
using ZarvoTest::CEventJournal;

namespace
{

using Texts = std::vector<std::string>;

using ZarvoTest::kBoolean;
using ZarvoTest::kInteger;
using ZarvoTest::kReal;

// A stored parameter with a description of `type`, range min..max and a
// unit, at `value`.
struct SParam
{
    CCaptureParam param;

    SParam(int type, float min, float max, const char* unit, float value)
    {
        param.GetEditableInfo().CopyFrom(CParamInfo(type, "p", unit, "", nullptr, min, max, 0.0f));
        param.SetValue(value);
    }
};

// Records the viewer's text at each value-changed event, and the values
// that reach the parameter.
struct STextControl
{
    SParam source;
    CParamTextControl control{source.param};
    std::vector<std::string> texts;
    std::vector<float> writes;
    CEventJournal journal;

    STextControl(int type, float min, float max, const char* unit, float value)
        : source(type, min, max, unit, value)
    {
        journal.Listen(control.GetValueChangedEvent(), "text",
                       [this] { texts.push_back(control.GetValue()); });
        journal.Listen(source.param.GetValueChangedEvent(), "value",
                       [this] { writes.push_back(source.param.GetValue()); });
    }
};

} // namespace

TEST(ParamTextViewer, ShowsTheValueWithItsUnitAndFollowsIt)
{
    SParam source(kReal, 0.0f, 10.0f, "dB", 5.0f);
    CParamTextViewer viewer(source.param);
    EXPECT_STREQ(viewer.GetValue(), "5.00 dB");
    EXPECT_EQ(&viewer.GetParam(), &source.param);

    CEventJournal journal;
    journal.Listen(viewer.GetValueChangedEvent(), "text");
    source.param.SetValue(7.5f);
    EXPECT_STREQ(viewer.GetValue(), "7.50 dB");
    EXPECT_EQ(journal.Count("text"), 1);
}

TEST(ParamTextViewer, NumberFormatFollowsTheParameterType)
{
    struct SCase
    {
        int type;
        float value;
        const char* text;
    };
    const std::vector<SCase> cases = {
        {kReal, 3.0f, "3.0"}, {kInteger, 3.0f, "3"}, {kBoolean, 1.0f, "1"}, {3, 1.0f, "1"}};
    for (const SCase& c : cases)
    {
        SParam source(c.type, 0.0f, 10.0f, "", c.value);
        CParamTextViewer viewer(source.param);
        viewer.GetValueToText().SetTextTemplate("{value}");
        EXPECT_STREQ(viewer.GetValue(), c.text) << c.type;
    }
}

TEST(ParamTextViewer, FormatChangesRefreshTheText)
{
    SParam source(kReal, 0.0f, 10.0f, "dB", 2.5f);
    CParamTextViewer viewer(source.param);
    CEventJournal journal;
    journal.Listen(viewer.GetValueChangedEvent(), "text");
    viewer.GetValueToText().SetTextTemplate("{value} of {max} {unit}");
    EXPECT_STREQ(viewer.GetValue(), "2.5 of 10.0 dB");
    viewer.GetValueToText().SetNumberFormat("%.3f");
    EXPECT_STREQ(viewer.GetValue(), "2.500 of 10.000 dB");
    EXPECT_EQ(journal.Count("text"), 2);
}

TEST(ParamTextViewer, DescriptionChangesUpdateTheTextWithoutAValueChange)
{
    SParam source(kReal, 0.0f, 10.0f, "dB", 5.0f);
    CParamTextViewer viewer(source.param);
    CEventJournal journal;
    journal.Listen(viewer.GetValueChangedEvent(), "text");
    journal.Listen(source.param.GetValueChangedEvent(), "value");

    source.param.GetEditableInfo().SetUnit("Hz");
    EXPECT_STREQ(viewer.GetValue(), "5.00 Hz");
    EXPECT_EQ(journal.Entries(), Texts({"text"}));

    // The description's own display text gives the value part.
    source.param.GetEditableInfo().SetValueToText(
        new DataModel::Objects::CEnumToText("Off;Low;Mid;High;Max", 3), 1);
    EXPECT_STREQ(viewer.GetValue(), "Mid Hz");
}

TEST(ParamTextViewer, GestureStateIsTheParametersWhoeverOpensIt)
{
    SParam source(kReal, 0.0f, 10.0f, "", 5.0f);
    CParamTextControl control(source.param);
    CEventJournal journal;
    journal.Listen(control.GetCaptureStartedEvent(), "started");
    journal.Listen(control.GetCaptureEndedEvent(), "ended");

    source.param.StartCapture();
    EXPECT_TRUE(control.IsCapturing());
    source.param.StopCapture();
    EXPECT_FALSE(control.IsCapturing());

    control.StartCapture();
    EXPECT_TRUE(source.param.IsCapturing());
    EXPECT_TRUE(control.IsCapturing());
    control.StopCapture();
    EXPECT_FALSE(source.param.IsCapturing());
    EXPECT_EQ(journal.Entries(), Texts({"started", "ended", "started", "ended"}));
}

TEST(ParamTextControl, ATypedNumberIsWrittenAndShownAsTheValuesText)
{
    STextControl f(kReal, 0.0f, 10.0f, "dB", 1.0f);
    f.control.SetValue("7.25 dB");
    EXPECT_EQ(f.writes, std::vector<float>({7.25f}));
    EXPECT_STREQ(f.control.GetValue(), "7.25 dB");
    // The typed text is already the value's text.
    EXPECT_EQ(f.texts, Texts({"7.25 dB"}));

    // Without the unit, the parameter's change shows the value's text at
    // once, and the text is announced once more after the write.
    f.texts.clear();
    f.control.SetValue("3");
    EXPECT_EQ(f.writes, std::vector<float>({7.25f, 3.0f}));
    EXPECT_EQ(f.texts, Texts({"3.00 dB", "3.00 dB"}));
}

TEST(ParamTextControl, ATextWithoutANumberSnapsBack)
{
    for (const char* typed : {"abc", "", "nan", "NaN dB", "-"})
    {
        STextControl f(kReal, 0.0f, 10.0f, "dB", 1.0f);
        f.control.SetValue(typed);
        EXPECT_TRUE(f.writes.empty()) << typed;
        EXPECT_EQ(f.texts, Texts({typed, "1.00 dB"})) << typed;
        EXPECT_STREQ(f.control.GetValue(), "1.00 dB") << typed;
    }

    STextControl f(kReal, 0.0f, 10.0f, "dB", 1.0f);
    f.control.SetValue(nullptr);
    EXPECT_TRUE(f.writes.empty());
    EXPECT_EQ(f.texts, Texts({"", "1.00 dB"}));
}

TEST(ParamTextControl, NumbersAreBoundedToTheRange)
{
    struct SCase
    {
        const char* typed;
        float written;
    };
    const std::vector<SCase> cases = {
        {"1e3", 100.0f}, {"-5", 0.0f},        {"  3", 3.0f},     {"+42.5xyz", 42.5f},
        {"inf", 100.0f}, {"-infinity", 0.0f}, {"1e400", 100.0f}, {"0x10", 16.0f},
    };
    for (const SCase& c : cases)
    {
        STextControl f(kReal, 0.0f, 100.0f, "", 50.0f);
        f.control.SetValue(c.typed);
        EXPECT_EQ(f.writes, std::vector<float>({c.written})) << c.typed;
    }
}

TEST(ParamTextControl, IntegerParametersReceiveTheNumberAsTyped)
{
    STextControl f(kInteger, 0.0f, 10.0f, "", 1.0f);
    f.control.SetValue("2.7");
    EXPECT_EQ(f.writes, std::vector<float>({2.7f}));
}

TEST(ParamTextControl, NumbersAreReadInTheClassicLocale)
{
    ZarvoTest::CScopedCommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    STextControl f(kReal, 0.0f, 10.0f, "", 1.0f);
    f.control.SetValue("2.5");
    EXPECT_EQ(f.writes, std::vector<float>({2.5f}));
    f.control.SetValue("3,5");
    EXPECT_EQ(f.writes, std::vector<float>({2.5f, 3.0f}));
}

TEST(ParamTextControl, ConnectEditsAndFollowsAnotherParameter)
{
    SParam first(kReal, 0.0f, 10.0f, "dB", 1.0f);
    SParam second(kInteger, 0.0f, 10.0f, "st", 4.0f);
    CParamTextControl control(first.param);
    control.Connect(second.param);
    EXPECT_EQ(&control.GetEditedParam(), &second.param);
    EXPECT_EQ(&control.GetParam(), &second.param);
    EXPECT_STREQ(control.GetValue(), "4 st");

    control.SetValue("6");
    EXPECT_EQ(second.param.GetValue(), 6.0f);
    EXPECT_EQ(first.param.GetValue(), 1.0f);

    CEventJournal journal;
    journal.Listen(control.GetValueChangedEvent(), "text");
    first.param.SetValue(9.0f);
    first.param.GetEditableInfo().SetUnit("Hz");
    first.param.StartCapture();
    EXPECT_FALSE(control.IsCapturing());
    EXPECT_EQ(journal.Entries(), Texts());
}
