#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/ObjectInfo.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A curve that is changed on one thread (the audio thread) and read on
// others: readers never reach the held function itself, they ask for a copy
// of it. Implementations make CreateFunction safe against a concurrent
// replacement of the function (for example by copying under a lock).
class IConstCurveFactory
{
public:
    // The curve's description, as its common face and typed.
    virtual const IConstObjectInfo& GetObjectInfo() const = 0;
    virtual const IConstCurveInfo& GetInfo() const = 0;
    // A new copy of the current function; the caller owns and deletes it.
    virtual Math::IFunction* CreateFunction() const = 0;
    // Raised after the held function was replaced (on the replacing thread).
    virtual Core::IEventProvider& GetFunctionChangedEvent() = 0;
    virtual ~IConstCurveFactory() = default;
};

// A curve factory whose curve can be replaced.
class ICurveFactory : public virtual IConstCurveFactory
{
public:
    // Holds a copy of `function`; the caller keeps the function it passed.
    // Raises the function-changed event after the copy is held.
    virtual void SetFunction(const Math::IFunction& function) = 0;
};

// A curve factory that also reports an edit gesture on its curve.
class IConstCaptureCurveFactory : public virtual IConstCurveFactory, public virtual Core::IConstCapture
{
};

// A curve factory whose curve can be replaced and whose gesture can be
// started and stopped.
class ICaptureCurveFactory : public virtual IConstCaptureCurveFactory,
                             public virtual Core::ICapture,
                             public virtual ICurveFactory
{
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
