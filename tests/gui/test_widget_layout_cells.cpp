// Layout cells that carry a native or light widget: showing and hiding, the
// frozen fixed size, placement through a light-widget container and inside a
// native parent, content laid out in the widget's coordinates, and the
// geometry of a light widget seen from its host.

#include "GUITestSupport.h"
#include "HeadlessWidget.h"

#include "Zarvo/GUI/WidgetLayoutCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ZarvoTest;
using Zarvo::GUI::CLightWidgetLayoutCell;
using Zarvo::GUI::CWidgetLayoutCell;
using Zarvo::Layout::CGroupLayoutCell;
using Zarvo::Layout::CLayoutCell;
using Zarvo::Layout::CLayoutOptions;
using Zarvo::Layout::kLayoutColumn;
using Zarvo::Layout::kLayoutRow;

using ZarvoTest::Colours::kRed;

// A leaf with the size it is given that records where it was placed.
class CPlacedLeaf : public CLayoutCell
{
public:
    explicit CPlacedLeaf(C2DSize size) { SetSize(size); }
    void RemoveAll() override {}
    void UpdateSize() override { ClearLayoutNeeded(); }
    void Place(const C2DPoint& position) override
    {
        StorePosition(position);
        placed = position;
    }
    C2DPoint placed{-1, -1};
};

// A native widget whose client area lies inside its frame, inset by a border.
class CFramedWidget : public CHeadlessWidget
{
public:
    explicit CFramedWidget(C2DRectangle border) : m_border(border) {}
    C2DRectangle GetClientRect() const override
    {
        const C2DSize size = GetSize();
        return C2DRectangle(m_border.x, m_border.y, size.width - m_border.x - m_border.width,
                            size.height - m_border.y - m_border.height);
    }
    C2DSize GetClientSize() const override
    {
        const C2DRectangle client = GetClientRect();
        return C2DSize(client.width, client.height);
    }

private:
    C2DRectangle m_border; // left, top, right, bottom
};

class WidgetCellTest : public HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        window = D::CWindow::Create(D::SRect{200, 100, 400, 300});
    }

    // A widget of the given size, with a view in the window when asked.
    std::unique_ptr<CHeadlessWidget> MakeWidget(C2DSize size, bool withView = true, C2DPoint position = C2DPoint())
    {
        auto widget = std::make_unique<CHeadlessWidget>();
        widget->SetSize(size);
        widget->SetPosition(position);
        if (withView)
            widget->Create(window->GetContentView());
        return widget;
    }

    D::CWindow* window = nullptr;
};

// A row [leaf 10 x 10, widget cell, leaf 10 x 10] under a root row, attached.
// Groups end before the children they hold, which they still reach.
struct ShownRow
{
    explicit ShownRow(CHeadlessWidget& widget)
        : cell(widget, 0, 0, 0, kLayoutColumn), first(C2DSize(10, 10)), last(C2DSize(10, 10)),
          group(0, 0, 0, 0, 0, kLayoutRow), root(0, 0, 0, 0, 0, kLayoutRow)
    {
        root.AddCell(&group, CLayoutOptions(), 0);
        group.AddCell(&first, CLayoutOptions(), 0);
        group.AddCell(&cell, CLayoutOptions(), 0);
        group.AddCell(&last, CLayoutOptions(), 0);
        root.SetAttached(true);
    }

    CWidgetLayoutCell cell;
    CPlacedLeaf first;
    CPlacedLeaf last;
    CGroupLayoutCell group;
    CGroupLayoutCell root;
};

TEST_F(WidgetCellTest, AHiddenWidgetKeepsItsPlaceAndShowsAgainOnlyWhereTheCellIsDisplayed)
{
    auto widget = MakeWidget(C2DSize(30, 20));
    ShownRow row(*widget);
    EXPECT_EQ(widget->GetPosition(), C2DPoint(10, 0));
    EXPECT_EQ(row.last.placed, C2DPoint(40, 5));

    row.cell.SetShown(false);
    EXPECT_FALSE(row.cell.IsShown());
    EXPECT_FALSE(widget->IsVisible());
    EXPECT_TRUE(widget->View()->IsHidden());
    EXPECT_TRUE(row.cell.IsVisible()); // the layout still counts it
    row.root.Replace();
    EXPECT_FALSE(widget->IsVisible()); // placement keeps it hidden
    EXPECT_EQ(row.cell.GetSize(), C2DSize(30, 20));
    EXPECT_EQ(widget->GetPosition(), C2DPoint(10, 0));
    EXPECT_EQ(row.last.placed, C2DPoint(40, 5));

    // Shown again while its group is hidden: the widget stays hidden until
    // the group is shown.
    row.group.SetVisible(false);
    row.cell.SetShown(true);
    EXPECT_TRUE(row.cell.IsShown());
    EXPECT_FALSE(widget->IsVisible());
    row.group.SetVisible(true);
    EXPECT_TRUE(widget->IsVisible());
    EXPECT_FALSE(widget->View()->IsHidden());
}

