// Layout cells, options, groups (row, column, layer stack) and tables, with
// leaf cells that record where they are placed.

#include "Zarvo/Layout/GroupLayoutCell.h"
#include "Zarvo/Layout/TableLayoutCell.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{

using namespace Zarvo::Layout;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DSize;
namespace Align = Zarvo::Core::Align;

// A leaf with the size it is given; records its placements and size updates.
class CLeaf : public CLayoutCell
{
public:
    explicit CLeaf(C2DSize size = C2DSize()) { SetSize(size); }
    void RemoveAll() override {}
    void UpdateSize() override
    {
        ++updates;
        ClearLayoutNeeded();
    }
    void Place(const C2DPoint& position) override
    {
        StorePosition(position);
        places.push_back(position);
    }
    bool NeedsLayout() const { return IsLayoutNeeded(); }
    C2DPoint Last() const { return places.empty() ? C2DPoint(-1, -1) : places.back(); }

    int updates = 0;
    std::vector<C2DPoint> places;
};

class CLayoutRaiseCounter : public Zarvo::Core::ICommand
{
public:
    int count = 0;
    void Execute() override { ++count; }
};

CLayoutOptions Options(float widthPercent = -1.0f, float flex = 0.0f)
{
    CLayoutOptions options;
    options.SetWidthPercent(widthPercent);
    options.SetFlex(flex);
    return options;
}

TEST(LayoutCell, SizeChangesMarkALayoutAndRelayoutWaitsForAttachment)
{
    CLeaf leaf(C2DSize(5, 5));
    leaf.UpdateSize();
    CLayoutRaiseCounter sizeEvents;
    leaf.GetSizeChangedProvider().AddListener(&sizeEvents);
    leaf.SetSize(C2DSize(5, 5));
    EXPECT_EQ(sizeEvents.count, 0);
    EXPECT_FALSE(leaf.NeedsLayout());

    leaf.Relayout();
    EXPECT_TRUE(leaf.NeedsLayout());
    EXPECT_TRUE(leaf.places.empty());
    leaf.SetAttached(true);
    EXPECT_EQ(leaf.places.size(), 1u);
    leaf.SetAttached(true); // nothing needed any more
    EXPECT_EQ(leaf.places.size(), 1u);

    // A root whose size changes places itself again where it is.
    leaf.Place(C2DPoint(7, 8));
    leaf.SetSize(C2DSize(6, 6));
    EXPECT_EQ(sizeEvents.count, 1);
    leaf.Relayout();
    EXPECT_EQ(leaf.Last(), C2DPoint(7, 8));

    leaf.Detach(); // no parent: nothing
    EXPECT_FALSE(leaf.HasParent());
}

TEST(LayoutCell, VisibilityAlwaysClimbsAndDisplayFollowsTheAncestors)
{
    CGroupLayoutCell group(0, 0, 0, 0, 0, kLayoutRow);
    auto* first = new CLeaf(C2DSize(10, 10));
    auto* second = new CLeaf(C2DSize(10, 10));
    group.AddCell(first, CLayoutOptions(), 1);
    group.AddCell(second, CLayoutOptions(), 1);
    group.SetAttached(true);
    const std::size_t placed = second->places.size();

    first->SetVisible(false);
    EXPECT_GT(second->places.size(), placed); // the group placed its children again
    EXPECT_EQ(second->Last(), C2DPoint(0, 0));
    EXPECT_EQ(first->Last(), C2DPoint(0, 0));
    const std::size_t again = second->places.size();
    first->SetVisible(false);
    EXPECT_EQ(second->places.size(), again);

    first->SetVisible(true);
    EXPECT_EQ(second->Last(), C2DPoint(10, 0));
    group.SetVisible(false);
    EXPECT_FALSE(first->IsDisplayed());
    group.SetVisible(true);
    EXPECT_TRUE(first->IsDisplayed());
    EXPECT_TRUE(first->IsVisible());

    first->Detach();
    EXPECT_FALSE(first->HasParent());
    delete first;
}

