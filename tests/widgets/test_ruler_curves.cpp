// Curve rulers: the labels of a curve's x and y axes line up with a curve
// graph over the same curve and mapping, follow its zoom and offset, and
// take the texts of a newly bound curve's axes.

#include "CurveTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"
#include "Zarvo/DataModel/GUIWidgets/CurveRuler.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/Graphics/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUICurveViewer;
using Zarvo::DataModel::GUIWidgets::CGUIXCurveRuler;
using Zarvo::DataModel::GUIWidgets::CGUIYCurveRuler;
using Zarvo::DataModel::Objects::CParamValueToText;

namespace
{

std::vector<SDrawnText> DrawLabels(Gr::I2DGraphics& graphics)
{
    CTextRecordingSurface surface;
    graphics.Draw(surface, nullptr);
    return surface.texts;
}

// The row of a constant curve's line on the graph.
int LineRow(CGUICurveViewer& graph)
{
    CRecordingSurface surface;
    graph.GetGraphics().Draw(surface, nullptr);
    const std::vector<C2DPoint> points = surface.AllPoints();
    EXPECT_FALSE(points.empty());
    return points.empty() ? -1 : points.front().y;
}

} // namespace

TEST(CurveRulers, AYRulerBesideAZoomedGraphLabelsTheVisibleHalfOnTheGraphsRows)
{
    const int height = 121;
    SCurve curve(Axis(0, 1), Axis(0, 10, 0));
    CGUICurveViewer graph(curve.curve);
    CGUIYCurveRuler ruler(curve.curve);
    graph.SetSize(C2DSize(100, height));
    ruler.SetSize(C2DSize(40, height));
    Gr::CFont font = DejaVuSans(11);
    ruler.GetGraphics().SetFont(font);
    ruler.GetGraphics().SetTextAlignment(false);
    for (auto* viewer : {&graph.GetCurveViewer(), &ruler.GetCurveViewer()})
    {
        viewer->GetYViewerConfig().SetPositionsCount(11);
        viewer->GetYViewerConfig().SetZoom(2.0f);
    }
    const auto& yInfo = curve.curve.GetInfo().GetYInfo();

    struct SCase
    {
        float offset;
        int first;
    };
    // Offset 0 shows 0 .. 5, offset 1 shows 5 .. 10; the labels stay
    // anchored on the default 0 (outside the window in the second case).
    for (const SCase c : {SCase{0.0f, 0}, SCase{1.0f, 5}})
    {
        SCOPED_TRACE(c.offset);
        graph.GetCurveViewer().GetYViewerConfig().SetOffset(c.offset);
        ruler.GetCurveViewer().GetYViewerConfig().SetOffset(c.offset);

        std::vector<SDrawnText> inside;
        for (const SDrawnText& label : DrawLabels(ruler.GetGraphics()))
        {
            // Labels beyond the ruler are cut.
            if (label.rect.y + label.rect.height > 0 && label.rect.y < height)
                inside.push_back(label);
        }
        std::sort(inside.begin(), inside.end(),
                  [](const SDrawnText& a, const SDrawnText& b) { return a.rect.y > b.rect.y; });
        // The bottom label hangs below the ruler (the margin is 0).
        ASSERT_EQ(inside.size(), 5u);
        for (int k = 0; k < 5; ++k)
        {
            const float value = static_cast<float>(c.first + 1 + k);
            const SDrawnText& label = inside[static_cast<size_t>(k)];
            EXPECT_EQ(label.text, DisplayText(yInfo, value));
            // The label's top lies one row under the graph's line at its value.
            curve.Set([value](float) { return value; });
            EXPECT_EQ(label.rect.y, LineRow(graph) + 1) << label.text;
            EXPECT_EQ(label.rect.x + label.rect.width, 39);
        }
    }
}

TEST(CurveRulers, AnXRulerLabelsTheCurvesXPositionsAlongItsWidth)
{
    SCurve curve(Axis(0, 100), Axis(0, 1));
    CGUIXCurveRuler ruler(curve.curve);
    ruler.SetSize(C2DSize(201, 16));
    Gr::CFont font = DejaVuSans(11);
    ruler.GetGraphics().SetFont(font);
    ruler.GetGraphics().SetMargin(0);
    ruler.GetGraphics().SetTextAlignment(false);
    ruler.GetCurveViewer().GetXViewerConfig().SetPositionsCount(5);
    // The viewer's orientation does not turn the ruler.
    ruler.GetCurveViewer().SetVertical(true);

    std::vector<SDrawnText> labels = DrawLabels(ruler.GetGraphics());
    std::sort(labels.begin(), labels.end(),
              [](const SDrawnText& a, const SDrawnText& b) { return a.rect.x < b.rect.x; });
    ASSERT_EQ(labels.size(), 5u);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(labels[static_cast<size_t>(k)].text, DisplayText(curve.curve.GetInfo().GetXInfo(), 25.0f * k));
        EXPECT_EQ(labels[static_cast<size_t>(k)].rect.x, 50 * k);
        EXPECT_EQ(labels[static_cast<size_t>(k)].rect.y, 0);
    }
    EXPECT_EQ(ruler.GetGraphics().GetOrientation(), 0);
    EXPECT_FALSE(ruler.IsHitTestEnabled());
}

TEST(CurveRulers, AfterARebindTheLabelsTakeTheNewCurvesValueToText)
{
    SCurve first(Axis(0, 1), Axis(0, 10));
    CParamValueToText decibels("%.0f", false, "{value} dB");
    SCurve second(Axis(0, 1), CParamInfo(kTypeReal, "gain", "", "", &decibels, -20, 20, 0, 0));
    CGUIYCurveRuler ruler(first.curve);
    ruler.SetSize(C2DSize(60, 101));
    Gr::CFont font = DejaVuSans(11);
    ruler.GetGraphics().SetFont(font);
    ruler.GetCurveViewer().GetYViewerConfig().SetPositionsCount(3);
    EXPECT_EQ(ruler.GetGraphics().GetOrientation(), 1);

    std::vector<SDrawnText> labels = DrawLabels(ruler.GetGraphics());
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, DisplayText(first.curve.GetInfo().GetYInfo(), 0.0f));

    CRedrawCounter redraws(ruler.GetGraphics());
    ruler.GetCurveViewer().Connect(second.curve);
    EXPECT_GE(redraws.count, 1);

    labels = DrawLabels(ruler.GetGraphics());
    std::sort(labels.begin(), labels.end(),
              [](const SDrawnText& a, const SDrawnText& b) { return a.rect.y > b.rect.y; });
    std::vector<std::string> texts;
    for (const SDrawnText& label : labels)
        texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"-20 dB ", "0 dB ", "20 dB "}));
}
