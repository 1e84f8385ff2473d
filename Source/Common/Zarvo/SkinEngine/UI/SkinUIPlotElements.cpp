// The skin elements that draw data rather than edit it: curve graphs, XY
// curves, grids over a curve or over two parameter descriptions, curve
// scales and rulers that label an axis, the colour scale of a parameter and
// the colour map of a surface. Each builds its widget on the model's
// fallback objects, queues the bindings by identifier, reads its attributes
// and the shared mapping readers, publishes the graphics' run-time settings
// under its "id" and places the widget, insensitive to the pointer unless
// the skin says otherwise.

#include "Zarvo/DataModel/GUIWidgets/ColorScale.h"
#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"
#include "Zarvo/DataModel/GUIWidgets/CurveGridViewer.h"
#include "Zarvo/DataModel/GUIWidgets/CurveRuler.h"
#include "Zarvo/DataModel/GUIWidgets/Grid.h"
#include "Zarvo/DataModel/GUIWidgets/Ruler.h"
#include "Zarvo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Zarvo/DataModel/GUIWidgets/XYCurves.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
namespace W = DataModel::GUIWidgets;

namespace
{

// The float 2^31: the top of the published counts.
const float kCountMax = 2147483648.0f;

// The size of most plot elements: "width" and "height" when given, else 0,
// the widget then taking the size that its cell gives it in the directions
// not given.
struct CPlotSize
{
    explicit CPlotSize(const IConstNamedAttributes& attributes)
        : width(ReadSizeAttribute(attributes, "width", -1)), height(ReadSizeAttribute(attributes, "height", -1))
    {
    }

    Core::C2DSize Given() const { return Core::C2DSize(width != -1 ? width : 0, height != -1 ? height : 0); }
    bool AutoWidth() const { return width == -1; }
    bool AutoHeight() const { return height == -1; }

    int width;
    int height;
};

// Sets the size rule's size on the widget's graphics and places the widget.
bool PlacePlot(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget, Graphics::I2DGraphics& graphics,
               const IConstNamedAttributes& attributes)
{
    const CPlotSize size(attributes);
    graphics.SetSize(size.Given());
    return handler.PlaceWidget(widget, attributes, false, size.Given(), size.AutoWidth(), size.AutoHeight(), true);
}

// Anti-aliased unless the attribute reads "false".
bool IsAntiAliased(const IConstNamedAttributes& attributes)
{
    return !CNamedAttributes::IsValue(attributes, "anti_alias", "false");
}

// "<id>.x_extra_pixels" and "<id>.y_extra_pixels": read-only integers over
// how far the zoomed axes reach beyond the graphics, announced by `event`
// (raised when a zoom or the size changed, not at every redraw). Both are
// tried; true without an "id".
template <class Wrapper, class Graphics>
bool PublishExtraPixels(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes,
                        Graphics& graphics, float (Graphics::*xGetter)() const, float (Graphics::*yGetter)() const,
                        Core::IEventProvider& event)
{
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    Graphics* owner = &graphics;
    Core::IEventProvider* changed = &event;
    auto publish = [&](const char* suffix, float (Graphics::*getter)() const)
    {
        return PublishProperty(handler, id, suffix,
                               CPropertyDescription{kIntegerType, nullptr, 0.0f, kCountMax, (graphics.*getter)()},
                               [owner, getter, changed]
                               { return std::make_unique<Wrapper>(owner, getter, changed, nullptr, nullptr); });
    };
    const bool x = publish("x_extra_pixels", xGetter);
    const bool y = publish("y_extra_pixels", yGetter);
    return x && y;
}

// "<id>.anti_alias": the graphics' anti-alias switch, "Off;On".
template <class Wrapper, class Graphics>
bool PublishAntiAlias(CSkinUIElementsHandler& handler, const char* id, Graphics& graphics)
{
    Graphics* owner = &graphics;
    return PublishProperty(handler, id, "anti_alias",
                           CPropertyDescription{kBooleanType, nullptr, 0.0f, 1.0f,
                                                graphics.GetAntiAlias() ? 1.0f : 0.0f, "Off;On"},
                           [owner]
                           {
                               return std::make_unique<Wrapper>(owner, &Graphics::GetAntiAlias,
                                                                &Graphics::SetAntiAlias, nullptr, nullptr, nullptr,
                                                                nullptr, nullptr);
                           });
}

// The pens of a grid, in the order of the element's attributes; the
// subdivisions take the main lines' colour unless they have their own.
void ReadGridAttributes(CSkinUIElementsHandler& handler, W::CGridGraphics& grid,
                        const IConstNamedAttributes& attributes)
{
    const Containers::CColor inherited = handler.GetCurrentTextColor();
    grid.SetOriginColor(CNamedAttributes::GetColor(attributes, "origin_color", inherited));
    grid.SetOriginPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, "origin_pen_style"));
    const Containers::CColor color = CNamedAttributes::GetColor(attributes, "color", inherited);
    grid.SetColor(color);
    grid.SetPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, "pen_style"));
    grid.SetSubdivColor(CNamedAttributes::GetColor(attributes, "subdiv_color", color));
    grid.SetSubdivPenStyle(CSkinUIElementsHandler::ReadPenStyle(attributes, "subdiv_pen_style"));
    grid.SetXSubdivCount(CNamedAttributes::GetInt(attributes, "x_subdiv_count", 0));
    grid.SetYSubdivCount(CNamedAttributes::GetInt(attributes, "y_subdiv_count", 0));
}