TEST(LayoutOptions, PositionsCountOnceAndPercentagesCompareByValue)
{
    CLayoutOptions options;
    CLayoutRaiseCounter changes;
    options.GetChangedProvider().AddListener(&changes);
    options.SetHPosition(0);
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(options.hPositionSet);
    options.SetHPosition(0);
    EXPECT_EQ(changes.count, 1);
    options.SetWidthPercent(-1.0f);
    EXPECT_EQ(changes.count, 1);
    options.SetWidthPercent(0.0f);
    EXPECT_EQ(changes.count, 2);
    options.SetHAlign(Align::kHAlignCenter);
    EXPECT_EQ(changes.count, 2);
}

TEST(LayoutOptions, AZeroWidthPercentMakesTheChildZeroWide)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, kLayoutRow);
    auto* leaf = new CLeaf(C2DSize(10, 10));
    ILayoutOptions* stored = row.AddCell(leaf, CLayoutOptions(), 1);
    row.SetAttached(true);
    EXPECT_EQ(leaf->GetSize().width, 10);
    stored->SetWidthPercent(0.0f);
    EXPECT_EQ(leaf->GetSize().width, 0);
}

struct CContentCase
{
    const char* name;
    ELayoutType type;
    int hm, vm, spacing;
    std::vector<C2DSize> children;
    std::vector<bool> visible;
    C2DSize expected;
};

TEST(GroupLayoutCell, ContentSizes)
{
    const CContentCase cases[] = {
        {"empty row", kLayoutRow, 3, 4, 5, {}, {}, C2DSize(6, 0)},
        {"empty column", kLayoutColumn, 3, 4, 5, {}, {}, C2DSize(0, 8)},
        {"empty stack", kLayoutLayerStack, 3, 4, 5, {}, {}, C2DSize(0, 0)},
        {"invisible row", kLayoutRow, 3, 4, 5, {C2DSize(10, 10)}, {false}, C2DSize(6, 0)},
        {"row of 39", kLayoutRow, 2, 0, 5, {C2DSize(10, 7), C2DSize(20, 9)}, {true, true}, C2DSize(39, 9)},
        {"column", kLayoutColumn, 1, 2, 3, {C2DSize(10, 7), C2DSize(20, 9)}, {true, true}, C2DSize(22, 23)},
        {"stack", kLayoutLayerStack, 1, 2, 3, {C2DSize(10, 7), C2DSize(20, 9)}, {true, true}, C2DSize(22, 13)},
    };
    for (const CContentCase& c : cases)
    {
        CGroupLayoutCell group(0, 0, c.hm, c.vm, c.spacing, c.type);
        for (std::size_t i = 0; i < c.children.size(); ++i)
        {
            auto* leaf = new CLeaf(c.children[i]);
            leaf->SetVisible(c.visible[i]);
            group.AddCell(leaf, CLayoutOptions(), 1);
        }
        group.SetAttached(true);
        EXPECT_EQ(group.GetContentSize(), c.expected) << c.name;
        EXPECT_EQ(group.GetSize(), c.expected) << c.name;
    }
}

TEST(GroupLayoutCell, InternalAlignmentMovesTheRun)
{
    const struct
    {
        Align::EHAlign align;
        int x;
    } cases[] = {{Align::kHAlignLeft, 5}, {Align::kHAlignCenter, 35}, {Align::kHAlignRight, 65}};
    for (const auto& c : cases)
    {
        CGroupLayoutCell row(100, 20, 0, 0, 0, kLayoutRow);
        row.SetAutoSize(false);
        auto* leaf = new CLeaf(C2DSize(40, 10));
        row.AddCell(leaf, CLayoutOptions(), 1);
        row.SetInternalHAlign(c.align);
        row.SetAttached(true);
        row.Layout(C2DPoint(5, 0));
        EXPECT_EQ(leaf->Last().x, c.x) << c.align;
        EXPECT_EQ(leaf->Last().y, 5); // centred across: (20 - 10) / 2
    }
}

