#include "Zarvo/System/Event.h"

#include "Platform/Clock/Clock.h"

#include <cerrno>

namespace Zarvo::System
{

namespace
{

constexpr long kNanosecondsPerSecond = 1000000000L;

void InitCondition(pthread_cond_t& condition)
{
    // Deadlines are computed on the monotonic clock so that a change of the
    // system time neither stalls nor shortens a timed wait.
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, Platform::kMonotonicClock);
    pthread_cond_init(&condition, &attributes);
    pthread_condattr_destroy(&attributes);
}

// Waits under the locked mutex until signalled is true or the time-out passes.
// Returns false only when the platform wait failed for another reason than the
// time-out. When consume is true, a signal found or received is reset.
bool WaitLocked(pthread_cond_t& condition, pthread_mutex_t& mutex, bool& signalled, int timeoutMs,
                bool consume)
{
    int result = 0;
    if (timeoutMs < 0)
    {
        while (!signalled && result == 0)
            result = pthread_cond_wait(&condition, &mutex);
    }
    else
    {
        const timespec deadline = ComputeDeadline(Platform::GetMonotonicTime(), timeoutMs);
        while (!signalled && result == 0)
            result = pthread_cond_timedwait(&condition, &mutex, &deadline);
        if (result == ETIMEDOUT)
            result = 0;
    }
    if (result != 0)
        return false;
    if (consume)
        signalled = false;
    return true;
}

} // namespace

timespec ComputeDeadline(const timespec& now, int timeoutMs)
{
    timespec deadline{};
    deadline.tv_sec = now.tv_sec + timeoutMs / 1000;
    deadline.tv_nsec = (timeoutMs % 1000) * 1000000L + now.tv_nsec;
    if (deadline.tv_nsec >= kNanosecondsPerSecond)
    {
        deadline.tv_nsec -= kNanosecondsPerSecond;
        deadline.tv_sec += 1;
    }
    return deadline;
}

CEvent::CEvent(bool signalled) : m_signalled(signalled)
{
    InitCondition(m_condition);
    pthread_mutex_init(&m_mutex, nullptr);
}

CEvent::~CEvent()
{
    pthread_cond_destroy(&m_condition);
    pthread_mutex_destroy(&m_mutex);
}

bool CEvent::Set()
{
    pthread_mutex_lock(&m_mutex);
    m_signalled = true;
    const bool woken = pthread_cond_broadcast(&m_condition) == 0;
    pthread_mutex_unlock(&m_mutex);
    return woken;
}

bool CEvent::Reset()
{
    pthread_mutex_lock(&m_mutex);
    m_signalled = false;
    pthread_mutex_unlock(&m_mutex);
    return true;
}

bool CEvent::Wait(int timeoutMs)
{
    pthread_mutex_lock(&m_mutex);
    const bool result = WaitLocked(m_condition, m_mutex, m_signalled, timeoutMs, false);
    pthread_mutex_unlock(&m_mutex);
    return result;
}

CWaitableEvent::CWaitableEvent(bool signalled) : m_signalled(signalled)
{
    InitCondition(m_condition);
    pthread_mutex_init(&m_mutex, nullptr);
}

CWaitableEvent::~CWaitableEvent()
{
    pthread_cond_destroy(&m_condition);
    pthread_mutex_destroy(&m_mutex);
}

bool CWaitableEvent::Set()
{
    pthread_mutex_lock(&m_mutex);
    m_signalled = true;
    const bool woken = pthread_cond_signal(&m_condition) == 0;
    pthread_mutex_unlock(&m_mutex);
    return woken;
}

bool CWaitableEvent::Wait(int timeoutMs)
{
    pthread_mutex_lock(&m_mutex);
    const bool result = WaitLocked(m_condition, m_mutex, m_signalled, timeoutMs, true);
    pthread_mutex_unlock(&m_mutex);
    return result;
}

} // namespace Zarvo::System
