#include "Platform/Display/RunLoop.h"

#include "Platform/Clock/Clock.h"
#include "Platform/Display/Backend.h"
#include "Platform/Display/Core.h"
#include "Platform/Display/Window.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace Platform::Display
{

namespace
{

int64_t MillisecondsToTicks(int64_t milliseconds)
{
    const ClockTimebase timebase = GetClockTimebase();
    return milliseconds * 1000000 * timebase.denominator / timebase.numerator;
}

int TicksToMillisecondsRoundedUp(int64_t ticks)
{
    const ClockTimebase timebase = GetClockTimebase();
    const int64_t nanoseconds = ticks * timebase.numerator / timebase.denominator;
    const int64_t milliseconds = (nanoseconds + 999999) / 1000000;
    return milliseconds > 1000000 ? 1000000 : static_cast<int>(milliseconds);
}

} // namespace

CRunLoop& CRunLoop::Get()
{
    static CRunLoop loop;
    return loop;
}

CRunLoop::CRunLoop() : m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CRunLoop::~CRunLoop()
{
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

void CRunLoop::Post(Work work)
{
    if (!work)
        return;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.push_back(SPosted{m_nextPostNumber++, std::move(work)});
    }
    if (m_wakeFd >= 0)
    {
        const uint64_t one = 1;
        ssize_t written;
        do
            written = write(m_wakeFd, &one, sizeof one);
        while (written < 0 && errno == EINTR);
    }
}

size_t CRunLoop::GetPostedCount() const
{
    std::lock_guard<std::mutex> lock(m_postLock);
    return m_posted.size();
}

void CRunLoop::ClearPosted()
{
    std::deque<SPosted> dropped;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        dropped.swap(m_posted);
    }
}

bool CRunLoop::IsLoopThread() const { return m_thread.load() == std::this_thread::get_id(); }
void CRunLoop::BindToCurrentThread() { m_thread.store(std::this_thread::get_id()); }

CRunLoop::TimerId CRunLoop::AddTimer(int periodMs, Work callback, ETimerKind kind)
{
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->periodTicks = periodMs > 0 ? MillisecondsToTicks(periodMs) : 0;
    timer->due = GetClockTicks() + static_cast<uint64_t>(timer->periodTicks);
    timer->kind = kind;
    const TimerId id = m_nextTimerId++;
    m_timers.emplace(id, std::move(timer));
    return id;
}

void CRunLoop::RemoveTimer(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->removed = true;
    m_timers.erase(it);
}

bool CRunLoop::HasTimer(TimerId id) const { return m_timers.count(id) != 0; }

int64_t CRunLoop::TicksUntilNextTimer(ERunMode mode) const
{
    const uint64_t now = GetClockTicks();
    int64_t next = -1;
    for (const auto& entry : m_timers)
    {
        const Timer& timer = *entry.second;
        if (mode == kRunModeModal && timer.kind != kTimerModal)
            continue;
        const int64_t wait = timer.due > now ? static_cast<int64_t>(timer.due - now) : 0;
        if (timer.periodTicks <= 0 || next < 0 || wait < next)
            next = timer.periodTicks <= 0 ? 0 : wait;
    }
    return next;
}

void CRunLoop::RunPosted()
{
    // The work posted before this pump began, taken one item at a time: an
    // item that pumps again (a modal run, a host that idles the editor from
    // inside a call the item makes) finds the items after it still queued,
    // and its pump runs them, in their order. Work posted while this runs
    // waits for the next pump.
    uint64_t end = 0;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        end = m_nextPostNumber;
    }
    for (;;)
    {
        Work item;
        {
            std::lock_guard<std::mutex> lock(m_postLock);
            if (m_posted.empty() || m_posted.front().number >= end)
                return;
            item = std::move(m_posted.front().work);
            m_posted.pop_front();
        }
        item();
    }
}

void CRunLoop::FireTimers(ERunMode mode)
{
    const uint64_t now = GetClockTicks();
    std::vector<std::shared_ptr<Timer>> due;
    for (const auto& entry : m_timers)
    {
        Timer& timer = *entry.second;
        if (mode == kRunModeModal && timer.kind != kTimerModal)
            continue;
        if (timer.periodTicks > 0 && now < timer.due)
            continue;
        if (timer.periodTicks > 0)
        {
            // Late by more than a period: fire once, go on from now.
            uint64_t next = timer.due + static_cast<uint64_t>(timer.periodTicks);
            if (next <= now)
                next = now + static_cast<uint64_t>(timer.periodTicks);
            timer.due = next;
        }
        due.push_back(entry.second);
    }
    for (const auto& timer : due)
    {
        // A timer removed by one fired before it does not fire.
        if (!timer->removed && timer->callback)
            timer->callback();
    }
}

void CRunLoop::PumpOnce(int timeoutMs, ERunMode mode)
{
    if (m_thread.load() == std::thread::id())
        BindToCurrentThread();
    IBackend& backend = GetBackend();
    // The pump's mode and depth hold while it runs and are restored however
    // it ends, also when work it runs throws.
    struct SPumpScope
    {
        SPumpScope(CRunLoop& loop, ERunMode mode) : loop(loop), previousMode(loop.m_currentMode)
        {
            loop.m_currentMode = mode;
            ++loop.m_pumpDepth;
        }
        ~SPumpScope()
        {
            --loop.m_pumpDepth;
            loop.m_currentMode = previousMode;
        }
        CRunLoop& loop;
        const ERunMode previousMode;
    } pump(*this, mode);

    int wait = timeoutMs > 0 ? timeoutMs : 0;
    if (wait > 0 && GetPostedCount() > 0)
        wait = 0;
    if (wait > 0)
    {
        const int64_t ticks = TicksUntilNextTimer(mode);
        if (ticks >= 0)
        {
            const int timerWait = TicksToMillisecondsRoundedUp(ticks);
            if (timerWait < wait)
                wait = timerWait;
        }
    }
    pollfd fds[2];
    int count = 0;
    if (m_wakeFd >= 0)
        fds[count++] = pollfd{m_wakeFd, POLLIN, 0};
    const int eventFd = backend.GetEventFd();
    if (eventFd >= 0)
        fds[count++] = pollfd{eventFd, POLLIN, 0};
    if (count > 0)
    {
        int result;
        do
            result = poll(fds, count, wait);
        while (result < 0 && errno == EINTR);
    }
    if (m_wakeFd >= 0)
    {
        uint64_t value;
        while (read(m_wakeFd, &value, sizeof value) > 0)
        {
        }
    }

    RunPosted();
    backend.ProcessEvents();
    FireTimers(mode);
    DisplayCore::ReapChildren(false);
    {
        DispatchScope scope;
        for (CWindow* window : CWindow::GetAll())
            if (window->IsAlive() && window->NeedsDisplay())
                window->DisplayIfNeeded();
    }
}

} // namespace Platform::Display
