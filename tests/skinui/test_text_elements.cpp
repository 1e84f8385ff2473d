// The text elements in a skin window: fixed texts and string texts with
// their sizes and word breaks, the value text of a parameter, the string
// field and its gestures, the native text boxes with their sizes, colours
// and typing, and the tooltips: which widget they belong to, the text they
// answer and the font they take.

#include "SkinWindowTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/GUIWidgets/NativeParamWidgets.h"
#include "Zarvo/DataModel/GUIWidgets/NativeStringEditBox.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextWidget.h"
#include "Zarvo/DataModel/GUIWidgets/SkinTooltips.h"
#include "Zarvo/DataModel/GUIWidgets/StringViewers.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/Native/Tooltip.h"
#include "Zarvo/Graphics/Bitmap.h"

#include "Platform/Display/Controls/TextField.h"
#include "Platform/Display/Tooltips.h"

using namespace SkinUITest;

namespace
{

namespace W = Zarvo::DataModel::GUIWidgets;
using G::LightWidgets::CTextLightWidget;
using Zarvo::Containers::CColor;

class TextElementsTest : public SkinWindowTest
{
protected:
    // The index-th native widget of the class inside the skin window, depth
    // first.
    template <class Widget> Widget* FindNative(size_t index = 0)
    {
        std::vector<D::CView*> views{static_cast<D::CView*>(skin->GetNativeHandle())};
        for (size_t i = 0; i < views.size(); ++i)
        {
            if (auto* typed = dynamic_cast<Widget*>(G::Native::GetWidgetObject(views[i])))
            {
                if (index-- == 0)
                    return typed;
            }
            for (D::CView* child : views[i]->GetSubviews())
                views.push_back(child);
        }
        return nullptr;
    }
    ModelTypes::String* FindString(const char* id)
    {
        return FindModelObject<ModelTypes::String>(skin->GetSkinModel().GetAllObjects(), id, false);
    }
    CGUISkinData& SkinData() { return dynamic_cast<CGUISkinData&>(skin->GetSkinUI()); }
    D::CView* RootView()
    {
        G::ILightWidget* root = LightWidgets().front();
        return static_cast<D::CView*>(root->GetNativeHost()->GetNativeHandle());
    }
    std::string TipAt(D::CView* view, int x, int y) { return D::GetTooltipTextAt(view, D::SPoint{x, y}); }
    void Key(char16_t key)
    {
        const std::u16string text(1, key);
        D::Headless::InjectKey(window, D::kEventKeyDown, text, text);
        D::Headless::InjectKey(window, D::kEventKeyUp, text, text);
        Pump();
    }
    void Type(W::CGUISysStringEditBox& box, const std::u16string& text)
    {
        auto* view = static_cast<D::CView*>(box.GetNativeHandle());
        ASSERT_TRUE(window->MakeFirstResponder(view));
        Platform::Display::Controls::SelectTextFieldText(view);
        for (char16_t c : text)
            Key(c);
    }
    void Click(int x, int y, int down = D::kEventLeftMouseDown, int up = D::kEventLeftMouseUp)
    {
        D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{x, y});
        D::Headless::InjectMouse(window, down, D::SPoint{x, y});
        D::Headless::InjectMouse(window, up, D::SPoint{x, y});
        Pump();
    }
};

const char kMargins[] = R"( margin="0" spacing="0")";

TEST_F(TextElementsTest, AFixedTextWithoutValueIsEmptyAndTakesOnlyTheSizeGiven)
{
    const struct
    {
        const char* attributes;
        C2DSize size;
    } cases[] = {
        {"", C2DSize(0, 0)},
        {R"(width="30")", C2DSize(30, 0)},
        {R"(height="12")", C2DSize(0, 12)},
        {R"(width="30" height="12")", C2DSize(30, 12)},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Open(std::string("<TEXT ") + c.attributes + "/>", kMargins)) << c.attributes;
        CTextLightWidget* text = Find<CTextLightWidget>();
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->GetText().GetValue(), "");
        EXPECT_EQ(text->GetSize(), c.size) << c.attributes;
        EXPECT_FALSE(text->IsHitTestEnabled());
        skin->DestroyNative();
    }
}

