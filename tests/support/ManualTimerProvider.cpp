#include "ManualTimerProvider.h"

#include <algorithm>

namespace ZarvoTest
{

CManualTimerProvider::CManualTimerProvider() = default;
CManualTimerProvider::~CManualTimerProvider() = default;

void CManualTimerProvider::StartTimer(int periodMs, Zarvo::Core::ICommand* command)
{
    if (command == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_starts;
    RemoveLocked(command);
    m_slots.push_back(SEntry{m_nextId++, periodMs, command});
}

void CManualTimerProvider::StopTimer(Zarvo::Core::ICommand*& command, bool destroy)
{
    if (command == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_stops;
        RemoveLocked(command);
    }
    if (destroy)
    {
        delete command;
        command = nullptr;
    }
}

int CManualTimerProvider::Tick()
{
    std::vector<long long> ids;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (const SEntry& slot : m_slots)
            ids.push_back(slot.id);
    }
    int run = 0;
    for (long long id : ids)
    {
        Zarvo::Core::ICommand* command = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            auto it = std::find_if(m_slots.begin(), m_slots.end(),
                                   [id](const SEntry& slot) { return slot.id == id; });
            if (it == m_slots.end())
                continue;
            command = it->command;
        }
        command->Execute();
        ++run;
    }
    return run;
}

std::vector<CManualTimerProvider::SSlot> CManualTimerProvider::GetSlots() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<SSlot> slots;
    for (const SEntry& slot : m_slots)
        slots.push_back(SSlot{slot.periodMs, slot.command});
    return slots;
}

int CManualTimerProvider::GetSlotCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return static_cast<int>(m_slots.size());
}

bool CManualTimerProvider::IsEmpty() const
{
    return GetSlotCount() == 0;
}

bool CManualTimerProvider::HasTimer(const Zarvo::Core::ICommand* command) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [command](const SEntry& slot) { return slot.command == command; });
}

int CManualTimerProvider::GetPeriod(const Zarvo::Core::ICommand* command) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (const SEntry& slot : m_slots)
    {
        if (slot.command == command)
            return slot.periodMs;
    }
    return -1;
}

int CManualTimerProvider::GetStartCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_starts;
}

int CManualTimerProvider::GetStopCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_stops;
}

void CManualTimerProvider::RemoveLocked(const Zarvo::Core::ICommand* command)
{
    m_slots.erase(std::remove_if(m_slots.begin(), m_slots.end(),
                                 [command](const SEntry& slot) { return slot.command == command; }),
                  m_slots.end());
}

} // namespace ZarvoTest
