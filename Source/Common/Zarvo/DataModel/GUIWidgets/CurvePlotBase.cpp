#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CPlotGraphicsBase::CPlotGraphicsBase()
    : m_redrawCommand(&CPlotGraphicsBase::OnRedraw, this),
      m_offsetRangeCommand(&CPlotGraphicsBase::OnOffsetRangeChanged, this)
{
    AnnounceOffsetRangeOn(GetSizeChangedProvider());
}

CPlotGraphicsBase::~CPlotGraphicsBase()
{
    for (Core::IEventProvider* source : m_redrawSources)
        source->RemoveListener(static_cast<Core::ICommand*>(&m_redrawCommand));
    for (Core::IEventProvider* source : m_offsetRangeSources)
        source->RemoveListener(static_cast<Core::ICommand*>(&m_offsetRangeCommand));
}

bool CPlotGraphicsBase::IsTransparent() const
{
    return true;
}

void CPlotGraphicsBase::SetColor(const Graphics::CColor& color)
{
    Change(m_color, color);
}

void CPlotGraphicsBase::SetPenStyle(int style)
{
    Change(m_nPenStyle, style);
}

void CPlotGraphicsBase::RedrawOn(Core::IEventProvider& event)
{
    event.AddListener(static_cast<Core::ICommand*>(&m_redrawCommand));
    m_redrawSources.push_back(&event);
}

void CPlotGraphicsBase::AnnounceOffsetRangeOn(Core::IEventProvider& event)
{
    event.AddListener(static_cast<Core::ICommand*>(&m_offsetRangeCommand));
    m_offsetRangeSources.push_back(&event);
}

void CPlotGraphicsBase::UsePen(Graphics::IDrawSurface& surface) const
{
    surface.SetTextMode(true);
    SetPen(surface, m_color, m_nPenStyle);
}

float CPlotGraphicsBase::OffsetRange(const Controls::IParamViewerConfig& config, int length)
{
    return (config.GetZoom() - 1.0f) * static_cast<float>(length);
}

void CPlotGraphicsBase::OnRedraw()
{
    RequestRedraw();
}

void CPlotGraphicsBase::OnOffsetRangeChanged()
{
    m_offsetRangeEvent.Notify();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
