#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/GUI/Button.h"
#include "Zarvo/GUI/Native/Widget.h"

// The push button and the check box: native child widgets whose views are
// the display layer's buttons. A click of the control (by the pointer, the
// keyboard or PerformClick) runs the widget's click command through an action
// target; the widget then raises its click event.
//
// Both exist before their views: the constructor sets the default size,
// setters store their value and pass it on when the view exists, and
// creation applies what was stored.
namespace Zarvo
{
namespace GUI
{

class COSXActionTarget;

// Told of every click of a check box, before its click event is raised.
class IButtonEventsHandler
{
public:
    virtual void OnClick() = 0;
    virtual ~IButtonEventsHandler() = default;
};

namespace Widgets
{

// A push button, 80 x 25 at first, that can become the key view and be its
// window's default button.
class CButton : public CWidget, public virtual IButton
{
public:
    CButton();
    ~CButton() override;

    bool DoCreate(IWidget* parent) override;

    // UTF-8; null is taken as empty.
    void SetTitle(const char* title);
    // Raised once per click, after the control's action.
    Core::IEventProvider& GetClickEvent() { return m_clickEvent; }

    // IButton. Without a view (or outside a window) SetDefault does nothing;
    // false stops the default only when this button is the default.
    void SetDefault(bool isDefault) override;
    void PerformClick() override;

    // The click command's target: raises the click event.
    void OnNativeClick();

    // A second press of a double click reaches the control too, so that it
    // is a click of its own.
    void OnNativeInputEvent(const INativeEvent& event) override;

private:
    Core::CEventProvider m_clickEvent;
    COSXActionTarget* m_actionTarget = nullptr;
    Core::TCommand<CButton> m_clickCommand;
    Core::CCharString m_title;
};

// A two-state check box, 18 x 18 at first, or with the push-button look a
// button that stays pushed on until clicked again. The derived class supplies
// the handler told of each click; the state it reads there is the new one.
class CCheckBoxBase : public CWidget
{
public:
    CCheckBoxBase();
    ~CCheckBoxBase() override;

    // Applies the stored look and title, then invalidates the whole widget
    // through InvalidateAll, where a derived class may bring the check state
    // up to date.
    bool DoCreate(IWidget* parent) override;

    virtual IButtonEventsHandler* GetEventsHandler() = 0;

    // UTF-8; null is taken as empty.
    void SetTitle(const char* title);
    void SetPushButtonLook(bool pushButtonLook);
    bool HasPushButtonLook() const { return m_pushButtonLook; }
    // Changes the state without telling the handler or raising the event.
    // Without a view nothing changes.
    void SetChecked(bool checked);
    // False without a view.
    bool IsChecked() const;
    Core::IEventProvider& GetClickEvent() { return m_clickEvent; }

    // The click command's target: tells the handler, then raises the event.
    void OnNativeClick();

    void OnNativeInputEvent(const INativeEvent& event) override;

private:
    void ApplyLook();

    Core::CEventProvider m_clickEvent;
    COSXActionTarget* m_actionTarget = nullptr;
    Core::TCommand<CCheckBoxBase> m_clickCommand;
    bool m_pushButtonLook = false;
    Core::CCharString m_title;
};

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
