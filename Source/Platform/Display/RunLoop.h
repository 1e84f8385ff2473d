#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <atomic>

// The run loop of the display layer: one per loaded library. Work posted
// from any thread, timers and the back end's events all run on the thread
// that calls PumpOnce, the user-interface thread. The host's idle call (or a
// test) pumps it; the layer never starts a loop of its own.
namespace Platform::Display
{

enum ERunMode
{
    // Posted work, every timer, the back end's events.
    kRunModeDefault = 0,
    // The same without ordinary timers (a modal dialog is running).
    kRunModeModal = 1,
};

enum ETimerKind
{
    // Fires in the default mode only.
    kTimerOrdinary = 0,
    // Fires in the default and the modal mode.
    kTimerModal = 1,
};

class CRunLoop
{
public:
    using TimerId = uint64_t;
    using Work = std::function<void()>;

    // The library's run loop, made on first use.
    static CRunLoop& Get();

    CRunLoop();
    ~CRunLoop();
    CRunLoop(const CRunLoop&) = delete;
    CRunLoop& operator=(const CRunLoop&) = delete;

    // Queues work for the next pump; any thread. The queue's lock is never
    // held while work runs. A pump runs the work posted before it began, in
    // order; a pump nested in such work (a modal run) runs the items after
    // it that are still waiting.
    void Post(Work work);
    // How many posted items wait.
    size_t GetPostedCount() const;
    // Drops every waiting item unrun.
    void ClearPosted();
    // Readable while posted work waits (an eventfd); for a back end that
    // waits on it beside its own connection. -1 when it could not be made.
    int GetWakeFd() const { return m_wakeFd; }

    // A timer due every `periodMs` milliseconds of Platform::GetClockTicks
    // from now. A period of 0 or less makes it due at every pump. A timer
    // found late fires once and is scheduled again from the current time.
    // Timers fire on the pumping thread; add and remove them there.
    TimerId AddTimer(int periodMs, Work callback, ETimerKind kind = kTimerOrdinary);
    // Nothing for an unknown id; a timer may remove itself while it fires.
    void RemoveTimer(TimerId id);
    bool HasTimer(TimerId id) const;
    size_t GetTimerCount() const { return m_timers.size(); }

    // One turn: waits up to timeoutMs (0: not at all; the wait ends early
    // when work is posted, an event arrives or a timer falls due), then runs
    // the posted work, the back end's events, the due timers (those of the
    // mode) and the windows' display passes, and reaps finished children.
    void PumpOnce(int timeoutMs, ERunMode mode = kRunModeDefault);
    // The mode of the pump in progress (the default one outside a pump).
    ERunMode GetCurrentMode() const { return m_currentMode; }
    // How many pumps are in progress on the pumping thread (0 outside the
    // loop: a host's call, not work of the loop).
    int GetPumpDepth() const { return m_pumpDepth; }
    // Whether the calling thread is the one that pumps (the first pump, or
    // BindToCurrentThread, sets it).
    bool IsLoopThread() const;
    void BindToCurrentThread();

private:
    struct Timer
    {
        Work callback;
        int64_t periodTicks;
        uint64_t due;
        ETimerKind kind;
        bool removed = false;
    };
    void RunPosted();
    void FireTimers(ERunMode mode);
    int64_t TicksUntilNextTimer(ERunMode mode) const;

    // Posted work with the number of its post, in the order of posting.
    struct SPosted
    {
        uint64_t number;
        Work work;
    };
    mutable std::mutex m_postLock;
    std::deque<SPosted> m_posted;
    uint64_t m_nextPostNumber = 0;
    int m_wakeFd = -1;
    std::map<TimerId, std::shared_ptr<Timer>> m_timers;
    TimerId m_nextTimerId = 1;
    ERunMode m_currentMode = kRunModeDefault;
    int m_pumpDepth = 0;
    std::atomic<std::thread::id> m_thread{};
};

} // namespace Platform::Display
