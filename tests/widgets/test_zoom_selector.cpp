// The zoom selector on the headless display layer: the zoom and offset that
// a rubber band writes, zoom parameters that limit the zoom, drags that end
// beyond the widget, narrow drags and plain clicks, the resets by Alt-click
// and right click, the gestures the host sees, and the band it draws.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ZoomSelector.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIXYZoomSelector;
using Zarvo::DataModel::Objects::CParamInfo;

constexpr int kZoomLeft = 50;
constexpr int kZoomTop = 40;
constexpr int kZoomWidth = 200;
constexpr int kZoomHeight = 100;
constexpr std::uint32_t kZoomWhite = 0xFFFFFFFFu;

// A host parameter that limits what it is given to its range, as the
// skin model's parameters do.
class CLimitedHostParam : public CFakeHostParam
{
public:
    CLimitedHostParam(const CParamInfo& info, float value) : CFakeHostParam(info, value) {}
    void SetValue(float value) override
    {
        const float low = GetInfo().GetMin();
        const float high = GetInfo().GetMax();
        CFakeHostParam::SetValue(value < low ? low : (value > high ? high : value));
    }
};

class ZoomSelectorTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        selector = new CGUIXYZoomSelector(x.proxy, y.proxy, xZoom, yZoom, xOffset, yOffset);
        selector->SetPosition(C2DPoint(kZoomLeft, kZoomTop));
        selector->SetSize(C2DSize(kZoomWidth, kZoomHeight));
        selector->GetSelectorGraphics().GetRectangleGraphics().SetColor(Gr::CColor{255, 0, 0});
        root->AddChild(*selector, true);
        Pump();
        ClearCalls();
    }

    void ClearCalls()
    {
        for (CFakeHostParam* param : ViewParams())
            param->ClearCalls();
    }
    std::vector<CFakeHostParam*> ViewParams() { return {&xZoom, &yZoom, &xOffset, &yOffset}; }

    // The view as the skin shows it: the x and y configurations follow the
    // zoom and offset parameters.
    void ShowView(float zx, float ox, float zy, float oy)
    {
        selector->GetXControl().SetZoom(zx);
        selector->GetXControl().SetOffset(ox);
        selector->GetYControl().SetZoom(zy);
        selector->GetYControl().SetOffset(oy);
        xZoom.SetValue(zx);
        xOffset.SetValue(ox);
        yZoom.SetValue(zy);
        yOffset.SetValue(oy);
        ClearCalls();
    }

    // A left drag through the points (in the selector's coordinates).
    void Band(C2DPoint from, C2DPoint to, std::uint32_t flags = 0)
    {
        Press(kZoomLeft + from.x, kZoomTop + from.y, flags);
        Drag(kZoomLeft + (from.x + to.x) / 2, kZoomTop + (from.y + to.y) / 2, flags);
        Drag(kZoomLeft + to.x, kZoomTop + to.y, flags);
        Release(kZoomLeft + to.x, kZoomTop + to.y, flags);
    }

    SHostParam x;
    SHostParam y;
    CLimitedHostParam xZoom{CParamInfo(2, "X zoom", "", "", nullptr, 1.0f, 16.0f, 1.0f), 1.0f};
    CLimitedHostParam yZoom{CParamInfo(2, "Y zoom", "", "", nullptr, 1.0f, 16.0f, 1.0f), 1.0f};
    CLimitedHostParam xOffset{CParamInfo(2, "X offset", "", "", nullptr, 0.0f, 1.0f, 0.0f), 0.0f};
    CLimitedHostParam yOffset{CParamInfo(2, "Y offset", "", "", nullptr, 0.0f, 1.0f, 0.0f), 0.0f};
    CGUIXYZoomSelector* selector = nullptr;
};

TEST_F(ZoomSelectorTest, ABandOnAnUnzoomedViewFillsTheViewWithIt)
{
    Band(C2DPoint(50, 25), C2DPoint(150, 75));
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(yZoom.GetValue(), 2.0f);
    EXPECT_NEAR(xOffset.GetValue(), 2.0f * 100.0f / 199.0f - 0.5f, 1e-5f);
    EXPECT_NEAR(xOffset.GetValue(), 0.505f, 1e-3f);
    EXPECT_NEAR(yOffset.GetValue(), 2.0f * (1.0f - 50.0f / 99.0f) - 0.5f, 1e-5f);
    EXPECT_NEAR(yOffset.GetValue(), 0.490f, 1e-3f);
    // Dragged the other way, the same band gives the same view.
    ShowView(1.0f, 0.0f, 1.0f, 0.0f);
    Band(C2DPoint(150, 75), C2DPoint(50, 25));
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 2.0f);
    EXPECT_NEAR(yOffset.GetValue(), 0.490f, 1e-3f);
}

TEST_F(ZoomSelectorTest, EachDragIsOneGestureOnEachViewParameter)
{
    Band(C2DPoint(50, 25), C2DPoint(150, 75));
    for (CFakeHostParam* param : ViewParams())
        EXPECT_EQ(param->GetCallKinds(), Kinds({"begin", "automated", "end"})) << param->GetInfo().GetName();
    EXPECT_FALSE(selector->GetMouseControl().IsDragging());
    EXPECT_EQ(x.Count("begin") + y.Count("begin"), 0) << "the pointer parameters follow outside any gesture";
}

