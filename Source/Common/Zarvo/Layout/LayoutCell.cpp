#include "Zarvo/Layout/LayoutCell.h"

#include "Zarvo/Layout/GroupLayoutCell.h"

#include <algorithm>

namespace Zarvo
{
namespace Layout
{

int ToLayoutLength(double length)
{
    if (!(length == length))
        return 0;
    const double held = std::max(-double(kMaxLayoutLength), std::min(double(kMaxLayoutLength), length));
    return static_cast<int>(held);
}

float FlexWeight(float flex)
{
    return flex > 0.0f ? std::min(flex, kMaxFlex) : 0.0f;
}

CLayoutCell::CLayoutCell()
{
    m_dirty.SetDirty();
}

Core::C2DSize CLayoutCell::GetSize() const
{
    return m_size;
}

Core::IEventProvider& CLayoutCell::GetSizeChangedProvider() const
{
    return m_sizeChanged;
}

void CLayoutCell::SetSize(const Core::C2DSize& size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_dirty.SetDirty();
    m_sizeChanged.Notify();
}

void CLayoutCell::Layout(const Core::C2DPoint& position)
{
    UpdateSize();
    Place(position);
}

void CLayoutCell::Replace()
{
    Layout(m_position);
}

bool CLayoutCell::HasParent() const
{
    return m_pParent != nullptr;
}

void CLayoutCell::SetParent(IGroupLayoutCell* parent)
{
    m_pParent = parent;
}

void CLayoutCell::Detach()
{
    if (m_pParent == nullptr)
        return;
    m_pParent->RemoveCell(this, false);
    m_pParent = nullptr;
}

void CLayoutCell::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    m_bVisible = visible;
    m_bVisibilityChanged = true;
    Relayout();
}

bool CLayoutCell::IsVisible() const
{
    return m_bVisible;
}

bool CLayoutCell::IsDisplayed() const
{
    if (!m_bVisible)
        return false;
    return m_pParent == nullptr || m_pParent->IsDisplayed();
}

void CLayoutCell::SetAttached(bool attached)
{
    m_bAttached = attached;
    if (attached && m_dirty.IsDirty())
        Relayout();
}

bool CLayoutCell::IsAttached() const
{
    return m_bAttached;
}

void CLayoutCell::Relayout()
{
    m_dirty.SetDirty();
    if (!m_bAttached)
        return;
    const Core::C2DSize before = m_size;
    UpdateSize();
    if (m_bVisibilityChanged && m_pParent != nullptr)
    {
        m_bVisibilityChanged = false;
        m_pParent->Relayout();
    }
    else if (m_size != before && m_pParent != nullptr)
    {
        m_bVisibilityChanged = false;
        m_pParent->Relayout();
    }
    else
    {
        m_bVisibilityChanged = false;
        Place(m_position);
    }
}

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : ILayoutOptions(), hAlign(other.hAlign), vAlign(other.vAlign), hPosition(other.hPosition),
      vPosition(other.vPosition), hPositionSet(other.hPositionSet), vPositionSet(other.vPositionSet),
      widthPercent(other.widthPercent), heightPercent(other.heightPercent), flex(other.flex)
{
}

void CLayoutOptions::SetVAlign(Core::Align::EVAlign align)
{
    if (align == vAlign)
        return;
    vAlign = align;
    m_changed.Notify();
}

void CLayoutOptions::SetHAlign(Core::Align::EHAlign align)
{
    if (align == hAlign)
        return;
    hAlign = align;
    m_changed.Notify();
}

void CLayoutOptions::SetHPosition(int position)
{
    if (position == hPosition && hPositionSet)
        return;
    hPosition = position;
    hPositionSet = true;
    m_changed.Notify();
}

void CLayoutOptions::SetVPosition(int position)
{
    if (position == vPosition && vPositionSet)
        return;
    vPosition = position;
    vPositionSet = true;
    m_changed.Notify();
}

void CLayoutOptions::SetWidthPercent(float percent)
{
    if (percent == widthPercent)
        return;
    widthPercent = percent;
    m_changed.Notify();
}

void CLayoutOptions::SetHeightPercent(float percent)
{
    if (percent == heightPercent)
        return;
    heightPercent = percent;
    m_changed.Notify();
}

void CLayoutOptions::SetFlex(float value)
{
    if (value == flex)
        return;
    flex = value;
    m_changed.Notify();
}

} // namespace Layout
} // namespace Zarvo
