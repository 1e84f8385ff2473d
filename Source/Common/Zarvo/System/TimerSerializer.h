#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/System/TimerProvider.h"

#include <list>

namespace Zarvo::System
{

// Multiplexes periodic commands onto one timer of another provider. Periods
// are rounded up to multiples of 10 ms (at least 10 ms); the underlying timer
// ticks at their greatest common divisor, and each tick runs the commands
// whose period has run out, in the order they were first started. Time is
// counted in ticks, not measured: a late tick delays every command alike and
// nothing is caught up.
//
// The serializer has no lock: it is used only on the thread that runs its
// ticks. Commands may start and stop timers, their own included, while a tick
// runs them. The owner stops the underlying timer (or the provider's ticking)
// before destroying the serializer.
class CTimerSerializer : public virtual Core::ICommand,
                         public virtual ITimerProvider,
                         public virtual Core::IEnable
{
public:
    explicit CTimerSerializer(ITimerProvider* provider);
    ~CTimerSerializer() override;

    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;

    // One tick of the underlying timer.
    void Execute() override;

    // Adds a slot for the command; a command that already has one gets the
    // new period and counts from zero again. A null command is ignored.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    // Removes the command's slot; with `destroy` deletes the command and nulls
    // the caller's pointer. The last slot's removal stops the underlying timer.
    void StopTimer(Core::ICommand*& command, bool destroy) override;

    // Disabling stops the underlying timer and keeps the slots; enabling
    // starts it again when there are slots. Raises the enable-changed event
    // after every change.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }

    // Moves the underlying timer to another provider; the serializer is
    // enabled afterwards.
    void SetTimerProvider(ITimerProvider* provider);
    // Counts every slot from zero, so each command next runs a full period
    // from now.
    void ResetCounters();

    // The underlying timer's period in milliseconds, -1 while there are no slots.
    int GetTickMs() const { return m_tickMs; }

private:
    struct CSlot
    {
        Core::ICommand* command; // not owned
        int elapsedMs;
        int period;
        bool removed; // stopped during a tick; erased when the tick ends
    };

    static int SlotPeriod(int periodMs);
    CSlot* FindSlot(const Core::ICommand* command);
    // The greatest common divisor of the live slots' periods, -1 without slots.
    int ComputeTick() const;
    void ApplyTick(int tickMs);
    void StopUnderlyingTimer();
    void Purge();

    std::list<CSlot> m_slots;
    int m_tickMs = -1;
    ITimerProvider* m_provider;
    bool m_enabled = true;
    Core::CEventProvider m_enableChangedEvent;
    int m_tickDepth = 0; // ticks running on the stack
    bool m_purgePending = false;
};

} // namespace Zarvo::System