// The labels of a ruler: their value-to-text, colour, margin, alignment and
// font. `marginDefault` stands in for an absent margin attribute. Answers
// the value format's answer.
bool ReadRulerLabels(CSkinUIElementsHandler& handler, W::CGUIRulerGraphics& ruler,
                     const IConstNamedAttributes& attributes, const char* marginName, int marginDefault,
                     const char* alignName)
{
    const bool format = handler.GetModelFactory().ReadValueFormat(ruler.GetValueToText(), attributes);
    ruler.SetColor(CNamedAttributes::GetColor(attributes, "color", handler.GetCurrentTextColor()));
    ruler.SetMargin(CNamedAttributes::GetInt(attributes, marginName, marginDefault));
    ruler.SetTextAlignment(CNamedAttributes::IsValue(attributes, alignName, "center"));
    ruler.SetFont(handler.GetCurrentFont());
    return format;
}

ModelTypes::ConstCurve& FallbackCurve(CSkinUIElementsHandler& handler)
{
    return handler.GetModelFactory().GetModel()->GetFallbackCurve();
}

// A curve scale (x or y): built on the fallback curve, bound to "curve_id",
// its curve view's mapping, then its labels. Answers the value format's,
// the mapping's and the placement's answers.
template <class Scale>
bool BuildCurveScale(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes,
                     const char* marginName, const char* alignName)
{
    handler.PushTextStyle(attributes);
    auto* scale = new Scale(FallbackCurve(handler));
    handler.ConnectConstCurve(scale->GetCurveViewer(), attributes);
    const bool viewer = handler.ReadCurveViewerAttributes(scale->GetCurveViewer(), attributes, nullptr);
    const bool format = ReadRulerLabels(handler, scale->GetGraphics(), attributes, marginName, 0, alignName);
    const bool placed = PlacePlot(handler, scale, scale->GetGraphics(), attributes);
    return format && viewer && placed;
}

} // namespace

