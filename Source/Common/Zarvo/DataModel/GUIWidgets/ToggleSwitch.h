#pragma once

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/PushableImageGraphics.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"

// A momentary switch: while it is held down, by the mouse or by a key, its
// parameter sits at position 1; let go, it returns to position 0. Holding and
// letting go are the begin and the end of one edit gesture. It shows its own
// state (pushed while held), not the parameter's value; a parameter that
// must stay on or off takes a parameter button instead.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The hold logic of momentary switches. Dragging out while held lets go and
// dragging back in holds again; Return, the arrows and the page keys hold
// while they are down. Every event is passed on to the wrapped target.
class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // None is owned; all must outlive the control.
    CToggleSwitchUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget,
                             GUI::ILightWidget& widget, Controls::IParamControl& control,
                             CPushableWidgetState& state);
    ~CToggleSwitchUserControl() override = default;

    CToggleSwitchUserControl(const CToggleSwitchUserControl&) = delete;
    CToggleSwitchUserControl& operator=(const CToggleSwitchUserControl&) = delete;

    // Held: opens the gesture and sets position 1; let go: sets position 0
    // and ends it. Nothing when the switch already is as asked.
    void SetPushed(bool pushed);
    bool IsPushed() const { return m_bPushed; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;

    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    GUI::ILightWidget* m_pWidget;
    bool m_bPushed = false;
    bool m_bWasPushedWhenLeft = false;
    Controls::IParamControl* m_pControl;
    CPushableWidgetState* m_pState;
};

// What every momentary switch has, whatever draws it: the control with two
// positions, the pushable state and the hold logic. The derived switch builds
// its graphics and then calls Start; its destructor calls Stop.
class CParamToggleSwitchBase : public GUI::CLightWidget
{
public:
    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CToggleSwitchUserControl& GetUserControl() { return m_userControl; }

    GUI::IMouseTarget& GetMouseTarget() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_userControl; }

protected:
    // The parameter is not owned; the control follows it until connected to
    // another one, with two positions until told otherwise.
    explicit CParamToggleSwitchBase(TICaptureObject<float, Objects::IConstParamInfo>& param);

    // Once the graphics exist: the first state value, the focus taken on
    // entry, two positions, the graphics connected.
    void Start();
    // While the graphics still exist: a switch that goes while held lets go
    // of its parameter, then the graphics are disconnected.
    void Stop();

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CToggleSwitchUserControl m_userControl;
};

// The momentary switch drawn with one image per state.
class CGUIImageParamToggleSwitch : public CParamToggleSwitchBase
{
public:
    explicit CGUIImageParamToggleSwitch(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIImageParamToggleSwitch() override;

    CPushableImageWidgetGraphics& GetSwitchGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    CPushableImageWidgetGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
