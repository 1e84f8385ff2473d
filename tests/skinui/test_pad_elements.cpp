// The pad, joystick and zoom-selector elements in a skin window: which
// axes they bind, the warning of an element bound to nothing, the joystick's
// disabled axes and thumb images, the scratch pad's pixel ranges and their
// publication, the zoom selector's band, and the size rule shared by all
// four.
#include "SkinWindowTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/Joystick.h"
#include "Zarvo/DataModel/GUIWidgets/ScratchPad.h"
#include "Zarvo/DataModel/GUIWidgets/XYPad.h"
#include "Zarvo/DataModel/GUIWidgets/ZoomSelector.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

using namespace SkinUITest;

namespace
{

namespace W = Zarvo::DataModel::GUIWidgets;

using SkinUITest::Colours::kRed;
using SkinUITest::Colours::kBlue;

// The texts of the parse reports.
class CRecordingTexts : public ISkinParsingReportSink
{
public:
    CRecordingTexts() : m_pPrevious(SetSkinParsingReportSink(this)) {}
    ~CRecordingTexts() override { SetSkinParsingReportSink(m_pPrevious); }
    void Show(ESkinParsingReportKind, const char*, const char* text, void*) override
    {
        texts.emplace_back(text);
    }
    std::vector<std::string> texts;

private:
    ISkinParsingReportSink* m_pPrevious;
};

class PadElementsTest : public SkinWindowTest
{
protected:
    void Drag(D::SPoint from, D::SPoint to, uint32_t flags = 0)
    {
        D::Headless::InjectMouse(window, D::kEventMouseMoved, from);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, from, flags);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, to, flags);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, to, flags);
        Pump();
    }

    // Two moves: the first one enters the widget.
    void Hover(D::SPoint at)
    {
        D::Headless::InjectMouse(window, D::kEventMouseMoved, at);
        D::Headless::InjectMouse(window, D::kEventMouseMoved, at);
        Pump();
    }

    float Value(const char* id)
    {
        ModelTypes::Param* param = FindParam(id);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? param->GetValue() : -1.0f;
    }

    ModelTypes::Param& Fallback() { return skin->GetSkinModel().GetFallbackParam(); }
};

TEST_F(PadElementsTest, OnlyAnElementBoundToNoAxisWarnsAndTheZoomSelectorNever)
{
    struct CCase
    {
        const char* element;
        const char* warning;
    };
    const CCase cases[] = {
        {R"(<XY_PARAM_PAD/>)", "XY_PARAM_PAD, not connected to any parameter (x or y)"},
        {R"(<XYZ_PARAM_SCRATCH_PAD/>)", "XYZ_PARAM_SCRATCH_PAD, not connected to any parameter (x, y or z)"},
        {R"(<XYZ_IMAGE_PARAM_JOYSTICK/>)",
         "XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)"},
        {R"(<XY_ZOOM_SELECT_PAD/>)", nullptr},
        {R"(<XY_PARAM_PAD y_param_id="p"/>)", nullptr},
        {R"(<XYZ_PARAM_SCRATCH_PAD z_param_id="p"/>)", nullptr},
        {R"(<XYZ_IMAGE_PARAM_JOYSTICK y_param_id="p"/>)", nullptr},
    };
    for (const CCase& c : cases)
    {
        CRecordingTexts reports;
        // A warning never fails the element: the skin loads.
        EXPECT_TRUE(Open(std::string(R"(<PARAM id="p" max="1"/>)") + c.element)) << c.element;
        if (c.warning == nullptr)
        {
            EXPECT_TRUE(reports.texts.empty()) << c.element;
        }
        else
        {
            ASSERT_EQ(reports.texts.size(), 1u) << c.element;
            const std::string expected = std::string("- warning: ") + c.warning;
            EXPECT_NE(reports.texts[0].find(expected), std::string::npos) << reports.texts[0];
            EXPECT_EQ(reports.texts[0].find("not connected"), reports.texts[0].rfind("not connected"));
        }
        skin->DestroyNative();
    }
}

