#pragma once

#include "Zarvo/Core/Geometry.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/PlainDrawers.h"

// The scratch pad: an invisible zone that drives three parameters at once.
// Dragging moves x with horizontal travel and y with vertical travel
// (upwards raises y), relative to where the press found them; the wheel,
// '+' and '-' and the fine-edit dialog change z. Its mouse and key logic is
// also the joystick's.
//
// Each axis follows the knob's single-axis rules: positions, not values; a
// pixel range (pointer travel for the whole range, 40 by default) that
// counts as none at 0 or less; Shift for fine movement; Option-click and
// right click reset all three axes.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysParamFineEditDialog;

// The pointer travel, in pixels, that moves a pad axis over its whole range.
constexpr int kDefaultPadPixelRange = 40;

// Drags x and y from the press point, absolutely: past an end an axis stays
// there until the pointer comes back. Pressing or releasing Shift in
// mid-drag continues from where the axes stand at the new speed. The wheel
// steps z (whether or not z is enabled); a double click opens z's fine-edit
// dialog only while z is enabled. A drag is one gesture on x and y, each
// wheel step one on z, an Option-click one on each axis, a right click one
// on each axis for as long as the button is held (during a drag, x and y
// reset inside the drag's gestures, which only the drag's release ends, and
// the drag goes on from the defaults). Every event is passed on.
class CScratchPadMouseControl : public GUI::CMouseTarget
{
public:
    // None is owned; the widget hosts the dialog.
    CScratchPadMouseControl(GUI::IMouseTarget* target, GUI::ILightWidget& widget, Controls::IParamControl& x,
                            Controls::IParamControl& y, Controls::IParamControl& z);
    ~CScratchPadMouseControl() override;

    CScratchPadMouseControl(const CScratchPadMouseControl&) = delete;
    CScratchPadMouseControl& operator=(const CScratchPadMouseControl&) = delete;

    // 0 or less freezes the axis on drags (and z on pixel-based wheel steps).
    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    float GetXPixelRange() const { return m_fXPixelRange; }
    float GetYPixelRange() const { return m_fYPixelRange; }
    float GetZPixelRange() const { return m_fZPixelRange; }
    void EnableZ(bool enabled) { m_bZEnabled = enabled; }
    bool IsZEnabled() const { return m_bZEnabled; }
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

private:
    void SetDragFineMode(const GUI::IMouseEvent& event);

    GUI::ILightWidget* m_pWidget;
    Controls::IParamControl* m_pX;
    Controls::IParamControl* m_pY;
    Controls::IParamControl* m_pZ;
    bool m_bDragging = false;
    bool m_bFineAtReference = false;
    Core::C2DPoint m_referencePoint;
    Core::C2DPoint m_lastPoint;
    float m_fXReference = 0.0f;
    float m_fYReference = 0.0f;
    float m_fXPixelRange = static_cast<float>(kDefaultPadPixelRange);
    float m_fYPixelRange = static_cast<float>(kDefaultPadPixelRange);
    float m_fZPixelRange = static_cast<float>(kDefaultPadPixelRange);
    bool m_bZEnabled = true;
    CGUISysParamFineEditDialog* m_pDialog = nullptr;
};

