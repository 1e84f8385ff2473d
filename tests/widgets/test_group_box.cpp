// The nine-piece image group box: the cells its pieces fill at a size, what
// it draws there (pixel probes of generated pieces), its transparency, and a
// pointer that passes it by to reach the widgets laid over it.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ImageGroupBox.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using namespace Zarvo::DataModel::GUIWidgets;
using namespace Zarvo::DataModel::GUIWidgets::GroupBox;

// One opaque colour per piece, told apart by its red byte.
std::uint32_t PieceColour(int piece)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(20 + piece * 25) << 16) | 0x4080u;
}
Gr::CColor PieceRGB(int piece)
{
    return Gr::CColor{static_cast<unsigned char>(20 + piece * 25), 0x40, 0x80};
}

class GroupBoxGraphicsTest : public HeadlessFixture
{
protected:
    // Corners 10 x 10, edges 10 thick (and 7 long, so that they repeat), a
    // centre of 7 x 7; only the pieces listed get an image.
    void SetPieces(const std::vector<int>& pieces)
    {
        for (int piece : pieces)
        {
            C2DSize size(7, 7);
            if (piece <= kBottomRight)
                size = C2DSize(10, 10);
            else if (piece == kTop || piece == kBottom)
                size = C2DSize(7, 10);
            else if (piece == kLeft || piece == kRight)
                size = C2DSize(10, 7);
            images.emplace_back(MakeFlatImage(PieceColour(piece), size.width, size.height));
            graphics.SetPieceImage(piece, *images.back(), nullptr);
        }
    }
    static std::vector<int> All() { return {0, 1, 2, 3, 4, 5, 6, 7, 8}; }
    // Draws the box at its size into a white canvas of that size.
    std::unique_ptr<CTestCanvas> Render()
    {
        const C2DSize size = graphics.GetSize();
        auto canvas = std::make_unique<CTestCanvas>(size.width, size.height);
        canvas->Surface().SetFillColor(Gr::CColor{255, 255, 255});
        canvas->Surface().FillRectangle(C2DRectangle(0, 0, size.width, size.height));
        graphics.Draw(canvas->Surface(), nullptr);
        return canvas;
    }

    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
    CImageGroupBoxGraphics graphics;
};

TEST_F(GroupBoxGraphicsTest, NinePiecesFillTheirCellsAtAnySize)
{
    SetPieces(All());
    graphics.SetSize(C2DSize(100, 60));
    const struct
    {
        int piece;
        C2DRectangle cell;
    } cells[] = {
        {kTopLeft, C2DRectangle(0, 0, 10, 10)},      {kTopRight, C2DRectangle(90, 0, 10, 10)},
        {kBottomLeft, C2DRectangle(0, 50, 10, 10)},  {kBottomRight, C2DRectangle(90, 50, 10, 10)},
        {kTop, C2DRectangle(10, 0, 80, 10)},         {kLeft, C2DRectangle(0, 10, 10, 40)},
        {kRight, C2DRectangle(90, 10, 10, 40)},      {kBottom, C2DRectangle(10, 50, 80, 10)},
        {kCenter, C2DRectangle(10, 10, 80, 40)},
    };
    std::unique_ptr<CTestCanvas> canvas = Render();
    for (const auto& c : cells)
    {
        EXPECT_EQ(graphics.GetCell(c.piece), c.cell) << c.piece;
        // Every corner of the cell shows the piece: the edges and the centre
        // repeat their images over the whole cell.
        const C2DRectangle r = c.cell;
        for (C2DPoint p : {C2DPoint(r.x, r.y), C2DPoint(r.x + r.width - 1, r.y + r.height - 1),
                           C2DPoint(r.x + r.width - 1, r.y), C2DPoint(r.x, r.y + r.height - 1)})
            EXPECT_EQ(canvas->Pixel(p.x, p.y), PieceRGB(c.piece)) << c.piece << " at " << p.x << ", " << p.y;
    }
    EXPECT_FALSE(graphics.IsTransparent());
    EXPECT_FALSE(graphics.LeavesGaps());

    // A new size lays the cells out again.
    graphics.SetSize(C2DSize(40, 30));
    EXPECT_EQ(graphics.GetCell(kCenter), C2DRectangle(10, 10, 20, 10));
    EXPECT_EQ(graphics.GetCell(kBottomRight), C2DRectangle(30, 20, 10, 10));
}

