// Ruler: labels on the visible positions of an axis, anchored on the
// default value, horizontal and vertical layouts with margins and centring,
// label texts and colour, zoom, degenerate axes, fitting the height and
// redraws. Labels are measured in DejaVu Sans.

#include "CurveTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"
#include "Zarvo/DataModel/GUIWidgets/Ruler.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIRuler;
using Zarvo::DataModel::GUIWidgets::CGUIRulerGraphics;
using Zarvo::DataModel::GUIWidgets::kMaxPlotCount;
using Zarvo::DataModel::Objects::CParamValueToText;

namespace
{

C2DSize Measure(const std::string& text, const Gr::IFont& font)
{
    return Gr::MeasureTextWithFont(text.c_str(), Gr::CTextFormat(), 0, &font, nullptr);
}

int Round(double a)
{
    return static_cast<int>(std::trunc(a + 0.5));
}

// A ruler widget over its own axis description, labelled in DejaVu Sans.
struct SRuler
{
    CParamInfo info;
    CGUIRuler widget;
    Gr::CFont font = DejaVuSans(12);

    SRuler(const CParamInfo& axis, int positions, C2DSize size, int margin, bool centred)
        : info(axis), widget(info)
    {
        widget.GetViewerConfig().SetPositionsCount(positions);
        widget.SetSize(size);
        Ruler().SetMargin(margin);
        Ruler().SetTextAlignment(centred);
        Ruler().SetFont(font);
    }
    CGUIRulerGraphics& Ruler() { return widget.GetGraphics(); }
    std::vector<SDrawnText> Draw(CTextRecordingSurface* record = nullptr)
    {
        CTextRecordingSurface surface;
        Ruler().Draw(surface, nullptr);
        EXPECT_TRUE(surface.StatesBalanced());
        EXPECT_EQ(surface.FinalOrigin(), C2DPoint(0, 0));
        EXPECT_TRUE(surface.transparentText);
        if (record != nullptr)
            *record = surface;
        return surface.texts;
    }
};

std::vector<SDrawnText> SortedByX(std::vector<SDrawnText> texts)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [](const SDrawnText& a, const SDrawnText& b) { return a.rect.x < b.rect.x; });
    return texts;
}

} // namespace

TEST(Ruler, ElevenPositionsLabelZeroToTenEveryTwentyPixelsFromTheMargin)
{
    // Anchored on 0 or on 5: the same labels in the same places, only drawn
    // in another order.
    struct SCase
    {
        float defaultValue;
        std::vector<int> order;
    };
    const std::vector<SCase> cases = {{0.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                      {5.0f, {5, 6, 7, 8, 9, 10, 4, 3, 2, 1, 0}}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.defaultValue);
        SRuler ruler(Axis(0, 10, c.defaultValue), 11, C2DSize(211, 20), 5, false);

        const std::vector<SDrawnText> drawn = ruler.Draw();

        ASSERT_EQ(drawn.size(), 11u);
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i].text, DisplayText(ruler.info, static_cast<float>(c.order[i]))) << i;
        const std::vector<SDrawnText> sorted = SortedByX(drawn);
        for (int k = 0; k <= 10; ++k)
        {
            SCOPED_TRACE(k);
            const SDrawnText& label = sorted[static_cast<size_t>(k)];
            EXPECT_EQ(label.text, DisplayText(ruler.info, static_cast<float>(k)));
            const C2DSize measured = Measure(label.text, ruler.font);
            EXPECT_GT(measured.width, 0);
            EXPECT_EQ(label.rect, C2DRectangle(5 + 20 * k, 0, measured.width, measured.height));
        }
    }
}