TEST_F(TextElementsTest, AStringTextShowsItsStringIgnoresValueAndFollowsTheString)
{
    ASSERT_TRUE(Open(R"(
<STRING id="label" default="Low band"/>
<TEXT string_id="label" value="ignored" text_color="#ff0000"/>)",
                     kMargins));
    W::CGUIStringViewer* viewer = Find<W::CGUIStringViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(Find<CTextLightWidget>(), nullptr);
    EXPECT_STREQ(viewer->GetViewer().GetValue(), "Low band");
    EXPECT_EQ(viewer->GetTextDrawer().GetTextColor(), 0x0000ff);
    EXPECT_TRUE(viewer->GetTextDrawer().IsTransparent());
    EXPECT_FALSE(viewer->IsHitTestEnabled()) << "a text takes the pointer only when told";
    const int width = viewer->GetSize().width;
    FindString("label")->SetValue("Low band and more");
    EXPECT_GT(viewer->GetSize().width, width);
}

TEST_F(TextElementsTest, ATextKeepsWordBreakOnlyWithAWidthAndTakesItsMeasuredHeightUnlessGiven)
{
    const std::string words = "The quick brown fox jumps over the lazy dog";
    ASSERT_TRUE(Open(R"(
<COLUMN>
  <TEXT value=")" + words + R"(" word_break="true"/>
  <TEXT value=")" + words + R"(" word_break="true" width="100"/>
  <TEXT value=")" + words + R"(" word_break="true" width="100" height="40"/>
</COLUMN>)",
                     kMargins));
    CTextLightWidget* line = Find<CTextLightWidget>(0);
    CTextLightWidget* wrapped = Find<CTextLightWidget>(1);
    CTextLightWidget* fixed = Find<CTextLightWidget>(2);
    ASSERT_NE(fixed, nullptr);
    const unsigned kWordBreak = Zarvo::Graphics::CTextFormat::kWordBreak;
    EXPECT_EQ(line->GetDrawer().GetTextFormat().flags & kWordBreak, 0u) << "no width: never breaks words";
    EXPECT_GT(line->GetSize().width, 100);
    EXPECT_GT(line->GetSize().height, 0);
    EXPECT_EQ(wrapped->GetDrawer().GetTextFormat().flags & kWordBreak, kWordBreak);
    // The width given, the height measured at that width.
    EXPECT_EQ(wrapped->GetSize(), C2DSize(100, wrapped->GetDrawer().MeasureText(100, nullptr).height));
    EXPECT_EQ(fixed->GetSize(), C2DSize(100, 40));
}

// A fixed 120 x 40 multi-line text draws its words over several lines of
// its cell, as a single-line one draws them on one.
TEST_F(TextElementsTest, AMultiLineTextIsDrawnOverSeveralLinesOfItsCell)
{
    const std::string words = "The quick brown fox jumps over the lazy dog";
    ASSERT_TRUE(Open(R"(
<COLUMN text_color="#ffffff">
  <TEXT value=")" + words + R"(" multiline="true" word_break="true" width="120" height="40"/>
  <TEXT value=")" + words + R"(" width="120" height="40"/>
</COLUMN>)",
                     kMargins));
    struct CLit
    {
        int pixels = 0;
        int rows = 0; // runs of rows with ink
    };
    auto draw = [](CTextLightWidget& widget)
    {
        Zarvo::Graphics::CDIBBitmap bitmap(C2DSize(120, 40), 32);
        std::unique_ptr<Zarvo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
        widget.GetDrawer().Draw(*surface, nullptr);
        CLit lit;
        const auto* pixels = static_cast<const std::uint32_t*>(bitmap.GetData());
        bool previous = false;
        for (int y = 0; y < 40; ++y)
        {
            bool inked = false;
            for (int x = 0; x < 120; ++x)
                if (pixels[y * 120 + x] != 0u)
                {
                    ++lit.pixels;
                    inked = true;
                }
            lit.rows += inked && !previous;
            previous = inked;
        }
        return lit;
    };
    CTextLightWidget* multi = Find<CTextLightWidget>(0);
    CTextLightWidget* single = Find<CTextLightWidget>(1);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(multi->GetSize(), C2DSize(120, 40));
    const CLit several = draw(*multi);
    const CLit one = draw(*single);
    EXPECT_GT(several.pixels, 0);
    EXPECT_GE(several.rows, 2);
    EXPECT_EQ(one.rows, 1);
}

