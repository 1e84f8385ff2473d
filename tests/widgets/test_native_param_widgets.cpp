// Parameters and strings on the layer's own controls: the check box, the
// drop-down list, the parameter text box and the string text box, driven by
// injected clicks and keys (the list's choice as the list reports it), with
// the gestures that reach the parameter.

#include "../native/WidgetFixture.h"

#include "FakeHostParam.h"

#include "Zarvo/DataModel/GUIWidgets/NativeParamWidgets.h"
#include "Zarvo/DataModel/GUIWidgets/NativeStringEditBox.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include "Platform/Display/Controls/PopUpButton.h"
#include "Platform/Display/Controls/TextField.h"

#include <memory>
#include <string>

using namespace WidgetTest;

namespace
{

namespace Controls = Platform::Display::Controls;
using namespace Zarvo::DataModel::GUIWidgets;
using Zarvo::DataModel::Objects::CParamInfo;
using ZarvoTest::CFakeHostParam;
using Kinds = std::vector<std::string>;

class NativeParamWidgetsTest : public WidgetFixture
{
protected:
    void Press(char16_t key)
    {
        const std::u16string text(1, key);
        D::Headless::InjectKey(window, D::kEventKeyDown, text, text);
        D::Headless::InjectKey(window, D::kEventKeyUp, text, text);
        Pump();
    }
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            Press(c);
    }
    // Selects the whole text of the box's field so that typing replaces it.
    void Focus(Zarvo::GUI::IWidget& box)
    {
        ASSERT_TRUE(window->MakeFirstResponder(static_cast<D::CView*>(box.GetNativeHandle())));
        Controls::SelectTextFieldText(static_cast<D::CView*>(box.GetNativeHandle()));
    }
    static std::string Shown(Zarvo::GUI::IWidget& box)
    {
        const char* text = Controls::GetTextFieldString(static_cast<D::CView*>(box.GetNativeHandle()));
        return text ? text : "(none)";
    }
};

// ---------------------------------------------------------------------------
// Check box

TEST_F(NativeParamWidgetsTest, ACheckBoxIsTickedAboveTheMiddleAndAClickSetsAnEndInOneGesture)
{
    CFakeHostParam param(CParamInfo(2, "On", "", "", nullptr, 0.0f, 1.0f, 0.0f), 0.51f);
    CGUISysParamCheckBox box(param);
    box.SetPosition(C2DPoint(10, 10));
    CreateIn(box);
    EXPECT_TRUE(box.IsChecked()) << "0.51";
    param.SetHostValue(0.5f);
    EXPECT_FALSE(box.IsChecked()) << "0.5";
    param.SetHostValue(0.9f);
    EXPECT_TRUE(box.IsChecked());

    param.ClearCalls();
    Click(D::SPoint{15, 15});
    EXPECT_FALSE(box.IsChecked());
    EXPECT_FLOAT_EQ(param.GetValue(), 0.0f);
    Click(D::SPoint{15, 15});
    EXPECT_TRUE(box.IsChecked());
    EXPECT_FLOAT_EQ(param.GetValue(), 1.0f);
    EXPECT_EQ(param.GetCallKinds(), Kinds({"begin", "automated", "end", "begin", "automated", "end"}));
}

// ---------------------------------------------------------------------------
// Drop-down list

TEST_F(NativeParamWidgetsTest, ADropDownListSelectsTheItemOfThePositionAndSetsThePositionOfTheChoice)
{
    CFakeHostParam param(CParamInfo(2, "Mode", "", "", nullptr, 0.0f, 10.0f, 0.0f), 5.0f);
    CGUISysParamDropDownList list(param);
    CreateIn(list);
    auto* view = static_cast<D::CView*>(list.GetNativeHandle());
    list.InvalidateAll();
    EXPECT_EQ(Controls::GetPopUpSelectedIndex(view), -1) << "an empty list selects nothing";
    IDropDownListEventsHandler* handler = list.GetEventsHandler();
    handler->OnSelectionStart();
    handler->OnSelectionChanged(0);
    handler->OnSelectionEnd();
    EXPECT_FLOAT_EQ(param.GetValue(), 5.0f) << "and sets nothing";
    EXPECT_EQ(param.GetCallKinds(), Kinds({"begin", "end"}));

    for (const char* item : {"low", "middle", "high"})
        list.AddItem(item);
    list.InvalidateAll();
    EXPECT_EQ(Controls::GetPopUpSelectedIndex(view), 1) << "item 1 at 0.5";
    param.SetHostValue(9.0f);
    EXPECT_EQ(Controls::GetPopUpSelectedIndex(view), 2);

    const float expected[] = {0.0f, 5.0f, 10.0f};
    for (int item = 0; item < 3; ++item)
    {
        param.ClearCalls();
        handler->OnSelectionStart();
        handler->OnSelectionChanged(item);
        handler->OnSelectionEnd();
        EXPECT_FLOAT_EQ(param.GetValue(), expected[item]) << "item " << item;
        EXPECT_EQ(param.CountCalls("begin"), 1);
        EXPECT_EQ(param.CountCalls("end"), 1);
    }

    // A list of one item stands for the start.
    CGUISysParamDropDownList single(param);
    CreateIn(single);
    single.AddItem("only");
    single.GetEventsHandler()->OnSelectionStart();
    single.GetEventsHandler()->OnSelectionChanged(0);
    single.GetEventsHandler()->OnSelectionEnd();
    EXPECT_FLOAT_EQ(param.GetValue(), 0.0f);
}

