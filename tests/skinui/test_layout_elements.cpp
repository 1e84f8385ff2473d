// Layout elements and the cells of widgets: sizes, shares, tables, rows,
// hidden cells, and the layout settings that a cell with an "id" publishes.
#include "SkinUITestSupport.h"

#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/Layout/TableLayoutCell.h"

#include <cstdint>

using namespace SkinUITest;

namespace
{

// The widget's rectangle in the light root's coordinates.
struct CBox
{
    int x, y, width, height;
    bool operator==(const CBox& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

std::ostream& operator<<(std::ostream& out, const CBox& box)
{
    return out << "(" << box.x << ", " << box.y << ", " << box.width << " x " << box.height << ")";
}

CBox BoxOf(G::ILightWidget& widget)
{
    C2DPoint position = widget.GetPosition();
    // Up to the light root (the child of the native host).
    for (G::ILightWidget* parent = widget.GetParent(); parent != nullptr && parent->GetParent() != nullptr;
         parent = parent->GetParent())
    {
        const C2DPoint offset = parent->GetPosition();
        position.x += offset.x;
        position.y += offset.y;
    }
    const C2DSize size = widget.GetSize();
    return CBox{position.x, position.y, size.width, size.height};
}

using LayoutFixture = SkinFixture;

TEST_F(LayoutFixture, AColumnWithAWidthOfItsOwnFollowsItsContentInHeight)
{
    const std::string path = folder.WriteSkin(R"(
<COLUMN width="200">
  <TEST_WIDGET/>
  <TEST_WIDGET height="15"/>
</COLUMN>)",
                                              R"( margin="0" spacing="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 2u);
    EXPECT_EQ(BoxOf(*made.widgets[0]), (CBox{90, 0, 20, 10}));
    EXPECT_EQ(BoxOf(*made.widgets[1]), (CBox{90, 10, 20, 15}));
    EXPECT_EQ(skinWindow->GetSize(), C2DSize(200, 25));
}

// A child with "v_position" sits at that row of a column, and the run goes
// on below it; "h_position" places it across the column.
TEST_F(LayoutFixture, PositionsWrittenPlaceAChildAndTheRunGoesOnFromIt)
{
    const std::string path = folder.WriteSkin(R"(
<COLUMN h_align="left">
  <TEST_WIDGET/>
  <TEST_WIDGET v_position="30" h_position="7"/>
  <TEST_WIDGET/>
</COLUMN>)",
                                              R"( margin="0" spacing="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 3u);
    EXPECT_EQ(BoxOf(*made.widgets[1]).y, 30);
    EXPECT_EQ(BoxOf(*made.widgets[1]).x, 7);
    EXPECT_EQ(BoxOf(*made.widgets[2]).y, 40);
}

TEST_F(LayoutFixture, APercentWidthIsAShareOfTheRowAndNoSizeOfItsOwn)
{
    // In a 300-pixel ROW a "30%" child takes 90 pixels.
    const std::string row = folder.WriteSkin(R"(
<ROW width="300" spacing="0">
  <CELL width="30%"><TEST_WIDGET width="6"/></CELL>
  <TEST_WIDGET width="40"/>
</ROW>)",
                                             R"( margin="0" spacing="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(row));
    ASSERT_EQ(made.widgets.size(), 2u);
    EXPECT_EQ(BoxOf(*made.widgets[1]).x - BoxOf(*made.widgets[0]).x, 90 - (90 - 6) / 2);
    EXPECT_EQ(skinWindow->GetSize().width, 300);
}

// Hostile shares and flex values give lengths that an int holds: the fixed
// widget beside them keeps its size and its place inside the row.
struct CHostileCells
{
    const char* cells;
    int maxWidth; // of the window
};

std::ostream& operator<<(std::ostream& out, const CHostileCells& c)
{
    return out << c.cells;
}

class HostileLayout : public SkinFixture, public ::testing::WithParamInterface<CHostileCells>
{
};