TEST_F(TextElementsTest, AValueTextFormatsItsParameterAndOnlyAGivenWidthFixesItsCell)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="100000" default="12345"/>
<ROW>
  <PARAM_TEXT param_id="gain" value_format=".3" content="{value} Hz"/>
  <PARAM_TEXT param_id="gain" width="80"/>
  <TEXT value="fixed"/>
</ROW>)",
                     kMargins));
    W::CGUIParamTextWidget* free = Find<W::CGUIParamTextWidget>(0);
    W::CGUIParamTextWidget* sized = Find<W::CGUIParamTextWidget>(1);
    ASSERT_NE(sized, nullptr);
    EXPECT_STREQ(free->GetTextViewer().GetValue(), "12345.000 Hz");
    EXPECT_FALSE(free->IsHitTestEnabled());
    // Built on the fallback parameter, bound after the file was read: the
    // free one's cell takes the bound text's size, the sized one keeps 80.
    const int width = free->GetTextDrawer().MeasureText(0, nullptr).width;
    EXPECT_EQ(free->GetSize().width, width);
    EXPECT_EQ(sized->GetSize().width, 80);
    EXPECT_EQ(Find<CTextLightWidget>()->GetPosition().x, width + 80);
}

TEST_F(TextElementsTest, AStringFieldOpensItsDialogOnAClickAndItsGesturesAreTheSkins)
{
    CCountingHistory history;
    skin->SetHistoryManager(&history);
    ASSERT_TRUE(Open(R"(
<STRING id="name" default="Preset" persistent="true"/>
<TEXT_FIELD string_id="name" width="80" height="20"/>)",
                     kMargins));
    W::CGUIStringEditableViewer* field = Find<W::CGUIStringEditableViewer>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsHitTestEnabled());
    EXPECT_EQ(field->GetSize(), C2DSize(80, 20));
    FindString("name")->SetValue("Mine");

    // A right click: the default back, one gesture, one snapshot.
    Click(10, 10, D::kEventRightMouseDown, D::kEventRightMouseUp);
    EXPECT_STREQ(FindString("name")->GetValue(), "Preset");
    EXPECT_EQ(history.snapshots, 1);

    Click(10, 10);
    ASSERT_NE(field->GetDialog(), nullptr);
    EXPECT_TRUE(field->GetDialog()->HasNativeHandle());
    EXPECT_TRUE(skin->GetSkinUI().IsCapturing()) << "the open dialog is a gesture of the skin";
}

TEST_F(TextElementsTest, TextBoxesAreOneHundredByTwentyUnlessSizedAndPlacedNatively)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="10" default="2"/>
<STRING id="s"/>
<COLUMN>
  <TEXT_EDIT_BOX string_id="s"/>
  <PARAM_TEXT_EDIT_BOX param_id="gain" value_format=".2" content="{value} dB" fine_ratio="junk"/>
  <TEXT_EDIT_BOX string_id="s" width="60" height="24"/>
</COLUMN>)",
                     kMargins));
    auto* stringBox = FindNative<W::CGUISysStringEditBox>(0);
    auto* sizedBox = FindNative<W::CGUISysStringEditBox>(1);
    auto* paramBox = FindNative<W::CGUISysParamTextEditBox>();
    ASSERT_NE(sizedBox, nullptr);
    ASSERT_NE(paramBox, nullptr);
    EXPECT_EQ(stringBox->GetSize(), C2DSize(100, 20));
    EXPECT_EQ(paramBox->GetSize(), C2DSize(100, 20));
    EXPECT_EQ(sizedBox->GetSize(), C2DSize(60, 24));
    EXPECT_EQ(static_cast<G::IWidget*>(stringBox->GetParent()), LightWidgets().front()->GetNativeHost())
        << "a native child of the host of the light root";
    EXPECT_EQ(paramBox->GetPosition(), C2DPoint(0, 20));
    const char* shown =
        Platform::Display::Controls::GetTextFieldString(static_cast<D::CView*>(paramBox->GetNativeHandle()));
    EXPECT_STREQ(shown, "2.00 dB");
}

