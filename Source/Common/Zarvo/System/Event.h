#pragma once

#include <ctime>
#include <pthread.h>

namespace Zarvo::System
{

// The absolute deadline that lies timeoutMs milliseconds (>= 0) after now, with
// the nanoseconds carried into the seconds.
timespec ComputeDeadline(const timespec& now, int timeoutMs);

// A manual-reset event: Set releases every current and later waiter until Reset.
// Time-outs are measured on the monotonic clock.
class CEvent
{
public:
    explicit CEvent(bool signalled = false);
    virtual ~CEvent();

    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Signals the event and wakes every waiter; false when the wake-up failed.
    bool Set();
    // Returns the event to not signalled.
    bool Reset();
    // Waits until the event is signalled, at most timeoutMs milliseconds (a
    // negative time-out waits without limit). Returns true when the event was
    // signalled and also when the time ran out; false only when the platform
    // wait failed. The event stays signalled.
    bool Wait(int timeoutMs);

private:
    pthread_cond_t m_condition;
    pthread_mutex_t m_mutex;
    bool m_signalled;
};

// An auto-reset event: each Set releases at most one waiter, whose wait
// consumes the signal; several Set calls before a wait count as one.
// Time-outs are measured on the monotonic clock.
class CWaitableEvent
{
public:
    explicit CWaitableEvent(bool signalled = false);
    virtual ~CWaitableEvent();

    CWaitableEvent(const CWaitableEvent&) = delete;
    CWaitableEvent& operator=(const CWaitableEvent&) = delete;

    // Signals the event and wakes one waiter; false when the wake-up failed.
    bool Set();
    // Waits as CEvent::Wait does; a wait that finds or receives the signal
    // resets the event. A wait that times out returns true as well.
    bool Wait(int timeoutMs);

private:
    pthread_cond_t m_condition;
    pthread_mutex_t m_mutex;
    bool m_signalled;
};

} // namespace Zarvo::System