TEST_P(HostileLayout, AFixedWidgetBesideTheCellsKeepsItsSizeAndShows)
{
    const std::string path = folder.WriteSkin(
        std::string(R"(<ROW width="300" spacing="0" internal_h_align="left"><TEST_WIDGET width="40" height="10"/>)") +
            GetParam().cells +
            "</ROW>",
        R"( margin="0" spacing="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_GE(made.widgets.size(), 2u);
    const CBox fixed = BoxOf(*made.widgets[0]);
    EXPECT_EQ(fixed.width, 40);
    EXPECT_EQ(fixed.height, 10);
    EXPECT_GE(fixed.x, 0);
    EXPECT_LE(fixed.x + fixed.width, 300);
    for (std::size_t i = 1; i < made.widgets.size(); ++i)
    {
        const CBox box = BoxOf(*made.widgets[i]);
        EXPECT_GE(box.width, 0) << i;
        EXPECT_LE(box.x, 1 << 21) << i;
        EXPECT_GE(box.x, -(1 << 21)) << i;
    }
    EXPECT_GE(skinWindow->GetSize().width, 300);
    EXPECT_LE(skinWindow->GetSize().width, GetParam().maxWidth);
}

constexpr int kHugeRow = (1 << 20) + 40;

INSTANTIATE_TEST_SUITE_P(
    Cells, HostileLayout,
    ::testing::Values(
        CHostileCells{R"(<CELL width="1e12%"><TEST_WIDGET width="6"/></CELL>)", kHugeRow},
        CHostileCells{R"(<CELL width="-1e12%"><TEST_WIDGET width="6"/></CELL>)", 300},
        CHostileCells{R"(<CELL height="1e12%"><TEST_WIDGET width="6"/></CELL>)", 300},
        CHostileCells{R"(<CELL width="1e30%"><TEST_WIDGET width="6"/></CELL>)", kHugeRow},
        CHostileCells{R"(<CELL width="nan%"><TEST_WIDGET width="6"/></CELL>)", 300},
        CHostileCells{R"(<CELL width="inf%"><TEST_WIDGET width="6"/></CELL>)", 300},
        CHostileCells{R"(<CELL flex="1"><TEST_WIDGET width="6"/></CELL>)"
                      R"(<CELL flex="-0.9999999"><TEST_WIDGET width="6"/></CELL>)",
                      300},
        CHostileCells{R"(<CELL flex="-1"><TEST_WIDGET width="6"/></CELL>)", 300},
        CHostileCells{R"(<CELL flex="1e30"><TEST_WIDGET width="6"/></CELL>)"
                      R"(<CELL flex="1e-30"><TEST_WIDGET width="6"/></CELL>)",
                      300},
        CHostileCells{R"(<CELL flex="nan"><TEST_WIDGET width="6"/></CELL>)"
                      R"(<CELL flex="inf"><TEST_WIDGET width="6"/></CELL>)",
                      300},
        CHostileCells{R"(<CELL flex="-inf"><TEST_WIDGET width="6"/></CELL>)"
                      R"(<CELL flex="1e-45"><TEST_WIDGET width="6"/></CELL>)",
                      300}));

TEST_F(LayoutFixture, APercentWidthOnAGroupIsAShareAndNotAFixedWidth)
{
    // 50% of a 300-pixel column: a row of 150, not of 50.
    const std::string path = folder.WriteSkin(
        R"(<COLUMN width="300"><ROW width="50%" h_align="left"><TEST_WIDGET width="7"/></ROW></COLUMN>)",
        R"( margin="0" spacing="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    EXPECT_EQ(BoxOf(*made.widgets[0]).x, (150 - 7) / 2);
}

TEST_F(LayoutFixture, TablesTakeTheirSpacingAndRowHeights)
{
    const std::string path = folder.WriteSkin(R"(
<TABLE spacing="4" v_spacing="0" height="100">
  <TABLE_ROW height="30%"><TEST_WIDGET/><TEST_WIDGET/></TABLE_ROW>
  <TABLE_ROW height="40"><TEST_WIDGET/><TEST_WIDGET/></TABLE_ROW>
</TABLE>)",
                                              R"( margin="0" spacing="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 4u);
    const CBox a = BoxOf(*made.widgets[0]);
    const CBox b = BoxOf(*made.widgets[1]);
    const CBox c = BoxOf(*made.widgets[2]);
    // Horizontal spacing 4 between the columns, none between the rows: the
    // first row 30 pixels high, the second 40, each widget centred in its
    // row.
    EXPECT_EQ(b.x - a.x, 20 + 4);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(c.y - a.y, (30 - (30 - 10) / 2) + (40 - 10) / 2);
}

TEST_F(LayoutFixture, ATableRowOutsideATableFailsTheParseWithItsError)
{
    const std::string path = folder.WriteSkin(R"(<TABLE_ROW height="40"><TEST_WIDGET/></TABLE_ROW>)");
    OpenSkinWindow();
    EXPECT_FALSE(ParseWithTestWidget(path));
    EXPECT_TRUE(Logged(0, "Cannot TABLE_ROW element outside a TABLE element."));
    // The rest is built all the same.
    EXPECT_EQ(made.widgets.size(), 1u);
}

TEST_F(LayoutFixture, ACellNotDisplayedTakesNoRoom)
{
    const std::string path = folder.WriteSkin(R"(
<ROW>
  <CELL display="false"><TEST_WIDGET/></CELL>
  <TEST_WIDGET width="30"/>
</ROW>)",
                                              R"( margin="0" spacing="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 2u);
    EXPECT_FALSE(made.widgets[0]->IsShown());
    EXPECT_EQ(BoxOf(*made.widgets[1]).x, 0);
    EXPECT_EQ(skinWindow->GetSize().width, 30);
}