TEST_F(TextElementsTest, TextBoxColoursFallBackFromEditToBackgroundToTheirOwn)
{
    ASSERT_TRUE(Open(R"(
<STRING id="s"/>
<COLUMN text_color="#102030">
  <TEXT_EDIT_BOX string_id="s" background_color="#ff0000"/>
  <TEXT_EDIT_BOX string_id="s" background_color="#ff0000" background_edit_color="#00ff00" show_edges="false"/>
  <TEXT_EDIT_BOX string_id="s"/>
</COLUMN>)",
                     kMargins));
    auto* background = FindNative<W::CGUISysStringEditBox>(0);
    auto* edit = FindNative<W::CGUISysStringEditBox>(1);
    auto* own = FindNative<W::CGUISysStringEditBox>(2);
    ASSERT_NE(own, nullptr);
    const CColor red{255, 0, 0};
    EXPECT_EQ(background->GetBackgroundColor(), red);
    EXPECT_EQ(background->GetBackgroundEditColor(), red);
    EXPECT_TRUE(background->IsBordered());
    EXPECT_EQ(edit->GetBackgroundColor(), red);
    EXPECT_EQ(edit->GetBackgroundEditColor(), (CColor{0, 255, 0}));
    EXPECT_FALSE(edit->IsBordered());
    EXPECT_EQ(own->GetBackgroundColor(), G::GetSystemColor(1));
    EXPECT_EQ(own->GetBackgroundEditColor(), G::GetSystemColor(1));
    EXPECT_EQ(own->GetTextColor(), (CColor{0x10, 0x20, 0x30})) << "the inherited text colour";
}

TEST_F(TextElementsTest, ChangeOnTypeWritesEveryKeyElseTheEndAndTheEditIsOneSkinGesture)
{
    CCountingHistory history;
    skin->SetHistoryManager(&history);
    ASSERT_TRUE(Open(R"(
<STRING id="typed" persistent="true"/>
<STRING id="ended" persistent="true"/>
<COLUMN>
  <TEXT_EDIT_BOX string_id="typed" change_on_type="true"/>
  <TEXT_EDIT_BOX string_id="ended"/>
</COLUMN>)",
                     kMargins));
    auto* typed = FindNative<W::CGUISysStringEditBox>(0);
    auto* ended = FindNative<W::CGUISysStringEditBox>(1);
    ASSERT_NE(ended, nullptr);
    EXPECT_TRUE(typed->IsChangeOnType());
    EXPECT_FALSE(ended->IsChangeOnType());

    Type(*typed, u"ab");
    EXPECT_STREQ(FindString("typed")->GetValue(), "ab") << "at every key";
    EXPECT_TRUE(skin->GetSkinUI().IsCapturing());
    Key(u'\r');
    EXPECT_FALSE(skin->GetSkinUI().IsCapturing());
    EXPECT_EQ(history.snapshots, 1);

    Type(*ended, u"cd");
    EXPECT_STREQ(FindString("ended")->GetValue(), "") << "only when the edit ends";
    EXPECT_TRUE(skin->GetSkinUI().IsCapturing());
    Key(u'\r');
    EXPECT_STREQ(FindString("ended")->GetValue(), "cd");
    EXPECT_FALSE(skin->GetSkinUI().IsCapturing());
    EXPECT_EQ(history.snapshots, 2);
}