TEST(GroupLayoutCell, FlexSharesTheSpareLengthCarryingTheRemainder)
{
    CGroupLayoutCell row(30, 10, 0, 0, 0, kLayoutRow);
    row.SetAutoWidth(false);
    auto* first = new CLeaf(C2DSize(10, 10));
    auto* second = new CLeaf(C2DSize(10, 10));
    row.AddCell(first, Options(-1.0f, 1.0f), 1);
    row.AddCell(second, Options(-1.0f, 2.0f), 1);
    row.SetAttached(true);
    EXPECT_EQ(first->GetSize().width, 13);
    EXPECT_EQ(second->GetSize().width, 17);
    EXPECT_EQ(second->Last().x, 13);

    // Less room than content shrinks them, never below 0.
    row.SetFixedSize(C2DSize(2, 10));
    EXPECT_GE(first->GetSize().width, 0);
    EXPECT_EQ(second->GetSize().width, 0);
}

// Shares and flex values of any float give lengths an int holds: a negative
// or NaN flex counts as 0, lengths stop at kMaxLayoutLength, and the fixed
// child keeps its size and place.
TEST(GroupLayoutCell, HostileSharesAndFlexValuesGiveBoundedLengths)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct CCase
    {
        float percent;
        float flex;
        float otherFlex; // of a second cell
        int width;       // of the first hostile cell
    };
    const CCase cases[] = {
        {1e10f, 0.0f, 0.0f, kMaxLayoutLength},  {inf, 0.0f, 0.0f, kMaxLayoutLength},
        {nan, 0.0f, 0.0f, 10},                  {-1e10f, 0.0f, 0.0f, 10},
        {-1.0f, 1.0f, -0.9999999f, 110},    {-1.0f, -1.0f, 0.0f, 10},
        {-1.0f, nan, 1.0f, 10},                 {-1.0f, inf, 1.0f, 110},
        {-1.0f, 1e30f, 1e-30f, 110},        {-1.0f, -inf, 1e-45f, 10},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.percent << "% flex " << c.flex << " / " << c.otherFlex);
        CGroupLayoutCell row(150, 10, 0, 0, 0, kLayoutRow);
        row.SetAutoWidth(false);
        row.SetInternalAlign({Align::kHAlignLeft, Align::kVAlignTop});
        auto* fixed = new CLeaf(C2DSize(40, 10));
        auto* hostile = new CLeaf(C2DSize(10, 10));
        auto* other = new CLeaf(C2DSize(0, 10));
        row.AddCell(fixed, Options(), 1);
        row.AddCell(hostile, Options(c.percent, c.flex), 1);
        row.AddCell(other, Options(-1.0f, c.otherFlex), 1);
        row.SetAttached(true);
        EXPECT_EQ(fixed->GetSize(), C2DSize(40, 10));
        EXPECT_EQ(hostile->GetSize().width, c.width);
        EXPECT_GE(other->GetSize().width, 0);
        EXPECT_LE(other->GetSize().width, 100);
        EXPECT_EQ(fixed->Last().x, 0);
    }

    CTableLayoutCell table(100, 200, 0, 0, 0, 0);
    table.SetAutoSize(false);
    CTableRowOptions huge;
    huge.heightPercent = 1e10f;
    table.AddRow(huge);
    auto* cell = new CLeaf(C2DSize(5, 5));
    CLayoutOptions options;
    options.SetHeightPercent(inf);
    table.AddCell(cell, options, 1);
    table.SetAttached(true);
    EXPECT_EQ(cell->GetSize().height, kMaxLayoutLength);
}