// Every piece of its own size: each cell takes its sizes from the right
// pieces (the centre from the edges' thicknesses, the edges' lengths from
// their corners).
TEST_F(GroupBoxGraphicsTest, EachCellFollowsTheSizesOfItsOwnNeighbours)
{
    const struct
    {
        int piece;
        C2DSize image;
        C2DRectangle cell;
    } cases[] = {
        {kTopLeft, C2DSize(12, 11), C2DRectangle(0, 0, 12, 11)},
        {kTopRight, C2DSize(9, 8), C2DRectangle(91, 0, 9, 8)},
        {kBottomLeft, C2DSize(8, 13), C2DRectangle(0, 47, 8, 13)},
        {kBottomRight, C2DSize(14, 9), C2DRectangle(86, 51, 14, 9)},
        {kTop, C2DSize(3, 6), C2DRectangle(12, 0, 79, 6)},
        {kLeft, C2DSize(5, 3), C2DRectangle(0, 11, 5, 36)},
        {kRight, C2DSize(7, 3), C2DRectangle(93, 8, 7, 43)},
        {kBottom, C2DSize(3, 4), C2DRectangle(8, 56, 78, 4)},
        {kCenter, C2DSize(3, 3), C2DRectangle(5, 6, 88, 50)},
    };
    for (const auto& c : cases)
    {
        images.emplace_back(MakeFlatImage(PieceColour(c.piece), c.image.width, c.image.height));
        graphics.SetPieceImage(c.piece, *images.back(), nullptr);
    }
    graphics.SetSize(C2DSize(100, 60));
    for (const auto& c : cases)
        EXPECT_EQ(graphics.GetCell(c.piece), c.cell) << c.piece;
    // The centre is drawn out to the edges' inner sides, where no other
    // piece lies.
    std::unique_ptr<CTestCanvas> canvas = Render();
    EXPECT_EQ(canvas->Pixel(5, 11), PieceRGB(kCenter)) << "right of the left edge, below the top-left corner";
    EXPECT_EQ(canvas->Pixel(92, 46), PieceRGB(kCenter)) << "left of the right edge, above the bottom-right corner";
}

TEST_F(GroupBoxGraphicsTest, CornersOfABoxNarrowerThanTwoOverlapTheRightOneOnTop)
{
    SetPieces(All());
    graphics.SetSize(C2DSize(15, 60));
    EXPECT_EQ(graphics.GetCell(kTop), C2DRectangle(10, 0, 0, 10));
    EXPECT_EQ(graphics.GetCell(kTopRight), C2DRectangle(5, 0, 10, 10));
    EXPECT_EQ(graphics.GetCell(kCenter).width, 0);
    std::unique_ptr<CTestCanvas> canvas = Render();
    EXPECT_EQ(canvas->Pixel(4, 5), PieceRGB(kTopLeft));
    EXPECT_EQ(canvas->Pixel(5, 5), PieceRGB(kTopRight));
    EXPECT_EQ(canvas->Pixel(9, 55), PieceRGB(kBottomRight));
    EXPECT_EQ(canvas->Pixel(14, 30), PieceRGB(kRight));
}

TEST_F(GroupBoxGraphicsTest, ACentreAloneTilesTheWholeBoxWhichIsThenTransparent)
{
    SetPieces({kCenter});
    graphics.SetSize(C2DSize(30, 20));
    EXPECT_EQ(graphics.GetCell(kCenter), C2DRectangle(0, 0, 30, 20));
    std::unique_ptr<CTestCanvas> canvas = Render();
    for (C2DPoint p : {C2DPoint(0, 0), C2DPoint(29, 19), C2DPoint(15, 10)})
        EXPECT_EQ(canvas->Pixel(p.x, p.y), PieceRGB(kCenter));
    EXPECT_FALSE(graphics.LeavesGaps());
    EXPECT_TRUE(graphics.IsTransparent()) << "the eight empty pieces count as transparent";
}

