// The parameter widget elements in a skin window: widgets built from their
// attributes and generated pictures, bound to parameters of the skin's own
// model, driven by injected input; state images; mapping readers; the
// published control values.
#include "SkinWindowTestSupport.h"

#include "Zarvo/DataModel/Controls/CurveViewer.h"
#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/GUIWidgets/InvisibleParamWidgets.h"
#include "Zarvo/DataModel/GUIWidgets/LinearMeter.h"
#include "Zarvo/DataModel/GUIWidgets/Meter.h"
#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zarvo/DataModel/GUIWidgets/ParamMenuButton.h"
#include "Zarvo/DataModel/GUIWidgets/ParamSlider.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextControl.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <cmath>

#include "Platform/Graphics/Image.h"

using namespace SkinUITest;

namespace
{

namespace W = Zarvo::DataModel::GUIWidgets;

// Frames of `size` pixels stacked top to bottom, frame k filled with
// colours[k].
std::vector<uint32_t> Strip(int size, const std::vector<uint32_t>& colours)
{
    std::vector<uint32_t> words;
    for (uint32_t colour : colours)
        words.insert(words.end(), static_cast<size_t>(size * size), colour);
    return words;
}

using SkinUITest::Colours::kRed;
using SkinUITest::Colours::kGreen;
using SkinUITest::Colours::kBlue;
using SkinUITest::Colours::kWhite;

class ParamElementsTest : public SkinWindowTest
{
protected:
    // The knob strips: knob.png red, green, blue; knob_hover.png all white.
    void WriteKnobImages()
    {
        WritePng("knob.png", 10, 30, Strip(10, {kRed, kGreen, kBlue}));
        WritePng("knob_hover.png", 10, 30, Strip(10, {kWhite, kWhite, kWhite}));
    }

    void Drag(D::SPoint from, D::SPoint to)
    {
        D::Headless::InjectMouse(window, D::kEventMouseMoved, from);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, from);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, to);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, to);
        Pump();
    }
};

TEST_F(ParamElementsTest, AKnobTakesItsFrameSizeShowsItsPositionAndDragsVertically)
{
    WriteKnobImages();
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="10" default="5" persistent="true"/>
<IMAGE_PARAM_KNOB id="k" param_id="gain" image="knob.png" images_count="3" orientation="Horizontal"
                  h_align="left" v_align="top"/>)",
                     R"( margin="0")"));
    EXPECT_EQ(skin->GetSize(), C2DSize(10, 10));
    // 5 on 0..10: the middle frame.
    EXPECT_EQ(Pixel(5, 5), kGreen);

    // "Horizontal" is not "horizontal": the drag is vertical, 60 pixels for
    // the whole range by default.
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    Drag(D::SPoint{5, 5}, D::SPoint{35, 5});
    EXPECT_FLOAT_EQ(gain->GetValue(), 5.0f);
    // 30 pixels up: half the range, the last of the three positions.
    Drag(D::SPoint{5, 5}, D::SPoint{5, -25});
    EXPECT_NEAR(gain->GetValue(), 10.0f, 1e-4);
}

TEST_F(ParamElementsTest, AKnobWithoutImagesIsEmptyAndHasTwoFrames)
{
    ASSERT_TRUE(Open(R"(<PARAM id="p" persistent="true"/><IMAGE_PARAM_KNOB param_id="p" positions_count="5"/>)",
                     R"( margin="0")"));
    // Nothing but the 20 x 20 of an empty skin.
    EXPECT_EQ(skin->GetSize(), C2DSize(20, 20));
}

