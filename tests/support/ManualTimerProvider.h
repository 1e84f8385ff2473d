#pragma once

// A timer provider whose timers run only when the test calls Tick, as a
// skin model's timer provider would run them on its thread.

#include "Zarvo/Core/Command.h"
#include "Zarvo/System/TimerProvider.h"

#include <mutex>
#include <vector>

namespace ZarvoTest
{

// Keeps one slot (period and command) per started command, in start order.
// Starting a command that has a slot gives it a new slot at the end with the
// new period; stopping removes the slot and, with destroy, deletes the
// command and nulls the caller's pointer (also when it had no slot). A null
// command is ignored. Commands are not owned otherwise.
//
// Tick runs the command of every slot that exists when it starts, once, in
// slot order; a slot stopped during the tick before its turn is skipped, and
// one started during the tick waits for the next. A command may start or
// stop timers, its own included, from inside the tick. The slots may be
// changed from any thread; Tick runs the commands on the calling thread,
// without holding the provider's lock.
class CManualTimerProvider : public Zarvo::System::ITimerProvider
{
public:
    struct SSlot
    {
        int periodMs;
        Zarvo::Core::ICommand* command;
    };

    CManualTimerProvider();
    ~CManualTimerProvider() override;

    CManualTimerProvider(const CManualTimerProvider&) = delete;
    CManualTimerProvider& operator=(const CManualTimerProvider&) = delete;

    void StartTimer(int periodMs, Zarvo::Core::ICommand* command) override;
    void StopTimer(Zarvo::Core::ICommand*& command, bool destroy) override;

    // Runs every slot once; returns the number of commands run.
    int Tick();

    std::vector<SSlot> GetSlots() const;
    int GetSlotCount() const;
    // True when no timer is left.
    bool IsEmpty() const;
    bool HasTimer(const Zarvo::Core::ICommand* command) const;
    // The period of the command's timer, -1 when it has none.
    int GetPeriod(const Zarvo::Core::ICommand* command) const;
    // Calls of StartTimer with a command, and of StopTimer with one.
    int GetStartCount() const;
    int GetStopCount() const;

private:
    struct SEntry
    {
        long long id;
        int periodMs;
        Zarvo::Core::ICommand* command;
    };

    void RemoveLocked(const Zarvo::Core::ICommand* command);

    mutable std::mutex m_mutex;
    std::vector<SEntry> m_slots;
    long long m_nextId = 1;
    int m_starts = 0;
    int m_stops = 0;
};

} // namespace ZarvoTest
