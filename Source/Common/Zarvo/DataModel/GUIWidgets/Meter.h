#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/InactiveWidgetState.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/ImageDrawers.h"

// A display-only film strip: a parameter's position shown as one frame, like
// a knob that cannot be turned, with a normal and a disabled strip. It takes
// no input and lets the pointer through to what lies beneath.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The frame nearest to the view's position in the strip of the state. The
// frames count does not change the view's positions: a continuous value
// shows the nearest frame.
class CGUIImageParamMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Neither is owned; both must outlive the graphics.
    CGUIImageParamMeterGraphics(Controls::IParamViewer& view,
                                Core::TIConstValue<InactiveWidget::EStateValue>& state);
    ~CGUIImageParamMeterGraphics() override;

    // The frames per strip; below 1 counts as 1.
    void SetImagesCount(int count);
    int GetImagesCount() const { return m_nImagesCount; }
    // Not 0: frames stacked top to bottom; 0: side by side.
    void SetImageOrientation(int orientation);
    // The strip of a state (0 disabled, 1 normal).
    void SetStateImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            unsigned char alpha);
    // The size of one frame of the largest strip.
    void UpdateSize();
    // Shows the frame of the view's position in the state's strip.
    void Refresh();
    int GetFrame() const { return m_nFrame; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;
    // The object's size, then the drawer's.
    void SetSize(const Core::C2DSize& size) override;

private:
    void OnDrawerRedraw(const Core::C2DRectangle& rect);

    Controls::IParamViewer* m_pView;
    Core::TIConstValue<InactiveWidget::EStateValue>* m_pState;
    Graphics::CMultiFilmStripDrawer m_drawer;
    int m_nImagesCount = 2;
    int m_nFrame = 0;
    Core::TCommand<CGUIImageParamMeterGraphics> m_refreshCommand;
    Core::TArgCommand<CGUIImageParamMeterGraphics, const Core::C2DRectangle&> m_redrawCommand;
};

class CGUIImageParamMeter : public GUI::CLightWidget
{
public:
    // The parameter is not owned; the viewer follows it until connected to
    // another one.
    explicit CGUIImageParamMeter(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIImageParamMeter() override;

    Controls::CParamViewer& GetViewer() { return m_viewer; }
    CInactiveWidgetState& GetInactiveState() { return m_state; }
    CGUIImageParamMeterGraphics& GetMeterGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CParamViewer m_viewer;
    CInactiveWidgetState m_state;
    CGUIImageParamMeterGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
