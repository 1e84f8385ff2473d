// Graphics objects: size and redraw events, the outline and the colour
// drawer, and their deletion through an action description.

#include "Zarvo/DataModel/Objects/ActionInfo.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"
#include "Zarvo/Graphics/PlainDrawers.h"
#include "Zarvo/Graphics/Region.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::Graphics;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace
{

class CSizeListener : public Core::ICommand
{
public:
    void Execute() override { ++calls; }
    int calls = 0;
};

class CRedrawListener : public Core::TIArgCommand<const C2DRectangle&>
{
public:
    void Execute(const C2DRectangle& rect) override { requests.push_back(rect); }
    std::vector<C2DRectangle> requests;
};

// A surface that records the calls a drawer makes.
class CCallSurface : public CDrawSurface
{
public:
    CCallSurface() : CDrawSurface(nullptr) {}
    void SetPenColor(const CColor& color) override
    {
        calls.push_back("pen");
        pen = color;
    }
    void SetPenWidth(int) override { calls.push_back("width"); }
    void SetTextMode(bool transparent) override { calls.push_back(transparent ? "transparent" : "opaque"); }
    void DrawRectangle(const C2DRectangle& rect) override
    {
        calls.push_back("outline");
        rects.push_back(rect);
    }
    void SetFillColor(const CColor& color) override
    {
        calls.push_back("fill colour");
        fill = color;
    }
    void FillRectangle(const C2DRectangle& rect) override
    {
        calls.push_back("fill");
        rects.push_back(rect);
    }
    std::vector<std::string> calls;
    std::vector<C2DRectangle> rects;
    CColor pen = {0, 0, 0};
    CColor fill = {0, 0, 0};
};

TEST(GraphicsObjects, SizeAndPropertyEvents)
{
    CColorDrawer drawer(CColor{1, 2, 3}, true);
    CSizeListener sized;
    CRedrawListener redraw;
    drawer.GetSizeChangedProvider().AddListener(&sized);
    drawer.GetRedrawRequestProvider().AddListener(&redraw);

    drawer.SetColor(CColor{9, 9, 9});
    drawer.SetColor(CColor{9, 9, 9});
    EXPECT_EQ(redraw.requests, std::vector<C2DRectangle>{C2DRectangle(0, 0, 0, 0)});

    drawer.SetSize(C2DSize(0, 10));
    EXPECT_EQ(sized.calls, 1);
    drawer.SetSize(C2DSize(-5, 10)); // compared before clamping
    EXPECT_EQ(sized.calls, 2);
    EXPECT_EQ(drawer.GetSize(), C2DSize(0, 10));
    drawer.SetSize(C2DSize(0, 10));
    EXPECT_EQ(sized.calls, 2);
    drawer.SetSize(C2DSize(7, -1));
    EXPECT_EQ(drawer.GetSize(), C2DSize(7, 0));
    EXPECT_EQ(redraw.requests.size(), 1u); // size changes ask for no redraw

    C2DRectangleGraphics outline;
    outline.GetRedrawRequestProvider().AddListener(&redraw);
    outline.SetSize(C2DSize(4, 5));
    outline.SetColor(CColor{255, 255, 255}); // the initial colour
    outline.SetColor(CColor{0, 0, 0});
    EXPECT_EQ(redraw.requests.back(), C2DRectangle(0, 0, 4, 5));
    EXPECT_EQ(redraw.requests.size(), 2u);
    outline.GetRedrawRequestProvider().RemoveListener(&redraw);
    drawer.GetRedrawRequestProvider().RemoveListener(&redraw);
    drawer.GetSizeChangedProvider().RemoveListener(&sized);
}

TEST(GraphicsObjects, OutlineDrawsNothingWithoutSizeAndNeverTakesTheMouse)
{
    C2DRectangleGraphics outline;
    CCallSurface surface;
    outline.Draw(surface, nullptr);
    EXPECT_TRUE(surface.calls.empty());

    outline.SetSize(C2DSize(0, 5));
    outline.Draw(surface, nullptr);
    EXPECT_EQ(surface.calls, (std::vector<std::string>{"transparent", "pen", "width", "outline"}));
    EXPECT_EQ(surface.rects, std::vector<C2DRectangle>{C2DRectangle(0, 0, 0, 5)});
    EXPECT_EQ(surface.pen, (CColor{255, 255, 255}));
    EXPECT_FALSE(outline.HitTest(C2DPoint(0, 0)));
    EXPECT_TRUE(outline.IsTransparent());
}

TEST(GraphicsObjects, ColourDrawerFillsTheClipBoxOrItsRectangle)
{
    CColorDrawer drawer(CColor{10, 20, 30}, false);
    drawer.SetSize(C2DSize(40, 30));
    CCallSurface surface;
    drawer.Draw(surface, nullptr);
    CSimple2DRegion clip(C2DRectangle(2, 3, 4, 5));
    clip.AddRectangle(C2DRectangle(10, 10, 2, 2));
    drawer.Draw(surface, &clip);
    EXPECT_EQ(surface.rects, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 40, 30), C2DRectangle(2, 3, 10, 9)}));
    EXPECT_EQ(surface.fill, (CColor{10, 20, 30}));
    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_FALSE(drawer.HitTest(C2DPoint(5, 5)));
    EXPECT_TRUE(CColorDrawer(CColor{}, true).HitTest(C2DPoint(-100, 100)));

    // Into real pixels.
    CDIBBitmap bitmap(C2DSize(40, 30), 32);
    std::unique_ptr<IDrawSurface> pixels(bitmap.GetDrawSurface());
    drawer.Draw(*pixels, &clip);
    const auto* data = static_cast<const std::uint32_t*>(bitmap.GetData());
    EXPECT_EQ(data[3 * 40 + 2], 0xFF0A141Eu);
    EXPECT_EQ(data[3 * 40 + 1], 0u);
}

class CCountedDrawer : public CColorDrawer
{
public:
    explicit CCountedDrawer(int* deletions) : CColorDrawer(CColor{}, false), m_deletions(deletions) {}
    ~CCountedDrawer() override { ++*m_deletions; }

private:
    int* m_deletions;
};

TEST(GraphicsObjects, ActionDescriptionDeletesOwnedGraphicsOnce)
{
    int deletions = 0;
    {
        DataModel::Objects::CActionInfo info("action", nullptr, new CCountedDrawer(&deletions), 1);
        EXPECT_NE(info.GetGraphics(), nullptr);
    }
    EXPECT_EQ(deletions, 1);

    CCountedDrawer kept(&deletions);
    {
        DataModel::Objects::CActionInfo info("action", nullptr, &kept, 0);
        EXPECT_EQ(info.GetGraphics(), &kept);
    }
    EXPECT_EQ(deletions, 1);
}

} // namespace
