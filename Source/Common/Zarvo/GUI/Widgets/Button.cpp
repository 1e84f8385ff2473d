#include "Zarvo/GUI/Widgets/Button.h"

#include "Zarvo/GUI/Native/ActionTarget.h"

#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"

#include <memory>

namespace Zarvo
{
namespace GUI
{
namespace Widgets
{

namespace D = Platform::Display;
namespace C = Platform::Display::Controls;

namespace
{

// The view's action runs the widget's action target.
void ConnectAction(D::CView* view, COSXActionTarget* target)
{
    C::SetButtonAction(view, [target] { target->OnAction(nullptr); });
}

// A press after the first of a double click does not reach the mouse target
// as a press; the control still takes it, as it would any other press.
void PassRepeatedPress(CWidget& widget, const INativeEvent& event, const std::weak_ptr<int>& alive)
{
    const auto* native = dynamic_cast<const Private::COSXNativeNSEvent*>(&event);
    const D::EventRecord* record = native ? native->GetRecord() : nullptr;
    if (!record || record->type != D::kEventLeftMouseDown || record->clickCount <= 1 || alive.expired())
        return;
    // Only when the default mouse target would have passed it on.
    if (&widget.GetMouseTarget() == &widget.CWidget::GetMouseTarget())
        widget.CallNativeDefault(event);
}

} // namespace

// ---- Push button --------------------------------------------------------------

CButton::CButton() : m_clickCommand(&CButton::OnNativeClick, this), m_title()
{
    m_actionTarget = Native::CreateActionTarget(&m_clickCommand);
    SetSize(Core::C2DSize(80, 25));
    SetCanBecomeKeyView(true);
}

CButton::~CButton()
{
    // A view kept alive by someone else must not reach the target any more.
    C::SetButtonAction(GetView(), nullptr);
    Native::ReleaseActionTarget(m_actionTarget);
    m_actionTarget = nullptr;
}

bool CButton::DoCreate(IWidget* parent)
{
    const bool created =
        CreateViewOfClass(parent ? parent->GetNativeHandle() : nullptr, &C::ButtonDelegate(), "CButton");
    if (D::CView* view = created ? GetView() : nullptr)
    {
        C::SetButtonType(view, C::kButtonMomentaryLight);
        ConnectAction(view, m_actionTarget);
        C::SetBezelStyle(view, C::kBezelRounded);
        C::SetButtonTitle(view, m_title.GetString());
    }
    return created;
}

void CButton::SetTitle(const char* title)
{
    m_title = title ? title : "";
    if (D::CView* view = GetView())
        C::SetButtonTitle(view, m_title.GetString());
}

void CButton::SetDefault(bool isDefault)
{
    D::CView* view = GetView();
    if (!view || !C::IsButtonView(view))
        return;
    D::CWindow* window = view->GetWindow();
    if (!window)
        return;
    if (isDefault)
        C::SetDefaultButton(window, view);
    else if (C::GetDefaultButton(window) == view)
        C::SetDefaultButton(window, nullptr);
}

void CButton::PerformClick()
{
    C::PerformClick(GetView());
}

void CButton::OnNativeClick()
{
    m_clickEvent.Notify();
}

void CButton::OnNativeInputEvent(const INativeEvent& event)
{
    const std::weak_ptr<int> alive = GetLifeToken();
    CWidget::OnNativeInputEvent(event);
    PassRepeatedPress(*this, event, alive);
}

// ---- Check box ----------------------------------------------------------------

CCheckBoxBase::CCheckBoxBase() : m_clickCommand(&CCheckBoxBase::OnNativeClick, this), m_title()
{
    m_actionTarget = Native::CreateActionTarget(&m_clickCommand);
    SetSize(Core::C2DSize(18, 18));
    SetCanBecomeKeyView(true);
}

CCheckBoxBase::~CCheckBoxBase()
{
    C::SetButtonAction(GetView(), nullptr);
    Native::ReleaseActionTarget(m_actionTarget);
    m_actionTarget = nullptr;
}

bool CCheckBoxBase::DoCreate(IWidget* parent)
{
    const bool created =
        CreateViewOfClass(parent ? parent->GetNativeHandle() : nullptr, &C::ButtonDelegate(), "CCheckBoxBase");
    D::CView* view = created ? GetView() : nullptr;
    if (!view)
        return created;
    ApplyLook();
    ConnectAction(view, m_actionTarget);
    C::SetButtonTitle(view, m_title.GetString());
    InvalidateAll();
    return created;
}

void CCheckBoxBase::ApplyLook()
{
    D::CView* view = GetView();
    if (!view)
        return;
    if (m_pushButtonLook)
    {
        C::SetButtonType(view, C::kButtonPushOnPushOff);
        C::SetBezelStyle(view, C::kBezelRounded);
    }
    else
        C::SetButtonType(view, C::kButtonSwitch);
}

void CCheckBoxBase::SetTitle(const char* title)
{
    m_title = title ? title : "";
    if (D::CView* view = GetView())
        C::SetButtonTitle(view, m_title.GetString());
}

void CCheckBoxBase::SetPushButtonLook(bool pushButtonLook)
{
    m_pushButtonLook = pushButtonLook;
    ApplyLook();
}

void CCheckBoxBase::SetChecked(bool checked)
{
    C::SetButtonState(GetView(), checked ? C::kButtonStateOn : C::kButtonStateOff);
}

bool CCheckBoxBase::IsChecked() const
{
    return C::GetButtonState(GetView()) == C::kButtonStateOn;
}

void CCheckBoxBase::OnNativeClick()
{
    // The handler may delete the check box.
    const std::weak_ptr<int> alive = GetLifeToken();
    if (IButtonEventsHandler* handler = GetEventsHandler())
        handler->OnClick();
    if (!alive.expired())
        m_clickEvent.Notify();
}

void CCheckBoxBase::OnNativeInputEvent(const INativeEvent& event)
{
    const std::weak_ptr<int> alive = GetLifeToken();
    CWidget::OnNativeInputEvent(event);
    PassRepeatedPress(*this, event, alive);
}

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