TEST_F(ParamElementsTest, AKnobImageThatFailedIsReadAgainByTheNextSkinOnceRepaired)
{
    // A failed load is not remembered beyond its skin: cached as null until
    // the library is unloaded, it would keep the knobs missing after the
    // file is repaired, in new editors too. Within one skin the failure is
    // remembered (the knob's state variants read the broken file once).
    const char body[] = R"(
<PARAM id="gain" min="0" max="10" default="5" persistent="true"/>
<ROW>
  <IMAGE_PARAM_KNOB param_id="gain" image="knob.png" images_count="3" h_align="left" v_align="top"/>
  <IMAGE_PARAM_KNOB param_id="gain" image="knob.png" images_count="3" h_align="left" v_align="top"/>
</ROW>)";
    folder.Write("knob.png", std::vector<std::uint8_t>{'b', 'r', 'o', 'k', 'e', 'n'});
    const int opensBefore = Platform::Graphics::GetImageFileOpenCount();
    ASSERT_TRUE(Open(body, R"( margin="0" spacing="0")"));
    EXPECT_EQ(Platform::Graphics::GetImageFileOpenCount() - opensBefore, 1) << "once for the whole skin";
    EXPECT_EQ(skin->GetSize(), C2DSize(20, 20)) << "no knob to see";

    skin.reset();
    WriteKnobImages();
    skin = std::make_unique<CGUISkinWindow>();
    ASSERT_TRUE(Open(body, R"( margin="0" spacing="0")"));
    EXPECT_EQ(skin->GetSize(), C2DSize(20, 10));
    EXPECT_EQ(Pixel(5, 5), kGreen);
    EXPECT_EQ(Pixel(15, 5), kGreen);
}

TEST_F(ParamElementsTest, TheHoverStateShowsTheImageNamedAfterItsSuffix)
{
    WriteKnobImages();
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="10" default="0"/>
<IMAGE_PARAM_KNOB param_id="gain" image="knob.png" images_count="3"/>)",
                     R"( margin="0")"));
    EXPECT_EQ(Pixel(5, 5), kRed);
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{4, 4});
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{5, 5});
    Pump();
    EXPECT_EQ(Pixel(5, 5), kWhite);
    D::Headless::InjectPointerLeft(window);
    Pump();
    EXPECT_EQ(Pixel(5, 5), kRed);
}

TEST_F(ParamElementsTest, AControlValueReferredToOnlyThroughItsRangeIsPublishedForThatAlone)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="10" default="2"/>
<PARAM id="sink" max="1000"/>
<PARAM_LINK from="k.value.max" to="sink"/>
<PARAM_LINK from="k.value.default" to="sink"/>
<IMAGE_PARAM_KNOB id="k" param_id="gain" images_count="11"/>)"));
    EXPECT_EQ(skin->GetSkinModel().GetObjectFilter().GetParamFlags("k.value"), 4 | 16);
    // The value's range 0 .. 1 and its default, the position at build time:
    // the widget is then still on the fallback parameter (bound later).
    auto* max = FindModelObject<ModelTypes::ConstParam>(skin->GetSkinModel().GetAllObjects(), "k.value.max", false);
    auto* defaultValue =
        FindModelObject<ModelTypes::ConstParam>(skin->GetSkinModel().GetAllObjects(), "k.value.default", false);
    ASSERT_NE(max, nullptr);
    ASSERT_NE(defaultValue, nullptr);
    EXPECT_EQ(max->GetValue(), 1.0f);
    EXPECT_EQ(defaultValue->GetValue(), 0.0f);
    // Neither the value itself nor the view's settings.
    EXPECT_EQ(FindParam("k.value"), nullptr);
    EXPECT_EQ(FindParam("k.zoom"), nullptr);
    EXPECT_EQ(FindParam("k.positions_count"), nullptr);
}

TEST_F(ParamElementsTest, APublishedControlValueMovesTheControlAndADragIsOneGestureOnIt)
{
    CCountingHistory history;
    skin->SetHistoryManager(&history);
    std::vector<uint32_t> colours(11, kRed);
    WritePng("knob11.png", 10, 110, Strip(10, colours));
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="10" default="2" persistent="true"/>
<PARAM id="driver" min="0" max="1" default="0.2"/>
<PARAM_LINK from="driver" to="k.value"/>
<IMAGE_PARAM_KNOB id="k" param_id="gain" image="knob11.png" images_count="11"/>)",
                     R"( margin="0")"));
    ModelTypes::Param* value = FindParam("k.value");
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(value, nullptr);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(value->GetInfo().GetType(), 1);

    // The link writes the control's position as a user would.
    FindParam("driver")->SetValue(0.8f);
    EXPECT_NEAR(gain->GetValue(), 8.0f, 1e-4);
    EXPECT_NEAR(value->GetValue(), 0.8f, 1e-6);

    // A drag is one gesture on the published value and one undo snapshot.
    int started = 0;
    struct CCount : Zarvo::Core::ICommand
    {
        explicit CCount(int& n) : n(n) {}
        void Execute() override { ++n; }
        int& n;
    } count(started);
    value->GetCaptureStartedEvent().AddListener(&count);
    Drag(D::SPoint{5, 5}, D::SPoint{5, 17});
    value->GetCaptureStartedEvent().RemoveListener(static_cast<Zarvo::Core::ICommand*>(&count));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(history.snapshots, 1);
    EXPECT_NEAR(gain->GetValue(), 6.0f, 1e-4);
}

