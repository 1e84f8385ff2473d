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

class CGUIImageParamToggleSwitch : public GUI::CLightWidget
{
public:
    // The parameter is not owned; the control follows it until connected to
    // another one. The control has two positions until told otherwise.
    explicit CGUIImageParamToggleSwitch(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIImageParamToggleSwitch() override;

    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CPushableImageWidgetGraphics& GetSwitchGraphics() { return m_graphics; }
    CToggleSwitchUserControl& GetUserControl() { return m_userControl; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseTarget() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CPushableImageWidgetGraphics m_graphics;
    CToggleSwitchUserControl m_userControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