// Three equal shares of a spare length that does not divide by three: each
// share rounds half away from zero and hands what rounding took or gave on
// to the next share, so the whole length is used and the odd pixel sits in
// the middle (truncating, or dropping the carry, gives another split).
TEST(GroupLayoutCell, FlexSharesRoundHalfAwayAndCarryTheRemainderInBothDirections)
{
    struct CCase
    {
        int rowWidth;
        int widths[3];
        const char* why;
    };
    const CCase cases[] = {
        {70, {23, 24, 23}, "10 spare: 3.33 gives 3, 3.67 gives 4, 3.0 gives 3"},
        {50, {17, 16, 17}, "-10 spare: -3.33 gives -3, -3.67 gives -4, -3.0 gives -3"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.why);
        CGroupLayoutCell row(c.rowWidth, 10, 0, 0, 0, kLayoutRow);
        row.SetAutoWidth(false);
        CLeaf* leaves[3];
        for (CLeaf*& leaf : leaves)
        {
            leaf = new CLeaf(C2DSize(20, 10));
            row.AddCell(leaf, Options(-1.0f, 1.0f), 1);
        }
        row.SetAttached(true);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(leaves[i]->GetSize().width, c.widths[i]) << "share " << i;
        EXPECT_EQ(leaves[2]->Last().x, c.widths[0] + c.widths[1]);
    }
}

TEST(GroupLayoutCell, PercentWidthsArePartsOfTheInnerWidthAndAddNoContent)
{
    CGroupLayoutCell row(100, 10, 10, 0, 0, kLayoutRow);
    row.SetAutoWidth(false);
    auto* percent = new CLeaf(C2DSize(5, 5));
    row.AddCell(percent, Options(0.5f), 1);
    row.SetAttached(true);
    EXPECT_EQ(percent->GetSize().width, 40);
    EXPECT_EQ(row.GetContentSize().width, 20);
}

TEST(GroupLayoutCell, SetPositionsRestartTheRunAndInvisibleChildrenGoToTheOrigin)
{
    CGroupLayoutCell row(0, 0, 0, 0, 4, kLayoutRow);
    auto* hidden = new CLeaf(C2DSize(10, 10));
    auto* fixed = new CLeaf(C2DSize(10, 10));
    auto* next = new CLeaf(C2DSize(10, 10));
    hidden->SetVisible(false);
    CLayoutOptions at50;
    at50.SetHPosition(50);
    row.AddCell(hidden, CLayoutOptions(), 1);
    row.AddCell(fixed, at50, 1);
    row.AddCell(next, CLayoutOptions(), 1);
    row.SetAttached(true);
    row.Layout(C2DPoint(1, 0));
    EXPECT_EQ(hidden->Last(), C2DPoint(0, 0));
    EXPECT_EQ(fixed->Last().x, 51);
    EXPECT_EQ(next->Last().x, 65);

    CGroupLayoutCell stack(40, 40, 0, 0, 0, kLayoutLayerStack);
    stack.SetAutoSize(false);
    auto* invisible = new CLeaf(C2DSize(10, 10));
    invisible->SetVisible(false);
    stack.AddCell(invisible, CLayoutOptions(), 1);
    stack.SetAttached(true);
    EXPECT_EQ(invisible->Last(), C2DPoint(15, 15));
}

TEST(GroupLayoutCell, InsertionPositionsAndRemoval)
{
    CGroupLayoutCell column(0, 0, 0, 0, 0, kLayoutColumn);
    auto* a = new CLeaf(C2DSize(1, 10));
    auto* b = new CLeaf(C2DSize(1, 10));
    EXPECT_EQ(column.AddCell(nullptr, CLayoutOptions(), 1), nullptr);
    column.AddCell(a, CLayoutOptions(), 1);
    EXPECT_EQ(column.GetCurrent(), a);
    column.SetCurrent(nullptr);
    EXPECT_EQ(column.GetCurrent(), nullptr);
    column.AddCell(b, CLayoutOptions(), 1);
    EXPECT_EQ(column.GetCurrent(), b);
    column.SetAttached(true);
    EXPECT_EQ(b->Last().y, 0);
    EXPECT_EQ(a->Last().y, 10);

    CLeaf stranger;
    column.RemoveCell(&stranger, true);
    EXPECT_EQ(column.GetCurrent(), a); // the position went to the end
    column.RemoveCell(b, false);
    EXPECT_FALSE(b->HasParent());
    EXPECT_EQ(column.GetSize().height, 10);
    delete b;
    column.RemoveAll();
    EXPECT_EQ(column.GetSize().height, 0);
}