TEST_F(PadElementsTest, AnXYPadWithOnlyAYIdentifierBindsYAndLeavesXOnTheFallback)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="a" max="1" default="0.3"/>
<PARAM id="b" max="1" default="0.3"/>
<XY_PARAM_PAD y_param_id="b" width="101" height="51" h_align="left" v_align="top"/>
<XY_PARAM_PAD id="r" x_param_id="a" y_param_id="b" y_reverse="true" width="101" height="51"
              h_align="left" v_align="top"/>)",
                     R"( margin="0" spacing="0")"));
    W::CGUIParamMouseCoordinates* pad = Find<W::CGUIParamMouseCoordinates>(0);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(&pad->GetXControl().GetEditedParam(), &Fallback());
    EXPECT_EQ(pad->GetSize(), C2DSize(101, 51));

    // The pointer alone sets y: bottom to top, 0 to 1.
    Hover(D::SPoint{50, 50});
    EXPECT_FLOAT_EQ(Value("b"), 0.0f);
    Hover(D::SPoint{100, 0});
    EXPECT_FLOAT_EQ(Value("b"), 1.0f);
    EXPECT_FLOAT_EQ(Value("a"), 0.3f);

    // The second pad reads its mapping with the axis prefix: y reversed.
    Hover(D::SPoint{100, 51});
    EXPECT_FLOAT_EQ(Value("a"), 1.0f);
    EXPECT_FLOAT_EQ(Value("b"), 0.0f);
}

class JoystickElementTest : public PadElementsTest
{
protected:
    // A 20 x 20 red thumb, and a blue one for the hover state.
    void WriteThumbs()
    {
        WritePng("thumb.png", 20, 20, std::vector<uint32_t>(400, kRed));
        WritePng("thumb_hover.png", 20, 20, std::vector<uint32_t>(400, kBlue));
    }
};

TEST_F(JoystickElementTest, TheThumbMovesInsideTheMarginsAndTakesItsStateImages)
{
    WriteThumbs();
    ASSERT_TRUE(Open(R"(
<PARAM id="x" max="1" default="0.5" persistent="true"/>
<PARAM id="y" max="1" default="0.5" persistent="true"/>
<XYZ_IMAGE_PARAM_JOYSTICK x_param_id="x" y_param_id="y" thumb_image="thumb.png" h_margin="10" v_margin="10"
                          width="100" height="80" h_align="left" v_align="top"/>)",
                     R"( margin="0" spacing="0")"));
    W::CGUIImageParamJoystick* joystick = Find<W::CGUIImageParamJoystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->GetJoystickGraphics().GetThumbPosition(), C2DPoint(40, 30));
    EXPECT_EQ(Pixel(40, 30), kRed);
    EXPECT_EQ(Pixel(59, 49), kRed);
    EXPECT_NE(Pixel(39, 30), kRed);
    EXPECT_NE(Pixel(60, 49), kRed);
    // The inner size is the drag range.
    EXPECT_EQ(joystick->GetXPixelRange(), 80);
    EXPECT_EQ(joystick->GetYPixelRange(), 60);

    // Over the thumb: the hover image found beside thumb.png.
    Hover(D::SPoint{45, 35});
    Hover(D::SPoint{50, 40});
    EXPECT_EQ(Pixel(50, 40), kBlue);

    // Dragged 40 pixels left and 30 down: the inner bottom-left corner.
    Drag(D::SPoint{50, 40}, D::SPoint{10, 70});
    EXPECT_FLOAT_EQ(Value("x"), 0.0f);
    EXPECT_FLOAT_EQ(Value("y"), 0.0f);
    EXPECT_EQ(joystick->GetJoystickGraphics().GetThumbPosition(), C2DPoint(0, 60));
}

TEST_F(JoystickElementTest, AnAxisWithoutParameterIsDisabledAndZLosesItsDialog)
{
    WriteThumbs();
    ASSERT_TRUE(Open(R"(
<PARAM id="x" max="1" default="0.5"/>
<PARAM id="y" max="1" default="0.5"/>
<PARAM id="z" max="1" default="0.5"/>
<XYZ_IMAGE_PARAM_JOYSTICK x_param_id="x" thumb_image="thumb.png" h_margin="10" v_margin="10" width="100"
                          height="80" h_align="left" v_align="top"/>
<XYZ_IMAGE_PARAM_JOYSTICK x_param_id="y" z_param_id="z" thumb_image="thumb.png" h_margin="10" v_margin="10"
                          width="100" height="80" h_align="left" v_align="top"/>)",
                     R"( margin="0" spacing="0")"));
    W::CGUIImageParamJoystick* joystick = Find<W::CGUIImageParamJoystick>(0);
    W::CGUIImageParamJoystick* withZ = Find<W::CGUIImageParamJoystick>(1);
    ASSERT_NE(withZ, nullptr);
    EXPECT_TRUE(joystick->GetXControl().IsEnabled());
    EXPECT_FALSE(joystick->GetYControl().IsEnabled());
    EXPECT_FALSE(joystick->GetZControl().IsEnabled());
    EXPECT_FALSE(joystick->GetMouseControl().IsZEnabled());
    EXPECT_TRUE(withZ->GetZControl().IsEnabled());
    EXPECT_TRUE(withZ->GetMouseControl().IsZEnabled());

    // The wheel steps z where z has a parameter. (y is on the fallback:
    // the thumb sits at the bottom.)
    auto onThumb = [](W::CGUIImageParamJoystick& widget)
    {
        const C2DPoint at = widget.GetPosition();
        const C2DPoint thumb = widget.GetJoystickGraphics().GetThumbPosition();
        return D::SPoint{at.x + thumb.x + 10, at.y + thumb.y + 10};
    };
    Hover(onThumb(*withZ));
    EXPECT_TRUE(withZ->IsMouseOver());
    D::Headless::InjectWheel(window, onThumb(*withZ), 3.0);
    Pump();
    EXPECT_NE(Value("z"), 0.5f);
}