TEST_F(ParamElementsTest, AValueTextControlColoursItsStatesFromTheColoursGiven)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="10" default="5"/>
<PARAM_TEXT_CONTROL param_id="gain" text_color="#102030"/>
<PARAM_TEXT_CONTROL param_id="gain" text_color="#102030" text_color_hover="#ff0000"/>
<PARAM_TEXT_CONTROL param_id="gain" text_color_disabled="#00ff00" text_color_focus="#0000ff"/>)"));
    W::CGUIParamTextControl* plain = Find<W::CGUIParamTextControl>(0);
    W::CGUIParamTextControl* hover = Find<W::CGUIParamTextControl>(1);
    W::CGUIParamTextControl* chained = Find<W::CGUIParamTextControl>(2);
    ASSERT_NE(chained, nullptr);
    const Zarvo::Containers::CColor dark{0x10, 0x20, 0x30};
    const Zarvo::Containers::CColor red{0xff, 0, 0};
    for (int state = 0; state < 5; ++state)
        EXPECT_EQ(plain->GetTextGraphics().GetStateTextColor(state), dark) << state;
    // Hover alone: focus and pushed follow it, disabled keeps the normal one.
    EXPECT_EQ(hover->GetTextGraphics().GetStateTextColor(0), dark);
    EXPECT_EQ(hover->GetTextGraphics().GetStateTextColor(1), dark);
    for (int state : {2, 3, 4})
        EXPECT_EQ(hover->GetTextGraphics().GetStateTextColor(state), red) << state;
    // Focus given: pushed follows it; hover and normal take the inherited
    // black.
    EXPECT_EQ(chained->GetTextGraphics().GetStateTextColor(4), (Zarvo::Containers::CColor{0, 0, 0xff}));
    EXPECT_EQ(chained->GetTextGraphics().GetStateTextColor(3), (Zarvo::Containers::CColor{0, 0, 0}));

    // Disabled: the disabled colour.
    chained->SetEnabled(false);
    EXPECT_EQ(chained->GetTextGraphics().GetTextDrawer().GetTextColor(), 0x00ff00);
}

TEST_F(ParamElementsTest, AValueTextControlDragsAsAKnobAndNeverBreaksWordsWithoutAWidth)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="60" default="30" persistent="true"/>
<PARAM_TEXT_CONTROL param_id="gain" word_break="true" h_align="left" v_align="top"/>)",
                     R"( margin="0" spacing="0")"));
    W::CGUIParamTextControl* control = Find<W::CGUIParamTextControl>();
    ASSERT_NE(control, nullptr);
    const unsigned flags = control->GetTextGraphics().GetTextDrawer().GetTextFormat().flags;
    EXPECT_EQ(flags & Zarvo::Graphics::CTextFormat::kWordBreak, 0u);
    EXPECT_GT(control->GetSize().width, 0);

    // 60 pixels for the whole range: 10 pixels up add 10.
    ModelTypes::Param* gain = FindParam("gain");
    const int y = control->GetSize().height / 2;
    Drag(D::SPoint{2, y}, D::SPoint{2, y - 10});
    EXPECT_NEAR(gain->GetValue(), 40.0f, 1e-3);
}

std::vector<uint32_t> FlatPixels(int width, int height, uint32_t colour)
{
    return std::vector<uint32_t>(static_cast<size_t>(width * height), colour);
}