// Steps the axes with keys: arrow up and down step y, left and right x,
// Page Up and Page Down page y, '+' and '-' step z's value (they follow a
// reversed view); 'D' resets all three without a gesture; 'E' opens z's
// fine-edit dialog at the widget's centre while z is enabled; Shift holds
// fine mode but is not taken on its own. A step key opens a gesture on its
// axis that the key's release ends; a release never ends a gesture that the
// keys did not open (a dialog's), nor one that a drag of the same pad holds.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget
{
public:
    CScratchPadKeyboardControl(GUI::IKeyboardTarget* target, GUI::ILightWidget& widget, Controls::IParamControl& x,
                               Controls::IParamControl& y, Controls::IParamControl& z);
    ~CScratchPadKeyboardControl() override;

    CScratchPadKeyboardControl(const CScratchPadKeyboardControl&) = delete;
    CScratchPadKeyboardControl& operator=(const CScratchPadKeyboardControl&) = delete;

    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    void EnableZ(bool enabled) { m_bZEnabled = enabled; }
    // The drag whose gestures a key release leaves alone (not owned; null
    // for none).
    void SetMouseControl(const CScratchPadMouseControl* mouse) { m_pMouse = mouse; }
    // One step of the control: one visible position on a stepped view (none
    // when a single one is visible), else one pixel's worth of the range.
    static float GetStep(const Controls::IParamControl& control, float pixelRange);
    // Opens a gesture on the control and moves it by count pages.
    void StepPage(Controls::IParamControl& control, int count, float pixelRange);
    CGUISysParamFineEditDialog* GetDialog() const { return m_pDialog; }

    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    enum EAxis
    {
        kAxisX,
        kAxisY,
        kAxisZ,
        kAxisCount
    };

    static bool IsPadKey(const GUI::IKeyEvent& event);
    Controls::IParamControl& Control(EAxis axis) const { return *m_pControls[axis]; }
    // Opens a gesture on the axis unless one runs, remembering whether the
    // keys opened it.
    void StartKeyCapture(EAxis axis);
    void Step(EAxis axis, float steps, float pixelRange);
    void SetFineMode(bool fine);

    GUI::ILightWidget* m_pWidget;
    Controls::IParamControl* m_pControls[kAxisCount];
    float m_fXPixelRange = static_cast<float>(kDefaultPadPixelRange);
    float m_fYPixelRange = static_cast<float>(kDefaultPadPixelRange);
    float m_fZPixelRange = static_cast<float>(kDefaultPadPixelRange);
    bool m_bZEnabled = true;
    CGUISysParamFineEditDialog* m_pDialog = nullptr;
    const CScratchPadMouseControl* m_pMouse = nullptr;
    bool m_bKeyGesture[kAxisCount] = {false, false, false};
};

// What the scratch pad and the joystick share: three controls on the x, y
// and z parameters with the pad's mouse and key logic on them. The derived
// widget supplies the graphics. It takes the focus when the pointer enters.
class CParamPadWidget : public GUI::CLightWidget
{
public:
    ~CParamPadWidget() override;

    // The axis' pixel range in both input controls; 0 or less counts as 0.
    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    // The mouse control's range, rounded to the nearest pixel.
    int GetXPixelRange() const;
    int GetYPixelRange() const;
    int GetZPixelRange() const;
    // Off: no fine-edit dialog for z (the wheel and '+' and '-' still act).
    void EnableZ(bool enabled);

    Controls::CParamControl& GetXControl() { return m_x; }
    Controls::CParamControl& GetYControl() { return m_y; }
    Controls::CParamControl& GetZControl() { return m_z; }
    CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }
    CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

    GUI::IMouseTarget& GetMouseTarget() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardControl; }

protected:
    // The parameters are not owned; each control follows its parameter until
    // connected to another one.
    CParamPadWidget(TICaptureObject<float, Objects::IConstParamInfo>& x,
                    TICaptureObject<float, Objects::IConstParamInfo>& y,
                    TICaptureObject<float, Objects::IConstParamInfo>& z);

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    CScratchPadMouseControl m_mouseControl;
    CScratchPadKeyboardControl m_keyboardControl;
};

// The pad itself: graphics that draw nothing but take the mouse over the
// whole rectangle.
class CParamScratchPad : public CParamPadWidget
{
public:
    CParamScratchPad(TICaptureObject<float, Objects::IConstParamInfo>& x,
                     TICaptureObject<float, Objects::IConstParamInfo>& y,
                     TICaptureObject<float, Objects::IConstParamInfo>& z);
    ~CParamScratchPad() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Graphics::C2DEmptyGraphics m_graphics;
};

// trunc(range + 0.5): a pixel range as a whole number of pixels.
int RoundPixelRange(float range);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