TEST_F(WidgetCellTest, ACellInAGroupThatIsHiddenHidesItsWidgetAtTheNextPlacement)
{
    // Hidden through the cell's own visibility or an ancestor's, the widget
    // goes at the placement that follows, while its show flag stays on.
    struct Case
    {
        const char* name;
        bool hideGroup;
        bool hideCell;
    };
    const Case cases[] = {{"group hidden", true, false}, {"cell hidden", false, true}, {"both", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto widget = MakeWidget(C2DSize(30, 20));
        ShownRow row(*widget);
        ASSERT_TRUE(widget->IsVisible());
        if (c.hideGroup)
            row.group.SetVisible(false);
        if (c.hideCell)
            row.cell.SetVisible(false);
        EXPECT_FALSE(widget->IsVisible());
        EXPECT_TRUE(row.cell.IsShown());
    }
}

TEST_F(WidgetCellTest, TheFirstUpdateFreezesTheWidgetSizeUntilAFixedSizeIsSet)
{
    auto widget = MakeWidget(C2DSize(30, 20), false);
    CWidgetLayoutCell cell(*widget, 0, 0, 0, kLayoutColumn);
    EXPECT_EQ(cell.GetSize(), C2DSize(0, 0));
    widget->SetSize(C2DSize(40, 25)); // after construction, before the first update
    cell.UpdateSize();
    EXPECT_EQ(cell.GetSize(), C2DSize(40, 25));

    cell.SetAttached(true);
    widget->SetSize(C2DSize(70, 70));
    cell.Relayout();
    EXPECT_EQ(cell.GetSize(), C2DSize(40, 25));
    EXPECT_EQ(widget->GetSize(), C2DSize(40, 25)); // placement gave it the cell's size back

    cell.SetFixedSize(C2DSize(60, 30));
    EXPECT_EQ(cell.GetSize(), C2DSize(60, 30));
    EXPECT_EQ(widget->GetSize(), C2DSize(60, 30));
}

TEST_F(WidgetCellTest, AFixedSizeSetBeforeTheFirstUpdateIsKept)
{
    auto widget = MakeWidget(C2DSize(30, 20), false);
    CWidgetLayoutCell cell(*widget, 0, 0, 0, kLayoutColumn);
    cell.SetFixedSize(C2DSize(12, 34));
    cell.Layout(C2DPoint(1, 2));
    EXPECT_EQ(cell.GetSize(), C2DSize(12, 34));
    EXPECT_EQ(widget->GetSize(), C2DSize(12, 34));
    EXPECT_EQ(widget->GetPosition(), C2DPoint(1, 2));
}

TEST_F(WidgetCellTest, PositionsFollowTheLightContainerWhenTheWidgetHasAView)
{
    // The container is a light widget at (100, 50) in its tree.
    CProbeWidget root(kRed, C2DSize(300, 200));
    auto* container = new CProbeWidget(kRed, C2DSize(80, 80));
    container->SetPosition(C2DPoint(100, 50));
    root.AddChild(*container, true);
    ASSERT_EQ(container->GetAbsolutePosition(), C2DPoint(100, 50));

    struct Case
    {
        const char* name;
        bool withView;
        bool withReference;
        C2DPoint expected;
    };
    const Case cases[] = {
        {"view and container", true, true, C2DPoint(110, 55)},
        {"no container", true, false, C2DPoint(10, 5)},
        {"no view", false, true, C2DPoint(10, 5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto widget = MakeWidget(C2DSize(30, 20), c.withView);
        CWidgetLayoutCell cell(*widget, 0, 0, 0, kLayoutColumn);
        if (c.withReference)
            cell.SetWidget(container);
        cell.Layout(C2DPoint(10, 5));
        EXPECT_EQ(widget->GetPosition(), c.expected);
        if (c.withView)
        {
            EXPECT_EQ(widget->View()->GetFrame(), (D::SRect{c.expected.x, c.expected.y, 30, 20}));
        }
        cell.Replace(); // the given position was stored, not the adjusted one
        EXPECT_EQ(widget->GetPosition(), c.expected);
    }
}

TEST_F(WidgetCellTest, PositionsInsideANativeParentAreTakenFromItsClientArea)
{
    CFramedWidget parent(C2DRectangle(3, 4, 0, 0));
    parent.SetSize(C2DSize(100, 100));
    parent.SetPosition(C2DPoint(20, 20));
    parent.Create(window->GetContentView());
    CHeadlessWidget child;
    child.SetSize(C2DSize(10, 10));
    child.Create(parent.View());
    ASSERT_EQ(child.GetParent(), &parent);

    CWidgetLayoutCell cell(child, 0, 0, 0, kLayoutColumn);
    cell.Layout(C2DPoint(10, 10));
    EXPECT_EQ(child.GetPosition(), C2DPoint(7, 6));
}

TEST_F(WidgetCellTest, ContentIsLaidOutInTheWidgetCoordinatesAndSizesTheWidget)
{
    // The content (a row, margins 2 and 3, spacing 5, children 10 x 10 and
    // 20 x 8) measures 39 x 16; the widget's frame adds its border.
    struct Case
    {
        const char* name;
        C2DRectangle border; // left, top, right, bottom
        C2DSize size;
        C2DPoint first;
        C2DPoint second;
    };
    const Case cases[] = {
        {"client area is the frame", C2DRectangle(0, 0, 0, 0), C2DSize(39, 16), C2DPoint(2, 3), C2DPoint(17, 4)},
        {"client area inset", C2DRectangle(4, 6, 2, 3), C2DSize(45, 25), C2DPoint(6, 9), C2DPoint(21, 10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFramedWidget widget(c.border);
        widget.SetSize(C2DSize(5, 5));
        widget.Create(window->GetContentView());
        CPlacedLeaf first(C2DSize(10, 10));
        CPlacedLeaf second(C2DSize(20, 8));
        CPlacedLeaf third(C2DSize(4, 4));
        CPlacedLeaf sibling(C2DSize(5, 5));
        CWidgetLayoutCell cell(widget, 2, 3, 5, kLayoutRow);
        CGroupLayoutCell root(0, 0, 0, 0, 0, kLayoutRow);
        cell.AddCell(&first, CLayoutOptions(), 0);
        cell.AddCell(&second, CLayoutOptions(), 0);
        EXPECT_EQ(cell.GetCurrent(), &second);
        cell.SetAutoSize(true);
        root.AddCell(&cell, CLayoutOptions(), 0);
        root.AddCell(&sibling, CLayoutOptions(), 0);
        root.SetAttached(true);
        root.Layout(C2DPoint(50, 60));

        EXPECT_EQ(cell.GetSize(), c.size);
        EXPECT_EQ(widget.GetSize(), c.size);
        EXPECT_EQ(widget.GetPosition(), C2DPoint(50, 60));
        EXPECT_EQ(first.placed, c.first);
        EXPECT_EQ(second.placed, c.second);
        EXPECT_EQ(sibling.placed, C2DPoint(50 + c.size.width, 60 + (c.size.height - 5) / 2));

        // Relayouts that reach the cell without a change of its own leave
        // its size as it is: the border is not added twice.
        root.Relayout();
        root.Relayout();
        EXPECT_EQ(cell.GetSize(), c.size);
        EXPECT_EQ(widget.GetSize(), c.size);

        // A new child grows the widget by its width and the spacing.
        cell.AddCell(&third, CLayoutOptions(), 0);
        EXPECT_EQ(cell.GetSize(), C2DSize(c.size.width + 9, c.size.height));
        EXPECT_EQ(widget.GetSize(), cell.GetSize());
        EXPECT_EQ(third.placed, C2DPoint(c.second.x + 25, c.first.y + 3));
        cell.RemoveContentCell(&third);
        EXPECT_EQ(widget.GetSize(), c.size);
        root.RemoveAll();
    }
}

TEST_F(WidgetCellTest, GroupSettingsActOnTheContent)
{
    auto widget = MakeWidget(C2DSize(100, 40));
    CPlacedLeaf leaf(C2DSize(10, 10));
    CWidgetLayoutCell cell(*widget, 0, 0, 0, kLayoutRow);
    cell.AddCell(&leaf, CLayoutOptions(), 0);
    cell.SetAttached(true);
    EXPECT_EQ(leaf.placed, C2DPoint(0, 15));

    cell.SetHMargin(4);
    EXPECT_EQ(cell.GetHMargin(), 4);
    EXPECT_EQ(leaf.placed, C2DPoint(4, 15));
    cell.SetInternalHAlign(Zarvo::Core::Align::kHAlignRight);
    EXPECT_EQ(cell.GetInternalHAlign(), Zarvo::Core::Align::kHAlignRight);
    EXPECT_EQ(leaf.placed, C2DPoint(86, 15));
    cell.SetLayoutType(kLayoutColumn);
    EXPECT_EQ(cell.GetLayoutType(), kLayoutColumn);
    EXPECT_EQ(leaf.placed, C2DPoint(45, 0));
    EXPECT_EQ(cell.GetSize(), C2DSize(100, 40)); // the cell's own size stays fixed

    cell.RemoveAll();
    EXPECT_EQ(cell.GetCurrent(), nullptr);
}

TEST_F(WidgetCellTest, ACellMayOutliveItsWidget)
{
    CPlacedLeaf leaf(C2DSize(10, 10));
    auto widget = MakeWidget(C2DSize(30, 20));
    auto cell = std::make_unique<CWidgetLayoutCell>(*widget, 0, 0, 0, kLayoutRow);
    cell->AddCell(&leaf, CLayoutOptions(), 0);
    cell->SetAttached(true);
    widget.reset();
    cell.reset();
    EXPECT_FALSE(leaf.HasParent());
}

// A light widget 40 x 30 in a tree, with two children 10 x 10 and 6 x 6.
class LightCellTest : public ::testing::Test
{
protected:
    LightCellTest() : root(kRed, C2DSize(300, 200))
    {
        widget = new CProbeWidget(kRed, C2DSize(40, 30));
        first = new CProbeWidget(kRed, C2DSize(10, 10));
        second = new CProbeWidget(kRed, C2DSize(6, 6));
        root.AddChild(*widget, true);
        widget->AddChild(*first, true);
        widget->AddChild(*second, true);
    }

    CProbeWidget root;
    CProbeWidget* widget;
    CProbeWidget* first;
    CProbeWidget* second;
};

TEST_F(LightCellTest, PlacesTheWidgetSizesItsGraphicsAndLaysChildrenOutInside)
{
    CLightWidgetLayoutCell firstCell(*first, 0, 0, 0, kLayoutColumn);
    CLightWidgetLayoutCell secondCell(*second, 0, 0, 0, kLayoutColumn);
    CLightWidgetLayoutCell cell(*widget, 2, 2, 3, kLayoutRow);
    cell.AddCell(&firstCell, CLayoutOptions(), 0);
    cell.AddCell(&secondCell, CLayoutOptions(), 0);
    widget->Probe().SetSize(C2DSize(44, 30)); // before the first update: frozen
    cell.SetAttached(true);
    cell.Layout(C2DPoint(15, 25));

    EXPECT_EQ(widget->GetPosition(), C2DPoint(15, 25));
    EXPECT_EQ(widget->GetSize(), C2DSize(44, 30));
    EXPECT_EQ(first->GetPosition(), C2DPoint(2, 10));
    EXPECT_EQ(second->GetPosition(), C2DPoint(15, 12));

    cell.SetAutoSize(true);
    EXPECT_EQ(widget->GetSize(), C2DSize(23, 14));
    EXPECT_EQ(widget->GetPosition(), C2DPoint(15, 25));
    EXPECT_EQ(first->GetPosition(), C2DPoint(2, 2));
    EXPECT_EQ(second->GetPosition(), C2DPoint(15, 4));

    cell.SetAutoSize(false);
    cell.SetFixedSize(C2DSize(50, 20));
    EXPECT_EQ(widget->GetSize(), C2DSize(50, 20));
}

TEST_F(LightCellTest, TheShowFlagAndTheDisplayDecideTheVisibility)
{
    CLightWidgetLayoutCell cell(*widget, 0, 0, 0, kLayoutRow);
    CPlacedLeaf before(C2DSize(10, 10));
    CGroupLayoutCell group(0, 0, 0, 0, 0, kLayoutRow);
    group.AddCell(&before, CLayoutOptions(), 0);
    group.AddCell(&cell, CLayoutOptions(), 0);
    group.SetAttached(true);
    EXPECT_TRUE(cell.IsShown());
    EXPECT_EQ(widget->GetPosition(), C2DPoint(10, 0));

    cell.SetShown(false);
    EXPECT_FALSE(widget->IsVisible());
    group.Replace();
    EXPECT_FALSE(widget->IsVisible());
    EXPECT_EQ(widget->GetPosition(), C2DPoint(10, 0));
    EXPECT_EQ(group.GetSize(), C2DSize(50, 30));

    group.SetVisible(false);
    cell.SetShown(true);
    EXPECT_FALSE(widget->IsVisible());
    group.SetVisible(true);
    EXPECT_TRUE(widget->IsVisible());
    group.RemoveAll();
}

TEST(LightWidgetGeometry, RootPositionIsClippedByEveryAncestor)
{
    struct Case
    {
        const char* name;
        C2DSize rootSize;
        C2DPoint parentPosition;
        C2DSize parentSize;
        C2DPoint position;
        C2DSize size;
        C2DRectangle expected;
    };
    const Case cases[] = {
        {"clipped by the parent", C2DSize(200, 200), C2DPoint(0, 0), C2DSize(60, 60), C2DPoint(40, 40),
         C2DSize(50, 50), C2DRectangle(40, 40, 20, 20)},
        {"moved with the parent", C2DSize(200, 200), C2DPoint(10, 10), C2DSize(60, 60), C2DPoint(40, 40),
         C2DSize(50, 50), C2DRectangle(50, 50, 20, 20)},
        {"inside", C2DSize(200, 200), C2DPoint(0, 0), C2DSize(60, 60), C2DPoint(5, 5), C2DSize(10, 10),
         C2DRectangle(5, 5, 10, 10)},
        {"clipped by the root", C2DSize(60, 60), C2DPoint(50, 0), C2DSize(30, 30), C2DPoint(5, 5),
         C2DSize(20, 20), C2DRectangle(55, 5, 5, 20)},
        {"outside the parent", C2DSize(200, 200), C2DPoint(0, 0), C2DSize(60, 60), C2DPoint(70, 5),
         C2DSize(10, 10), C2DRectangle(70, 5, 0, 10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProbeWidget root(kRed, c.rootSize);
        auto* parent = new CProbeWidget(kRed, c.parentSize);
        auto* widget = new CProbeWidget(kRed, c.size);
        parent->SetPosition(c.parentPosition);
        widget->SetPosition(c.position);
        root.AddChild(*parent, true);
        parent->AddChild(*widget, true);
        EXPECT_EQ(Zarvo::GUI::GetRootPosition(*widget), c.expected);
    }
    CProbeWidget alone(kRed, C2DSize(7, 8));
    alone.SetPosition(C2DPoint(3, 4));
    EXPECT_EQ(Zarvo::GUI::GetRootPosition(alone), C2DRectangle(3, 4, 7, 8));
}

TEST_F(WidgetCellTest, HostCoordinatesAreOnTheScreen)
{
    // The window is at (200, 100) on the screen, the host's view at (20, 30)
    // in it, the widget at (5, 6) in the hosted root.
    struct Case
    {
        const char* name;
        bool hosted;
        bool hostHasView;
        C2DPoint expected; // of the point (1, 2)
    };
    const Case cases[] = {
        {"host with a view", true, true, C2DPoint(226, 138)},
        {"host without a view", true, false, C2DPoint(6, 8)},
        {"no host", false, false, C2DPoint(1, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto host = MakeWidget(C2DSize(300, 200), c.hostHasView, C2DPoint(20, 30));
        CTestInputManager input;
        CProbeWidget root(kRed, C2DSize(300, 200));
        auto* widget = new CProbeWidget(kRed, C2DSize(10, 10));
        widget->SetPosition(C2DPoint(5, 6));
        root.AddChild(*widget, true);
        if (c.hosted)
            root.AttachToNativeHost(host.get(), &input);
        EXPECT_EQ(Zarvo::GUI::ToHostCoordinates(*widget, C2DPoint(1, 2)), c.expected);
        EXPECT_EQ(Zarvo::GUI::GetHostPosition(*widget), C2DPoint(c.expected.x - 1, c.expected.y - 2));
    }
}

} // namespace
