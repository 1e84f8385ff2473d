#pragma once

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"

// A button bound to a parameter: each click moves the parameter one position
// further, back to the first one after the last when looping, and a film
// strip shows the position. Press and release frame one edit gesture; the
// step happens at the release, and only when the pointer is still over the
// button.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The press and release logic of parameter buttons. Return, the arrows and
// the page keys press at key down and step at key up; "d" resets at key
// down. Shift at a press or release steps through the fine positions. Option
// and the right button reset to the default in a gesture of their own.
// Every event is passed on to the wrapped target.
class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // None is owned; all must outlive the control.
    CButtonUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget,
                       GUI::ILightWidget& widget, Controls::IParamControl& control,
                       CPushableWidgetState& state);
    ~CButtonUserControl() override = default;

    CButtonUserControl(const CButtonUserControl&) = delete;
    CButtonUserControl& operator=(const CButtonUserControl&) = delete;

    // Off: the last position stays instead of going back to the first.
    void SetLoop(bool loop) { m_bLoop = loop; }
    bool IsLoop() const { return m_bLoop; }

    // A press opens the gesture and shows the pushed image; a release ends
    // it, stepping first when `apply` holds and the button was pushed while
    // enabled. Nothing when the button already is as asked.
    void SetPushed(bool pushed, bool apply);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;

    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    // The next position: the current one rounded to the nearest visible
    // position and advanced by one, or the first after the last.
    void Step();

    GUI::ILightWidget* m_pWidget;
    bool m_bWasPushedWhenLeft = false;
    Controls::IParamControl* m_pControl;
    CPushableWidgetState* m_pState;
    bool m_bLoop = true;
};

// What every parameter button has, whatever draws it: the control, the
// pushable state and the press and release logic. The derived button builds
// its graphics and then calls Start; its destructor disconnects them.
class CParamButtonBase : public GUI::CLightWidget
{
public:
    // Off: the last position stays instead of going back to the first.
    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }

    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CButtonUserControl& GetUserControl() { return m_userControl; }

    GUI::IMouseTarget& GetMouseTarget() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_userControl; }

protected:
    // The parameter is not owned; the control follows it until connected to
    // another one.
    explicit CParamButtonBase(TICaptureObject<float, Objects::IConstParamInfo>& param);

    // Once the graphics exist: the first state value, the focus taken on
    // entry, the graphics connected.
    void Start();

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CButtonUserControl m_userControl;
};

// The parameter button drawn with the knob's film strip.
class CGUIImageParamButton : public CParamButtonBase
{
public:
    // The strip has 2 frames, which is also the positions count, until told
    // otherwise.
    explicit CGUIImageParamButton(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIImageParamButton() override;

    CParamKnobGraphics& GetButtonGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    CParamKnobGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