void CSkinUIElementsHandler::RegisterPlotElements()
{
    RegisterStart("CURVE_GRAPH", &CSkinUIElementsHandler::OnCurveGraph);
    RegisterEnd("CURVE_GRAPH", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("XY_CURVES_GRAPH", &CSkinUIElementsHandler::OnXYCurvesGraph);
    RegisterEnd("XY_CURVES_GRAPH", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("CURVE_GRID", &CSkinUIElementsHandler::OnCurveGrid);
    RegisterEnd("CURVE_GRID", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("CURVE_XSCALE", &CSkinUIElementsHandler::OnCurveXScale);
    RegisterEnd("CURVE_XSCALE", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("CURVE_YSCALE", &CSkinUIElementsHandler::OnCurveYScale);
    RegisterEnd("CURVE_YSCALE", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("GRID", &CSkinUIElementsHandler::OnGrid);
    RegisterEnd("GRID", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("RULER", &CSkinUIElementsHandler::OnRuler);
    RegisterEnd("RULER", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("COLOR_SCALE", &CSkinUIElementsHandler::OnColorScale);
    RegisterEnd("COLOR_SCALE", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("SURFACE_COLORMAP_2DPLOT", &CSkinUIElementsHandler::OnSurfaceColormap2DPlot);
    RegisterEnd("SURFACE_COLORMAP_2DPLOT", &CSkinUIElementsHandler::EndWidgetElement);
}

bool CSkinUIElementsHandler::OnCurveGraph(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* graph = new W::CGUICurveViewer(FallbackCurve(*this));
    ConnectConstCurve(graph->GetCurveViewer(), attributes);
    const bool viewer = ReadCurveViewerAttributes(graph->GetCurveViewer(), attributes, nullptr);
    W::CCurveGraphics& graphics = graph->GetGraphics();
    graphics.SetColor(CNamedAttributes::GetColor(attributes, "color", GetCurrentTextColor()));
    graphics.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    graphics.SetBarGraph(CNamedAttributes::IsValue(attributes, "graph_style", "bargraph"));
    graphics.SetAntiAlias(IsAntiAliased(attributes));
    graphics.SetSampleRate(ReadFloatAttribute(attributes, "sample_rate", 1.0f));
    graphics.SetSize(CPlotSize(attributes).Given());

    bool published = PublishExtraPixels<CCurveGraphExtraWrapper>(*this, attributes, graphics,
                                                                 &W::CCurveGraphics::GetXOffsetRange,
                                                                 &W::CCurveGraphics::GetYOffsetRange,
                                                                 graphics.GetOffsetRangeEvent());
    if (const char* id = GetElementId(attributes))
        published = PublishAntiAlias<CCurveGraphFlagWrapper>(*this, id, graphics) && published;
    const bool placed = PlacePlot(*this, graph, graphics, attributes);
    return placed && viewer && published;
}

bool CSkinUIElementsHandler::OnXYCurvesGraph(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    ModelTypes::ConstCurve& fallback = FallbackCurve(*this);
    auto* graph = new W::CXYCurvesViewer(fallback, fallback);
    ConnectConstCurve(graph->GetXCurveViewer(), attributes, "x_");
    ConnectConstCurve(graph->GetYCurveViewer(), attributes, "y_");
    const bool xViewer = ReadCurveViewerAttributes(graph->GetXCurveViewer(), attributes, "x_curve.");
    const bool yViewer = ReadCurveViewerAttributes(graph->GetYCurveViewer(), attributes, "y_curve.");
    W::CXYCurvesGraphics& graphics = graph->GetGraphics();
    graphics.SetColor(CNamedAttributes::GetColor(attributes, "color", GetCurrentTextColor()));
    graphics.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    graphics.SetGraphStyle(CNamedAttributes::IsValue(attributes, "graph_style", "curve")
                               ? W::CXYCurvesGraphics::kCurve
                               : W::CXYCurvesGraphics::kDots);
    graphics.SetAntiAlias(IsAntiAliased(attributes));
    graphics.SetPointsCount(CNamedAttributes::GetInt(attributes, "positions_count", 1024));
    graphics.SetSize(CPlotSize(attributes).Given());

    bool published = PublishExtraPixels<CXYCurvesExtraWrapper>(*this, attributes, graphics,
                                                               &W::CXYCurvesGraphics::GetXOffsetRange,
                                                               &W::CXYCurvesGraphics::GetYOffsetRange,
                                                               graphics.GetOffsetRangeEvent());
    if (const char* id = GetElementId(attributes))
    {
        W::CXYCurvesGraphics* owner = &graphics;
        published = PublishAntiAlias<CXYCurvesFlagWrapper>(*this, id, graphics) && published;
        published = PublishProperty(*this, id, "graph_style",
                                    CPropertyDescription{kIntegerType, nullptr, 0.0f, 1.0f,
                                                         static_cast<float>(graphics.GetGraphStyle()), "Dots;Curve"},
                                    [owner]
                                    {
                                        return std::make_unique<CXYCurvesStyleWrapper>(
                                            owner, &W::CXYCurvesGraphics::GetGraphStyle,
                                            &W::CXYCurvesGraphics::SetGraphStyle, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
                                    }) &&
                    published;
        published = PublishProperty(*this, id, "positions_count",
                                    CPropertyDescription{kIntegerType, nullptr, 0.0f, kCountMax,
                                                         static_cast<float>(graphics.GetPointsCount())},
                                    [owner]
                                    {
                                        return std::make_unique<CXYCurvesCountWrapper>(
                                            owner, &W::CXYCurvesGraphics::GetPointsCount,
                                            &W::CXYCurvesGraphics::SetPointsCount, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
                                    }) &&
                    published;
    }
    const bool placed = PlacePlot(*this, graph, graphics, attributes);
    return placed && xViewer && yViewer && published;
}

bool CSkinUIElementsHandler::OnCurveGrid(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* grid = new W::CGUICurveGridViewer(FallbackCurve(*this));
    ConnectConstCurve(grid->GetCurveViewer(), attributes);
    const bool viewer = ReadCurveViewerAttributes(grid->GetCurveViewer(), attributes, nullptr);
    W::CGridGraphics& graphics = grid->GetGraphics();
    ReadGridAttributes(*this, graphics, attributes);
    graphics.SetSize(CPlotSize(attributes).Given());
    const bool published = PublishExtraPixels<CGridExtraWrapper>(*this, attributes, graphics,
                                                                 &W::CGridGraphics::GetXOffsetRange,
                                                                 &W::CGridGraphics::GetYOffsetRange,
                                                                 graphics.GetOffsetRangeEvent());
    const bool placed = PlacePlot(*this, grid, graphics, attributes);
    return placed && viewer && published;
}

bool CSkinUIElementsHandler::OnCurveXScale(const IConstNamedAttributes& attributes)
{
    return BuildCurveScale<W::CGUIXCurveRuler>(*this, attributes, "h_margin", "text_h_align");
}

bool CSkinUIElementsHandler::OnCurveYScale(const IConstNamedAttributes& attributes)
{
    return BuildCurveScale<W::CGUIYCurveRuler>(*this, attributes, "v_margin", "text_v_align");
}

bool CSkinUIElementsHandler::OnGrid(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    const DataModel::Objects::IConstParamInfo& fallback = GetFallbackParam().GetInfo();
    auto* grid = new W::CGUIGrid(fallback, fallback);
    W::CGridGraphics& graphics = grid->GetGraphics();
    // An axis without a description draws no lines; the mapping's answers
    // do not count.
    const bool hasX = attributes.GetValue("x_param_info_id") != nullptr;
    const bool hasY = attributes.GetValue("y_param_info_id") != nullptr;
    if (hasX)
    {
        ConnectParamInfo(grid->GetXViewerConfig(), attributes, "x_");
        ReadParamMapping(grid->GetXViewerConfig(), attributes, "x_");
    }
    else
        graphics.EnableXLines(false);
    if (hasY)
    {
        ConnectParamInfo(grid->GetYViewerConfig(), attributes, "y_");
        ReadParamMapping(grid->GetYViewerConfig(), attributes, "y_");
    }
    else
        graphics.EnableYLines(false);
    if (!hasX && !hasY)
    {
        Core::CCharString text(m_pParser->GetCurrentElementName());
        text.Append(", not connected to any parameter information (x or y)", false);
        Log(1, text.GetString());
    }
    ReadGridAttributes(*this, graphics, attributes);
    graphics.SetSize(CPlotSize(attributes).Given());
    const bool published = PublishExtraPixels<CGridExtraWrapper>(*this, attributes, graphics,
                                                                 &W::CGridGraphics::GetXOffsetRange,
                                                                 &W::CGridGraphics::GetYOffsetRange,
                                                                 graphics.GetOffsetRangeEvent());
    const bool placed = PlacePlot(*this, grid, graphics, attributes);
    return placed && published;
}

bool CSkinUIElementsHandler::OnRuler(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* ruler = new W::CGUIRuler(GetFallbackParam().GetInfo());
    ConnectParamInfo(ruler->GetViewerConfig(), attributes);
    const bool mapped = ReadParamMapping(ruler->GetViewerConfig(), attributes, nullptr);
    W::CGUIRulerGraphics& graphics = ruler->GetGraphics();
    const bool vertical = CNamedAttributes::IsValue(attributes, "orientation", "vertical");
    graphics.SetOrientation(vertical ? 1 : 0);
    const int margin = CNamedAttributes::GetInt(attributes, "margin", 0);
    // The value format's answer does not count.
    ReadRulerLabels(*this, graphics, attributes, vertical ? "v_margin" : "h_margin", margin,
                    vertical ? "text_v_align" : "text_h_align");
    // One label high unless the skin gives a height; never stretched
    // vertically.
    graphics.FitHeightToLabel();
    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    const Core::C2DSize current = graphics.GetSize();
    const Core::C2DSize size(width != -1 ? width : current.width, height != -1 ? height : current.height);
    graphics.SetSize(size);
    const bool placed = PlaceWidget(ruler, attributes, false, size, width == -1, false, true);
    return placed && mapped;
}

bool CSkinUIElementsHandler::OnColorScale(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* scale = new W::CGUIColorScaleViewer(GetFallbackParam().GetInfo());
    ConnectParamInfo(scale->GetViewerConfig(), attributes);
    const bool mapped = ReadParamMapping(scale->GetViewerConfig(), attributes, nullptr);
    W::CColorScaleGraphics& graphics = scale->GetGraphics();
    graphics.SetLowColor(CNamedAttributes::GetColor(attributes, "low_color", Containers::CColor{0, 0, 0}));
    graphics.SetHighColor(CNamedAttributes::GetColor(attributes, "high_color", Containers::CColor{255, 255, 255}));
    graphics.SetOrientation(CNamedAttributes::IsValue(attributes, "orientation", "vertical") ? 1 : 0);
    const bool placed = PlacePlot(*this, scale, graphics, attributes);
    return placed && mapped;
}

bool CSkinUIElementsHandler::OnSurfaceColormap2DPlot(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* map = new W::CGUISurfaceColorMap(
        static_cast<ModelTypes::ConstSurface&>(m_modelFactory.GetModel()->GetFallbackSurface()));
    ConnectConstSurface(map->GetSurfaceViewer(), attributes);
    const bool axes = ReadXYZMapping(map->GetSurfaceViewer(), attributes, nullptr);
    W::CGUISurfaceColorMapDrawer& drawer = map->GetGraphics();
    drawer.SetLowColor(CNamedAttributes::GetColor(attributes, "low_color", Containers::CColor{0, 0, 0}));
    drawer.SetHighColor(CNamedAttributes::GetColor(attributes, "high_color", Containers::CColor{255, 255, 255}));
    drawer.SetAntiAlias(IsAntiAliased(attributes));
    drawer.SetResolution(ReadFloatAttribute(attributes, "sample_rate", 1.0f));
    drawer.SetSize(CPlotSize(attributes).Given());
    const bool published = PublishExtraPixels<CColorMapExtraWrapper>(
        *this, attributes, drawer, &W::CGUISurfaceColorMapDrawer::GetXExtraPixels,
        &W::CGUISurfaceColorMapDrawer::GetYExtraPixels, drawer.GetExtraPixelsEvent());
    const bool placed = PlacePlot(*this, map, drawer, attributes);
    return placed && axes && published;
}

} // namespace SkinEngine
} // namespace Zarvo