// The layout settings of cells with an identifier, as a model object that
// refers to them makes them published.
TEST_F(LayoutFixture, ReferredLayoutSettingsArePublishedWithTheirDescriptions)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="sink"/>
<PARAM_LINK from="c.h_align" to="sink"/>
<PARAM_LINK from="c.internal_h_align" to="sink"/>
<PARAM_LINK from="c.internal_v_align" to="sink"/>
<PARAM_LINK from="c.h_margin" to="sink"/>
<PARAM_LINK from="c.layout_type" to="sink"/>
<PARAM_LINK from="c.flex" to="sink"/>
<PARAM_LINK from="c.display" to="sink"/>
<PARAM_LINK from="w.visible" to="sink"/>
<ROW>
  <CELL id="c" min_h_margin="-5" h_margin="3"><TEST_WIDGET id="w"/></CELL>
</ROW>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    struct CCase
    {
        const char* id;
        const char* name;
        int type;
        float min, max, defaultValue;
        const char* text0;
    };
    for (const CCase& c : {
             CCase{"c.h_align", "H Align", 1, 0, 2, 1, "left"},
             CCase{"c.internal_h_align", "Internal H-Align", 1, 0, 2, 1, "left"},
             CCase{"c.internal_v_align", "Internal V-Align", 1, 0, 2, 1, "top"},
             CCase{"c.h_margin", "H Margin", 1, -5, 100, 3, "0"},
             CCase{"c.layout_type", "Layout", 1, 0, 2, 1, "horizontal"},
             CCase{"c.flex", "Flex", 2, 0, 100, 0, "0"},
             CCase{"c.display", "Display", 0, 0, 1, 1, "false"},
             CCase{"w.visible", "w.visible", 0, 0, 1, 1, "Hide"},
         })
    {
        SCOPED_TRACE(c.id);
        ModelTypes::Param* param = FindParam(c.id);
        ASSERT_NE(param, nullptr);
        const auto& info = param->GetInfo();
        EXPECT_STREQ(info.GetName(), c.name);
        EXPECT_EQ(info.GetType(), c.type);
        EXPECT_EQ(info.GetMin(), c.min);
        EXPECT_EQ(info.GetMax(), c.max);
        EXPECT_EQ(info.GetDefault(), c.defaultValue);
        char* text = nullptr;
        info.GetValueToText().ToText(text, 0.0f);
        EXPECT_STREQ(text, c.text0);
        delete[] text;
    }
    // Not referred to: not published.
    EXPECT_EQ(FindParam("c.v_align"), nullptr);
    EXPECT_EQ(FindParam("c.spacing"), nullptr);
    EXPECT_EQ(FindParam("w.focus"), nullptr);
}

TEST_F(LayoutFixture, PublishedLayoutSettingsConvertWhatIsWritten)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="sink"/>
<PARAM_LINK from="c.layout_type" to="sink"/>
<PARAM_LINK from="w.visible" to="sink"/>
<ROW>
  <CELL id="c"><TEST_WIDGET/></CELL>
  <CELL display="false"><TEST_WIDGET id="w"/></CELL>
</ROW>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ModelTypes::Param* layoutType = FindParam("c.layout_type");
    ASSERT_NE(layoutType, nullptr);
    layoutType->SetValue(2.7f);
    EXPECT_EQ(layoutType->GetValue(), 2.0f);
    // Any number written reaches the cell as written, truncated and not
    // held to the range: 3 as 3 and -1 as -1 (the layout type has an int
    // representation). Read back, the cell's layout type is the enumerator's
    // number taken as an unsigned 32-bit number, as for every enumeration:
    // -1 reads as 2^32 - 1 (4294967296 in single precision).
    layoutType->SetValue(3.0f);
    EXPECT_EQ(layoutType->GetValue(), 3.0f);
    layoutType->SetValue(-1.0f);
    EXPECT_EQ(layoutType->GetValue(), static_cast<float>(static_cast<std::uint32_t>(-1)));
    EXPECT_EQ(layoutType->GetValue(), 4294967296.0f);
    layoutType->SetValue(1.0f);

    // A widget in a cell that is not displayed keeps the flag and stays
    // hidden.
    ModelTypes::Param* visible = FindParam("w.visible");
    ASSERT_NE(visible, nullptr);
    visible->SetValue(1.0f);
    EXPECT_EQ(visible->GetValue(), 1.0f);
    EXPECT_FALSE(made.widgets[1]->IsShown());
    visible->SetValue(0.0f);
    EXPECT_EQ(visible->GetValue(), 0.0f);
}

} // namespace