TEST_F(ParamElementsTest, ASliderTakesItsNaturalWidthWhenOnlyItsHeightIsGiven)
{
    WritePng("track.png", 100, 10, FlatPixels(100, 10, kBlue));
    WritePng("thumb.png", 10, 20, FlatPixels(10, 20, kWhite));
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="10"/>
<IMAGE_PARAM_SLIDER param_id="gain" image="track.png" thumb_image="thumb.png" orientation="horizontal"/>
<IMAGE_PARAM_SLIDER param_id="gain" image="track.png" thumb_image="thumb.png" orientation="horizontal"
                    height="40"/>)",
                     R"( margin="0" spacing="0")"));
    W::CSkinLinearParamSlider* natural = Find<W::CSkinLinearParamSlider>(0);
    W::CSkinLinearParamSlider* tall = Find<W::CSkinLinearParamSlider>(1);
    ASSERT_NE(tall, nullptr);
    EXPECT_GT(natural->GetSize().width, 0);
    EXPECT_EQ(tall->GetSize(), C2DSize(natural->GetSize().width, 40));
}

// The bar's margins and the two centres come from the skin, each from its
// own attribute; unwritten, the margins are 0 and the centres -1 (the
// middle of the image).
TEST_F(ParamElementsTest, ASliderReadsItsBarMarginsAndCentresFromTheSkin)
{
    WritePng("track.png", 100, 10, FlatPixels(100, 10, kBlue));
    WritePng("thumb.png", 10, 20, FlatPixels(10, 20, kWhite));
    ASSERT_TRUE(Open(R"(
<PARAM id="gain" min="0" max="10"/>
<IMAGE_PARAM_SLIDER param_id="gain" image="track.png" thumb_image="thumb.png" orientation="horizontal"
                    margin_before="3" margin_after="4" h_center="5" v_center="6" thumb_h_center="7"
                    thumb_v_center="8"/>
<IMAGE_PARAM_SLIDER param_id="gain" image="track.png" thumb_image="thumb.png" orientation="horizontal"/>)",
                     R"( margin="0" spacing="0")"));
    W::CSkinParamLinearSliderGraphics& given = Find<W::CSkinLinearParamSlider>(0)->GetSliderGraphics();
    EXPECT_EQ(given.GetBar().GetMarginBefore(), 3);
    EXPECT_EQ(given.GetBar().GetMarginAfter(), 4);
    EXPECT_EQ(given.GetBarCenter(), C2DPoint(5, 6));
    EXPECT_EQ(given.GetThumbCenter(), C2DPoint(7, 8));
    W::CSkinParamLinearSliderGraphics& plain = Find<W::CSkinLinearParamSlider>(1)->GetSliderGraphics();
    EXPECT_EQ(plain.GetBar().GetMarginBefore(), 0);
    EXPECT_EQ(plain.GetBar().GetMarginAfter(), 0);
    EXPECT_EQ(plain.GetBarCenter(), C2DPoint(-1, -1));
    EXPECT_EQ(plain.GetThumbCenter(), C2DPoint(-1, -1));
}

TEST_F(ParamElementsTest, StateImagesAreFoundInTheOrderOfTheirNameParts)
{
    WritePng("track.png", 10, 4, FlatPixels(10, 4, kBlue));
    WritePng("sel.png", 11, 4, FlatPixels(11, 4, kBlue));
    WritePng("track_selected_disabled.png", 12, 4, FlatPixels(12, 4, kBlue));
    const std::string body = R"(
<PARAM id="gain"/>
<IMAGE_PARAM_SLIDER param_id="gain" image="track.png" image_selected="sel.png"/>)";
    // The file of "image" with both parts inserted comes before the file of
    // "image_selected" itself.
    ASSERT_TRUE(Open(body));
    auto filled = [this](int state)
    { return Find<W::CSkinLinearParamSlider>()->GetSliderGraphics().GetBar().GetFilledCatalog().GetImageSize(state); };
    EXPECT_EQ(filled(0), C2DSize(12, 4));
    EXPECT_EQ(filled(1), C2DSize(11, 4));
    skin->DestroyNative();
    // And the file of "image_selected" with "_disabled" inserted before both.
    WritePng("sel_disabled.png", 13, 4, FlatPixels(13, 4, kBlue));
    ASSERT_TRUE(Open(body));
    EXPECT_EQ(filled(0), C2DSize(13, 4));
    // Without any variant the base image serves every state.
    EXPECT_EQ(filled(3), C2DSize(11, 4));
}

