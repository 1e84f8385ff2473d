#include "Zarvo/System/ThreadInvokerSerializer.h"

#include "Zarvo/Core/Lock.h"

#include <memory>

namespace Zarvo::System
{

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* invoker, ITimerProvider* provider,
                                                   int refreshMs)
    : m_provider(provider), m_invoker(invoker), m_refreshMs(refreshMs)
{
}

CThreadInvokerSerializer::~CThreadInvokerSerializer()
{
    Clear();
}

bool CThreadInvokerSerializer::InvokeSync(Core::ICommand* command, bool owned)
{
    if (m_invoker == nullptr)
    {
        if (owned)
            delete command;
        return false;
    }
    return m_invoker->InvokeSync(command, owned);
}

bool CThreadInvokerSerializer::InvokeAsync(Core::ICommand* command, bool owned)
{
    auto item = std::make_unique<CItem>(command, owned ? 1 : 0);
    Core::CAutoLock guard(m_queueLock);
    m_queue.push_back(item.get());
    item.release();
    return true;
}

CThreadInvokerSerializer::CItem* CThreadInvokerSerializer::TakeFirst()
{
    Core::CAutoLock guard(m_queueLock);
    if (m_queue.empty())
        return nullptr;
    CItem* item = m_queue.front();
    m_queue.pop_front();
    return item;
}

void CThreadInvokerSerializer::Execute()
{
    Core::CAutoLock run(m_runLock);
    while (m_running)
    {
        std::unique_ptr<CItem> item(TakeFirst());
        if (item == nullptr)
            break;
        if (Core::ICommand* command = item->Get())
            command->Execute();
        // The item deletes an owned command here.
    }
}

void CThreadInvokerSerializer::Start()
{
    m_running = true;
    if (m_provider != nullptr)
        m_provider->StartTimer(m_refreshMs, this);
}

void CThreadInvokerSerializer::Stop()
{
    m_running = false;
    if (m_provider != nullptr)
    {
        Core::ICommand* self = this;
        m_provider->StopTimer(self, false);
    }
}

void CThreadInvokerSerializer::Clear()
{
    Core::CAutoLock run(m_runLock);
    std::list<CItem*> doomed;
    {
        Core::CAutoLock guard(m_queueLock);
        doomed.swap(m_queue);
    }
    // Deleted outside the queue lock: a command's destructor may post again.
    for (CItem* item : doomed)
        delete item;
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds)
{
    if (milliseconds == m_refreshMs)
        return;
    m_refreshMs = milliseconds;
    if (m_running)
    {
        Stop();
        Start();
    }
}

} // namespace Zarvo::System
