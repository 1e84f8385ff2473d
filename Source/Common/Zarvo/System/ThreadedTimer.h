#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/System/MessageLoop.h"
#include "Zarvo/System/ThreadInvoker.h"
#include "Zarvo/System/TimerProvider.h"
#include "Zarvo/System/TimerWithThreadSynchronization.h"

namespace Zarvo::System
{

// A timer provider with a thread of its own: a private message loop produces
// the ticks, and each tick is posted to an invoker, where the commands run
// (synchronised as CTimerWithThreadSynchronization does). Disabled, it has no
// thread; timers started meanwhile are kept and tick once it is enabled.
//
// StartTimer, StopTimer, SetEnabled and destruction are called on the
// invoker's thread. Destruction ends and joins the thread.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable
{
public:
    // The invoker is not owned; the thread starts at once when `enabled`.
    CThreadedTimer(IThreadInvoker* invoker, bool enabled);
    ~CThreadedTimer() override;

    CThreadedTimer(const CThreadedTimer&) = delete;
    CThreadedTimer& operator=(const CThreadedTimer&) = delete;

    void StartTimer(int periodMs, Core::ICommand* command) override;
    void StopTimer(Core::ICommand*& command, bool destroy) override;

    // Enabling starts the thread, disabling ends and joins it; raises the
    // enable-changed event after every change.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }

private:
    IThreadInvoker* m_invoker;
    CMessageLoop m_loop;
    CTimerWithThreadSynchronization m_synchronization;
    bool m_enabled;
    CMTEventProvider m_enableChangedEvent;
};

} // namespace Zarvo::System
