#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/DestroyablePointer.h"
#include "Zarvo/DataModel/ObjectInfo.h"

namespace Zarvo
{
namespace Graphics
{
// Defined by the graphics library; every graphics object is also a
// Core::IDestroy, through which an action description deletes the ones it
// owns.
class I2DGraphics;
} // namespace Graphics

namespace DataModel
{
namespace Objects
{

// A graphics object handed to an action description.
using CGraphicsPointer = TDestroyablePointer<const Graphics::I2DGraphics>;

// The description of an action: a name, a comment and an optional graphics
// object.
class IConstActionInfo : public virtual IConstObjectInfo
{
public:
    // Null when the action has none.
    virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo
{
public:
    // owned 1: the description deletes the graphics object when it is
    // replaced or with the description.
    virtual void SetGraphics(CGraphicsPointer graphics, int owned) = 0;
};

// An object description with an optional graphics object. SetGraphics
// raises nothing.
class CActionInfo : public CObjectInfo, public virtual IActionInfo
{
public:
    explicit CActionInfo(const char* name = nullptr, const char* comment = nullptr,
                         CGraphicsPointer graphics = nullptr, int owned = 1);
    CActionInfo(const CActionInfo&) = delete;
    CActionInfo& operator=(const CActionInfo&) = delete;
    ~CActionInfo() override;

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEvent() const override;
    void SetName(const char* name) override;
    void SetComment(const char* comment) override;
    void CopyFrom(const IConstObjectInfo& other) override;
    const Graphics::I2DGraphics* GetGraphics() const override;
    // An owned graphics object held so far is deleted first, unless it is
    // the one being set.
    void SetGraphics(CGraphicsPointer graphics, int owned) override;

private:
    const Graphics::I2DGraphics* m_pGraphics;
    Core::TOwnership<const Core::IDestroy> m_graphics;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
