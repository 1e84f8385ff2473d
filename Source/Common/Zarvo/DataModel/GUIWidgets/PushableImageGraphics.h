#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/Graphics/ImageDrawers.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// One image per pushable state (disabled, normal, focus, hover, pushed),
// always the image of the current state. A state without image draws
// nothing, counts as transparent and takes no pointer. Buttons and switches
// that show their state rather than a value are drawn with it.
class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The state is not owned and must outlive the graphics.
    explicit CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state);
    ~CPushableImageWidgetGraphics() override;

    // The image of one state; neither raises a redraw request nor resizes.
    void SetStateImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            unsigned char alpha);
    // The largest width and the largest height among the images.
    void UpdateSize();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    void OnStateChanged();
    void OnDrawerRedraw(const Core::C2DRectangle& rect);

    Core::TIConstValue<PushableWidget::EStateValue>* m_pState;
    Graphics::CMultiImageDrawer m_drawer;
    Core::TCommand<CPushableImageWidgetGraphics> m_stateCommand;
    Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> m_redrawCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