TEST_F(ParamElementsTest, MetersTakeNoPointerUnlessToldAndKnobsDoUnlessTold)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="level"/>
<IMAGE_PARAM_METER param_id="level"/>
<IMAGE_PARAM_METER param_id="level" mouse_sensitive="true"/>
<IMAGE_PARAM_LINEAR_METER param_id="level"/>
<IMAGE_PARAM_KNOB param_id="level"/>
<IMAGE_PARAM_KNOB param_id="level" mouse_sensitive="false"/>)"));
    EXPECT_FALSE(Find<W::CGUIImageParamMeter>(0)->IsHitTestEnabled());
    EXPECT_TRUE(Find<W::CGUIImageParamMeter>(1)->IsHitTestEnabled());
    EXPECT_FALSE(Find<W::CGUIImageParamLinearMeter>(0)->IsHitTestEnabled());
    EXPECT_TRUE(Find<W::CGUIImageParamKnob>(0)->IsHitTestEnabled());
    EXPECT_FALSE(Find<W::CGUIImageParamKnob>(1)->IsHitTestEnabled());
}

TEST_F(ParamElementsTest, AParameterButtonWrapsUnlessLoopIsFalse)
{
    WriteKnobImages();
    ASSERT_TRUE(Open(R"(
<PARAM id="a" type="integer" min="0" max="2" default="2"/>
<PARAM id="b" type="integer" min="0" max="2" default="2"/>
<PARAM id="c" type="integer" min="0" max="2" default="2"/>
<ROW spacing="0" margin="0">
  <IMAGE_PARAM_BUTTON param_id="a" image="knob.png" images_count="3"/>
  <IMAGE_PARAM_BUTTON param_id="b" image="knob.png" images_count="3" loop="true"/>
  <IMAGE_PARAM_BUTTON param_id="c" image="knob.png" images_count="3" loop="false"/>
</ROW>)",
                     R"( margin="0")"));
    for (int i = 0; i < 3; ++i)
    {
        const D::SPoint at{5 + 10 * i, 5};
        D::Headless::InjectMouse(window, D::kEventMouseMoved, at);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at);
        Pump();
    }
    EXPECT_EQ(FindParam("a")->GetValue(), 0.0f);
    EXPECT_EQ(FindParam("b")->GetValue(), 0.0f);
    EXPECT_EQ(FindParam("c")->GetValue(), 2.0f);
}

TEST_F(ParamElementsTest, AToggleSwitchHoldsItsParameterAtTheMaximumWhilePressed)
{
    WritePng("switch.png", 12, 12, FlatPixels(12, 12, kBlue));
    ASSERT_TRUE(Open(R"(
<PARAM id="hold" min="0" max="1" persistent="true"/>
<IMAGE_PARAM_TOGGLE_SWITCH param_id="hold" image="switch.png"/>)",
                     R"( margin="0")"));
    EXPECT_EQ(skin->GetSize(), C2DSize(12, 12));
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{6, 6});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{6, 6});
    Pump();
    EXPECT_EQ(FindParam("hold")->GetValue(), 1.0f);
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{6, 6});
    Pump();
    EXPECT_EQ(FindParam("hold")->GetValue(), 0.0f);
}

TEST_F(ParamElementsTest, InvisibleControlsWithoutASizeGrowWithTheirCell)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="p" type="integer" min="0" max="3"/>
<COLUMN spacing="0" margin="0">
  <ROW width="100" spacing="0" margin="0">
    <INVISIBLE_PARAM_BUTTON param_id="p" flex="1" height="30"/>
    <TEST_WIDGET width="20" height="30"/>
  </ROW>
  <ROW width="100" spacing="0" margin="0">
    <INVISIBLE_PARAM_TOGGLE_SWITCH param_id="p" width="-5"/>
    <TEST_WIDGET width="20" height="30"/>
  </ROW>
