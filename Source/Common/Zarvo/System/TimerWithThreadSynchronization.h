#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/System/CriticalSection.h"
#include "Zarvo/System/ThreadInvoker.h"
#include "Zarvo/System/TimerProvider.h"

#include <atomic>
#include <memory>
#include <unordered_map>

namespace Zarvo::System
{

// A timer provider whose commands run on another thread than the ticks: each
// tick of the underlying provider posts the command to an invoker. While the
// previous post of a command has not started running, its ticks are skipped;
// after 16 skipped ticks in a row the next tick posts anyway. So a slow target
// thread never collects more than one pending post per command, plus one forced
// post every 17 ticks.
//
// StartTimer, StopTimer and destruction are called on the invoker's thread,
// where the posts run. A post that arrives after its command's timer was
// stopped, or after the object was destroyed, is dropped. The owner stops the
// underlying provider's ticking before destroying this object.
class CTimerWithThreadSynchronization : public virtual ITimerProvider
{
public:
    // Neither `provider` (the ticks) nor `invoker` (the target thread) is owned.
    CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* invoker);
    ~CTimerWithThreadSynchronization() override;

    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

    // A null command is ignored; a command that has a timer gets the new period.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    void StopTimer(Core::ICommand*& command, bool destroy) override;

    // Ticks skipped in a row before a tick posts although the previous post
    // is still pending.
    static constexpr int kMaxSkippedTicks = 16;

private:
    class CThreadSyncCommandAdapter;
    class CPostedTick;

    // Runs on the target thread: the posted form of one tick.
    void ExecuteCommand(Core::ICommand* command);

    ITimerProvider* m_provider;
    IThreadInvoker* m_invoker;
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> m_adapters;
    // Shared with every post in flight; false once this object is gone.
    std::shared_ptr<std::atomic<bool>> m_alive;
};

} // namespace Zarvo::System
