#pragma once

#include "Zarvo/Graphics/Graphics2D.h"

namespace Zarvo
{
namespace Graphics
{

// The base of every graphics object: the size, the size-changed event and the
// redraw-request event.
//
// Property setters of derived classes compare, store a changed value and
// raise one redraw request for (0, 0, current size) through RequestRedraw.
class C2DGraphicsBase : public virtual I2DGraphics
{
public:
    C2DGraphicsBase() = default;
    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;
    ~C2DGraphicsBase() override = default;

    IRedrawRequestProvider& GetRedrawRequestProvider() const override;
    // Nothing when the size equals the stored one; otherwise stores it with a
    // width or height below 0 made 0 and raises the size-changed event (no
    // redraw request).
    void SetSize(const Core::C2DSize& size) override;
    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedProvider() const override;

protected:
    // Raises a redraw request for the whole object, its size read through the
    // virtual GetSize.
    void RequestRedraw();
    // Raises a redraw request for one rectangle, in the object's coordinates.
    void RequestRedraw(const Core::C2DRectangle& rect);

private:
    Core::C2DSize m_size;
    mutable Core::CEventProvider m_sizeChanged;
    mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawRequest;
};

} // namespace Graphics
} // namespace Zarvo
