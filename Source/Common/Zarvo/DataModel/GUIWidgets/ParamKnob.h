#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/FilmStripGraphics.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/ImageDrawers.h"

// The film-strip knob and its three parts, each reusable on its own: the
// mouse logic (drag, wheel, reset, fine-edit dialog), the key logic (steps,
// pages, reset, fine-edit dialog) and the film-strip graphics. Every change
// they make is framed as an edit gesture of the control: a drag from press to
// release, a key step from key down to key up, each wheel step and each
// reset by mouse on its own; the reset key opens none.
//
// Positions, not values: the parts read the control's displayed position
// (0 to 1) and write positions, which the control maps to values.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysParamFineEditDialog;

// The pointer travel, in pixels, that moves a knob over its whole range.
constexpr int kDefaultPixelRange = 60;

// The step rules that every dragged or stepped axis shares.
// A pixel range of 0 or less counts as none (0).
float PixelRangeOf(int pixels);
// 1, or 1 / the fine ratio while the control is in fine mode.
float FineScaleOf(const Controls::IParamControl& control);
// The position change of `units` steps: positions on a stepped view (none
// when at most one is visible), else pixels' worth of the range (none for a
// pixel range of 0), finer in fine mode.
float StepOf(const Controls::IParamControl& control, float pixelRange, float units);

// Drags a position with the pointer (vertical unless horizontal; upwards and
// rightwards raise it), absolutely from where the press took its reference:
// dragging past an end stays there until the pointer comes back. Shift
// drags finely (the control's fine ratio), and pressing or releasing it
// during a drag continues from where the knob stands. Option-click and a
// right click reset to the default; the wheel steps one position or one
// pixel's worth; a double click opens the fine-edit dialog. During a drag,
// a right click and a wheel step change the value inside the drag's gesture
// (which only the drag's release ends) and the drag goes on from the new
// value. Every event is passed on to the wrapped target.
class CParamKnobMouseControl : public GUI::CMouseTarget
{
public:
    // The state (not owned, may be null) shows pushed while dragging; the
    // widget places the dialog; neither is owned.
    CParamKnobMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget, CPushableWidgetState* state,
                           Controls::IParamControl& control);
    ~CParamKnobMouseControl() override;

    CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
    CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;

    // 0 or less leaves the value alone on drags and pixel-based wheel steps.
    void SetPixelRange(int pixels);
    float GetPixelRange() const { return m_fPixelRange; }
    void SetHorizontal(bool horizontal) { m_bHorizontal = horizontal; }
    bool IsHorizontal() const { return m_bHorizontal; }
    bool IsDragging() const { return m_bDragging; }
    // The dialog last opened, or null.
    CGUISysParamFineEditDialog* GetDialog() const { return m_pDialog; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    // A move with a button held.
    void OnMouseMove(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

protected:
    GUI::ILightWidget& GetWidget() const { return *m_pWidget; }
    Controls::IParamControl& GetControl() const { return *m_pControl; }
    // 1, or 1 / fine ratio in fine mode.
    float GetScale() const;

private:
    // The drag goes on from where the pointer and the value stand.
    void RebaseDrag();

    GUI::ILightWidget* m_pWidget;
    Controls::IParamControl* m_pControl;
    CPushableWidgetState* m_pState;
    bool m_bDragging = false;
    bool m_bFineAtReference = false;
    Core::C2DPoint m_referencePoint;
    Core::C2DPoint m_lastPoint;
    float m_fReferencePosition = 0.0f;
    float m_fPixelRange = static_cast<float>(kDefaultPixelRange);
    bool m_bHorizontal = false;
    CGUISysParamFineEditDialog* m_pDialog = nullptr;
};

// Steps a position with keys: the arrows move the position (up and right
// raise it), '+' and '-' the value (they follow a reversed view), Page Up and
// Page Down move by the control's page factor, 'D' resets without a gesture,
// 'E' opens the fine-edit dialog and Shift holds fine mode. A step key opens
// a gesture that its release ends; a release never ends a gesture that the
// keys did not open, nor one that a drag of the same widget holds.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget
{
public:
    CParamKnobKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget,
                              Controls::IParamControl& control);
    ~CParamKnobKeyboardControl() override;

    CParamKnobKeyboardControl(const CParamKnobKeyboardControl&) = delete;
    CParamKnobKeyboardControl& operator=(const CParamKnobKeyboardControl&) = delete;

    void SetPixelRange(int pixels);
    float GetPixelRange() const { return m_fPixelRange; }
    // The drag whose gesture a key release leaves alone (not owned; null for
    // none).
    void SetMouseControl(const CParamKnobMouseControl* mouse) { m_pMouse = mouse; }
    // The position change of one step: one visible position on a stepped
    // view (none when a single one is visible), else one pixel's worth.
    float GetStep() const;
    // Opens a gesture and moves by count pages.
    void StepPage(int count);
    CGUISysParamFineEditDialog* GetDialog() const { return m_pDialog; }

    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

    // The keys whose down opens a gesture: '+', '-', the arrows, Page Up and
    // Page Down.
    static bool IsStepKey(const GUI::IKeyEvent& event);

private:
    // The keys of the table; everything else goes to the wrapped target.
    static bool IsKnobKey(const GUI::IKeyEvent& event);
    // Opens a gesture unless one runs, remembering whether the keys did.
    void StartKeyCapture();
    void Step(float steps);

    Controls::IParamControl* m_pControl;
    float m_fPixelRange = static_cast<float>(kDefaultPixelRange);
    CGUISysParamFineEditDialog* m_pDialog = nullptr;
    GUI::ILightWidget* m_pWidget;
    const CParamKnobMouseControl* m_pMouse = nullptr;
    bool m_bKeyGesture = false;
};

// The knob's film strip: one strip per pushable state, whose frames also
// give the view its positions.
class CParamKnobGraphics : public TParamFilmStripGraphics<PushableWidget::EStateValue, PushableWidget::kStateCount>
{
public:
    // Neither is owned; both must outlive the graphics.
    CParamKnobGraphics(Controls::IParamViewer& view, Core::TIConstValue<PushableWidget::EStateValue>& state)
        : TParamFilmStripGraphics(view, state)
    {
    }
    ~CParamKnobGraphics() override = default;

    // The frames per strip (below 1 counts as 1), which also becomes the
    // view's positions count.
    void SetImagesCount(int count);
};

// The knob: a parameter shown as one frame of a film strip per state,
// changed by dragging, the wheel, keys, resets and the fine-edit dialog.
class CGUIImageParamKnob : public GUI::CLightWidget
{
public:
    // The parameter is not owned; the control follows it until connected to
    // another one.
    explicit CGUIImageParamKnob(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIImageParamKnob() override;

    // The pixel range of the drag and of the pixel-based steps.
    void SetPixelRange(int pixels);
    void SetHorizontal(bool horizontal);

    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
    CParamKnobMouseControl& GetMouseControl() { return m_mouseControl; }
    CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseTarget() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CParamKnobGraphics m_graphics;
    CParamKnobMouseControl m_mouseControl;
    CParamKnobKeyboardControl m_keyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