</COLUMN>)",
                     R"( margin="0")"));
    W::CGUIInvisibleParamButton* grows = Find<W::CGUIInvisibleParamButton>();
    W::CGUIInvisibleParamToggleSwitch* fixed = Find<W::CGUIInvisibleParamToggleSwitch>();
    ASSERT_NE(grows, nullptr);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(grows->GetSize().width, 80);
    EXPECT_EQ(fixed->GetSize().width, 0);
    // The grown zone takes clicks and steps its parameter.
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{40, 5});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{40, 5});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{40, 5});
    Pump();
    EXPECT_EQ(FindParam("p")->GetValue(), 1.0f);
}

TEST_F(ParamElementsTest, AMenuButtonTakesItsImagesSizeAndItsItemsTexts)
{
    WritePng("menu.png", 16, 12, FlatPixels(16, 12, kBlue));
    ASSERT_TRUE(Open(R"(
<PARAM id="shape" type="integer" min="0" max="2"/>
<IMAGE_PARAM_MENU_BUTTON param_id="shape" image="menu.png" value_format=".0" content="Shape {value}"/>
<INVISIBLE_PARAM_MENU_BUTTON param_id="shape" width="30" height="10"/>)",
                     R"( margin="0" spacing="0")"));
    W::CGUIImageParamDropDownList* image = Find<W::CGUIImageParamDropDownList>();
    W::CGUIInvisibleParamDropDownList* invisible = Find<W::CGUIInvisibleParamDropDownList>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(invisible, nullptr);
    EXPECT_EQ(image->GetSize(), C2DSize(16, 12));
    EXPECT_EQ(invisible->GetSize(), C2DSize(30, 10));
    char* text = nullptr;
    image->GetValueToText().ToText(text, 2.0f);
    EXPECT_STREQ(text, "Shape 2");
    delete[] text;
}

// A menu lists at most kMaxMenuPositions positions; a button over more shows
// no menu. The positions are those of the bound parameter as the skin's
// "positions_count" leaves them, known only once the binding ran, and the
// skin is warned about the button but still loads.
TEST_F(ParamElementsTest, AMenuButtonOverMorePositionsThanAMenuListsWarns)
{
    static_assert(W::CDropDownListButtonAction::kMaxMenuPositions == 1024, "the cases count on it");
    struct CCase
    {
        const char* skin;
        const char* warning;
    };
    const CCase cases[] = {
        {R"(<PARAM id="p" type="integer" min="0" max="1999"/>
<INVISIBLE_PARAM_MENU_BUTTON param_id="p"/>)",
         "INVISIBLE_PARAM_MENU_BUTTON 'p', 2000 positions: more than the 1024 a menu lists, no menu is "
         "shown"},
        {R"(<PARAM id="p" max="1"/>
<IMAGE_PARAM_MENU_BUTTON param_id="p" positions_count="2000"/>)",
         "IMAGE_PARAM_MENU_BUTTON 'p', 2000 positions: more than the 1024 a menu lists, no menu is shown"},
        {R"(<PARAM id="p" type="integer" min="-1000" max="1000"/>
<IMAGE_PARAM_MENU_BUTTON param_id="p" positions_count="1025"/>)",
         "IMAGE_PARAM_MENU_BUTTON 'p', 1025 positions: more than the 1024 a menu lists, no menu is shown"},
        {R"(<PARAM id="p" type="integer" min="0" max="1023"/>
<INVISIBLE_PARAM_MENU_BUTTON param_id="p"/>)",
         nullptr},
        {R"(<PARAM id="p" max="1"/>
<IMAGE_PARAM_MENU_BUTTON param_id="p" positions_count="1024"/>)",
         nullptr},
        // The skin's count lowers the integer range's.
        {R"(<PARAM id="p" type="integer" min="0" max="1999"/>
<INVISIBLE_PARAM_MENU_BUTTON param_id="p" positions_count="1024"/>)",
         nullptr},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.skin);
        CRecordingReports reports;
        EXPECT_TRUE(Open(c.skin));
        EXPECT_EQ(reports.texts, reports.Expected(c.warning));
        skin->DestroyNative();
    }
}

