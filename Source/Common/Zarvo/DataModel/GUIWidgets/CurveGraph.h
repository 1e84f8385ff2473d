#pragma once

#include "Zarvo/DataModel/Controls/CurveViewer.h"
#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"
#include "Zarvo/GUI/LightWidget.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// Plots the curve of a curve viewer as a line or as bars, horizontally (the
// curve's x axis left to right, its values bottom to top) or vertically (x
// top to bottom, values left to right), with integer or sub-pixel
// coordinates.
//
// A continuous x axis is sampled `sample rate` times per pixel; an axis
// with positions is sampled once per visible position, the samples spread
// from edge to edge. Each sample asks the viewer's ValueAt once (no
// caching); at most kMaxPlotCount samples are taken per drawing. Values are
// placed without clamping: what falls outside the widget is cut by the
// surface. A sample whose value is not finite is left out: a line breaks
// into runs of finite samples (a lone finite sample is drawn as a point),
// a bar is not drawn.
//
// Bars run from the row (or column) of the y axis's default value to the
// curve. The viewer must outlive the graphics.
class CCurveGraphics : public CPlotGraphicsBase
{
public:
    explicit CCurveGraphics(Controls::ICurveViewer& viewer);
    ~CCurveGraphics() override;

    // Draws nothing when the graphics is one pixel long or less in its
    // sampling direction, or when fewer than two samples would be taken.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    // Near the curve (line) or on a bar, read in the horizontal layout
    // whatever the orientation; false where the curve is not finite and on
    // a graphics one pixel long or less in its sampling direction.
    bool HitTest(const Core::C2DPoint& point) const override;

    // Each setter stores a different value and asks for a full redraw.
    void SetBarGraph(bool barGraph);
    bool IsBarGraph() const { return m_bBarGraph; }
    // Samples per pixel on a continuous x axis; 0, negative or not finite
    // draws nothing there.
    void SetSampleRate(float rate);
    float GetSampleRate() const { return m_fSampleRate; }
    void SetAntiAlias(bool antiAlias);
    bool GetAntiAlias() const { return m_bAntiAlias; }

    // How many pixels the zoomed curve reaches beyond the widget:
    // (zoom - 1) x width for x, (zoom - 1) x height for y.
    float GetXOffsetRange() const;
    float GetYOffsetRange() const;
    // GetOffsetRangeEvent is raised when either zoom or the size changed.

private:
    struct SSampling;

    bool GetSampling(SSampling& sampling) const;
    void DrawLine(Graphics::IDrawSurface& surface, const SSampling& sampling) const;
    void DrawLineF(Graphics::IDrawSurface& surface, const SSampling& sampling) const;
    void DrawBars(Graphics::IDrawSurface& surface, const SSampling& sampling) const;
    void DrawBarsF(Graphics::IDrawSurface& surface, const SSampling& sampling) const;

    Controls::ICurveViewer* m_pViewer;
    bool m_bBarGraph = false;
    float m_fSampleRate = 1.0f;
    bool m_bAntiAlias = false;
};

// The curve graph widget: a curve viewer over a curve and the graphics that
// plots it. Display-only: the pointer passes through to what lies beneath.
// The curve is not owned; rebind it with GetCurveViewer().Connect.
class CGUICurveViewer : public GUI::CLightWidget
{
public:
    explicit CGUICurveViewer(Objects::IConstCaptureCurve& curve);
    ~CGUICurveViewer() override;

    CCurveGraphics& GetGraphics() override;
    using GUI::CLightWidget::GetGraphics;
    Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }

private:
    Controls::CCurveViewer m_viewer;
    CCurveGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
