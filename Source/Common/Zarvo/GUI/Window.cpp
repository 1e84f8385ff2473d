#include "Zarvo/GUI/Window.h"

#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/GUI/WidgetRoot.h"

#include <algorithm>
#include <cmath>

namespace Zarvo
{
namespace GUI
{

CWindowRoot::CWindowRoot()
    : m_resizeCommand(&CWindowRoot::OnContentSizeChanged, this),
      m_contentDestroyingCommand(&CWindowRoot::OnContentDestroying, this)
{
}

CWindowRoot::~CWindowRoot()
{
    m_destroyingEvent.Notify();
    m_handle = nullptr;
    StopFollowingContent();
    m_contentWidget.Reset();
}

void CWindowRoot::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Layer windows have no enabled state of their own.
    m_enableEvent.Notify();
}

NativeWindowHandle CWindowRoot::GetParentWindow() const
{
    return Native::GetParentWindow(m_handle);
}

void CWindowRoot::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Native::ShowWindow(m_handle, visible);
    m_visibilityEvent.Notify();
}

bool CWindowRoot::IsShown() const
{
    return Native::IsWindowVisible(m_handle);
}

void CWindowRoot::SetPosition(const Core::C2DPoint& position)
{
    m_position = position;
    if (m_handle && GetPosition() != position)
        Native::SetWindowPosition(m_handle, position);
    m_position = position;
}

void CWindowRoot::Move(const Core::C2DPoint& offset)
{
    if (m_handle)
    {
        Native::MoveWindowBy(m_handle, offset);
        return;
    }
    m_position = Core::C2DPoint(m_position.x + offset.x, m_position.y + offset.y);
}

Core::C2DPoint CWindowRoot::GetPosition() const
{
    if (m_handle)
        m_position = Native::GetWindowScreenPosition(m_handle);
    return m_position;
}

void CWindowRoot::BringToFront()
{
    Native::OrderFrontAndMakeKey(m_handle);
}

bool CWindowRoot::IsTransparent() const
{
    return !Native::GetWindowAlpha(m_handle);
}

void CWindowRoot::SetFocus(bool focus)
{
    if (focus)
        Native::MakeKeyWindow(m_handle);
}

bool CWindowRoot::HasFocus() const
{
    return Native::IsKeyWindow(m_handle);
}

void CWindowRoot::SetOpacity(float opacity)
{
    const float clamped = std::isnan(opacity) ? 1.0f : std::min(1.0f, std::max(0.0f, opacity));
    if (clamped == m_opacity)
        return;
    m_opacity = clamped;
    Native::SetWindowAlpha(m_handle, clamped);
    m_opacityEvent.Notify();
}

void CWindowRoot::MakeTopMost()
{
    Native::RaiseWindow(m_handle);
}

void CWindowRoot::SetTitle(const char* title)
{
    m_title = Core::CCharString(title);
    Native::SetWindowTitle(m_handle, title);
}

const char* CWindowRoot::GetTitle() const
{
    if (m_handle)
        Native::GetWindowTitle(m_handle, m_title);
    return m_title.GetString();
}

void CWindowRoot::SetSize(const Core::C2DSize& size)
{
    m_size = size;
    if (m_handle && GetSize() != size)
        Native::SetWindowSize(m_handle, size);
    m_size = size;
}

Core::C2DSize CWindowRoot::GetSize() const
{
    if (!m_handle)
        return Core::C2DSize(0, 0);
    m_size = Native::GetWindowFrameSize(m_handle);
    return m_size;
}

void CWindowRoot::DestroyNative()
{
    Native::CloseWindow(m_handle);
}

Core::C2DSize CWindowRoot::GetClientSize() const
{
    return m_handle ? Native::GetWindowClientSize(m_handle) : Core::C2DSize(0, 0);
}

Core::C2DRectangle CWindowRoot::GetClientRect() const
{
    return Native::GetWindowClientRect(m_handle);
}

void CWindowRoot::HoldContentWidget(IWidget* widget, bool owned)
{
    StopFollowingContent();
    m_contentWidget.Set(widget, owned ? 1 : 0);
    if (!widget)
        return;
    widget->GetSizeChangedProvider().AddListener(&m_resizeCommand);
    if (auto* root = dynamic_cast<CWidgetRoot*>(widget))
        root->GetDestroyingProvider().AddListener(&m_contentDestroyingCommand);
}

void CWindowRoot::StopFollowingContent()
{
    IWidget* widget = m_contentWidget.Get();
    if (!widget)
        return;
    widget->GetSizeChangedProvider().RemoveListener(&m_resizeCommand);
    if (auto* root = dynamic_cast<CWidgetRoot*>(widget))
        root->GetDestroyingProvider().RemoveListener(&m_contentDestroyingCommand);
}

void CWindowRoot::OnContentDestroying()
{
    StopFollowingContent();
    // Let go without deleting: the widget is being destroyed already.
    m_contentWidget.SetOwnership(0);
    m_contentWidget.Set(nullptr, 0);
}

void CWindowRoot::OnContentSizeChanged()
{
    IWidget* widget = m_contentWidget.Get();
    if (!widget)
        return;
    const Core::C2DSize frame = GetSize();
    const Core::C2DSize content = widget->GetSize();
    const Core::C2DRectangle client = GetClientRect();
    SetSize(Core::C2DSize(frame.width + content.width - client.width, frame.height + content.height - client.height));
}

} // namespace GUI
} // namespace Zarvo