TEST(Ruler, CentredLabelsOfDifferentWidthsAreCentredOneByOne)
{
    // 0, 500 and 1000 are texts of three widths.
    SRuler ruler(Axis(0, 1000), 3, C2DSize(301, 20), 7, true);

    const std::vector<SDrawnText> sorted = SortedByX(ruler.Draw());

    ASSERT_EQ(sorted.size(), 3u);
    std::vector<int> widths;
    for (int k = 0; k < 3; ++k)
    {
        const SDrawnText& label = sorted[static_cast<size_t>(k)];
        EXPECT_EQ(label.text, DisplayText(ruler.info, 500.0f * k));
        const int width = Measure(label.text, ruler.font).width;
        widths.push_back(width);
        EXPECT_EQ(label.rect.width, width);
        // Its middle on the position: 7, 150 + 7 and 300 - 7 (the span is
        // 300 - 2 x 7 = 286 pixels).
        EXPECT_EQ(label.rect.x, 7 + Round(k * 0.5 * 286) - width / 2) << label.text;
    }
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[1], widths[2]);

    // Left-aligned, the left edges are on the positions.
    ruler.Ruler().SetTextAlignment(false);
    const std::vector<SDrawnText> left = SortedByX(ruler.Draw());
    ASSERT_EQ(left.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(left[static_cast<size_t>(k)].rect.x, 7 + Round(k * 0.5 * 286));
}

TEST(Ruler, AVerticalRulerStacksRightAlignedLabelsFromTheBottomUp)
{
    const int width = 60;
    const int height = 101;
    for (int margin : {0, 4})
    {
        SCOPED_TRACE(margin);
        SRuler ruler(Axis(-10, 10, 0), 5, C2DSize(width, height), margin, false);
        ruler.Ruler().SetOrientation(1);

        std::vector<SDrawnText> drawn = ruler.Draw();

        ASSERT_EQ(drawn.size(), 5u);
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const SDrawnText& a, const SDrawnText& b) { return a.rect.y > b.rect.y; });
        const int span = (height - 1) - 2 * margin;
        for (int k = 0; k < 5; ++k)
        {
            const SDrawnText& label = drawn[static_cast<size_t>(k)];
            EXPECT_EQ(label.text, DisplayText(ruler.info, -10.0f + 5.0f * k));
            EXPECT_EQ(label.rect.y, (height - margin) - Round(k * 0.25 * span));
            // The right edge at W - 1 whatever the text's width.
            EXPECT_EQ(label.rect.x + label.rect.width, width - 1) << label.text;
        }
        // The maximum's top at m + 1, the minimum's at H - m.
        EXPECT_EQ(drawn.back().rect.y, margin + 1);
        EXPECT_EQ(drawn.front().rect.y, height - margin);

        // Centred: each label's middle on its position.
        ruler.Ruler().SetTextAlignment(true);
        for (const SDrawnText& label : ruler.Draw())
        {
            const int k = static_cast<int>(std::lround((std::stof(label.text) + 10.0f) / 5.0f));
            EXPECT_EQ(label.rect.y, (height - margin) - Round(k * 0.25 * span) - label.rect.height / 2);
        }
    }
}

// From the default's label the walk up goes to half a step beyond the end
// of the window and the walk down to half a step before its start. Zoomed
// in and moved through every offset, the number of labels drawn is the
// default's one and the steps above it up to 1 + half a step and below it
// down to minus half a step; the offsets put labels both just inside and
// just outside those half steps.
TEST(Ruler, TheLabelsReachHalfAStepBeyondEitherEndOfTheWindow)
{
    SRuler ruler(Axis(0, 10), 11, C2DSize(201, 20), 0, false);
    auto& config = ruler.widget.GetViewerConfig();
    config.SetZoom(2.0f);
    bool insideHalfStep = false;
    bool outsideHalfStep = false;
    for (int percent = 0; percent <= 100; ++percent)
    {
        SCOPED_TRACE(percent);
        config.SetOffset(static_cast<float>(percent) / 100.0f);
        const double origin = config.GetDefaultPosition(false);
        const double step = 1.0 / (config.GetVisiblePositionsCount() - 1.0);
        size_t expected = 1;
        for (int k = 1; k <= 100; ++k)
        {
            const double up = origin + k * step;
            const double down = origin - k * step;
            expected += up <= 1.0 + step / 2.0 ? 1 : 0;
            expected += down >= -step / 2.0 ? 1 : 0;
            for (const double beyond : {up - 1.0, -down})
            {
                if (beyond > 1e-6 && beyond < step / 2.0 - 1e-6)
                    insideHalfStep = true;
                if (beyond > step / 2.0 + 1e-6 && beyond < step - 1e-6)
                    outsideHalfStep = true;
            }
        }
        EXPECT_EQ(ruler.Draw().size(), expected);
    }
    EXPECT_TRUE(insideHalfStep);
    EXPECT_TRUE(outsideHalfStep);
}

