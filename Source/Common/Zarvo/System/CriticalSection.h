#pragma once

#include "Zarvo/Core/Lock.h"

#include <atomic>
#include <pthread.h>

namespace Zarvo::System
{

// A recursive mutex: the thread that holds it may lock it again, and every
// Lock needs its own Unlock before another thread gets in.
class CCriticalSection : public virtual Core::ITryLock
{
public:
    CCriticalSection();
    ~CCriticalSection() override;

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock() override;
    void Unlock() override;
    bool TryLock() override;

private:
    pthread_mutex_t m_mutex;
};

// A flag that is its own lock. Writers change it under the lock; readers may
// test it without the lock as a fast path, then take the lock and test again
// before acting on it. The value is atomic so that the unlocked read is safe.
class CLockableBool : public CCriticalSection
{
public:
    CLockableBool() = default;

    // The current value; needs no lock.
    bool GetValue() const { return m_value.load(); }

    // Stores a value under the lock (the lock is recursive, so a caller that
    // already holds it may call this).
    void SetValue(bool value);

private:
    std::atomic<bool> m_value{false};
};

} // namespace Zarvo::System
