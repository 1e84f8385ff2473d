#include "Zarvo/System/TimerSerializer.h"

#include <climits>
#include <iterator>

namespace Zarvo::System
{

namespace
{

constexpr int kSlotGranularityMs = 10;

int GreatestCommonDivisor(int a, int b)
{
    while (b != 0)
    {
        const int rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* provider) : m_provider(provider) {}

CTimerSerializer::~CTimerSerializer() = default;

int CTimerSerializer::SlotPeriod(int periodMs)
{
    if (periodMs < kSlotGranularityMs)
        return kSlotGranularityMs;
    // Rounded up to the next multiple of 10, without overflowing near INT_MAX.
    const long long rounded =
        (static_cast<long long>(periodMs) + kSlotGranularityMs - 1) / kSlotGranularityMs * kSlotGranularityMs;
    return rounded <= INT_MAX ? static_cast<int>(rounded) : INT_MAX / kSlotGranularityMs * kSlotGranularityMs;
}

CTimerSerializer::CSlot* CTimerSerializer::FindSlot(const Core::ICommand* command)
{
    for (CSlot& slot : m_slots)
    {
        if (!slot.removed && slot.command == command)
            return &slot;
    }
    return nullptr;
}

int CTimerSerializer::ComputeTick() const
{
    int tick = -1;
    for (const CSlot& slot : m_slots)
    {
        if (!slot.removed)
            tick = tick == -1 ? slot.period : GreatestCommonDivisor(tick, slot.period);
    }
    if (tick != -1 && tick < kSlotGranularityMs)
        tick = kSlotGranularityMs;
    return tick;
}

void CTimerSerializer::StopUnderlyingTimer()
{
    if (m_provider == nullptr)
        return;
    Core::ICommand* self = this;
    m_provider->StopTimer(self, false);
}

void CTimerSerializer::ApplyTick(int tickMs)
{
    if (tickMs == -1)
    {
        StopUnderlyingTimer();
        m_tickMs = -1;
        return;
    }
    if (tickMs == m_tickMs)
        return;
    m_tickMs = tickMs;
    if (m_enabled)
    {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CTimerSerializer::StartTimer(int periodMs, Core::ICommand* command)
{
    if (command == nullptr)
        return;
    const int period = SlotPeriod(periodMs);
    if (CSlot* slot = FindSlot(command))
    {
        slot->period = period;
        slot->elapsedMs = 0;
    }
    else
    {
        m_slots.push_back(CSlot{command, 0, period, false});
    }
    ApplyTick(ComputeTick());
}

void CTimerSerializer::StopTimer(Core::ICommand*& command, bool destroy)
{
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
    {
        if (it->removed || it->command != command)
            continue;
        if (m_tickDepth > 0)
        {
            it->removed = true;
            m_purgePending = true;
        }
        else
        {
            m_slots.erase(it);
        }
        break;
    }
    if (destroy && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
    ApplyTick(ComputeTick());
}

void CTimerSerializer::Execute()
{
    if (m_slots.empty() || m_tickMs <= 0)
        return;
    // The walk covers the slots that exist when the tick begins: a slot added
    // by a command during the walk first counts on the next tick. Slots are
    // not erased during the walk, so the iterators stay valid.
    const int tickMs = m_tickMs;
    const auto last = std::prev(m_slots.end());
    ++m_tickDepth;
    for (auto it = m_slots.begin();; ++it)
    {
        CSlot& slot = *it;
        if (!slot.removed)
        {
            slot.elapsedMs = slot.elapsedMs > INT_MAX - tickMs ? INT_MAX : slot.elapsedMs + tickMs;
            if (slot.elapsedMs >= slot.period)
            {
                slot.elapsedMs = 0;
                slot.command->Execute();
            }
        }
        if (it == last)
            break;
    }
    if (--m_tickDepth == 0 && m_purgePending)
        Purge();
}

void CTimerSerializer::Purge()
{
    m_slots.remove_if([](const CSlot& slot) { return slot.removed; });
    m_purgePending = false;
}

void CTimerSerializer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_enabled && m_tickMs != -1 && m_provider != nullptr)
        m_provider->StartTimer(m_tickMs, this);
    if (!m_enabled || m_tickMs == -1)
        StopUnderlyingTimer();
    m_enableChangedEvent.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider)
{
    SetEnabled(false);
    m_provider = provider;
    SetEnabled(true);
}

void CTimerSerializer::ResetCounters()
{
    for (CSlot& slot : m_slots)
        slot.elapsedMs = 0;
}

} // namespace Zarvo::System
