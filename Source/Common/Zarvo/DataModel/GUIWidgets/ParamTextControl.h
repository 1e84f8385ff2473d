#pragma once

#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/DataModel/Controls/ParamTextViewer.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/TextDrawer.h"

// The text of a parameter's value that the user drags and steps as a knob,
// drawn in one colour per widget state.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// Draws the text of a value in the colour of the widget's state (0
// disabled, 1 normal, 2 focus, 3 hover, 4 pushed; all black at first). It
// and its text drawer keep one size: a size given to it goes to the drawer,
// and a size the drawer takes for its text comes back to it.
class CTextControlGraphics : public Graphics::C2DGraphicsBase
{
public:
    using CColor = Containers::CColor;

    // Neither is owned; both outlive the graphics.
    CTextControlGraphics(Core::TIConstValue<const char*>& text, Core::TIConstValue<PushableWidget::EStateValue>& state);
    ~CTextControlGraphics() override;

    CTextControlGraphics(const CTextControlGraphics&) = delete;
    CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;

    // A changed colour of one state; the text takes the current state's.
    void SetStateTextColor(int state, const CColor& colour);
    CColor GetStateTextColor(int state) const;

    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    // Every point.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;
    // The drawer's own.
    Graphics::IRedrawRequestProvider& GetRedrawRequestProvider() const override;
    void SetSize(const Core::C2DSize& size) override;

private:
    void OnStateChanged();
    void OnDrawerSizeChanged();

    Graphics::CTextDrawer m_drawer;
    CColor m_colours[PushableWidget::kStateCount] = {};
    Core::TIConstValue<PushableWidget::EStateValue>* m_pState;
    Core::TCommand<CTextControlGraphics> m_stateCommand;
    Core::TCommand<CTextControlGraphics> m_sizeCommand;
};

// The parameter's text, changed by dragging on it, the wheel and keys
// exactly as a knob is (60 pixels for the whole range by default); a double
// click opens the fine-edit dialog at the pointer, "E" at the widget.
class CGUIParamTextControl : public GUI::CLightWidget
{
public:
    // The parameter is not owned. With transparent false the text is drawn
    // on the platform's text background.
    CGUIParamTextControl(TICaptureObject<float, Objects::IConstParamInfo>& param, bool transparent);
    ~CGUIParamTextControl() override;

    // The drag distance of the whole range, for the mouse and the keys.
    void SetPixelRange(int pixels);
    void SetHorizontal(bool horizontal);

    Controls::CParamControl& GetControl() { return m_control; }
    Controls::CParamTextViewer& GetTextViewer() { return m_viewer; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CTextControlGraphics& GetTextGraphics() { return m_graphics; }
    CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }
    CParamKnobMouseControl& GetMouseControl() { return m_mouseControl; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseTarget() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardControl; }

private:
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_viewer;
    CPushableWidgetState m_state;
    CTextControlGraphics m_graphics;
    CParamKnobMouseControl m_mouseControl;
    CParamKnobKeyboardControl m_keyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
