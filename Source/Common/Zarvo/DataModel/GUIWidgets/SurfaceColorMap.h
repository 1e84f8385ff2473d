#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Controls/SurfaceViewer.h"
#include "Zarvo/DataModel/GUIWidgets/ColorScale.h"
#include "Zarvo/GUI/LightWidget.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The most samples that a colour map takes along one axis in one drawing,
// whatever its size, resolution or positions count asks for: the samples
// are worked out at every drawing and kept in a bitmap that never shrinks.
constexpr int kMaxColorMapSamples = 2048;

// Plots a function of two variables as colours: x from left to right, y
// from bottom to top, the value's position on the value axis (clamped to
// 0..1) coloured through a two-colour HSV gradient from the low to the high
// colour. The surface is sampled `resolution` times per pixel along each
// axis, or once per visible position along an axis that has positions, the
// samples spread from edge to edge and each shown as a sharp block; at most
// kMaxColorMapSamples are taken per axis. Sampling is done again at every
// drawing.
//
// Before any samples were worked out (a first drawing with fewer than two
// samples along an axis) the rectangle is filled with the low colour; later
// drawings with too few samples show the last samples again. The viewer is
// not owned and must outlive the drawer.
class CGUISurfaceColorMapDrawer : public CColorPlotGraphics
{
public:
    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer);
    ~CGUISurfaceColorMapDrawer() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;

    // The low and high colours, the resolution and the anti-alias flag: each
    // setter stores a different value, raises the settings-changed event and
    // asks for a full redraw.
    // Samples per pixel along each axis (1 at first); 0, negative or not
    // finite takes no new samples.
    void SetResolution(float resolution);
    float GetResolution() const { return m_fResolution; }
    // Kept for the skin; the drawing does not use it.
    void SetAntiAlias(bool antiAlias);
    bool GetAntiAlias() const { return m_bAntiAlias; }

    // How many pixels the zoomed plot reaches beyond the drawer:
    // (x zoom - 1) x width and (y zoom - 1) x height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Raised when the size or the zoom of an axis changed.
    Core::IEventProvider& GetExtraPixelsEvent() { return m_extraPixelsEvent; }
    // Raised when a colour, the resolution or the anti-alias flag changed.
    Core::IEventProvider& GetSettingsChangedEvent() { return m_settingsChangedEvent; }

protected:
    void SettingsChanged() override;

private:
    // The samples along an axis of `length` pixels.
    int SampleCount(const Controls::IParamViewerConfig& config, int length) const;
    void OnExtraPixelsChanged();
    void OnViewChanged();

    Controls::ISurfaceViewer* m_pViewer;
    Core::CEventProvider m_settingsChangedEvent;
    Core::CEventProvider m_extraPixelsEvent;
    float m_fResolution = 1.0f;
    bool m_bAntiAlias = false;
    Core::TCommand<CGUISurfaceColorMapDrawer> m_extraPixelsCommand;
    Core::TCommand<CGUISurfaceColorMapDrawer> m_redrawCommand;
};

// The colour map widget over a surface: a surface viewer with its x, y and
// value configurations (rebind it with GetSurfaceViewer().Connect) and the
// drawer that plots it. Display-only: the pointer passes through. The
// surface is not owned.
class CGUISurfaceColorMap : public GUI::CLightWidget
{
public:
    explicit CGUISurfaceColorMap(
        TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface);
    ~CGUISurfaceColorMap() override;

    CGUISurfaceColorMapDrawer& GetGraphics() override;
    using GUI::CLightWidget::GetGraphics;
    Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }

private:
    Controls::CSurfaceViewer m_viewer;
    CGUISurfaceColorMapDrawer m_drawer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