TEST_F(GroupBoxGraphicsTest, TransparencyAndGaps)
{
    // Nothing at all, and a frame without a centre, leave gaps.
    EXPECT_TRUE(graphics.LeavesGaps());
    EXPECT_TRUE(graphics.IsTransparent());
    SetPieces({0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(graphics.LeavesGaps());
    SetPieces({kCenter});
    EXPECT_FALSE(graphics.IsTransparent());

    // A corner drawn with a constant alpha makes the whole box transparent.
    images.emplace_back(MakeFlatImage(PieceColour(0), 10, 10));
    graphics.SetPieceAlphaImage(kTopLeft, *images.back(), nullptr, 255);
    EXPECT_TRUE(graphics.IsTransparent());
    // Indices outside the nine are ignored.
    graphics.SetPieceImage(9, *images.back(), nullptr);
    graphics.SetPieceImage(-1, *images.back(), nullptr);
}

TEST_F(GroupBoxGraphicsTest, AnImageSetAfterTheSizeIsDrawnInTheOldCellsUntilTheNextSize)
{
    SetPieces({kCenter});
    graphics.SetSize(C2DSize(30, 20));
    SetPieces({kTopLeft});
    EXPECT_EQ(graphics.GetCell(kCenter), C2DRectangle(0, 0, 30, 20));
    EXPECT_EQ(graphics.GetCell(kTopLeft), C2DRectangle(0, 0, 0, 0));
    graphics.SetSize(C2DSize(30, 20));
    EXPECT_EQ(graphics.GetCell(kTopLeft), C2DRectangle(0, 0, 10, 10));
}

class CClickCounter : public Zarvo::Core::TIArgCommand<const G::IEvent&>
{
public:
    void Execute(const G::IEvent& event) override
    {
        if (dynamic_cast<const G::IMouseEvent*>(&event) != nullptr)
            ++events;
    }
    int events = 0;
};

using GroupBoxWidgetTest = LightTreeFixture;

TEST_F(GroupBoxWidgetTest, TheBoxTakesNoPointerAndAButtonLaidOverItDoes)
{
    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
    auto* box = new CGUIImageGroupBox();
    for (int piece = 0; piece < kPieceCount; ++piece)
    {
        images.emplace_back(MakeFlatImage(PieceColour(piece), 10, 10));
        box->GetBoxGraphics().SetPieceImage(piece, *images.back(), nullptr);
    }
    box->SetSize(C2DSize(100, 60));
    box->SetPosition(C2DPoint(20, 20));
    EXPECT_FALSE(box->IsHitTestEnabled());
    root->AddChild(*box, true);
    auto* button = new CProbeWidget(Gr::CColor{0, 200, 0}, C2DSize(20, 20));
    button->SetPosition(C2DPoint(40, 20));
    box->AddChild(*button, true);
    CClickCounter boxClicks, buttonClicks;
    box->GetInputEventProvider().AddListener(&boxClicks);
    button->GetInputEventProvider().AddListener(&buttonClicks);
    Pump();
    window->DisplayIfNeeded();
    EXPECT_EQ(Pixel(25, 25), PieceColour(kTopLeft));
    EXPECT_EQ(Pixel(100, 65), PieceColour(kCenter));
    EXPECT_EQ(Pixel(65, 45), 0xFF00C800u) << "the button is drawn over the frame";

    Press(30, 60);
    Release(30, 60);
    EXPECT_EQ(boxClicks.events, 0);
    EXPECT_EQ(buttonClicks.events, 0);
    Press(65, 45);
    Release(65, 45);
    EXPECT_GT(buttonClicks.events, 0);
    EXPECT_EQ(boxClicks.events, 0);
    box->GetInputEventProvider().RemoveListener(&boxClicks);
    button->GetInputEventProvider().RemoveListener(&buttonClicks);
}

} // namespace
