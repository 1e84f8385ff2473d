#include "QueueInvoker.h"

namespace ZarvoTest
{

CQueueInvoker::CQueueInvoker() : m_thread(std::this_thread::get_id()) {}

CQueueInvoker::~CQueueInvoker()
{
    Shutdown();
}

bool CQueueInvoker::InvokeSync(Zarvo::Core::ICommand* command, bool owned)
{
    std::shared_ptr<SSyncState> state;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_bShutDown && m_thread != std::this_thread::get_id())
        {
            state = std::make_shared<SSyncState>();
            m_queue.push_back(SEntry{command, owned, state});
            ++m_queued;
        }
        else if (m_bShutDown)
        {
            lock.unlock();
            if (owned)
                delete command;
            return false;
        }
    }
    if (state == nullptr)
    {
        // On the invoker's own thread: at once.
        if (command != nullptr)
            command->Execute();
        if (owned)
            delete command;
        return true;
    }
    std::unique_lock<std::mutex> wait(state->mutex);
    state->finished.wait(wait, [&state] { return state->done; });
    return state->ran;
}

bool CQueueInvoker::InvokeAsync(Zarvo::Core::ICommand* command, bool owned)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_bShutDown)
        {
            m_queue.push_back(SEntry{command, owned, nullptr});
            ++m_queued;
            return true;
        }
    }
    if (owned)
        delete command;
    return false;
}

int CQueueInvoker::Pump()
{
    size_t count;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        count = m_queue.size();
    }
    int run = 0;
    for (size_t i = 0; i < count; ++i)
    {
        SEntry entry;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // A command may have shut the invoker down.
            if (m_queue.empty())
                break;
            entry = m_queue.front();
            m_queue.pop_front();
        }
        if (entry.command != nullptr)
            entry.command->Execute();
        ++run;
        if (entry.owned)
            delete entry.command;
        Finish(entry, true);
    }
    return run;
}

void CQueueInvoker::Shutdown()
{
    std::deque<SEntry> dropped;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_bShutDown = true;
        dropped.swap(m_queue);
    }
    for (const SEntry& entry : dropped)
    {
        if (entry.owned)
            delete entry.command;
        Finish(entry, false);
    }
}

void CQueueInvoker::BindToCurrentThread()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_thread = std::this_thread::get_id();
}

bool CQueueInvoker::IsInvokerThread() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_thread == std::this_thread::get_id();
}

bool CQueueInvoker::IsShutDown() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_bShutDown;
}

int CQueueInvoker::GetPendingCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return static_cast<int>(m_queue.size());
}

int CQueueInvoker::GetQueuedCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_queued;
}

void CQueueInvoker::Finish(const SEntry& entry, bool ran)
{
    if (entry.sync == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(entry.sync->mutex);
        entry.sync->done = true;
        entry.sync->ran = ran;
    }
    entry.sync->finished.notify_all();
}

} // namespace ZarvoTest
