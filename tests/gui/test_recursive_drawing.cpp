// Recursive drawing of light widget trees into a 32-bit bitmap, the bitmap
// cache and opacity, the recursive hit test and the three drawing widgets.

#include "GUITestSupport.h"

#include "Zarvo/Graphics/PlainDrawers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace ZarvoTest;

using ZarvoTest::Colours::kBlack;
using ZarvoTest::Colours::kRed;
using ZarvoTest::Colours::kGreen;
using ZarvoTest::Colours::kBlue;

TEST(RecursiveDrawing, DrawsChildrenInOrderTranslatedAndClippedToTheirParent)
{
    CTestCanvas canvas(60, 60);
    CProbeWidget root(kRed, C2DSize(40, 40));
    CProbeWidget lower(kGreen, C2DSize(10, 10));
    CProbeWidget upper(kBlue, C2DSize(10, 10));
    CProbeWidget overhanging(kGreen, C2DSize(10, 10));
    CProbeWidget hidden(kBlue, C2DSize(40, 40));
    lower.SetPosition(C2DPoint(10, 10));
    upper.SetPosition(C2DPoint(15, 15));
    overhanging.SetPosition(C2DPoint(35, 35));
    hidden.SetVisible(false);
    root.AddChild(lower, false);
    root.AddChild(upper, false);
    root.AddChild(overhanging, false);
    root.AddChild(hidden, false);

    root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);

    EXPECT_EQ(canvas.Pixel(5, 5), kRed);
    EXPECT_EQ(canvas.Pixel(12, 12), kGreen);
    EXPECT_EQ(canvas.Pixel(16, 16), kBlue); // drawn later, on top
    EXPECT_EQ(canvas.Pixel(39, 39), kGreen);
    EXPECT_EQ(canvas.Pixel(42, 42), kBlack); // beyond the root
    EXPECT_EQ(hidden.Probe().draws, 0);
    for (CProbeWidget* w : {&lower, &upper, &overhanging})
        root.RemoveChild(*w);
    root.RemoveChild(hidden);
}

TEST(RecursiveDrawing, AChildOutsideTheRegionIsNotDrawn)
{
    CTestCanvas canvas(40, 40);
    CProbeWidget root(kRed, C2DSize(40, 40));
    CProbeWidget inside(kGreen, C2DSize(5, 5));
    CProbeWidget outside(kBlue, C2DSize(5, 5));
    outside.SetPosition(C2DPoint(20, 20));
    root.AddChild(inside, false);
    root.AddChild(outside, false);

    Gr::CSimple2DRegion clip(C2DRectangle(0, 0, 10, 10));
    root.GetRecursiveGraphics().Draw(canvas.Surface(), &clip);
    EXPECT_EQ(root.Probe().draws, 1);
    EXPECT_EQ(inside.Probe().draws, 1);
    EXPECT_EQ(outside.Probe().draws, 0);
    EXPECT_EQ(canvas.Pixel(25, 25), kBlack);
    root.RemoveChild(inside);
    root.RemoveChild(outside);
}

struct COpacityCase
{
    const char* name;
    float opacity;
    float childOpacity;
    int expectedRed; // the child's red over black
};

TEST(RecursiveDrawing, OpacityBlendsTheSubtreeAndNestedOpacitiesMultiply)
{
    const COpacityCase cases[] = {
        {"opaque", 1.0f, 1.0f, 255},
        {"half", 0.5f, 1.0f, 128},
        {"nested halves", 0.5f, 0.5f, 64},
        {"below 0 draws nothing", -0.5f, 1.0f, 0},
        {"above 1 is opaque", 1.7f, 1.0f, 255},
    };
    for (const COpacityCase& c : cases)
    {
        CTestCanvas canvas(20, 20);
        CProbeWidget root(kBlack, C2DSize(20, 20));
        CProbeWidget child(kRed, C2DSize(10, 10));
        root.AddChild(child, false);
        root.SetOpacity(c.opacity);
        child.SetOpacity(c.childOpacity);
        root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);
        EXPECT_NEAR(canvas.Pixel(5, 5).red, c.expectedRed, 2) << c.name;
        EXPECT_EQ(canvas.Pixel(15, 15), kBlack) << c.name;
        // Drawing again with the cache off renders the subtree again.
        root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);
        EXPECT_EQ(child.Probe().draws, 2) << c.name;
        root.RemoveChild(child);
    }
}

// A subtree drawn at full opacity without the cache goes straight to the
// caller's surface; any lower opacity, or the cache, goes through a bitmap.
TEST(RecursiveDrawing, OnlyFullOpacityWithoutTheCacheDrawsStraightOnTheSurface)
{
    struct CCase
    {
        const char* name;
        float opacity;
        bool cache;
        bool straight;
    };
    const CCase cases[] = {
        {"opaque", 1.0f, false, true},
        {"above 1 counts as 1", 1.7f, false, true},
        {"below 1", 0.99f, false, false},
        {"opaque with the cache", 1.0f, true, false},
    };
    for (const CCase& c : cases)
    {
        CTestCanvas canvas(20, 20);
        CProbeWidget root(kBlack, C2DSize(20, 20));
        root.SetOpacity(c.opacity);
        root.SetBitmapCache(c.cache);
        root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);
        EXPECT_EQ(root.Probe().lastSurface == &canvas.Surface(), c.straight) << c.name;
    }
}

