#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/XYPad.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/PlainDrawers.h"

// The zoom selector: an XY pad laid over a zoomable two-dimensional view.
// Dragging draws a rubber band; the release writes the zoom and offset of
// both axes so that the selected area fills the view. Alt-click and right
// click reset both zooms and offsets.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The rubber band: the outline of the selection rectangle in one colour
// (white at first). It takes the mouse everywhere.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGUIXYZoomSelectorGraphics();
    ~CGUIXYZoomSelectorGraphics() override;

    // Moves the band; negative sizes count as 0. A change repaints the old
    // and then the new rectangle.
    void SetSelection(const Core::C2DRectangle& selection);
    Core::C2DRectangle GetSelection() const;
    // The band's own graphics (its colour).
    Graphics::C2DRectangleGraphics& GetRectangleGraphics() { return m_rectangle; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    // Always true.
    bool HitTest(const Core::C2DPoint& point) const override;
    // Always true.
    bool IsTransparent() const override;

private:
    // The band's own redraw requests, moved to where it is drawn.
    void OnRectangleRedraw(const Core::C2DRectangle& rect);

    Graphics::C2DRectangleGraphics m_rectangle;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> m_relayCommand;
    Core::C2DPoint m_position;
};

class CGUIXYZoomSelector;

// The pad's pointer mapping on moves with and without a button, plus the
// rubber band: a left press without Alt starts a drag that is one gesture on
// each of the four view parameters (x zoom, y zoom, x offset, y offset) and
// the release writes them; Alt with the left press resets them, each in a
// gesture of its own; a right click resets them at its release, inside a
// gesture from press to release.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl
{
public:
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* target, CGUIXYZoomSelector& widget);
    ~CGUIXYZoomSelectorMouseControl() override = default;

    bool IsDragging() const { return m_bDragging; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    // A move with a button held.
    void OnMouseMove(const GUI::IMouseEvent& event) override;

private:
    void StartViewCapture();
    void ResetView();
    void StopViewCapture();
    // Writes the zooms and offsets that make the band between the drag's
    // start and the point fill the view; answers the point as limited.
    Core::C2DPoint Zoom(Core::C2DPoint point);

    CGUIXYZoomSelector* m_pWidget;
    Core::C2DPoint m_start;
    bool m_bDragging = false;
};

class CGUIXYZoomSelector : public GUI::CLightWidget
{
public:
    // The parameters are not owned; each control follows its parameter until
    // connected to another one. The x and y controls' configurations give
    // the view's current zoom and offset on each axis.
    CGUIXYZoomSelector(TICaptureObject<float, Objects::IConstParamInfo>& x,
                       TICaptureObject<float, Objects::IConstParamInfo>& y,
                       TICaptureObject<float, Objects::IConstParamInfo>& xZoom,
                       TICaptureObject<float, Objects::IConstParamInfo>& yZoom,
                       TICaptureObject<float, Objects::IConstParamInfo>& xOffset,
                       TICaptureObject<float, Objects::IConstParamInfo>& yOffset);
    ~CGUIXYZoomSelector() override;

    Controls::CParamControl& GetXControl() { return m_x; }
    Controls::CParamControl& GetYControl() { return m_y; }
    Controls::CParamControl& GetXZoomControl() { return m_xZoom; }
    Controls::CParamControl& GetYZoomControl() { return m_yZoom; }
    Controls::CParamControl& GetXOffsetControl() { return m_xOffset; }
    Controls::CParamControl& GetYOffsetControl() { return m_yOffset; }
    CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return m_graphics; }
    CGUIXYZoomSelectorMouseControl& GetMouseControl() { return m_mouseControl; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseTarget() override { return m_mouseControl; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_xZoom;
    Controls::CParamControl m_yZoom;
    Controls::CParamControl m_xOffset;
    Controls::CParamControl m_yOffset;
    CGUIXYZoomSelectorGraphics m_graphics;
    CGUIXYZoomSelectorMouseControl m_mouseControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
