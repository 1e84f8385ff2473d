// The XY pad on the headless display layer: pointer moves without a button
// set the x and y positions, presses, drags and releases change nothing, no
// gesture is ever opened, and points outside the pad or a pad one pixel
// wide set nothing.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/XYPad.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIParamMouseCoordinates;

constexpr int kPadLeft = 40;
constexpr int kPadTop = 30;
constexpr int kPadWidth = 101;
constexpr int kPadHeight = 51;

class XYPadTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        pad = new CGUIParamMouseCoordinates(x.proxy, y.proxy);
        pad->SetPosition(C2DPoint(kPadLeft, kPadTop));
        pad->SetSize(C2DSize(kPadWidth, kPadHeight));
        root->AddChild(*pad, true);
        Pump();
        x.host.ClearCalls();
        y.host.ClearCalls();
    }

    // A move without a button to the pad's point.
    void Hover(int px, int py) { Mouse(D::kEventMouseMoved, kPadLeft + px, kPadTop + py); }
    // The pad's own handler, at any point of its coordinates.
    void HoverDirectly(int px, int py) { pad->GetMouseTarget().OnMouseHover(CTestMouseEvent(C2DPoint(px, py))); }
    float X() { return pad->GetXControl().GetDisplayedValue(); }
    float Y() { return pad->GetYControl().GetDisplayedValue(); }
    void Set(float px, float py)
    {
        pad->GetXControl().SetNormalizedValue(px);
        pad->GetYControl().SetNormalizedValue(py);
    }

    SHostParam x;
    SHostParam y;
    CGUIParamMouseCoordinates* pad = nullptr;
};

TEST_F(XYPadTest, MovesSetThePositionsLeftToRightAndBottomToTop)
{
    struct SCase
    {
        C2DPoint point;
        float x;
        float y;
    };
    const SCase cases[] = {
        {{0, 0}, 0.0f, 1.0f},        {{100, 50}, 1.0f, 0.0f},       {{50, 25}, 0.5f, 0.5f},
        {{25, 40}, 0.25f, 0.2f},     {{100, 0}, 1.0f, 1.0f},        {{0, 50}, 0.0f, 0.0f},
    };
    Hover(70, 10); // the first move into the pad only enters it
    for (const SCase& c : cases)
    {
        Hover(c.point.x, c.point.y);
        EXPECT_FLOAT_EQ(X(), c.x) << c.point.x << ", " << c.point.y;
        EXPECT_FLOAT_EQ(Y(), c.y) << c.point.x << ", " << c.point.y;
    }
    for (SHostParam* param : {&x, &y})
    {
        EXPECT_EQ(param->Count("begin"), 0) << "no gesture is ever opened";
        EXPECT_EQ(param->Count("automated"), 0);
        EXPECT_GT(param->Count("plain"), 0);
    }
}

TEST_F(XYPadTest, PointsOutsideThePadSetNothing)
{
    Set(0.3f, 0.6f);
    for (const C2DPoint& point : {C2DPoint(kPadWidth, 10), C2DPoint(-1, 10), C2DPoint(10, -1),
                                  C2DPoint(10, kPadHeight), C2DPoint(-5, -5)})
    {
        HoverDirectly(point.x, point.y);
        EXPECT_FLOAT_EQ(X(), 0.3f) << point.x << ", " << point.y;
        EXPECT_FLOAT_EQ(Y(), 0.6f) << point.x << ", " << point.y;
    }
    HoverDirectly(kPadWidth - 1, kPadHeight - 1);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(XYPadTest, APressADragAndAReleaseChangeNothingUntilTheNextMove)
{
    Hover(70, 10);
    Hover(10, 10);
    Set(0.3f, 0.6f);
    x.host.ClearCalls();
    y.host.ClearCalls();
    Press(kPadLeft + 10, kPadTop + 10);
    Drag(kPadLeft + 60, kPadTop + 40);
    Drag(kPadLeft + 80, kPadTop + 20);
    Release(kPadLeft + 80, kPadTop + 20);
    EXPECT_FLOAT_EQ(X(), 0.3f);
    EXPECT_FLOAT_EQ(Y(), 0.6f);
    EXPECT_TRUE(x.host.GetCallKinds().empty());
    EXPECT_TRUE(y.host.GetCallKinds().empty());
    Hover(50, 25);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_FLOAT_EQ(Y(), 0.5f);
}

TEST_F(XYPadTest, AnAxisOnePixelLongIsNeverSet)
{
    Set(0.3f, 0.6f);
    pad->SetSize(C2DSize(1, kPadHeight));
    HoverDirectly(0, 0);
    EXPECT_FLOAT_EQ(X(), 0.3f) << "one pixel wide: x stays";
    EXPECT_FLOAT_EQ(Y(), 1.0f);
    pad->SetSize(C2DSize(kPadWidth, 1));
    HoverDirectly(100, 0);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FLOAT_EQ(Y(), 1.0f) << "one pixel high: y stays";
    pad->SetSize(C2DSize(0, 0));
    HoverDirectly(0, 0);
    EXPECT_FLOAT_EQ(X(), 1.0f) << "zero-sized: neither";
    EXPECT_FLOAT_EQ(Y(), 1.0f);
}

TEST_F(XYPadTest, AStepMappingChangesTheValueNotThePosition)
{
    // Five positions on x: the pointer's 0.3 shows as the nearest, 0.25.
    pad->GetXControl().SetPositionsCount(5);
    pad->GetYControl().SetReverse(true);
    Hover(70, 10);
    Hover(30, 10);
    EXPECT_FLOAT_EQ(X(), 0.25f);
    EXPECT_FLOAT_EQ(x.proxy.GetValue(), 25.0f);
    EXPECT_FLOAT_EQ(Y(), 0.8f);
    EXPECT_FLOAT_EQ(y.proxy.GetValue(), 20.0f) << "reversed: the top is the minimum";
}

TEST_F(XYPadTest, APadDrawsNothingTakesTheMouseButNotTheFocusOnHover)
{
    EXPECT_TRUE(pad->IsTransparent());
    EXPECT_TRUE(pad->HitTest(C2DPoint(0, 0)));
    EXPECT_FALSE(pad->HitTest(C2DPoint(kPadWidth, 0)));
    EXPECT_EQ(Pixel(kPadLeft + 10, kPadTop + 10), 0xFFFFFFFFu);
    Hover(10, 10);
    Hover(20, 10);
    EXPECT_TRUE(pad->IsMouseOver());
    EXPECT_FALSE(pad->HasFocus());
}

} // namespace
