#include "Zarvo/System/TimerWithThreadSynchronization.h"

#include "Zarvo/Core/Lock.h"

namespace Zarvo::System
{

// The command registered with the underlying provider for one user command.
// Its Execute runs on the provider's thread.
class CTimerWithThreadSynchronization::CThreadSyncCommandAdapter : public virtual Core::ICommand
{
public:
    CThreadSyncCommandAdapter(Core::ICommand* command, CTimerWithThreadSynchronization* owner)
        : m_command(command), m_owner(owner)
    {
    }

    void Execute() override;

    // Called on the target thread when a post starts running.
    void MarkDone()
    {
        Core::CAutoLock guard(m_lock);
        m_done = true;
    }

private:
    Core::ICommand* m_command; // not owned
    CTimerWithThreadSynchronization* m_owner;
    bool m_done = true;      // false while a post has not started running
    CCriticalSection m_lock; // guards m_done
    int m_skippedTicks = 0;  // provider's thread only
};

// The post that carries one tick to the target thread. It keeps the owner's
// liveness flag, so a post that outlives the owner does nothing.
class CTimerWithThreadSynchronization::CPostedTick
    : public Core::TArgCommandWrapper<Core::TArgCommand<CTimerWithThreadSynchronization, Core::ICommand*>>
{
public:
    using Base =
        Core::TArgCommandWrapper<Core::TArgCommand<CTimerWithThreadSynchronization, Core::ICommand*>>;

    CPostedTick(CTimerWithThreadSynchronization* owner, Core::ICommand* command,
                std::shared_ptr<std::atomic<bool>> alive)
        : Base(&CTimerWithThreadSynchronization::ExecuteCommand, owner, command), m_alive(std::move(alive))
    {
    }

    void Execute() override
    {
        if (m_alive->load())
            Base::Execute();
    }

private:
    std::shared_ptr<std::atomic<bool>> m_alive;
};

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute()
{
    {
        Core::CAutoLock guard(m_lock);
        if (!m_done && m_skippedTicks < kMaxSkippedTicks)
        {
            ++m_skippedTicks;
            return;
        }
        m_done = false;
    }
    m_skippedTicks = 0;
    if (m_owner->m_invoker != nullptr)
        m_owner->m_invoker->InvokeAsync(new CPostedTick(m_owner, m_command, m_owner->m_alive), true);
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider,
                                                                 IThreadInvoker* invoker)
    : m_provider(provider), m_invoker(invoker), m_alive(std::make_shared<std::atomic<bool>>(true))
{
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
    m_alive->store(false);
    for (auto& adapter : m_adapters)
        delete adapter.second;
    m_adapters.clear();
}

void CTimerWithThreadSynchronization::StartTimer(int periodMs, Core::ICommand* command)
{
    if (command == nullptr)
        return;
    CThreadSyncCommandAdapter* adapter = nullptr;
    const auto found = m_adapters.find(command);
    if (found != m_adapters.end())
    {
        adapter = found->second;
    }
    else
    {
        auto created = std::make_unique<CThreadSyncCommandAdapter>(command, this);
        m_adapters.emplace(command, created.get());
        adapter = created.release();
    }
    if (m_provider != nullptr)
        m_provider->StartTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::StopTimer(Core::ICommand*& command, bool destroy)
{
    const auto found = m_adapters.find(command);
    if (found != m_adapters.end())
    {
        Core::ICommand* adapter = found->second;
        m_adapters.erase(found);
        if (m_provider != nullptr)
            m_provider->StopTimer(adapter, true); // stops and deletes the adapter
        else
            delete adapter;
    }
    if (destroy && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

void CTimerWithThreadSynchronization::ExecuteCommand(Core::ICommand* command)
{
    if (command == nullptr)
        return;
    const auto found = m_adapters.find(command);
    if (found == m_adapters.end())
        return; // the timer was stopped after this tick was posted
    found->second->MarkDone();
    command->Execute();
}

} // namespace Zarvo::System
