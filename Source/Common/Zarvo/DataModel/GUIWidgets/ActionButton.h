#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/DataModel/GUIWidgets/PushableImageGraphics.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"

// A push button that runs an action when it is clicked or when Return is
// pressed on it. It greys out and stops reacting while its action is
// disabled, and follows whichever action is connected to it.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The action a button runs, with the events raised around a change of it.
using CActionHolder = Core::TConnectablePointer<Objects::IConstAction>;

// The click logic of action buttons: a press shows the pushed image, a
// release that ends a push runs the action, with the pointer over the
// widget for the mouse and wherever it is for Return. Dragging out lets go
// without running and dragging back in pushes again. The action runs inside
// the release handler, as its last step, after the event was passed on to the
// wrapped target (as every event is): an action may delete the button.
class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // None is owned; all must outlive the control.
    CActionButtonUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget,
                             GUI::ILightWidget& widget, CActionHolder& action, CPushableWidgetState& state);
    ~CActionButtonUserControl() override = default;

    CActionButtonUserControl(const CActionButtonUserControl&) = delete;
    CActionButtonUserControl& operator=(const CActionButtonUserControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;

    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    void Press();
    // Lets go; true when the button showed pushed, so that the release
    // counts as a click.
    bool Release();
    void ReleaseAndRun(bool pointerOver);
    void Run();

    GUI::ILightWidget* m_pWidget;
    bool m_bWasPushedWhenLeft = false;
    CActionHolder* m_pAction;
    CPushableWidgetState* m_pState;
};

// What every action button has, whatever draws it: the action it runs with
// the events around a change of it, the pushable state, the click logic,
// and the widget's enabled state following the action's. The derived button
// builds its graphics and then calls Start; its destructor disconnects them.
class CActionButtonBase : public GUI::CLightWidget
{
public:
    ~CActionButtonBase() override;

    // Connect another action here; the button follows its enabled state.
    CActionHolder& GetActionHolder() { return m_action; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CActionButtonUserControl& GetUserControl() { return m_userControl; }

    GUI::IMouseTarget& GetMouseTarget() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_userControl; }

protected:
    // The action is not owned and must stay until another one is connected
    // or the button is gone.
    explicit CActionButtonBase(Objects::IConstAction& action);

    // Once the graphics exist: the first state value, the graphics
    // connected, then the enabled state and the action holder followed.
    void Start();

private:
    void OnActionConnected();
    void OnActionConnecting();
    void OnActionEnableChanged();

    CActionHolder m_action;
    CPushableWidgetState m_state;
    CActionButtonUserControl m_userControl;
    Core::TCommand<CActionButtonBase> m_connectedCommand;
    Core::TCommand<CActionButtonBase> m_connectingCommand;
    Core::TCommand<CActionButtonBase> m_enableChangedCommand;
};

// The action button drawn with one image per state.
class CGUIImageActionButton : public CActionButtonBase
{
public:
    explicit CGUIImageActionButton(Objects::IConstAction& action);
    ~CGUIImageActionButton() override;

    CPushableImageWidgetGraphics& GetButtonGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    CPushableImageWidgetGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