TEST_F(JoystickElementTest, AnAxisEnabledFalseStartsDisabledAndItsPublishedSwitchEnablesIt)
{
    WriteThumbs();
    ASSERT_TRUE(Open(R"(
<PARAM id="x" max="1" default="0.5"/>
<PARAM id="y" max="1" default="0.5"/>
<PARAM id="sink" max="10"/>
<PARAM_LINK from="j.x_enabled" to="sink"/>
<PARAM_LINK from="j.y_enabled" to="sink"/>
<XYZ_IMAGE_PARAM_JOYSTICK id="j" x_param_id="x" y_param_id="y" x_enabled="false" thumb_image="thumb.png"
                          h_margin="10" v_margin="10" width="100" height="80" h_align="left" v_align="top"/>)",
                     R"( margin="0" spacing="0")"));
    W::CGUIImageParamJoystick* joystick = Find<W::CGUIImageParamJoystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_FALSE(joystick->GetXControl().IsEnabled());
    EXPECT_TRUE(joystick->GetYControl().IsEnabled());
    ModelTypes::Param* enabled = FindParam("j.x_enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->GetValue(), 0.0f);
    EXPECT_EQ(Value("j.y_enabled"), 1.0f);
    // z has no parameter: nothing to publish for it.
    EXPECT_EQ(FindParam("j.z_enabled"), nullptr);

    // 20 pixels right and 15 up: y follows, x stays.
    Drag(D::SPoint{50, 40}, D::SPoint{70, 25});
    EXPECT_FLOAT_EQ(Value("x"), 0.5f);
    EXPECT_NEAR(Value("y"), 0.75f, 1e-5);

    enabled->SetValue(1.0f);
    EXPECT_TRUE(joystick->GetXControl().IsEnabled());
    Drag(D::SPoint{50, 25}, D::SPoint{70, 25});
    EXPECT_NEAR(Value("x"), 0.75f, 1e-5);
}

TEST_F(PadElementsTest, AScratchPadDragsOverItsPixelRangesAndPublishesThem)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="x" max="1" persistent="true"/>
<PARAM id="y" max="1" persistent="true"/>
<PARAM id="sink" max="1000"/>
<PARAM_LINK from="s.x_pixel_range" to="sink"/>
<PARAM_LINK from="s.y_pixel_range" to="sink"/>
<PARAM_LINK from="s.z_pixel_range" to="sink"/>
<XYZ_PARAM_SCRATCH_PAD id="s" x_param_id="x" y_param_id="y" y_pixel_range="200" width="300" height="250"
                       h_align="left" v_align="top"/>)",
                     R"( margin="0" spacing="0")"));
    W::CParamScratchPad* pad = Find<W::CParamScratchPad>();
    ASSERT_NE(pad, nullptr);
    // No z parameter: no fine-edit dialog for z.
    EXPECT_FALSE(pad->GetMouseControl().IsZEnabled());

    // 100 pixels up: half of y's 200; 20 pixels right: half of x's 40.
    Drag(D::SPoint{100, 200}, D::SPoint{120, 100});
    EXPECT_NEAR(Value("y"), 0.5f, 1e-5);
    EXPECT_NEAR(Value("x"), 0.5f, 1e-5);

    // Every axis' range is published, z's too, with its current value as
    // the default.
    ModelTypes::Param* range = FindParam("s.y_pixel_range");
    ASSERT_NE(range, nullptr);
    const auto& info = range->GetInfo();
    EXPECT_EQ(info.GetType(), 1);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 2147483648.0f);
    EXPECT_EQ(info.GetDefault(), 200.0f);
    EXPECT_EQ(range->GetValue(), 200.0f);
    EXPECT_EQ(Value("s.x_pixel_range"), 40.0f);
    EXPECT_EQ(Value("s.z_pixel_range"), 40.0f);

    // Written: truncated to whole pixels.
    range->SetValue(40.9f);
    EXPECT_EQ(pad->GetYPixelRange(), 40);
    EXPECT_EQ(range->GetValue(), 40.0f);
    Drag(D::SPoint{100, 200}, D::SPoint{100, 190});
    EXPECT_NEAR(Value("y"), 0.75f, 1e-5);
}

