#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/DataModel/CaptureValue.h"

namespace Zarvo
{
namespace DataModel
{

// The faces of a proxy: an object that shows another data-model object (its
// source) to listeners on one known thread, and publishes the source's
// changes there only when asked to.

// Publishes a value change of the source that has not been published yet.
class IProxyValueUpdate
{
public:
    virtual void UpdateValue() = 0;
    virtual ~IProxyValueUpdate() = default;
};

// A read-only proxy: the faces of the object it shows, and the update.
template <class ConstObject>
class TIConstCaptureObjectProxy : public virtual ConstObject, public virtual IProxyValueUpdate
{
};

// A writable proxy: writes and gestures go through to the source.
template <class ConstObject, class Object>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<ConstObject>, public virtual Object
{
};

// A read-only proxy that publishes on the ticks of a timer, whose period is
// its refresh time.
template <class ConstObject>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<ConstObject>,
                                       public virtual Core::IRefreshTime
{
};

// A writable proxy that publishes on the ticks of a timer.
template <class ConstObject, class Object>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<ConstObject>,
                                  public virtual TICaptureObjectProxy<ConstObject, Object>
{
};

} // namespace DataModel
} // namespace Zarvo
