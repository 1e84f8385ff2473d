#pragma once

// An invoker whose thread is the test's own (or one it chooses), running
// posted work only when that thread pumps, as a user-interface thread runs
// its queue.

#include "Zarvo/Core/Command.h"
#include "Zarvo/System/ThreadInvoker.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace ZarvoTest
{

// The invoker's thread is the thread that built it, until BindToCurrentThread
// names another. InvokeSync called on that thread runs the command at once;
// called on any other thread it queues the command and waits until the
// invoker's thread has run it in Pump (true) or the invoker shut down
// (false). InvokeAsync queues and returns at once. Owned commands are
// deleted after they ran, or unrun when the invoker shuts down; after the
// shutdown both calls return false and delete an owned command at once.
// A null command is accepted and runs nothing.
class CQueueInvoker : public Zarvo::System::IThreadInvoker
{
public:
    CQueueInvoker();
    // Shuts down: waiting callers are released.
    ~CQueueInvoker() override;

    CQueueInvoker(const CQueueInvoker&) = delete;
    CQueueInvoker& operator=(const CQueueInvoker&) = delete;

    bool InvokeSync(Zarvo::Core::ICommand* command, bool owned) override;
    bool InvokeAsync(Zarvo::Core::ICommand* command, bool owned) override;

    // Runs, in queue order, the commands queued when it is called (work
    // queued meanwhile waits for the next Pump); returns the number run.
    // Call it on the invoker's thread.
    int Pump();
    // Deletes the owned queued commands unrun and releases the callers
    // waiting in InvokeSync; further calls are refused.
    void Shutdown();
    void BindToCurrentThread();

    bool IsInvokerThread() const;
    bool IsShutDown() const;
    int GetPendingCount() const;
    // Calls of InvokeAsync, and of InvokeSync from another thread, that were
    // queued.
    int GetQueuedCount() const;

private:
    // The state that a waiting InvokeSync caller watches; it outlives the
    // invoker when the caller wakes after the invoker is gone.
    struct SSyncState
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool ran = false;
    };

    struct SEntry
    {
        Zarvo::Core::ICommand* command;
        bool owned;
        std::shared_ptr<SSyncState> sync; // null for asynchronous work
    };

    static void Finish(const SEntry& entry, bool ran);

    mutable std::mutex m_mutex;
    std::deque<SEntry> m_queue;
    std::thread::id m_thread;
    bool m_bShutDown = false;
    int m_queued = 0;
};

} // namespace ZarvoTest
