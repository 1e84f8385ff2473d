#pragma once

#include "Platform/Display/RunLoop.h"
#include "Zarvo/System/TimerProvider.h"

#include <unordered_map>

namespace Zarvo
{
namespace GUI
{

// Timers on the display layer's run loop: commands run on the thread that
// pumps it. Ordinary timers fire in the loop's default mode only; a timer
// started as modal also fires while a modal pump runs. A period of 0 or less
// fires at every pump. Start, stop and destruction run on the pumping thread;
// the provider takes no lock. Destroying the provider stops its timers and
// leaves their commands alone.
class COSXTimerProvider : public virtual System::ITimerProvider
{
public:
    // The library's run loop; with null, timers are neither started nor
    // stopped (a destroy request still deletes the command).
    COSXTimerProvider();
    explicit COSXTimerProvider(Platform::Display::CRunLoop* runLoop);
    ~COSXTimerProvider() override;

    COSXTimerProvider(const COSXTimerProvider&) = delete;
    COSXTimerProvider& operator=(const COSXTimerProvider&) = delete;

    void StartTimer(int periodMs, Core::ICommand* command) override;
    void StartTimer(int periodMs, Core::ICommand* command, Platform::Display::ETimerKind kind);
    void StopTimer(Core::ICommand*& command, bool destroy) override;

    bool HasTimer(const Core::ICommand* command) const;
    size_t GetTimerCount() const { return m_timers.size(); }

private:
    Platform::Display::CRunLoop* m_runLoop;
    std::unordered_map<const Core::ICommand*, Platform::Display::CRunLoop::TimerId> m_timers;
};

} // namespace GUI
} // namespace Zarvo