TEST(GroupLayoutCell, SetAutoSizeTurnsBothAxesOnAndRelayouts)
{
    CGroupLayoutCell row(50, 50, 0, 0, 0, kLayoutRow);
    row.AddCell(new CLeaf(C2DSize(10, 10)), CLayoutOptions(), 1);
    row.SetAutoHeight(false);
    row.SetAttached(true);
    EXPECT_EQ(row.GetSize(), C2DSize(10, 50));
    row.SetAutoSize(true);
    EXPECT_EQ(row.GetSize(), C2DSize(10, 10));
}

// A table 0 x 0 with the given margins and spacings, detached.
struct CTableFixture
{
    CTableFixture(int hm, int vm, int hs, int vs) : table(0, 0, hm, vm, hs, vs) {}
    CLeaf* Add(C2DSize size, const CLayoutOptions& options = CLayoutOptions())
    {
        auto* leaf = new CLeaf(size);
        table.AddCell(leaf, options, 1);
        return leaf;
    }
    CTableLayoutCell table;
};

TEST(TableLayoutCell, ColumnsAreAsWideAsTheirWidestCell)
{
    CTableFixture f(0, 0, 4, 2);
    CLeaf refused;
    EXPECT_EQ(f.table.AddCell(&refused, CLayoutOptions(), 0), nullptr); // no row yet
    EXPECT_FALSE(refused.HasParent());
    f.table.AddRow(CTableRowOptions());
    CLeaf* a = f.Add(C2DSize(10, 5));
    CLeaf* b = f.Add(C2DSize(20, 5));
    f.table.AddRow(CTableRowOptions());
    CLeaf* c = f.Add(C2DSize(30, 8));
    f.table.SetAttached(true);
    EXPECT_EQ(f.table.GetContentSize(), C2DSize(54, 15));
    EXPECT_EQ(a->Last(), C2DPoint(10, 0)); // centred in its 30-wide column
    EXPECT_EQ(b->Last(), C2DPoint(34, 0));
    EXPECT_EQ(c->Last(), C2DPoint(0, 7));
}

// A cell lower than its row sits in the row's middle unless told otherwise,
// and the rows of a table taller than them sit in the middle of it when the
// table is told to centre them.
TEST(TableLayoutCell, CellsAndRowsAreCentredVertically)
{
    CTableFixture f(0, 0, 0, 0);
    f.table.AddRow(CTableRowOptions());
    CLeaf* tall = f.Add(C2DSize(10, 10));
    CLeaf* low = f.Add(C2DSize(10, 4));
    CLayoutOptions top;
    top.SetVAlign(Align::kVAlignTop);
    CLeaf* atTop = f.Add(C2DSize(10, 4), top);
    CLayoutOptions bottom;
    bottom.SetVAlign(Align::kVAlignBottom);
    CLeaf* atBottom = f.Add(C2DSize(10, 4), bottom);
    f.table.SetAttached(true);
    EXPECT_EQ(tall->Last(), C2DPoint(0, 0));
    EXPECT_EQ(low->Last(), C2DPoint(10, 3));
    EXPECT_EQ(atTop->Last(), C2DPoint(20, 0));
    EXPECT_EQ(atBottom->Last(), C2DPoint(30, 6));

    f.table.SetAutoSize(false);
    f.table.SetFixedSize(C2DSize(40, 31));
    f.table.SetInternalVAlign(Align::kVAlignCenter);
    f.table.Layout(C2DPoint(0, 0));
    EXPECT_EQ(tall->Last(), C2DPoint(0, 10)) << "21 spare rows of pixels: 10 above";
    EXPECT_EQ(low->Last(), C2DPoint(10, 13));
    f.table.SetInternalVAlign(Align::kVAlignBottom);
    f.table.Layout(C2DPoint(0, 0));
    EXPECT_EQ(tall->Last(), C2DPoint(0, 21));
}

