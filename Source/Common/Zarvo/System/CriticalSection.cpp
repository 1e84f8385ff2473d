#include "Zarvo/System/CriticalSection.h"

namespace Zarvo::System
{

CCriticalSection::CCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection()
{
    pthread_mutex_destroy(&m_mutex);
}

void CCriticalSection::Lock()
{
    pthread_mutex_lock(&m_mutex);
}

void CCriticalSection::Unlock()
{
    pthread_mutex_unlock(&m_mutex);
}

bool CCriticalSection::TryLock()
{
    return pthread_mutex_trylock(&m_mutex) == 0;
}

void CLockableBool::SetValue(bool value)
{
    Lock();
    m_value.store(value);
    Unlock();
}

} // namespace Zarvo::System
