#include "Zarvo/System/MessageLoop.h"

#include "Zarvo/Core/Lock.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace Zarvo::System
{

namespace
{

constexpr uint64_t kLargestPeriod = static_cast<uint64_t>(INT64_MAX);

} // namespace

CMessageLoop::CMessageLoop()
    : m_thread(new Core::TCommand<CMessageLoop>(&CMessageLoop::Run, this), true, false),
      m_timerSerializer(this)
{
}

CMessageLoop::~CMessageLoop()
{
    Stop();

    {
        Core::CAutoLock guard(m_queueLock);
        for (CQueueItem* item : m_queue)
            delete item; // owned commands are deleted unrun; nobody may wait on them
        m_queue.clear();
    }

    Core::CAutoLock guard(m_timerLock);
    for (auto& timer : m_timers)
        delete timer.second; // the thread has ended: no run is in progress
    m_timers.clear();
    m_dueTimers.clear();
}

bool CMessageLoop::InvokeSync(Core::ICommand* command, bool owned)
{
    if (m_thread.IsCurrentThread())
    {
        Core::TOwnership<Core::ICommand> holder(command, owned ? 1 : 0);
        if (command != nullptr)
            command->Execute();
        return true;
    }

    CEvent done;
    auto item = std::make_unique<CQueueItem>(command, owned, &done);
    {
        Core::CAutoLock guard(m_queueLock);
        // At the front: a synchronous call overtakes the queued asynchronous ones.
        m_queue.push_front(item.get());
        item.release();
    }
    m_wakeEvent.Set();
    done.Wait(-1);
    return true;
}

bool CMessageLoop::InvokeAsync(Core::ICommand* command, bool owned)
{
    auto item = std::make_unique<CQueueItem>(command, owned, nullptr);
    {
        Core::CAutoLock guard(m_queueLock);
        m_queue.push_back(item.get());
        item.release();
    }
    m_wakeEvent.Set();
    return true;
}

void CMessageLoop::StartTimer(int periodMs, Core::ICommand* command)
{
    if (command == nullptr)
        return;
    auto entry = std::make_unique<CTimerEntry>();
    entry->watch.Start();
    // A negative period counts as 0; converting it would be undefined.
    entry->period = std::min(entry->watch.MsToTicks(std::max(periodMs, 0)), kLargestPeriod);
    entry->command = command;
    {
        Core::CAutoLock guard(m_timerLock);
        const auto found = m_timers.find(command);
        if (found == m_timers.end())
        {
            m_timers.emplace(command, entry.get());
            entry.release();
        }
        else
        {
            // Keep the existing entry: new period, counted from now; a run
            // that was already due is dropped.
            CTimerEntry* existing = found->second;
            existing->period = entry->period;
            existing->watch.Start();
            RemoveFromDue(existing);
        }
    }
    // Let the loop recompute its sleep.
    m_wakeEvent.Set();
}

void CMessageLoop::StopTimer(Core::ICommand*& command, bool destroy)
{
    CTimerEntry* doomed = nullptr;
    CTimerEntry* awaited = nullptr;
    {
        Core::CAutoLock guard(m_timerLock);
        const auto found = m_timers.find(command);
        if (found != m_timers.end())
        {
            CTimerEntry* entry = found->second;
            RemoveFromDue(entry);
            m_timers.erase(found);
            if (!entry->running)
            {
                doomed = entry;
            }
            else if (m_thread.IsCurrentThread())
            {
                // Called from the run itself (or from work it runs inline):
                // the loop frees the entry when the run returns.
                entry->stopped = true;
            }
            else
            {
                // Another thread: wait for the run, then free the entry.
                entry->stopped = true;
                entry->stopperWaits = true;
                awaited = entry;
            }
        }
    }
    if (awaited != nullptr)
    {
        awaited->runOver.Wait(-1);
        // The loop signals under the timer lock: once the lock is ours again
        // the loop has let go of the entry.
        {
            Core::CAutoLock guard(m_timerLock);
        }
        doomed = awaited;
    }
    delete doomed;
    if (destroy && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

bool CMessageLoop::Start()
{
    if (m_thread.IsCurrentThread())
    {
        // A command on the loop thread takes back a Stop it made.
        m_keepRunning = true;
        return true;
    }
    if (m_thread.IsJoinable())
    {
        if (m_keepRunning)
            return true;
        // The thread is leaving or has left: let it end before a new one starts.
        m_thread.Join(-1);
    }
    m_keepRunning = true;
    // Reset here rather than when the thread leaves: a thread that leaves at
    // once must not take the signal away from the wait below.
    m_startedEvent.Reset();
    if (!m_thread.Start())
    {
        m_keepRunning = false;
        return false;
    }
    m_startedEvent.Wait(-1);
    return true;
}

void CMessageLoop::Stop()
{
    if (m_threadRunning)
    {
        m_keepRunning = false;
        m_wakeEvent.Set();
    }
    if (!m_thread.IsCurrentThread())
        m_thread.Join(-1);
}

void CMessageLoop::Run()
{
    m_threadRunning = true;
    m_startedEvent.Set();
    // The first pass looks at once at what was posted or started meanwhile.
    m_waitMs = 0;
    for (;;)
    {
        m_wakeEvent.Wait(m_waitMs);

        bool leave = false;
        for (;;)
        {
            if (!m_keepRunning)
            {
                leave = true;
                break;
            }
            const bool ranItem = RunQueuedItem();
            const bool ranTimer = RunDueTimer();
            if (!ranItem && !ranTimer)
                break;
        }
        if (leave || !m_keepRunning)
            break;

        ComputeWait();
        if (!m_keepRunning)
            break;
    }
    m_threadRunning = false;
}

bool CMessageLoop::RunQueuedItem()
{
    CQueueItem* item = nullptr;
    {
        Core::CAutoLock guard(m_queueLock);
        if (m_queue.empty())
            return false;
        item = m_queue.front();
        m_queue.pop_front();
    }
    if (Core::ICommand* command = item->command.Get())
        command->Execute();
    CEvent* done = item->doneEvent;
    // The owned command is deleted before a synchronous caller is released,
    // so the call is over, deletion included, when InvokeSync returns.
    delete item;
    if (done != nullptr)
        done->Set();
    return true;
}

bool CMessageLoop::RunDueTimer()
{
    CTimerEntry* entry = nullptr;
    Core::ICommand* command = nullptr;
    {
        Core::CAutoLock guard(m_timerLock);
        if (m_dueTimers.empty())
            return false;
        // Taken from the due list and marked running in one step: a StopTimer
        // either removed it before this point or finds it running and waits.
        entry = m_dueTimers.front();
        m_dueTimers.pop_front();
        entry->due = false;
        entry->running = true;
        entry->watch.Start(); // the next period counts from the start of this run
        command = entry->command;
    }

    command->Execute();

    bool freeEntry = false;
    {
        Core::CAutoLock guard(m_timerLock);
        entry->running = false;
        if (entry->stopped)
        {
            if (entry->stopperWaits)
                entry->runOver.Set(); // the waiting StopTimer frees it
            else
                freeEntry = true; // stopped by its own run
        }
    }
    if (freeEntry)
        delete entry;
    return true;
}

void CMessageLoop::ComputeWait()
{
    CPreciseCPUWatch scan;
    scan.Start();
    uint64_t smallest = UINT64_MAX;
    bool haveTimers = false;
    {
        Core::CAutoLock guard(m_timerLock);
        for (auto& timer : m_timers)
        {
            CTimerEntry* entry = timer.second;
            haveTimers = true;
            int64_t remaining = 0;
            if (!entry->due)
            {
                remaining = static_cast<int64_t>(entry->period) -
                            static_cast<int64_t>(entry->watch.GetElapsedTicks());
                if (remaining <= 0)
                {
                    entry->watch.Reset();
                    entry->due = true;
                    m_dueTimers.push_back(entry);
                    remaining = 0;
                }
            }
            const uint64_t candidate = static_cast<uint64_t>(remaining) + scan.GetElapsedTicks();
            smallest = std::min(smallest, candidate);
        }
        if (!m_dueTimers.empty())
            smallest = 0;
    }
    if (!haveTimers)
    {
        m_waitMs = -1;
        return;
    }
    const uint64_t elapsed = scan.GetElapsedTicks();
    const uint64_t sleepTicks = smallest > elapsed ? smallest - elapsed : 0;
    const double sleepMs = scan.TicksToMs(sleepTicks);
    m_waitMs = sleepMs >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(sleepMs);
    if (m_waitMs < 0)
        m_waitMs = 0;
}

void CMessageLoop::RemoveFromDue(CTimerEntry* entry)
{
    if (!entry->due)
        return;
    const auto found = std::find(m_dueTimers.begin(), m_dueTimers.end(), entry);
    if (found != m_dueTimers.end())
        m_dueTimers.erase(found);
    entry->due = false;
}

CMessageLoopThread::CMessageLoopThread()
{
    Start();
}

CMessageLoopThread::~CMessageLoopThread()
{
    // Ends the thread before any part of the object is taken down: a command
    // still running may call into the loop.
    Stop();
}

} // namespace Zarvo::System