TEST(TableLayoutCell, AnInvisibleCellTakesNoColumn)
{
    CTableFixture f(0, 0, 0, 0);
    f.table.AddRow(CTableRowOptions());
    CLayoutOptions left;
    left.SetHAlign(Align::kHAlignLeft);
    CLeaf* hidden = f.Add(C2DSize(10, 10), left);
    CLeaf* shown = f.Add(C2DSize(10, 10), left);
    hidden->SetVisible(false);
    f.table.AddRow(CTableRowOptions());
    f.Add(C2DSize(30, 10), left);
    f.table.Layout(C2DPoint(0, 0));
    EXPECT_EQ(hidden->Last(), C2DPoint(0, 0));
    EXPECT_EQ(shown->Last(), C2DPoint(0, 0));
    EXPECT_EQ(f.table.GetContentSize().width, 30);
}

TEST(TableLayoutCell, PercentRowsAndCellsArePartsOfTheInnerSize)
{
    CTableLayoutCell table(100, 200, 0, 10, 0, 0);
    table.SetAutoSize(false);
    CTableRowOptions half;
    half.heightPercent = 0.5f;
    table.AddRow(half);
    auto* cell = new CLeaf(C2DSize(5, 5));
    CLayoutOptions options;
    options.SetHAlign(Align::kHAlignLeft);
    options.SetVAlign(Align::kVAlignTop);
    options.SetHeightPercent(1.0f);
    table.AddCell(cell, options, 1);
    table.AddRow(CTableRowOptions());
    auto* wide = new CLeaf(C2DSize(5, 5));
    table.AddCell(wide, Options(0.5f), 1);
    table.SetAttached(true);
    EXPECT_EQ(cell->GetSize().height, 90);
    EXPECT_EQ(wide->GetSize().width, 50);
    table.ComputeContentSize(true);
    EXPECT_EQ(table.GetContentSize().height, 25); // margins and the 5-high row: the percent row adds nothing
}

TEST(TableLayoutCell, RemovalRecountsColumnsAndRemoveAllLeavesNoRow)
{
    CTableFixture f(0, 0, 0, 0);
    f.table.AddRow(CTableRowOptions());
    f.Add(C2DSize(1, 1));
    f.table.AddRow(CTableRowOptions());
    f.Add(C2DSize(1, 1));
    CLeaf* last = f.Add(C2DSize(1, 1));
    f.Add(C2DSize(1, 1));
    EXPECT_EQ(f.table.GetColumnCount(), 3);
    f.table.RemoveCell(last, true);
    EXPECT_EQ(f.table.GetColumnCount(), 2);
    ITableLayoutRow* second = f.table.GetCurrentRow();
    second->Remove();
    EXPECT_EQ(f.table.GetColumnCount(), 1);
    EXPECT_EQ(f.table.GetRowCount(), 1);

    f.table.RemoveAll();
    EXPECT_EQ(f.table.GetCurrentRow(), nullptr);
    auto* refused = new CLeaf;
    EXPECT_EQ(f.table.AddCell(refused, CLayoutOptions(), 1), nullptr);
    delete refused;
    f.table.AddRow(CTableRowOptions());
    EXPECT_NE(f.Add(C2DSize(1, 1)), nullptr);
}

TEST(TableLayoutCell, EmptyRowsKeepTheContentSizeAndPlaceNothing)
{
    CTableFixture f(3, 3, 0, 0);
    f.table.AddRow(CTableRowOptions());
    f.table.AddRow(CTableRowOptions());
    f.table.SetAttached(true);
    EXPECT_EQ(f.table.GetContentSize(), C2DSize(0, 0));
}

} // namespace
