#include "Zarvo/GUI/WidgetRoot.h"

#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/Graphics/Cursor.h"

#include <algorithm>

namespace Zarvo
{
namespace GUI
{

CWidgetRoot::~CWidgetRoot()
{
    m_destroyingEvent.Notify();
    m_view = nullptr;
    delete m_cursor;
    m_cursor = nullptr;
}

void CWidgetRoot::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Native::SetViewEnabled(m_view, enabled);
    m_enableEvent.Notify();
}

NativeWindowHandle CWidgetRoot::GetParentWindow() const
{
    return Native::GetViewWindow(m_view);
}

void CWidgetRoot::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Native::SetViewVisible(m_view, visible);
    m_visibilityEvent.Notify();
}

bool CWidgetRoot::IsShown() const
{
    return Native::IsViewShown(m_view);
}

void CWidgetRoot::SetPosition(const Core::C2DPoint& position)
{
    m_position = position;
    if (m_view && GetPosition() != position)
        Native::SetViewPosition(m_view, position);
    m_position = position;
}

void CWidgetRoot::Move(const Core::C2DPoint& offset)
{
    if (m_view)
    {
        Native::MoveViewBy(m_view, offset);
        return;
    }
    m_position = Core::C2DPoint(m_position.x + offset.x, m_position.y + offset.y);
}

Core::C2DPoint CWidgetRoot::GetPosition() const
{
    if (m_view)
        m_position = Native::GetViewPosition(m_view);
    return m_position;
}

void CWidgetRoot::BringToFront()
{
    Native::BringViewToFront(m_view);
}

bool CWidgetRoot::IsTransparent() const
{
    return !m_view || !Native::IsViewOpaque(m_view);
}

void CWidgetRoot::SetFocus(bool focus)
{
    if (focus)
        Native::FocusView(m_view);
    else if (HasFocus())
        Native::UnfocusView(m_view);
}

bool CWidgetRoot::HasFocus() const
{
    return Native::HasKeyFocus(m_view);
}

void CWidgetRoot::SetOpacity(float opacity)
{
    const float clamped = std::min(1.0f, std::max(0.0f, opacity));
    if (clamped == m_opacity)
        return;
    m_opacity = clamped;
    InvalidateAll();
    m_opacityEvent.Notify();
}

void CWidgetRoot::SetVisibleFlag(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_visibilityEvent.Notify();
}

void CWidgetRoot::SetEnabledFlag(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_enableEvent.Notify();
}

bool CWidgetRoot::HitTest(const Core::C2DPoint& point) const
{
    return Native::HitTestView(m_view, point);
}

void CWidgetRoot::InvalidateAll()
{
    if (m_view && IsShown())
        Invalidate(GetClientRect());
}

void CWidgetRoot::SetCursor(const ICursor* cursor)
{
    delete m_cursor;
    m_cursor = cursor ? cursor->Clone() : nullptr;
}

IWidget* CWidgetRoot::GetParent()
{
    return Native::GetWidgetObject(Native::GetParentView(m_view));
}

void CWidgetRoot::SetParent(IWidget& parent)
{
    if (m_view)
        Native::SetViewParent(m_view, parent.GetNativeHandle());
}

void CWidgetRoot::PlaceAbove(IWidget& sibling)
{
    Native::PlaceViewAbove(m_view, sibling.GetNativeHandle());
}

Core::C2DPoint CWidgetRoot::GetNativePosition() const
{
    return m_view ? Native::GetViewPosition(m_view) : GetScreenPosition();
}

Core::C2DPoint CWidgetRoot::GetScreenPosition() const
{
    return m_view ? Native::GetViewScreenPosition(m_view) : m_position;
}

void CWidgetRoot::DestroyNative()
{
    Native::RemoveView(m_view);
    m_view = nullptr;
}

void CWidgetRoot::SetSize(const Core::C2DSize& size)
{
    m_size = size;
    if (m_view && Native::GetViewFrame(m_view) != size)
        Native::SetViewSize(m_view, size);
}

Core::C2DSize CWidgetRoot::GetSize() const
{
    if (m_view)
        m_size = Native::GetViewFrame(m_view);
    return m_size;
}

Core::C2DSize CWidgetRoot::GetClientSize() const
{
    return m_view ? Native::GetViewFrame(m_view) : m_size;
}

Core::C2DRectangle CWidgetRoot::GetClientRect() const
{
    if (m_view)
        return Native::GetViewClientRect(m_view);
    return Core::C2DRectangle(0, 0, m_size.width, m_size.height);
}

} // namespace GUI
} // namespace Zarvo
