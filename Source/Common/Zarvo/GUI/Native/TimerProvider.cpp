#include "Zarvo/GUI/Native/TimerProvider.h"

namespace Zarvo
{
namespace GUI
{

COSXTimerProvider::COSXTimerProvider() : COSXTimerProvider(&Platform::Display::CRunLoop::Get()) {}

COSXTimerProvider::COSXTimerProvider(Platform::Display::CRunLoop* runLoop) : m_runLoop(runLoop) {}

COSXTimerProvider::~COSXTimerProvider()
{
    if (m_runLoop != nullptr)
    {
        for (const auto& entry : m_timers)
            m_runLoop->RemoveTimer(entry.second);
    }
    m_timers.clear();
}

void COSXTimerProvider::StartTimer(int periodMs, Core::ICommand* command)
{
    StartTimer(periodMs, command, Platform::Display::kTimerOrdinary);
}

void COSXTimerProvider::StartTimer(int periodMs, Core::ICommand* command, Platform::Display::ETimerKind kind)
{
    if (m_runLoop == nullptr || command == nullptr)
        return;
    Core::ICommand* earlier = command;
    StopTimer(earlier, false);
    // The command may be deleted while it runs (StopTimer with destroy from
    // its own Execute); the callback touches nothing of it afterwards.
    m_timers[command] = m_runLoop->AddTimer(periodMs, [command] { command->Execute(); }, kind);
}

void COSXTimerProvider::StopTimer(Core::ICommand*& command, bool destroy)
{
    if (m_runLoop != nullptr)
    {
        auto it = m_timers.find(command);
        if (it != m_timers.end())
        {
            m_runLoop->RemoveTimer(it->second);
            m_timers.erase(it);
        }
    }
    if (destroy && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

bool COSXTimerProvider::HasTimer(const Core::ICommand* command) const { return m_timers.count(command) != 0; }

} // namespace GUI
} // namespace Zarvo