using MappingFixture = SkinFixture;

TEST_F(MappingFixture, MappingAttributesAreReadWithTheirPrefix)
{
    Zarvo::DataModel::Objects::CParamInfo info(2, "p", "", "", nullptr, 1.0f, 1000.0f, 1.0f);
    Zarvo::DataModel::Controls::CParamViewerConfig config(info);
    const int natural = config.GetPositionsCount();

    Zarvo::Containers::CNamedAttributes attributes;
    attributes.SetValue("zoom", "4");
    attributes.SetValue("positions_count", "7");
    attributes.SetValue("x_zoom", "2");
    attributes.SetValue("x_offset", "0.25");
    attributes.SetValue("x_scale", "log");
    attributes.SetValue("x_zoom_positions", "false");
    attributes.SetValue("x_reverse", "true");
    CSkinUIElementsHandler& handler = factory->GetHandler();
    EXPECT_TRUE(handler.ReadParamMapping(config, attributes, "x_"));
    EXPECT_EQ(config.GetZoom(), 2.0f);
    EXPECT_EQ(config.GetOffset(), 0.25f);
    EXPECT_FALSE(config.IsZoomPositions());
    EXPECT_TRUE(config.IsReversed());
    // Without "x_positions_count" the configuration keeps its count.
    EXPECT_EQ(config.GetPositionsCount(), natural);

    // Without a prefix: the plain names, a linear scale.
    Zarvo::DataModel::Controls::CParamViewerConfig plain(info);
    EXPECT_TRUE(handler.ReadParamMapping(plain, attributes, nullptr));
    EXPECT_EQ(plain.GetZoom(), 4.0f);
    EXPECT_EQ(plain.GetPositionsCount(), 7);
    EXPECT_TRUE(plain.IsZoomPositions());
    EXPECT_FALSE(plain.IsReversed());

    // A log scale puts the middle at the geometric mean.
    Zarvo::DataModel::Controls::CParamViewerConfig logScale(info);
    Zarvo::Containers::CNamedAttributes log;
    log.SetValue("scale", "log");
    EXPECT_TRUE(handler.ReadParamMapping(logScale, log, nullptr));
    EXPECT_NEAR(logScale.PositionToValue(0.5f), std::sqrt(1000.0f), 0.5f);
    EXPECT_NEAR(plain.PositionToValue(0.0f), 1.0f, 1e-4);
}

} // namespace

namespace
{

TEST_F(MappingFixture, ACurveViewReadsItsTwoAxesWithTheirPrefixesAndOneOrientation)
{
    ModelTypes::Curve& curve = skinWindow->GetModel().GetFallbackCurve();
    Zarvo::DataModel::Controls::CCurveViewer viewer(curve);
    Zarvo::Containers::CNamedAttributes attributes;
    attributes.SetValue("x_zoom", "3");
    attributes.SetValue("y_zoom", "2");
    attributes.SetValue("zoom", "5");
    attributes.SetValue("orientation", "vertical");
    attributes.SetValue("x_orientation", "horizontal");
    EXPECT_TRUE(factory->GetHandler().ReadCurveViewerAttributes(viewer, attributes, nullptr));
    EXPECT_EQ(viewer.GetXViewerConfig().GetZoom(), 3.0f);
    EXPECT_EQ(viewer.GetYViewerConfig().GetZoom(), 2.0f);
    EXPECT_TRUE(viewer.IsVertical());

    // With a curve prefix the axes read "y_curve.x_zoom" and so on; the
    // orientation still has no prefix.
    Zarvo::DataModel::Controls::CCurveViewer second(curve);
    Zarvo::Containers::CNamedAttributes prefixed;
    prefixed.SetValue("y_curve.x_zoom", "4");
    prefixed.SetValue("orientation", "vertical");
    EXPECT_TRUE(factory->GetHandler().ReadCurveViewerAttributes(second, prefixed, "y_curve."));
    EXPECT_EQ(second.GetXViewerConfig().GetZoom(), 4.0f);
    EXPECT_TRUE(second.IsVertical());
}

} // namespace
