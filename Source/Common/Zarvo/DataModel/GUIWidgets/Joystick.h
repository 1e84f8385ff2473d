#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/DataModel/GUIWidgets/ScratchPad.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/ImageCatalog.h"

// The joystick: a thumb image placed by two parameters, x across and y up,
// inside the widget less its margins, with a third parameter z on the wheel
// and keys. Its input is the scratch pad's, with pixel ranges equal to the
// inner size so that the thumb follows the pointer one to one.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// One thumb image per widget state, centred on the point of the x and y
// positions: position (0, 0) at the inner bottom-left corner (h margin,
// height - v margin), (1, 1) at the inner top-right one. A move repaints
// only the old and the new thumb rectangles (the size of the normal state's
// image); a state or margin change repaints everything.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase
{
public:
    // None is owned; all must outlive the graphics.
    CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state, Controls::IParamViewer& xView,
                           Controls::IParamViewer& yView);
    ~CImageJoystickGraphics() override;

    // Margins below 0 are kept as given; a change raises the margins-changed
    // event and repaints.
    void SetHMargin(int margin);
    void SetVMargin(int margin);
    int GetHMargin() const { return m_nHMargin; }
    int GetVMargin() const { return m_nVMargin; }
    Core::IEventProvider& GetMarginsChangedEvent() { return m_marginsChanged; }

    void SetStateImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            unsigned char alpha);
    // The thumb's top-left corner for the views' current positions.
    Core::C2DPoint GetThumbPosition() const;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    // The current state's thumb image at the point (by its mask, if any);
    // false off the thumb.
    bool HitTest(const Core::C2DPoint& point) const override;
    // Always true: the thumb covers only part of the widget.
    bool IsTransparent() const override;
    void SetSize(const Core::C2DSize& size) override;

private:
    void OnValueChanged();
    // Repaints everything and takes the thumb's place from now on.
    void RedrawAll();
    Core::C2DSize GetThumbSize() const;

    Core::C2DPoint m_lastThumbPosition;
    Graphics::CDynamicImageCatalog m_catalog;
    Core::TIConstValue<PushableWidget::EStateValue>* m_pState;
    Controls::IParamViewer* m_pXView;
    Controls::IParamViewer* m_pYView;
    int m_nHMargin = 0;
    int m_nVMargin = 0;
    Core::TCommand<CImageJoystickGraphics> m_valueCommand;
    Core::TCommand<CImageJoystickGraphics> m_stateCommand;
    Core::CEventProvider m_marginsChanged;
};

// The joystick widget: the scratch pad's controls on a thumb that shows the
// widget's state (disabled, normal, focus, hover; the pad's controls never
// set the pushed flag).
class CGUIImageParamJoystick : public CParamPadWidget
{
public:
    CGUIImageParamJoystick(TICaptureObject<float, Objects::IConstParamInfo>& x,
                           TICaptureObject<float, Objects::IConstParamInfo>& y,
                           TICaptureObject<float, Objects::IConstParamInfo>& z);
    ~CGUIImageParamJoystick() override;

    // The x and y pixel ranges of both input controls become the inner width
    // and height (none when the margins leave nothing); z keeps its own.
    void UpdatePixelRanges();

    CPushableWidgetState& GetPushableState() { return m_state; }
    CImageJoystickGraphics& GetJoystickGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    CPushableWidgetState m_state;
    CImageJoystickGraphics m_graphics;
    Core::TCommand<CGUIImageParamJoystick> m_pixelRangesCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