// A transparent widget drawn through a bitmap starts each rendering from a
// clear bitmap: what it drew before and no longer draws does not show.
TEST(RecursiveDrawing, ATransparentWidgetsBitmapIsClearedBeforeEachRendering)
{
    for (const bool cache : {true, false})
    {
        SCOPED_TRACE(cache ? "cached" : "half opaque");
        CTestHost host;
        CTestInputManager input;
        CProbeWidget root(kBlack, C2DSize(20, 20), true);
        root.Probe().paints = false;
        root.AttachToNativeHost(&host, &input);
        CProbeWidget child(kRed, C2DSize(10, 10));
        root.AddChild(child, false);
        root.SetBitmapCache(cache);
        root.SetOpacity(cache ? 1.0f : 0.5f);
        CTestCanvas first(20, 20);
        root.GetRecursiveGraphics().Draw(first.Surface(), nullptr);
        EXPECT_GT(first.Pixel(5, 5).red, 100);

        child.SetVisible(false);
        CTestCanvas second(20, 20);
        root.GetRecursiveGraphics().Draw(second.Surface(), nullptr);
        EXPECT_EQ(second.Pixel(5, 5), kBlack) << "the child drawn before is gone";
        root.RemoveChild(child);
    }
}

TEST(RecursiveDrawing, WithTheCacheOnASubtreeIsRenderedAgainOnlyAfterARedrawOrResize)
{
    CTestHost host;
    CTestInputManager input;
    CTestCanvas canvas(30, 30);
    CProbeWidget root(kBlack, C2DSize(30, 30));
    root.AttachToNativeHost(&host, &input);
    CProbeWidget child(kGreen, C2DSize(10, 10));
    root.AddChild(child, false);
    root.SetBitmapCache(true);
    EXPECT_TRUE(root.GetBitmapCache());

    root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);
    root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(child.Probe().draws, 1);
    EXPECT_EQ(canvas.Pixel(5, 5), kGreen);

    child.Probe().Redraw();
    root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(child.Probe().draws, 2);

    root.SetSize(C2DSize(25, 25));
    root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(child.Probe().draws, 3);

    root.SetBitmapCache(false);
    root.GetRecursiveGraphics().Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(child.Probe().draws, 4);
    root.RemoveChild(child);
}

TEST(RecursiveDrawing, HitTestLooksIntoChildrenInTheirOwnCoordinates)
{
    CProbeWidget root(kBlack, C2DSize(30, 30));
    root.Probe().hits = false;
    CProbeWidget child(kGreen, C2DSize(10, 10));
    child.Probe().onlyAtOrigin = true;
    child.SetPosition(C2DPoint(10, 10));
    root.AddChild(child, false);
    EXPECT_TRUE(root.GetRecursiveGraphics().HitTest(C2DPoint(10, 10)));
    EXPECT_FALSE(root.GetRecursiveGraphics().HitTest(C2DPoint(0, 0)));
    root.RemoveChild(child);
}

TEST(DrawingWidgets, TheGraphicsWidgetDeletesItsGraphicsOnlyWhenOwned)
{
    struct CMortalDrawer : Gr::CColorDrawer
    {
        bool* destroyed;
        explicit CMortalDrawer(bool* flag) : CColorDrawer(kRed, true), destroyed(flag) {}
        ~CMortalDrawer() override { *destroyed = true; }
    };
    bool ownedGone = false, keptGone = false;
    auto* kept = new CMortalDrawer(&keptGone);
    {
        G::LightWidgets::CGraphicsLightWidget owning(new CMortalDrawer(&ownedGone), true);
        G::LightWidgets::CGraphicsLightWidget borrowing(kept, false);
    }
    EXPECT_TRUE(ownedGone);
    EXPECT_FALSE(keptGone);
    // The widget is gone: changing the graphics reaches no listener.
    kept->SetSize(C2DSize(3, 3));
    kept->SetColor(kBlue);
    delete kept;
}

TEST(DrawingWidgets, TextChangesRedrawAndTheTransparentFlagReachesTheWidget)
{
    CTestHost host;
    CTestInputManager input;
    G::LightWidgets::CTextLightWidget opaque(false);
    G::LightWidgets::CTextLightWidget transparent(true);
    EXPECT_FALSE(opaque.IsTransparent());
    EXPECT_TRUE(transparent.IsTransparent());
    EXPECT_STREQ(transparent.GetText().GetValue(), "");

    transparent.AttachToNativeHost(&host, &input);
    transparent.GetDrawer().SetAutoSize(false);
    transparent.SetSize(C2DSize(40, 12));
    host.invalidated.clear();
    transparent.GetText().SetValue("Gain");
    ASSERT_FALSE(host.invalidated.empty());
    EXPECT_EQ(host.invalidated.back(), C2DRectangle(0, 0, 40, 12));
}

TEST(DrawingWidgets, NoneReactsToInputYetTheirStateFollows)
{
    CTestHost host;
    CTestInputManager input;
    G::LightWidgets::CTextLightWidget text(true);
    G::LightWidgets::CBitmapLightWidget bitmap;
    G::LightWidgets::CGraphicsLightWidget graphics(new Gr::CColorDrawer(kRed, true), true);
    CTestKeyEvent key;
    const CTestMouseEvent event(C2DPoint(0, 0), 1);
    for (G::ILightWidget* widget : std::initializer_list<G::ILightWidget*>{&text, &bitmap, &graphics})
    {
        widget->AttachToNativeHost(&host, &input);
        EXPECT_FALSE(widget->GetLightKeyboardTarget().AcceptsKey(key));
        widget->GetLightMouseTarget().OnLeftButtonDown(event);
        EXPECT_EQ(widget->GetStateValue().GetValue(), G::IWidgetBase::kWidgetStateMouseOver);
        widget->GetLightMouseTarget().OnMouseLeave(event);
        EXPECT_EQ(widget->GetStateValue().GetValue(), G::IWidgetBase::kWidgetStateFocused);
        EXPECT_TRUE(widget->HasFocus());
        widget->AttachToNativeHost(nullptr, nullptr);
    }
}

} // namespace
