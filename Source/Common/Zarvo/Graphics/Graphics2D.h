#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/Core/Ownership.h"

namespace Zarvo
{
namespace Graphics
{

class IDrawSurface;
class ISimple2DRegion;

// The event on which a graphics object asks its owner to redraw a rectangle
// of its own coordinates.
using IRedrawRequestProvider = Core::TIArgEventProvider<const Core::C2DRectangle&>;

// A read-only size with a change event.
class IConst2DSize
{
public:
    virtual Core::C2DSize GetSize() const = 0;
    // Raised after the size changed.
    virtual Core::IEventProvider& GetSizeChangedProvider() const = 0;
    virtual ~IConst2DSize() = default;
};

class I2DSize : public virtual IConst2DSize
{
public:
    ~I2DSize() override = default;
    virtual void SetSize(const Core::C2DSize& size) = 0;
};

// Draws itself and answers hit tests, in its own coordinates: the rectangle
// (0, 0, width, height).
class I2DDrawer
{
public:
    // The surface's origin is already at the object's top-left corner. The
    // clip, when given, is the part that needs painting (the surface is
    // already clipped to its bounding box); null means the whole object.
    virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) const = 0;
    virtual bool HitTest(const Core::C2DPoint& point) const = 0;
    virtual ~I2DDrawer() = default;
};

// A sized drawable that tells its owner what to redraw. Owners that hold
// graphics of unknown type delete them through Core::IDestroy.
class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize, public virtual Core::IDestroy
{
public:
    ~I2DGraphics() override = default;
    virtual IRedrawRequestProvider& GetRedrawRequestProvider() const = 0;
    // True when what lies below may show through, so that the owner redraws
    // it too; false when the object covers its whole rectangle.
    virtual bool IsTransparent() const = 0;
};

} // namespace Graphics
} // namespace Zarvo