// ---------------------------------------------------------------------------
// Parameter text box

TEST_F(NativeParamWidgetsTest, AParameterTextBoxSetsTheLeadingNumberWhenTheEditEnds)
{
    CFakeHostParam param(CParamInfo(2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f), 3.0f);
    CGUISysParamTextEditBox box(param);
    box.SetPosition(C2DPoint(10, 10));
    box.SetSize(C2DSize(120, 23));
    CreateIn(box);
    box.GetControl().GetValueToText().SetTextTemplate("{value} {unit}");
    EXPECT_EQ(Shown(box), "3.0 dB");

    struct SCase
    {
        std::u16string typed;
        float value;
        std::string shown;
    };
    const SCase cases[] = {
        {u"12 dB", 12.0f, "12.0 dB"},
        {u"abc", 12.0f, "12.0 dB"},
        {u"nan", 12.0f, "12.0 dB"},
        {u"", 12.0f, "12.0 dB"},
        {u"99", 40.0f, "40.0 dB"},
        {u"-1e9", -40.0f, "-40.0 dB"},
        {u"  7.25", 7.25f, "7.2 dB"},
        {u"1k", 1.0f, "1.0 dB"},
    };
    for (const SCase& c : cases)
    {
        Focus(box);
        Type(c.typed);
        if (c.typed.empty())
            Press(char16_t(0x7F));
        Press(u'\r');
        EXPECT_FLOAT_EQ(param.GetValue(), c.value) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(Shown(box), c.shown) << std::string(c.typed.begin(), c.typed.end());
    }
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(param.CountCalls("begin"), param.CountCalls("end"));
    EXPECT_EQ(param.CountCalls("plain"), 0) << "every write fell inside an edit's gesture";
}

TEST_F(NativeParamWidgetsTest, WithChangeOnTypeEveryKeystrokeWithANumberSetsIt)
{
    CFakeHostParam param(CParamInfo(2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f), 3.0f);
    CGUISysParamTextEditBox box(param);
    box.SetPosition(C2DPoint(10, 10));
    CreateIn(box);
    box.SetChangeOnType(true);
    Focus(box);
    Type(u"2");
    EXPECT_FLOAT_EQ(param.GetValue(), 2.0f);
    Type(u"5");
    EXPECT_FLOAT_EQ(param.GetValue(), 25.0f);
    Press(u'\r');
    EXPECT_EQ(param.CountCalls("begin"), 1);
    EXPECT_EQ(param.CountCalls("end"), 1);
}

// ---------------------------------------------------------------------------
// String text box

TEST_F(NativeParamWidgetsTest, AStringBoxWritesAnyTextUnchanged)
{
    Zarvo::DataModel::Objects::CCaptureString string;
    string.SetValue("first");
    CGUISysStringEditBox box(string);
    box.SetPosition(C2DPoint(10, 10));
    CreateIn(box);
    EXPECT_EQ(Shown(box), "first");

    // Change-on-type (the default): every keystroke.
    Focus(box);
    Type(u" 12 x");
    EXPECT_STREQ(string.GetValue(), " 12 x");
    Press(char16_t(0x7F));
    Press(char16_t(0x7F));
    Press(char16_t(0x7F));
    Press(char16_t(0x7F));
    Press(char16_t(0x7F));
    EXPECT_STREQ(string.GetValue(), "") << "the empty text too";
    Press(u'\r');

    // Without it, only when the edit ends.
    box.SetChangeOnType(false);
    Focus(box);
    Type(u"late");
    EXPECT_STREQ(string.GetValue(), "");
    Press(u'\r');
    EXPECT_STREQ(string.GetValue(), "late");
    EXPECT_FALSE(string.IsCapturing());

    // The box follows the string.
    string.SetValue("from elsewhere");
    EXPECT_EQ(Shown(box), "from elsewhere");
}

} // namespace
