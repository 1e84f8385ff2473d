#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/System/CriticalSection.h"
#include "Zarvo/System/ThreadInvoker.h"
#include "Zarvo/System/TimerProvider.h"

#include <atomic>
#include <list>

namespace Zarvo::System
{

// An invoker whose asynchronous posts, made from any thread, wait in a queue
// that each tick of a timer provider drains in posting order, on the tick's
// thread. Synchronous calls go straight to an underlying invoker.
//
// Posts accumulate until Start and after Stop; Clear and destruction delete
// them unrun. The owner calls Stop before destroying the serializer.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime
{
public:
    // `invoker` serves synchronous calls, `provider` ticks the serializer every
    // `refreshMs` milliseconds once started. Neither is owned.
    CThreadInvokerSerializer(IThreadInvoker* invoker, ITimerProvider* provider, int refreshMs);
    ~CThreadInvokerSerializer() override;

    CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
    CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

    // Passed unchanged to the underlying invoker. Without one, an owned
    // command is deleted unrun and the result is false.
    bool InvokeSync(Core::ICommand* command, bool owned) override;
    // Queues the command for the next tick; returns true.
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    // Restarts a running timer with the new period.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshMs; }

    // One tick: runs what is queued, also what is posted meanwhile, until the
    // queue is empty or the serializer is stopped.
    void Execute() override;

    void Start();
    void Stop();
    // Deletes every queued command unrun (waits for a running tick first).
    void Clear();

private:
    using CItem = Core::TOwnership<Core::ICommand>;

    CItem* TakeFirst();

    std::list<CItem*> m_queue;
    ITimerProvider* m_provider;
    IThreadInvoker* m_invoker;
    CCriticalSection m_queueLock; // links and unlinks items; never held while a command runs
    CCriticalSection m_runLock;   // a tick and Clear never overlap; taken before m_queueLock
    int m_refreshMs;
    std::atomic<bool> m_running{false};
};

} // namespace Zarvo::System