TEST_F(TextElementsTest, TooltipsBelongToTheNearestWidgetElementOrTheRoot)
{
    WritePng("frame.png", 4, 4, std::vector<uint32_t>(16, 0xFF808080u));
    const std::string body = R"(
<STRING id="tip" default="from a string"/>
<TOOLTIP text="whole skin"/>
<ROW>
  <TEXT value="" width="40" height="30" mouse_sensitive="true">
    <ROW><TOOLTIP string_id="tip" text="ignored"/></ROW>
  </TEXT>
  <TEXT value="" width="40" height="30"/>
</ROW>)";
    // A light root: the SKIN tooltip belongs to the root widget. Tooltips
    // answer over widgets that take the pointer.
    ASSERT_TRUE(Open(body, R"( width="100" height="30" margin="0" spacing="0" mouse_sensitive="true")"));
    EXPECT_EQ(SkinData().GetTooltips().size(), 2u);
    EXPECT_EQ(TipAt(RootView(), 10, 10), "from a string");
    EXPECT_EQ(TipAt(RootView(), 50, 10), "whole skin");
    EXPECT_EQ(TipAt(RootView(), 90, 10), "whole skin");
    auto* skinTip = dynamic_cast<G::Widgets::CTooltip*>(SkinData().GetTooltips()[0]);
    ASSERT_NE(skinTip, nullptr);
    EXPECT_EQ(skinTip->GetLightOwner(), LightWidgets().front());
    FindString("tip")->SetValue("changed");
    EXPECT_EQ(TipAt(RootView(), 10, 10), "changed");
    skin->DestroyNative();

    // A native root: it belongs to the skin window.
    ASSERT_TRUE(Open(body, R"( width="100" height="30" margin="0" spacing="0" system_widget="true")"));
    skinTip = dynamic_cast<G::Widgets::CTooltip*>(SkinData().GetTooltips()[0]);
    ASSERT_NE(skinTip, nullptr);
    EXPECT_EQ(skinTip->GetNativeOwner(), static_cast<G::IWidget*>(skin.get()));
    EXPECT_EQ(TipAt(static_cast<D::CView*>(skin->GetNativeHandle()), 90, 10), "whole skin");
}

TEST_F(TextElementsTest, ATooltipTakesTheDefaultFontWithItsOwnAttributesAndNoInheritedColour)
{
    ASSERT_TRUE(Open(R"(
<ROW font_size="30" text_color="#ff0000">
  <TEXT value="" width="20" height="20">
    <TOOLTIP text="plain"/>
    <TOOLTIP text="bold" font_weight="bold" font_size="+2" text_color="#00ff00" delay_ms="10"/>
  </TEXT>
</ROW>)"));
    ASSERT_EQ(SkinData().GetTooltips().size(), 2u);
    auto* plain = dynamic_cast<G::Widgets::CTooltip*>(SkinData().GetTooltips()[0]);
    auto* bold = dynamic_cast<G::Widgets::CTooltip*>(SkinData().GetTooltips()[1]);
    ASSERT_NE(bold, nullptr);
    const Zarvo::Graphics::IFont& defaultFont = Zarvo::Graphics::CFont::GetDefaultFont();
    EXPECT_EQ(plain->GetFont().GetSize(), defaultFont.GetSize()) << "not the row's 30";
    EXPECT_EQ(bold->GetFont().GetSize(), defaultFont.GetSize() + 2);
    EXPECT_EQ(bold->GetFont().GetWeight(), 700);
    EXPECT_EQ(plain->GetTextColor(), (CColor{0, 0, 0}));
}

TEST_F(TextElementsTest, AParameterTooltipAnswersTheValueOfTheMomentInTheElementsFormat)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="freq" min="20" max="22000" default="650"/>
<TEXT value="" width="50" height="20" mouse_sensitive="true">
  <PARAM_TOOLTIP param_id="freq" value_format=".1" content="{value} Hz" tip_style="balloon"/>
</TEXT>)",
                     kMargins));
    EXPECT_EQ(TipAt(RootView(), 10, 10), "650.0 Hz");
    FindParam("freq")->SetValue(1234.5f);
    EXPECT_EQ(TipAt(RootView(), 10, 10), "1234.5 Hz");
    EXPECT_TRUE(dynamic_cast<W::CGUISysParamTooltip*>(SkinData().GetTooltips()[0]) != nullptr);
}

TEST_F(TextElementsTest, ClosingTheSkinDeletesTheTooltipsBeforeTheirWidgets)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="p"/>
<STRING id="s"/>
<TEXT_EDIT_BOX string_id="s"><TOOLTIP string_id="s"/><PARAM_TOOLTIP param_id="p"/></TEXT_EDIT_BOX>
<TEXT value="x"><TOOLTIP text="t"/></TEXT>)"));
    EXPECT_EQ(SkinData().GetTooltips().size(), 3u);
    skin->DestroyNative();
    EXPECT_TRUE(SkinData().GetTooltips().empty());
}

} // namespace
