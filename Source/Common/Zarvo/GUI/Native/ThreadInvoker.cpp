#include "Zarvo/GUI/Native/ThreadInvoker.h"

#include "Platform/Display/RunLoop.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/System/CriticalSection.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace Zarvo
{
namespace GUI
{

namespace
{

// One invocation: the command with its ownership, and the completion that a
// waiting InvokeSync caller waits for (run or cancelled).
struct SRecord
{
    SRecord(Core::ICommand* command, bool owned) : command(command, owned ? 1 : 0) {}

    void Complete()
    {
        command.Reset();
        std::lock_guard<std::mutex> lock(doneLock);
        done = true;
        doneSignal.notify_all();
    }

    void WaitUntilComplete()
    {
        std::unique_lock<std::mutex> lock(doneLock);
        doneSignal.wait(lock, [this] { return done; });
    }

    Core::TOwnership<Core::ICommand> command;
    std::mutex doneLock;
    std::condition_variable doneSignal;
    bool done = false;
};

using RecordPtr = std::shared_ptr<SRecord>;

} // namespace

// What the posted work shares with the invoker: it outlives the invoker as
// long as posted work refers to it, so that work arriving after the
// invoker's end finds nothing pending and does nothing.
struct COSXThreadInvoker::SShared
{
    // Lock order: the run lock, then the set lock.
    System::CCriticalSection runLock;
    System::CCriticalSection setLock;
    std::vector<RecordPtr> pending;
    std::atomic<std::thread::id> thread{};

    void Add(const RecordPtr& record)
    {
        setLock.Lock();
        pending.push_back(record);
        setLock.Unlock();
    }

    // Removes the record from the pending ones; false when it is not there.
    bool Take(const RecordPtr& record)
    {
        auto it = std::find(pending.begin(), pending.end(), record);
        if (it == pending.end())
            return false;
        pending.erase(it);
        return true;
    }

    void RunPending(const RecordPtr& record)
    {
        runLock.Lock();
        setLock.Lock();
        const bool found = Take(record);
        setLock.Unlock();
        if (found)
        {
            if (Core::ICommand* command = record->command.Get())
                command->Execute();
            record->Complete();
        }
        runLock.Unlock();
    }

    // Posted work dropped unrun (the queue was cleared).
    void Cancel(const RecordPtr& record)
    {
        runLock.Lock();
        setLock.Lock();
        const bool found = Take(record);
        setLock.Unlock();
        if (found)
            record->Complete();
        runLock.Unlock();
    }

    void CancelAll()
    {
        runLock.Lock();
        setLock.Lock();
        std::vector<RecordPtr> cancelled;
        cancelled.swap(pending);
        setLock.Unlock();
        for (const RecordPtr& record : cancelled)
            record->Complete();
        runLock.Unlock();
    }
};

namespace
{

// The posted carrier of one invocation. Dropped without running, it cancels
// its record so that no waiter is left blocked and no owned command leaks.
struct SCarrier
{
    SCarrier(std::shared_ptr<COSXThreadInvoker::SShared> shared, RecordPtr record)
        : shared(std::move(shared)), record(std::move(record))
    {
    }
    ~SCarrier()
    {
        if (!ran)
            shared->Cancel(record);
    }
    SCarrier(const SCarrier&) = delete;
    SCarrier& operator=(const SCarrier&) = delete;

    void Run()
    {
        ran = true;
        shared->RunPending(record);
    }

    std::shared_ptr<COSXThreadInvoker::SShared> shared;
    RecordPtr record;
    bool ran = false;
};

} // namespace

COSXThreadInvoker::COSXThreadInvoker() : m_shared(std::make_shared<SShared>()) {}

COSXThreadInvoker::COSXThreadInvoker(std::thread::id thread) : COSXThreadInvoker() { SetThread(thread); }

COSXThreadInvoker::~COSXThreadInvoker() { CancelAll(); }

void COSXThreadInvoker::SetThread(std::thread::id thread) { m_shared->thread.store(thread); }

void COSXThreadInvoker::BindToCurrentThread()
{
    SetThread(std::this_thread::get_id());
    Platform::Display::CRunLoop::Get().BindToCurrentThread();
}

bool COSXThreadInvoker::IsBound() const { return m_shared->thread.load() != std::thread::id(); }

bool COSXThreadInvoker::InvokeSync(Core::ICommand* command, bool owned) { return Invoke(command, owned, true); }

bool COSXThreadInvoker::InvokeAsync(Core::ICommand* command, bool owned) { return Invoke(command, owned, false); }

bool COSXThreadInvoker::Invoke(Core::ICommand* command, bool owned, bool wait)
{
    // A copy: a command run here may end the invoker.
    const std::shared_ptr<SShared> shared = m_shared;
    const std::thread::id target = shared->thread.load();
    if (target == std::thread::id())
    {
        if (owned)
            delete command;
        return false;
    }
    auto record = std::make_shared<SRecord>(command, owned);
    shared->Add(record);
    Platform::Display::CRunLoop& loop = Platform::Display::CRunLoop::Get();
    if (wait && (target == std::this_thread::get_id() || loop.IsLoopThread()))
    {
        // Waiting for our own pump would never end: run it now.
        shared->RunPending(record);
        return true;
    }
    auto carrier = std::make_shared<SCarrier>(shared, record);
    loop.Post([carrier] { carrier->Run(); });
    if (wait)
        record->WaitUntilComplete();
    return true;
}

void COSXThreadInvoker::CancelAll() { m_shared->CancelAll(); }

size_t COSXThreadInvoker::GetPendingCount() const
{
    m_shared->setLock.Lock();
    const size_t count = m_shared->pending.size();
    m_shared->setLock.Unlock();
    return count;
}

} // namespace GUI
} // namespace Zarvo