TEST(Ruler, TheLabelsFollowTheZoomedWindowAndStayAnchoredOnTheDefault)
{
    SRuler ruler(Axis(0, 10), 11, C2DSize(201, 20), 0, false);
    auto& config = ruler.widget.GetViewerConfig();
    config.SetZoom(2.0f);

    // The lower half: 0 .. 5, one step a fifth of the width.
    std::vector<SDrawnText> sorted = SortedByX(ruler.Draw());
    ASSERT_EQ(sorted.size(), 6u);
    for (int k = 0; k <= 5; ++k)
    {
        EXPECT_EQ(sorted[static_cast<size_t>(k)].text, DisplayText(ruler.info, static_cast<float>(k)));
        EXPECT_EQ(sorted[static_cast<size_t>(k)].rect.x, 40 * k);
    }

    // The upper half: the default's label lies a window to the left, and the
    // walk from it draws every label up to 10.
    config.SetOffset(1.0f);
    sorted = SortedByX(ruler.Draw());
    ASSERT_GE(sorted.size(), 6u);
    std::vector<std::string> visible;
    for (const SDrawnText& label : sorted)
    {
        if (label.rect.x >= 0 && label.rect.x < 201)
        {
            visible.push_back(label.text);
            EXPECT_EQ(label.rect.x % 40, 0);
        }
    }
    std::vector<std::string> expected;
    for (int v = 5; v <= 10; ++v)
        expected.push_back(DisplayText(ruler.info, static_cast<float>(v)));
    EXPECT_EQ(visible, expected);
}

TEST(Ruler, OneVisiblePositionOrFewerDrawsNothing)
{
    // One position.
    SRuler one(Axis(0, 10), 1, C2DSize(211, 20), 0, false);
    EXPECT_TRUE(one.Draw().empty());

    // A continuous axis counts the width's pixels, also vertically: one
    // pixel wide is one position, three wide three labels.
    SRuler narrow(Axis(0, 10), -1, C2DSize(1, 200), 0, false);
    narrow.Ruler().SetOrientation(1);
    EXPECT_TRUE(narrow.Draw().empty());
    narrow.widget.SetSize(C2DSize(3, 200));
    EXPECT_EQ(narrow.Draw().size(), 3u);

    // An empty range labels its one value wherever the labels fall.
    SRuler empty(Axis(5, 5, 5), 11, C2DSize(211, 20), 0, false);
    for (const SDrawnText& label : empty.Draw())
        EXPECT_EQ(label.text, DisplayText(empty.info, 5.0f));
}

TEST(Ruler, FarAwayOriginsAndHugeCountsKeepTheDrawingBounded)
{
    // A continuous axis zoomed a million times and shown at its top: the
    // default's position lies a million windows away.
    SRuler far(Axis(0, 10), -1, C2DSize(50, 20), 0, false);
    far.widget.GetViewerConfig().SetZoom(1e6f);
    far.widget.GetViewerConfig().SetOffset(1.0f);
    const std::vector<SDrawnText> drawn = far.Draw();
    EXPECT_GE(drawn.size(), 1u);
    EXPECT_LE(drawn.size(), 3u * 50 + 3);

    // A wider widget than the bound on positions labels at most that many.
    SRuler wide(Axis(0, 10), -1, C2DSize(kMaxPlotCount * 2, 20), 0, false);
    wide.widget.GetViewerConfig().SetZoom(kMaxPlotCount * 4.0f);
    EXPECT_LE(wide.Draw().size(), static_cast<size_t>(kMaxPlotCount) + 2);

    // A margin beyond any width is no overflow.
    SRuler margin(Axis(0, 10), 3, C2DSize(100, 20), 2147483647, true);
    EXPECT_EQ(margin.Draw().size(), 3u);
}

