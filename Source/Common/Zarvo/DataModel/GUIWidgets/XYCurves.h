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

// A parametric plot of two curves: for t from 0 to 1 (a position on each
// curve's own x axis) the x curve's value gives the horizontal coordinate
// and the y curve's value the vertical one, each placed through its
// viewer's y configuration (so the plot's horizontal scale, zoom and offset
// are the x curve's y axis's). Drawn as dots or as one polyline through the
// points, with integer or sub-pixel coordinates.
//
// At most kMaxPlotCount points are taken per drawing; a point where either
// curve is not finite is left out. The viewers must outlive the graphics.
class CXYCurvesGraphics : public CPlotGraphicsBase
{
public:
    enum EGraphStyle : int
    {
        kDots = 0,
        kCurve = 1,
    };

    CXYCurvesGraphics(Controls::ICurveViewer& xCurve, Controls::ICurveViewer& yCurve);
    ~CXYCurvesGraphics() override;

    // Draws nothing with fewer than two points.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    // True everywhere.
    bool HitTest(const Core::C2DPoint& point) const override;

    // Each setter stores a different value and asks for a full redraw.
    void SetGraphStyle(EGraphStyle style);
    EGraphStyle GetGraphStyle() const { return m_eGraphStyle; }
    void SetAntiAlias(bool antiAlias);
    bool GetAntiAlias() const { return m_bAntiAlias; }
    // The number of values of t; kept as written, capped when drawing.
    void SetPointsCount(int count);
    int GetPointsCount() const { return m_nPointsCount; }

    // How many pixels the zoomed plot reaches beyond the widget: (zoom of the
    // x curve's y axis - 1) x width, (zoom of the y curve's y axis - 1) x
    // height.
    float GetXOffsetRange() const;
    float GetYOffsetRange() const;
    // GetOffsetRangeEvent is raised when a zoom of either viewer or the size
    // changed.

private:
    Controls::ICurveViewer* m_pXCurve;
    Controls::ICurveViewer* m_pYCurve;
    EGraphStyle m_eGraphStyle = kDots;
    bool m_bAntiAlias = false;
    int m_nPointsCount = 1024;
};

// The XY curves widget: two curve viewers (x and y) and the graphics that
// plots one against the other. Display-only: the pointer passes through.
// The curves are not owned; rebind them with the viewers' Connect.
class CXYCurvesViewer : public GUI::CLightWidget
{
public:
    CXYCurvesViewer(Objects::IConstCaptureCurve& xCurve, Objects::IConstCaptureCurve& yCurve);
    ~CXYCurvesViewer() override;

    CXYCurvesGraphics& GetGraphics() override;
    using GUI::CLightWidget::GetGraphics;
    Controls::CCurveViewer& GetXCurveViewer() { return m_xViewer; }
    Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }

private:
    Controls::CCurveViewer m_xViewer;
    Controls::CCurveViewer m_yViewer;
    CXYCurvesGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