TEST_F(PadElementsTest, AScratchPadWithAZParameterKeepsItsDialogAndANegativeRangeFreezesItsAxis)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="x" max="1" persistent="true"/>
<PARAM id="y" max="1" persistent="true"/>
<PARAM id="z" max="1" persistent="true"/>
<XYZ_PARAM_SCRATCH_PAD x_param_id="x" y_param_id="y" z_param_id="z" x_pixel_range="-5" width="100" height="100"
                       h_align="left" v_align="top"/>)",
                     R"( margin="0" spacing="0")"));
    W::CParamScratchPad* pad = Find<W::CParamScratchPad>();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->GetMouseControl().IsZEnabled());
    EXPECT_EQ(pad->GetXPixelRange(), 0);
    Drag(D::SPoint{50, 50}, D::SPoint{90, 30});
    EXPECT_EQ(Value("x"), 0.0f);
    EXPECT_NEAR(Value("y"), 0.5f, 1e-5);
}

TEST_F(PadElementsTest, AZoomSelectorBindsItsSixAxesAndDrawsItsBandInItsColour)
{
    ASSERT_TRUE(Open(R"(
<PARAM id="xz" min="1" max="16" default="1" persistent="true"/>
<PARAM id="yz" min="1" max="16" default="1" persistent="true"/>
<PARAM id="xo" max="1" default="0" persistent="true"/>
<PARAM id="yo" max="1" default="0" persistent="true"/>
<XY_ZOOM_SELECT_PAD x_zoom_param_id="xz" y_zoom_param_id="yz" x_offset_param_id="xo" y_offset_param_id="yo"
                    color="#ff0000" width="200" height="100" h_align="left" v_align="top"/>)",
                     R"( margin="0" spacing="0")"));
    W::CGUIXYZoomSelector* selector = Find<W::CGUIXYZoomSelector>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(&selector->GetXControl().GetEditedParam(), &Fallback());

    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{50, 25});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{50, 25});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{150, 75});
    Pump();
    EXPECT_EQ(Pixel(100, 25), kRed);
    EXPECT_NE(Pixel(100, 50), kRed);
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{150, 75});
    Pump();
    EXPECT_FLOAT_EQ(Value("xz"), 2.0f);
    EXPECT_FLOAT_EQ(Value("yz"), 2.0f);
    EXPECT_NEAR(Value("xo"), 0.505f, 1e-3f);
    EXPECT_NEAR(Value("yo"), 0.490f, 1e-3f);
}

TEST_F(PadElementsTest, WithoutWidthAndHeightEachElementHasNoSizeAndFillsItsCell)
{
    const char* const elements[] = {"XY_PARAM_PAD", "XY_ZOOM_SELECT_PAD", "XYZ_PARAM_SCRATCH_PAD",
                                    "XYZ_IMAGE_PARAM_JOYSTICK"};
    for (const char* element : elements)
    {
        const std::string tag = std::string("<") + element + R"( x_param_id="p")";
        // Alone: nothing to show, the empty skin's 20 x 20.
        ASSERT_TRUE(Open(R"(<PARAM id="p" max="1"/>)" + tag + "/>", R"( margin="0")")) << element;
        EXPECT_EQ(skin->GetSize(), C2DSize(20, 20)) << element;
        skin->DestroyNative();
        // Given the whole of a sized column as its share: all of it, both
        // ways.
        ASSERT_TRUE(Open(R"(<PARAM id="p" max="1"/><COLUMN width="120" height="70" margin="0">)" + tag +
                             R"( width="100%" height="100%"/></COLUMN>)",
                         R"( margin="0")"))
            << element;
        G::ILightWidget* widget = LightWidgets().back();
        EXPECT_EQ(widget->GetSize(), C2DSize(120, 70)) << element;
        skin->DestroyNative();
    }
}

} // namespace
