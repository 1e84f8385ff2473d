#include "Zarvo/GUI/Native/Tooltip.h"

#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"
#include "Zarvo/GUI/Window.h"
#include "Zarvo/Graphics/Font.h"

#include "Platform/Display/Tooltips.h"
#include "Platform/Display/View.h"

#include <cmath>
#include <string>

namespace Zarvo
{
namespace GUI
{
namespace Widgets
{

namespace D = Platform::Display;
using Core::C2DPoint;
using Core::C2DRectangle;

namespace
{

D::CView* ViewOf(IWidget* widget)
{
    return widget ? static_cast<D::CView*>(Native::AsNSView(widget->GetNativeHandle())) : nullptr;
}

// A framework rectangle of the view in the layer's terms.
D::SRect ToLayerRect(D::CView* view, const C2DRectangle& rect)
{
    const Native::NSRect r = Native::ToNativeViewRect(view, rect);
    return D::SRect{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                    static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
}

// Shown as far as its light ancestors go, and hit-testable: a light widget
// hidden by a container (an inactive page) keeps its rectangle in the host
// and must not answer for the widgets shown there.
bool IsReachable(const ILightWidget& widget)
{
    if (!widget.IsHitTestEnabled())
        return false;
    for (const ILightWidget* w = &widget; w != nullptr; w = w->GetParent())
        if (!w->IsVisible())
            return false;
    return true;
}

} // namespace

// What the display layer asks for the text: the tooltip passed as the
// rectangle's user data answers.
class CTooltipBase::COwner : public D::ITooltipOwner
{
public:
    bool GetTooltipText(D::CView& view, int, D::SPoint point, void* userData, std::string& text) override
    {
        const auto* tooltip = static_cast<const CTooltipBase*>(userData);
        if (tooltip == nullptr)
            return false;
        const C2DPoint local = Native::FromNativeViewPoint(&view, Native::NSPoint{double(point.x), double(point.y)});
        const char* value = nullptr;
        if (!tooltip->GetTextAt(local, value))
            return false;
        text = value != nullptr ? value : "";
        return true;
    }
};

CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>* text, bool)
    : m_text(text), m_font(new Graphics::CFont(static_cast<Graphics::CNativeFont*>(nullptr))),
      m_textListener(&CTooltipBase::OnTextChanged, this), m_sizeListener(&CTooltipBase::OnOwnerSizeChanged, this),
      m_owner(new COwner)
{
    if (m_text != nullptr)
        m_text->GetValueChangedEvent().AddListener(&m_textListener);
}

CTooltipBase::~CTooltipBase()
{
    if (m_text != nullptr)
        m_text->GetValueChangedEvent().RemoveListener(&m_textListener);
    Detach();
}

bool CTooltipBase::Create(IWidget* parent)
{
    Detach();
    if (parent == nullptr)
        return false;
    m_nativeOwner = parent;
    m_tag = Register();
    ListenToOwner();
    return true;
}

bool CTooltipBase::CreateInLightWidget(ILightWidget* parent)
{
    Detach();
    if (parent == nullptr)
        return false;
    m_lightOwner = parent;
    const bool hosted = parent->GetNativeHost() != nullptr;
    if (hosted)
        m_tag = Register();
    ListenToOwner();
    return hosted;
}

bool CTooltipBase::CreateInWindow(IWindow* parent)
{
    IWidget* content = parent != nullptr ? parent->GetContentWidget() : nullptr;
    if (content == nullptr)
        return false;
    return Create(content);
}

void CTooltipBase::ListenToOwner()
{
    if (Core::IEventProvider* event = GetOwnerSizeEvent())
        event->AddListener(&m_sizeListener);
}

void CTooltipBase::Detach()
{
    Unregister();
    if (Core::IEventProvider* event = GetOwnerSizeEvent())
        event->RemoveListener(&m_sizeListener);
    m_nativeOwner = nullptr;
    m_lightOwner = nullptr;
}

void CTooltipBase::OnOwnerSizeChanged()
{
    Unregister();
    m_tag = Register();
}

Core::IEventProvider* CTooltipBase::GetOwnerSizeEvent() const
{
    if (m_nativeOwner != nullptr)
        return &m_nativeOwner->GetSizeChangedProvider();
    // A light widget's size is its graphics' size, and only the graphics
    // report its changes.
    if (m_lightOwner != nullptr)
        return &m_lightOwner->GetGraphics().GetSizeChangedProvider();
    return nullptr;
}

int CTooltipBase::Register()
{
    D::CView* view = nullptr;
    C2DRectangle rect;
    if (m_nativeOwner != nullptr)
    {
        view = ViewOf(m_nativeOwner);
        rect.Set(C2DPoint(0, 0), m_nativeOwner->GetSize());
    }
    else if (m_lightOwner != nullptr)
    {
        view = ViewOf(m_lightOwner->GetNativeHost());
        if (view != nullptr)
            rect = GetRootPosition(*m_lightOwner);
    }
    if (view == nullptr)
        return -1;
    const int tag = D::AddTooltipRect(view, ToLayerRect(view, rect), m_owner.get(), this);
    m_registeredView = tag != -1 ? view : nullptr;
    return tag;
}

void CTooltipBase::Unregister()
{
    // The view that holds the rectangle is the one it was registered in: the
    // owner may have another view (or host) by now. The layer does not touch
    // a view that has ended, and an ended view took its rectangles with it.
    if (m_tag != -1)
        D::RemoveTooltip(m_registeredView, m_tag);
    m_tag = -1;
    m_registeredView = nullptr;
}

bool CTooltipBase::GetTextAt(const C2DPoint& pointInView, const char*& text) const
{
    bool hit = false;
    if (m_nativeOwner != nullptr)
    {
        hit = m_nativeOwner->HitTest(pointInView);
    }
    else if (m_lightOwner != nullptr && IsReachable(*m_lightOwner))
    {
        C2DRectangle rect;
        rect.Set(m_lightOwner->GetAbsolutePosition(), m_lightOwner->GetSize());
        if (rect.Contains(pointInView))
            hit = m_lightOwner->HitTest(C2DPoint(pointInView.x - rect.x, pointInView.y - rect.y));
    }
    if (!hit)
        return false;
    text = m_text != nullptr ? m_text->GetValue() : nullptr;
    if (text == nullptr)
        text = "";
    return true;
}

void CTooltipBase::SetFont(const Graphics::IFont& font)
{
    if (&font == m_font.get())
        return;
    m_font.reset(font.Clone());
}

void CTooltipBase::SetBackgroundColor(const Graphics::CColor&) {}
void CTooltipBase::SetTextColor(const Graphics::CColor&) {}
void CTooltipBase::SetDelay(int) {}
void CTooltipBase::SetShowTime(int) {}
void CTooltipBase::SetShowOnClick(bool) {}

Graphics::CColor CTooltipBase::GetBackgroundColor() const { return Graphics::CColor{0, 0, 0}; }
Graphics::CColor CTooltipBase::GetTextColor() const { return Graphics::CColor{0, 0, 0}; }

CTooltip::CTooltip(bool balloon) : Core::THolder<DataModel::CCaptureText>(""), CTooltipBase(&GetHeld(), balloon) {}

CTooltip::~CTooltip() = default;

void CTooltip::SetText(const char* text) { GetHeld().SetValue(text); }

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
