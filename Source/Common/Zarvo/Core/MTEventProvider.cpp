#include "Zarvo/Core/MTEventProvider.h"

namespace Zarvo::System
{

void CMTEventProvider::AddListener(Core::ICommand* listener)
{
    Core::CAutoLock lock(m_lock);
    CEventProvider::AddListener(listener);
}

void CMTEventProvider::AddListener(Core::INotify* listener)
{
    Core::CAutoLock lock(m_lock);
    CEventProvider::AddListener(listener);
}

void CMTEventProvider::RemoveListener(Core::ICommand*& listener, bool destroy)
{
    Core::CAutoLock lock(m_lock);
    CEventProvider::RemoveListener(listener, destroy);
}

void CMTEventProvider::RemoveListener(Core::ICommand* listener)
{
    Core::CAutoLock lock(m_lock);
    CEventProvider::RemoveListener(listener);
}

void CMTEventProvider::RemoveListener(Core::INotify* listener)
{
    Core::CAutoLock lock(m_lock);
    CEventProvider::RemoveListener(listener);
}

void CMTEventProvider::Notify()
{
    Core::CAutoLock lock(m_lock);
    CEventProvider::Notify();
}

bool CMTEventProvider::TryNotify()
{
    if (!m_lock.TryLock())
        return false;
    struct SUnlock
    {
        CCriticalSection& lock;
        ~SUnlock() { lock.Unlock(); }
    } unlock{m_lock};
    CEventProvider::Notify();
    return true;
}

} // namespace Zarvo::System
