#pragma once

#include "Zarvo/Core/EventProvider.h"

namespace Zarvo::Core
{

// Read-only enabled state. Implementations raise the enable-changed event only
// when the state changes.
class IConstEnable
{
public:
    virtual bool IsEnabled() const = 0;
    virtual IEventProvider& GetEnableChangedEvent() = 0;
    virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable
{
public:
    virtual void SetEnabled(bool enabled) = 0;
};

// Read-only state of an edit gesture on a value.
class IConstCapture
{
public:
    virtual IEventProvider& GetCaptureStartedEvent() = 0;
    virtual IEventProvider& GetCaptureEndedEvent() = 0;
    virtual bool IsCapturing() const = 0;
    virtual ~IConstCapture() = default;
};

// An edit gesture: StartCapture does nothing while a gesture runs, otherwise
// starts one and raises the started event; StopCapture does nothing when no
// gesture runs, otherwise ends it and raises the ended event.
class ICapture : public virtual IConstCapture
{
public:
    virtual void StartCapture() = 0;
    virtual void StopCapture() = 0;
};

// A refresh period in milliseconds.
class IRefreshTime
{
public:
    virtual void SetRefreshTime(int milliseconds) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() = default;
};

// Releases everything the object is bound to.
class IDisconnect
{
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() = default;
};

// Brings the object up to date.
class IUpdate
{
public:
    virtual void Update() = 0;
    virtual ~IUpdate() = default;
};

} // namespace Zarvo::Core
