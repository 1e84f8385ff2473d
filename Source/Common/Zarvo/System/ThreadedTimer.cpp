#include "Zarvo/System/ThreadedTimer.h"

namespace Zarvo::System
{

CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker, bool enabled)
    : m_invoker(invoker), m_synchronization(&m_loop, invoker), m_enabled(enabled)
{
    if (m_enabled)
        m_loop.Start();
}

CThreadedTimer::~CThreadedTimer()
{
    // No tick may run while the adapters are freed.
    m_loop.Stop();
}

void CThreadedTimer::StartTimer(int periodMs, Core::ICommand* command)
{
    m_synchronization.StartTimer(periodMs, command);
}

void CThreadedTimer::StopTimer(Core::ICommand*& command, bool destroy)
{
    m_synchronization.StopTimer(command, destroy);
}

void CThreadedTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_enabled)
        m_loop.Start();
    else
        m_loop.Stop();
    m_enableChangedEvent.Notify();
}

} // namespace Zarvo::System