TEST_F(ZoomSelectorTest, ZoomParametersLimitTheZoomAndTheOffsetsFollowTheStoredZoom)
{
    xZoom.GetEditableInfo().SetMax(1.5f);
    yZoom.GetEditableInfo().SetMax(1.5f);
    Band(C2DPoint(50, 25), C2DPoint(150, 75));
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 1.5f);
    EXPECT_FLOAT_EQ(yZoom.GetValue(), 1.5f);
    EXPECT_NEAR(xOffset.GetValue(), (100.0f / 199.0f * 1.5f - 0.5f) / 0.5f, 1e-5f);
    EXPECT_NEAR(yOffset.GetValue(), ((1.0f - 50.0f / 99.0f) * 1.5f - 0.5f) / 0.5f, 1e-5f);
}

TEST_F(ZoomSelectorTest, ADragEndingBeyondTheWidgetIsLimitedFirst)
{
    Band(C2DPoint(100, 50), C2DPoint(240, 180));
    // Limited to (199, 99): a band of 99 x 49 pixels.
    EXPECT_NEAR(xZoom.GetValue(), 200.0f / 99.0f, 1e-5f);
    EXPECT_NEAR(yZoom.GetValue(), 100.0f / 49.0f, 1e-5f);
    const float zx = 200.0f / 99.0f;
    EXPECT_NEAR(xOffset.GetValue(), ((100.0f + 49.5f) / 199.0f * zx - 0.5f) / (zx - 1.0f), 1e-5f);

    // Beyond the left and top edges: limited to (0, 0), a band of 100 x 50
    // pixels centred on (50, 25).
    ShowView(1.0f, 0.0f, 1.0f, 0.0f);
    Band(C2DPoint(100, 50), C2DPoint(-40, -30));
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(yZoom.GetValue(), 2.0f);
    EXPECT_NEAR(xOffset.GetValue(), 2.0f * 50.0f / 199.0f - 0.5f, 1e-5f);
    EXPECT_NEAR(yOffset.GetValue(), 2.0f * (1.0f - 25.0f / 99.0f) - 0.5f, 1e-5f);

    // Zoomed in, the whole range reaches beyond the widget and the band may
    // follow it there: x zoom 2 at offset 0 covers columns 0 to 398.
    ShowView(2.0f, 0.0f, 1.0f, 0.0f);
    Band(C2DPoint(100, 0), C2DPoint(240, 99));
    EXPECT_NEAR(xZoom.GetValue(), 2.0f * 200.0f / 140.0f, 1e-5f) << "not limited at 199";
    EXPECT_FLOAT_EQ(yZoom.GetValue(), 1.0f * 100.0f / 99.0f);
}

TEST_F(ZoomSelectorTest, ANarrowDragZoomsOnlyTheOtherAxisAndRecentresAZoomedOne)
{
    Band(C2DPoint(80, 20), C2DPoint(81, 70));
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 1.0f) << "1 pixel wide: x keeps its zoom";
    EXPECT_FLOAT_EQ(xOffset.GetValue(), 0.0f) << "and, at zoom 1, its offset";
    EXPECT_FLOAT_EQ(yZoom.GetValue(), 2.0f);

    ShowView(2.0f, 0.5f, 1.0f, 0.0f);
    Band(C2DPoint(40, 20), C2DPoint(40, 70));
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 2.0f);
    // Column 40 of the view at zoom 2, offset 0.5 is the range's
    // (0.5 + 40 / 199) / 2; centred at zoom 2 that is offset 2q - 0.5.
    const float q = (0.5f + 40.0f / 199.0f) / 2.0f;
    EXPECT_NEAR(xOffset.GetValue(), 2.0f * q - 0.5f, 1e-5f);
}

TEST_F(ZoomSelectorTest, APlainClickRecentresEachZoomedAxisOnThePoint)
{
    ShowView(4.0f, 0.5f, 2.0f, 0.25f);
    Press(kZoomLeft + 150, kZoomTop + 30);
    Release(kZoomLeft + 150, kZoomTop + 30);
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 4.0f);
    EXPECT_FLOAT_EQ(yZoom.GetValue(), 2.0f);
    const float qx = (3.0f * 0.5f + 150.0f / 199.0f) / 4.0f;
    EXPECT_NEAR(xOffset.GetValue(), (4.0f * qx - 0.5f) / 3.0f, 1e-5f);
    const float qy = (1.0f * 0.25f + 1.0f - 30.0f / 99.0f) / 2.0f;
    EXPECT_NEAR(yOffset.GetValue(), (2.0f * qy - 0.5f) / 1.0f, 1e-5f);

    // Unzoomed, a click changes nothing.
    ShowView(1.0f, 0.3f, 1.0f, 0.3f);
    Press(kZoomLeft + 150, kZoomTop + 30);
    Release(kZoomLeft + 150, kZoomTop + 30);
    EXPECT_FLOAT_EQ(xOffset.GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(yOffset.GetValue(), 0.3f);
}

