#include "Zarvo/DataModel/GUIWidgets/SurfaceColorMap.h"

#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"

#include <algorithm>
#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DSize;

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer)
    : m_pViewer(&viewer), m_extraPixelsCommand(&CGUISurfaceColorMapDrawer::OnExtraPixelsChanged, this),
      m_redrawCommand(&CGUISurfaceColorMapDrawer::OnViewChanged, this)
{
    GetSizeChangedProvider().AddListener(&m_extraPixelsCommand);
    m_pViewer->GetZoomChangedEvent().AddListener(&m_extraPixelsCommand);
    m_pViewer->GetChangedEvent().AddListener(&m_redrawCommand);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer()
{
    m_pViewer->GetChangedEvent().RemoveListener(&m_redrawCommand);
    m_pViewer->GetZoomChangedEvent().RemoveListener(&m_extraPixelsCommand);
    GetSizeChangedProvider().RemoveListener(&m_extraPixelsCommand);
}

int CGUISurfaceColorMapDrawer::SampleCount(const Controls::IParamViewerConfig& config, int length) const
{
    double count = std::floor(static_cast<double>(length) * m_fResolution);
    const float positions = config.GetVisiblePositionsCount();
    if (positions != -1.0f)
        count = std::trunc(static_cast<double>(positions) + 0.5);
    if (!(count >= 0.0))
        return 0;
    return static_cast<int>(std::min(count, static_cast<double>(kMaxColorMapSamples)));
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
    const C2DSize size = GetSize();
    const int columns = SampleCount(m_pViewer->GetXViewerConfig(), size.width);
    const int rows = SampleCount(m_pViewer->GetYViewerConfig(), size.height);
    CColorSampleGrid& samples = GetSamples();
    if (columns >= 2 && rows >= 2 && samples.Prepare(columns, rows))
    {
        for (int j = 0; j < columns; ++j)
        {
            const float x = static_cast<float>(static_cast<double>(j) / (columns - 1));
            for (int r = 0; r < rows; ++r)
            {
                const float y = static_cast<float>(static_cast<double>(r) / (rows - 1));
                // y grows upwards: sample row 0 is the bottom row.
                samples.Set(j, rows - 1 - r, ColorAt(m_pViewer->ValueAt(true, x, y)));
            }
        }
        samples.Commit();
    }
    DrawSamples(surface);
}

void CGUISurfaceColorMapDrawer::SetResolution(float resolution)
{
    if (StoreChanged(m_fResolution, resolution))
        SettingsChanged();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool antiAlias)
{
    if (StoreChanged(m_bAntiAlias, antiAlias))
        SettingsChanged();
}

float CGUISurfaceColorMapDrawer::GetXExtraPixels() const
{
    return (m_pViewer->GetXViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CGUISurfaceColorMapDrawer::GetYExtraPixels() const
{
    return (m_pViewer->GetYViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CGUISurfaceColorMapDrawer::SettingsChanged()
{
    m_settingsChangedEvent.Notify();
    // What is drawn changed: show it now rather than at whatever redraw
    // comes next.
    CColorPlotGraphics::SettingsChanged();
}

void CGUISurfaceColorMapDrawer::OnExtraPixelsChanged()
{
    m_extraPixelsEvent.Notify();
}

void CGUISurfaceColorMapDrawer::OnViewChanged()
{
    RequestRedraw();
}

// ---------------------------------------------------------------------------
// CGUISurfaceColorMap

CGUISurfaceColorMap::CGUISurfaceColorMap(
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface)
    : m_viewer(surface), m_drawer(m_viewer)
{
    SetHitTestEnabled(false);
    ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap()
{
    DisconnectGraphics();
}

CGUISurfaceColorMapDrawer& CGUISurfaceColorMap::GetGraphics()
{
    return m_drawer;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
