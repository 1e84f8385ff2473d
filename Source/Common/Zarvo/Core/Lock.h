#pragma once

namespace Zarvo::Core
{

// A lock that can be taken and released; every implementation in the
// framework is recursive.
class ILock
{
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() = default;
};

// A lock that can also be tried without waiting.
class ITryLock : public virtual ILock
{
public:
    // Takes the lock when it is free (or already held by the calling
    // thread) and answers true; answers false at once otherwise.
    virtual bool TryLock() = 0;
};

// Holds a lock for the lifetime of a local object.
class CAutoLock
{
public:
    explicit CAutoLock(ILock& lock) : m_lock(lock) { m_lock.Lock(); }
    virtual ~CAutoLock() { m_lock.Unlock(); }

    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    ILock& m_lock;
};

} // namespace Zarvo::Core