TEST_F(ZoomSelectorTest, AltClickAndRightClickResetTheViewEachInOneGesture)
{
    ShowView(4.0f, 0.5f, 2.0f, 0.25f);
    Press(kZoomLeft + 20, kZoomTop + 20, D::kModifierOption);
    Drag(kZoomLeft + 120, kZoomTop + 80, D::kModifierOption);
    Release(kZoomLeft + 120, kZoomTop + 80, D::kModifierOption);
    for (CFakeHostParam* param : ViewParams())
    {
        EXPECT_FLOAT_EQ(param->GetValue(), param->GetInfo().GetDefault()) << param->GetInfo().GetName();
        EXPECT_EQ(param->GetCallKinds(), Kinds({"begin", "automated", "end"})) << "no zoom at the release";
    }

    ShowView(4.0f, 0.5f, 2.0f, 0.25f);
    Mouse(D::kEventRightMouseDown, kZoomLeft + 20, kZoomTop + 20);
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 4.0f) << "the reset comes with the release";
    EXPECT_TRUE(xZoom.IsCapturing());
    Mouse(D::kEventRightMouseUp, kZoomLeft + 20, kZoomTop + 20);
    for (CFakeHostParam* param : ViewParams())
    {
        EXPECT_FLOAT_EQ(param->GetValue(), param->GetInfo().GetDefault()) << param->GetInfo().GetName();
        EXPECT_EQ(param->GetCallKinds(), Kinds({"begin", "automated", "end"}));
    }

    // A disabled control is not reset.
    ShowView(4.0f, 0.5f, 2.0f, 0.25f);
    selector->GetYOffsetControl().SetEnabled(false);
    Press(kZoomLeft + 20, kZoomTop + 20, D::kModifierOption);
    Release(kZoomLeft + 20, kZoomTop + 20, D::kModifierOption);
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(yOffset.GetValue(), 0.25f);
}

TEST_F(ZoomSelectorTest, ThePointerParametersFollowMovesWithAndWithoutAButton)
{
    Mouse(D::kEventMouseMoved, kZoomLeft + 10, kZoomTop + 10);
    Mouse(D::kEventMouseMoved, kZoomLeft + 199, kZoomTop + 0);
    EXPECT_FLOAT_EQ(selector->GetXControl().GetDisplayedValue(), 1.0f);
    EXPECT_FLOAT_EQ(selector->GetYControl().GetDisplayedValue(), 1.0f);
    Press(kZoomLeft + 50, kZoomTop + 25);
    Drag(kZoomLeft + 0, kZoomTop + 99);
    EXPECT_FLOAT_EQ(selector->GetXControl().GetDisplayedValue(), 0.0f) << "and while dragging";
    EXPECT_FLOAT_EQ(selector->GetYControl().GetDisplayedValue(), 0.0f);
    Drag(kZoomLeft + 240, kZoomTop + 150);
    EXPECT_FLOAT_EQ(selector->GetXControl().GetDisplayedValue(), 0.0f) << "beyond the widget: nothing";
    Release(kZoomLeft + 240, kZoomTop + 150);
}

TEST_F(ZoomSelectorTest, TheBandIsDrawnWhileDraggingAndGoesAtTheRelease)
{
    const std::uint32_t red = 0xFFFF0000u;
    Press(kZoomLeft + 20, kZoomTop + 10);
    Drag(kZoomLeft + 120, kZoomTop + 60);
    EXPECT_EQ(selector->GetSelectorGraphics().GetSelection(), C2DRectangle(20, 10, 100, 50));
    EXPECT_EQ(Pixel(kZoomLeft + 20, kZoomTop + 10), red) << "top left";
    EXPECT_EQ(Pixel(kZoomLeft + 119, kZoomTop + 59), red) << "bottom right";
    EXPECT_EQ(Pixel(kZoomLeft + 70, kZoomTop + 30), kZoomWhite) << "inside";
    Drag(kZoomLeft + 10, kZoomTop + 5);
    EXPECT_EQ(selector->GetSelectorGraphics().GetSelection(), C2DRectangle(10, 5, 10, 5)) << "normalised";
    EXPECT_EQ(Pixel(kZoomLeft + 119, kZoomTop + 59), kZoomWhite) << "the old band is gone";
    EXPECT_EQ(Pixel(kZoomLeft + 10, kZoomTop + 5), red);

    // A colour change repaints the band where it is.
    selector->GetSelectorGraphics().GetRectangleGraphics().SetColor(Gr::CColor{0, 0, 255});
    Pump();
    EXPECT_EQ(Pixel(kZoomLeft + 10, kZoomTop + 5), 0xFF0000FFu);
    Release(kZoomLeft + 10, kZoomTop + 5);
    EXPECT_EQ(selector->GetSelectorGraphics().GetSelection().width, 0);
    EXPECT_EQ(Pixel(kZoomLeft + 10, kZoomTop + 5), kZoomWhite);
    EXPECT_TRUE(selector->HitTest(C2DPoint(0, 0)));
    EXPECT_TRUE(selector->IsTransparent());
}

} // namespace
