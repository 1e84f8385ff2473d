#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/System/CriticalSection.h"
#include "Zarvo/System/Event.h"
#include "Zarvo/System/PreciseCPUWatch.h"
#include "Zarvo/System/Thread.h"
#include "Zarvo/System/ThreadInvoker.h"
#include "Zarvo/System/TimerProvider.h"
#include "Zarvo/System/TimerSerializer.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace Zarvo::System
{

// Runs posted commands and periodic timers on a private thread.
//
// Posted work runs in posting order, except that synchronous calls overtake
// every queued asynchronous one. A timer runs once per period measured from
// the start of its previous run: a late run is not repeated to catch up. The
// thread sleeps until the next timer is due or work is posted; when less than
// a millisecond remains it polls. Queued work and due timers alternate one
// for one.
//
// Any thread may post and start or stop timers; commands run only on the loop
// thread, one at a time, with no lock of the loop held, so a command may post,
// start and stop timers (its own included) and stop the loop. A synchronous
// call waits without limit, also while the loop is stopped. The loop must not
// be destroyed on its own thread nor while another thread is inside
// InvokeSync on it.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider
{
public:
    CMessageLoop();
    ~CMessageLoop() override;

    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    // Runs the command on the loop thread and waits until it has run (and has
    // been deleted when owned). On the loop thread it runs at once. Returns true.
    bool InvokeSync(Core::ICommand* command, bool owned) override;
    // Appends the command to the queue and returns at once. Returns true.
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    // A negative period counts as 0: the command is due at every pass.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    // Waits for a run of the command on the loop thread to finish; called by
    // the command itself while it runs, returns at once and the loop forgets
    // the timer after the run.
    void StopTimer(Core::ICommand*& command, bool destroy) override;

    // Starts the loop thread and waits until it runs; returns true (false
    // only when the platform cannot create a thread). A loop that runs
    // already goes on running.
    bool Start();
    // Asks the loop thread to leave after the command it is running and, when
    // called from another thread, joins it. Queued work stays queued.
    void Stop();

    // A timer serializer that ticks on this loop.
    CTimerSerializer& GetTimerSerializer() { return m_timerSerializer; }

private:
    struct CQueueItem
    {
        CQueueItem(Core::ICommand* command, bool owned, CEvent* doneEvent)
            : command(command, owned ? 1 : 0), doneEvent(doneEvent)
        {
        }
        Core::TOwnership<Core::ICommand> command;
        CEvent* doneEvent; // a waiting caller's event, null for an asynchronous post
    };

    // One registered timer. Every field is guarded by the loop's timer lock;
    // the command runs without any lock of the loop held, so it may start and
    // stop timers (its own included) and post work.
    struct CTimerEntry
    {
        CPreciseCPUWatch watch;            // since the last run or the start
        uint64_t period = 0;               // ticks
        Core::ICommand* command = nullptr; // not owned
        bool due = false;                  // waiting in the due list
        bool running = false;              // its command runs on the loop thread
        bool stopped = false;              // removed from the timers during its run
        bool stopperWaits = false;         // a StopTimer on another thread waits for the run
        CEvent runOver;                    // set for that StopTimer when the run is over
    };

    void Run();
    bool RunQueuedItem();
    bool RunDueTimer();
    void ComputeWait();
    void RemoveFromDue(CTimerEntry* entry);

    CCriticalSection m_queueLock;
    std::list<CQueueItem*> m_queue;
    std::unordered_map<Core::ICommand*, CTimerEntry*> m_timers;
    std::list<CTimerEntry*> m_dueTimers;
    CCriticalSection m_timerLock;
    std::atomic<bool> m_keepRunning{false};
    std::atomic<bool> m_threadRunning{false};
    CWaitableEvent m_wakeEvent;
    CEvent m_startedEvent;
    CCommandThread m_thread;
    int m_waitMs = -1; // loop thread only
    CTimerSerializer m_timerSerializer;
};

// A message loop whose thread runs from construction to destruction.
class CMessageLoopThread : public CMessageLoop
{
public:
    CMessageLoopThread();
    ~CMessageLoopThread() override;
};

} // namespace Zarvo::System
