#pragma once

// Helpers for tests that run threads: commands made of lambdas, a wait for a
// condition with a generous limit, the process's thread count, an invoker
// whose queue the test thread runs by hand (as a user-interface thread
// would), a thread that runs the work handed to it (as a host's audio
// thread would), and a flag that one thread sets and another waits for.

#include "Zarvo/Core/Command.h"
#include "Zarvo/System/ThreadInvoker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace ZarvoTest
{

// Generous: the limit only matters when a test is failing.
constexpr std::chrono::milliseconds kReleaseLimit{10000};

// Runs an action; optionally reports its own deletion.
class CActionCommand : public Zarvo::Core::ICommand
{
public:
    explicit CActionCommand(std::function<void()> action = {}, std::atomic<int>* deletions = nullptr)
        : m_action(std::move(action)), m_deletions(deletions)
    {
    }

    ~CActionCommand() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }

    void Execute() override
    {
        ++m_runs;
        if (m_action)
            m_action();
    }

    int Runs() const { return m_runs.load(); }

private:
    std::function<void()> m_action;
    std::atomic<int>* m_deletions;
    std::atomic<int> m_runs{0};
};

// Waits until predicate() is true, for at most the release limit.
inline bool Eventually(const std::function<bool()>& predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + kReleaseLimit;
    while (!predicate() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return predicate();
}

// The number of threads of this process, as the kernel lists them. The first
// call starts and joins one thread, so that threads a sanitizer runtime adds
// at the first thread creation are already there.
inline int CountProcessThreads()
{
    static std::once_flag warmUp;
    std::call_once(warmUp, [] { std::thread([] {}).join(); });
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(tasks))
        {
            if (entry->d_name[0] != '.')
                ++count;
        }
        closedir(tasks);
    }
    return count;
}

// Waits until the process has `expected` threads (a joined thread leaves the
// kernel's list a moment after the join returns).
inline bool ThreadCountBecomes(int expected)
{
    return Eventually([expected] { return CountProcessThreads() == expected; });
}

// An invoker whose posts wait until the test runs them with RunPending on its
// own thread. Synchronous calls run at once on the calling thread.
class CManualInvoker : public Zarvo::System::IThreadInvoker
{
public:
    ~CManualInvoker() override { DropPending(); }

    bool InvokeSync(Zarvo::Core::ICommand* command, bool owned) override
    {
        ++m_syncCalls;
        if (command != nullptr)
            command->Execute();
        if (owned)
            delete command;
        return true;
    }

    bool InvokeAsync(Zarvo::Core::ICommand* command, bool owned) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_pending.emplace_back(command, owned);
        ++m_posts;
        return true;
    }

    // Runs what is queued now, in posting order; posts made meanwhile wait.
    // Returns the number of commands run.
    int RunPending()
    {
        std::deque<std::pair<Zarvo::Core::ICommand*, bool>> batch;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            batch.swap(m_pending);
        }
        for (auto& post : batch)
        {
            if (post.first != nullptr)
                post.first->Execute();
            if (post.second)
                delete post.first;
        }
        return static_cast<int>(batch.size());
    }

    // Deletes the owned posts unrun.
    void DropPending()
    {
        std::deque<std::pair<Zarvo::Core::ICommand*, bool>> batch;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            batch.swap(m_pending);
        }
        for (auto& post : batch)
        {
            if (post.second)
                delete post.first;
        }
    }

    int PendingCount()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return static_cast<int>(m_pending.size());
    }

    int Posts() const { return m_posts.load(); }
    int SyncCalls() const { return m_syncCalls.load(); }

private:
    std::mutex m_mutex;
    std::deque<std::pair<Zarvo::Core::ICommand*, bool>> m_pending;
    std::atomic<int> m_posts{0};
    std::atomic<int> m_syncCalls{0};
};

// One thread that plays a host's audio thread for the whole test: it runs
// the work handed to it while the caller waits (at most the release limit).
class CAudioThread
{
public:
    CAudioThread() : m_thread([this] { Loop(); }) {}
    ~CAudioThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        m_thread.join();
    }

    // False when the work did not end within the limit.
    bool Run(std::function<void()> work)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_work = std::move(work);
        m_changed.notify_all();
        return m_changed.wait_for(lock, kReleaseLimit, [this] { return !m_work; });
    }
    // Hands the work over without waiting for it.
    void Post(std::function<void()> work)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work = std::move(work);
        m_changed.notify_all();
    }
    // Waits for the work that Run gave up on, or that Post handed over.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_work; });
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            m_changed.wait(lock, [this] { return m_stop || m_work; });
            if (!m_work)
                return;
            lock.unlock();
            m_work();
            lock.lock();
            m_work = nullptr;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_work;
    bool m_stop = false;
    std::thread m_thread;
};

// A flag that one thread sets and another waits for (at most the release
// limit: a failure guard, never a measure of time).
class CLatch
{
public:
    void Set()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bSet = true;
        m_changed.notify_all();
    }
    bool Await()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kReleaseLimit, [this] { return m_bSet; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bSet = false;
};

} // namespace ZarvoTest