TEST(Ruler, LabelTextsFollowTheDescriptionAndTheRulersFormatInTheRulersColour)
{
    // The description's own value-to-text, and its unit.
    CParamValueToText decibels("%.1f", false, "{value}");
    SRuler ruler(CParamInfo(kTypeReal, "gain", "dB", "", &decibels, -6, 6, 0, 0), 3, C2DSize(201, 20), 0, false);
    ruler.Ruler().SetColor(CColor{10, 20, 30});
    std::vector<SDrawnText> sorted = SortedByX(ruler.Draw());
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].text, "-6.0 dB");
    EXPECT_EQ(sorted[1].text, "0.0 dB");
    EXPECT_EQ(sorted[2].text, "6.0 dB");
    for (const SDrawnText& label : sorted)
        EXPECT_EQ(label.color, (CColor{10, 20, 30}));

    // The ruler's own template and number format.
    ruler.Ruler().GetValueToText().SetTextTemplate("[{value}]");
    ruler.Ruler().GetValueToText().SetNumberFormat("%.0f");
    sorted = SortedByX(ruler.Draw());
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].text, "[-6]");
    EXPECT_EQ(sorted[2].text, "[6]");

    // A new description of the axis is taken at the next drawing.
    CParamValueToText hertz("%.0f", false, "{value} Hz");
    const CParamInfo frequency(kTypeReal, "f", "", "", &hertz, 0, 100, 0, 0);
    ruler.widget.GetViewerConfig().SetParamInfo(frequency);
    ruler.Ruler().GetValueToText().SetTextTemplate("{text_value}");
    sorted = SortedByX(ruler.Draw());
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[1].text, "50 Hz");
    ruler.widget.GetViewerConfig().SetParamInfo(ruler.info);
}

TEST(Ruler, FittingTheHeightTakesOneLabelsHeight)
{
    SRuler ruler(Axis(0, 10), 11, C2DSize(211, 100), 0, false);
    ruler.Ruler().FitHeightToLabel();
    const int labelHeight = Measure(DisplayText(ruler.info, 0.0f), ruler.font).height;
    EXPECT_GT(labelHeight, 8);
    EXPECT_EQ(ruler.widget.GetSize(), C2DSize(211, labelHeight));

    // A bigger font, a higher ruler.
    ruler.Ruler().SetFont(DejaVuSans(24));
    ruler.Ruler().FitHeightToLabel();
    EXPECT_GT(ruler.widget.GetSize().height, labelHeight);
}

TEST(Ruler, ChangesAskForAFullRedrawAndTheWidgetLetsThePointerThrough)
{
    SRuler ruler(Axis(0, 10), 11, C2DSize(211, 20), 0, false);
    CGUIRulerGraphics& graphics = ruler.Ruler();
    ExpectRedrawOnlyOnChange(graphics, {[&] { graphics.SetOrientation(1); },
                                        [&] { graphics.SetMargin(3); },
                                        [&] { graphics.SetTextAlignment(true); },
                                        [&] { graphics.SetColor(CColor{1, 2, 3}); },
                                        [&] { ruler.widget.GetViewerConfig().SetZoom(2.0f); }});

    CRedrawCounter redraws(graphics);
    graphics.SetFont(ruler.font);
    graphics.SetFont(ruler.font);
    EXPECT_EQ(redraws.count, 2);

    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_TRUE(graphics.HitTest(C2DPoint(5, 5)));
    EXPECT_FALSE(ruler.widget.IsHitTestEnabled());
}
