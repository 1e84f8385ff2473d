#include "Zarvo/System/Thread.h"

namespace Zarvo::System
{

CThread::CThread(Function function, void* argument, bool start) : m_argument(argument), m_function(function)
{
    pthread_mutex_init(&m_startLock, nullptr);
    if (start)
        Start();
}

CThread::~CThread()
{
    m_function = nullptr;
    if (m_started.load())
        pthread_detach(m_handle.load());
    pthread_mutex_destroy(&m_startLock);
}

bool CThread::Start()
{
    if (m_started.load())
        return false;
    pthread_mutex_lock(&m_startLock);
    pthread_t handle{};
    const bool created = pthread_create(&handle, nullptr, &CThread::Trampoline, this) == 0;
    if (created)
    {
        m_handle.store(handle);
        m_started.store(true);
    }
    pthread_mutex_unlock(&m_startLock);
    return created;
}

void CThread::Cancel()
{
    if (m_started.load())
        pthread_cancel(m_handle.load());
}

bool CThread::IsCurrentThread() const
{
    return m_started.load() && pthread_equal(m_handle.load(), pthread_self()) != 0;
}

bool CThread::Join(int timeoutMs)
{
    if (timeoutMs >= 0 || !m_started.load() || IsCurrentThread())
        return false;
    const bool joined = pthread_join(m_handle.load(), nullptr) == 0;
    if (joined)
        m_started.store(false);
    return joined;
}

void* CThread::Trampoline(void* self)
{
    auto* thread = static_cast<CThread*>(self);
    if (thread == nullptr)
        return nullptr;
    // Wait until Start has stored the handle.
    pthread_mutex_lock(&thread->m_startLock);
    pthread_mutex_unlock(&thread->m_startLock);
    if (thread->m_function != nullptr)
        thread->m_function(thread->m_argument);
    return nullptr;
}

CCommandThread::CCommandThread(Core::ICommand* command, bool owned, bool start)
    : CThread(&CCommandThread::Run, this, false), m_command(command, owned ? 1 : 0)
{
    if (start)
        Start();
}

CCommandThread::~CCommandThread() = default;

void CCommandThread::Run(void* self)
{
    Core::ICommand* command = static_cast<CCommandThread*>(self)->m_command.Get();
    if (command != nullptr)
        command->Execute();
}

} // namespace Zarvo::System
