#include "Zarvo/DataModel/GUIWidgets/ColorScale.h"

#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"

#include <algorithm>
#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace
{

// For each of `length` pixels the sample of `count` it falls on: the one
// under the pixel's centre.
void MapPixelsToSamples(std::vector<int>& sources, int length, int count)
{
    sources.resize(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
    {
        const long long sample = ((2LL * i + 1) * count) / (2LL * length);
        sources[static_cast<std::size_t>(i)] = static_cast<int>(std::min<long long>(sample, count - 1));
    }
}

} // namespace

// ---------------------------------------------------------------------------
// CColorSampleGrid

CColorSampleGrid::CColorSampleGrid() : m_samples(C2DSize(), 32), m_scaled(C2DSize(), 32)
{
}

bool CColorSampleGrid::Reserve(Graphics::CDIBBitmap& bitmap, const C2DSize& least)
{
    const C2DSize size = bitmap.GetSize();
    if (size.width < least.width || size.height < least.height)
        bitmap.SetSize(C2DSize(std::max(size.width, least.width), std::max(size.height, least.height)));
    return bitmap.GetPixels() != nullptr;
}

bool CColorSampleGrid::Prepare(int columns, int rows)
{
    const C2DSize before = m_samples.GetSize();
    const bool ready = Reserve(m_samples, C2DSize(columns, rows));
    if (m_samples.GetSize() != before)
    {
        // A new bitmap starts blank: the last samples are gone.
        m_nColumns = 0;
        m_nRows = 0;
    }
    m_nPreparedColumns = ready ? columns : 0;
    m_nPreparedRows = ready ? rows : 0;
    m_pPixels = static_cast<std::uint32_t*>(m_samples.GetPixels());
    m_nStride = m_samples.GetSize().width;
    return ready;
}

void CColorSampleGrid::Commit()
{
    m_nColumns = m_nPreparedColumns;
    m_nRows = m_nPreparedRows;
}

bool CColorSampleGrid::Draw(Graphics::IDrawSurface& surface, const C2DSize& size)
{
    if (!HasSamples())
        return false;
    if (size.width <= 0 || size.height <= 0)
        return true;
    if (!Reserve(m_scaled, size))
    {
        // No room for the scaled picture: the surface stretches the samples.
        surface.DrawBitmapStretched(m_samples,
                                    C2DRectangle(0, 0, m_nColumns, m_nRows),
                                    C2DRectangle(0, 0, size.width, size.height));
        return true;
    }
    MapPixelsToSamples(m_sourceColumns, size.width, m_nColumns);
    MapPixelsToSamples(m_sourceRows, size.height, m_nRows);
    const std::uint32_t* samples = static_cast<const std::uint32_t*>(m_samples.GetData());
    std::uint32_t* scaled = static_cast<std::uint32_t*>(m_scaled.GetPixels());
    const std::size_t scaledStride = static_cast<std::size_t>(m_scaled.GetSize().width);
    for (int y = 0; y < size.height; ++y)
    {
        const std::uint32_t* source = samples + static_cast<std::size_t>(m_sourceRows[y]) * m_nStride;
        std::uint32_t* row = scaled + static_cast<std::size_t>(y) * scaledStride;
        for (int x = 0; x < size.width; ++x)
            row[x] = source[m_sourceColumns[static_cast<std::size_t>(x)]];
    }
    surface.DrawBitmap(m_scaled, C2DPoint(0, 0), C2DPoint(0, 0), size);
    return true;
}

// ---------------------------------------------------------------------------
// CColorPlotGraphics

CColorPlotGraphics::CColorPlotGraphics()
{
    m_gradient.SetStartColor(m_lowColor);
    m_gradient.SetEndColor(m_highColor);
}

CColorPlotGraphics::~CColorPlotGraphics() = default;

bool CColorPlotGraphics::HitTest(const C2DPoint&) const
{
    return true;
}

bool CColorPlotGraphics::IsTransparent() const
{
    return false;
}

void CColorPlotGraphics::SetLowColor(const Graphics::CColor& color)
{
    if (!StoreChanged(m_lowColor, color))
        return;
    m_gradient.SetStartColor(color);
    SettingsChanged();
}

void CColorPlotGraphics::SetHighColor(const Graphics::CColor& color)
{
    if (!StoreChanged(m_highColor, color))
        return;
    m_gradient.SetEndColor(color);
    SettingsChanged();
}

void CColorPlotGraphics::SettingsChanged()
{
    RequestRedraw();
}

void CColorPlotGraphics::DrawSamples(Graphics::IDrawSurface& surface) const
{
    const C2DSize size = GetSize();
    if (m_samples.Draw(surface, size))
        return;
    surface.SaveState();
    surface.SetFillColor(m_lowColor);
    surface.FillRectangle(C2DRectangle(0, 0, size.width, size.height));
    surface.RestoreState();
}

// ---------------------------------------------------------------------------
// CColorScaleGraphics

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig& config)
    : m_pConfig(&config), m_redrawCommand(&CColorScaleGraphics::OnConfigChanged, this)
{
    m_pConfig->GetConfigChangedEvent().AddListener(&m_redrawCommand);
}

CColorScaleGraphics::~CColorScaleGraphics()
{
    m_pConfig->GetConfigChangedEvent().RemoveListener(&m_redrawCommand);
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
    const C2DSize size = GetSize();
    const bool vertical = m_nOrientation != 0;
    surface.SaveState();
    surface.ClipToRectangle(C2DRectangle(0, 0, size.width, size.height));

    double count = vertical ? size.height : size.width;
    const float positions = m_pConfig->GetVisiblePositionsCount();
    if (positions != -1.0f)
        count = std::trunc(static_cast<double>(positions) + 0.5);
    if (!(count >= 0.0))
        count = 0.0;
    const int bands = static_cast<int>(std::min(count, static_cast<double>(kMaxColorScaleBands)));

    CColorSampleGrid& strip = GetSamples();
    if (bands >= 2 && strip.Prepare(vertical ? 1 : bands, vertical ? bands : 1))
    {
        const Objects::IConstParamInfo& info = m_pConfig->GetParamInfo();
        const float min = info.GetMin();
        const float max = info.GetMax();
        for (int i = 0; i < bands; ++i)
        {
            // Position 0 at the left, or at the bottom of a vertical strip.
            const double along = static_cast<double>(i) / (bands - 1);
            const float position = static_cast<float>(vertical ? 1.0 - along : along);
            const float value = m_pConfig->PositionToValue(position);
            const Graphics::CColor color = ColorAt(max == min ? value - min : (value - min) / (max - min));
            if (vertical)
                strip.Set(0, i, color);
            else
                strip.Set(i, 0, color);
        }
        strip.Commit();
    }
    DrawSamples(surface);
    surface.RestoreState();
}

void CColorScaleGraphics::SetOrientation(int orientation)
{
    if (StoreChanged(m_nOrientation, orientation))
        RequestRedraw();
}

void CColorScaleGraphics::OnConfigChanged()
{
    RequestRedraw();
}

// ---------------------------------------------------------------------------
// CGUIColorScaleViewer

CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info) : m_config(info), m_graphics(m_config)
{
    SetHitTestEnabled(false);
    ConnectGraphics();
}

CGUIColorScaleViewer::~CGUIColorScaleViewer()
{
    DisconnectGraphics();
}

CColorScaleGraphics& CGUIColorScaleViewer::GetGraphics()
{
    return m_graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
