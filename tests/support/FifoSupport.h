#pragma once

// A named pipe (FIFO) put where a reader of the plug-in expects a file, and a
// guard that keeps a test from hanging when the reader blocks on it: a reader
// that opens a FIFO with a plain open() waits for a writer for ever, so the
// guard's own thread, once the time allowed has passed, opens the pipe for
// writing and closes it again (the blocked reader then sees the end of the
// pipe and returns). The call under test runs on the test's own thread; the
// guard reports whether it had to be released (the reader waited on the
// pipe), and how long the call took. The time is no verdict: a reader that
// refuses the pipe never needs the guard, however slow a loaded machine
// makes the call.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ZarvoTest
{

// How long the guard lets the call run before it releases a reader blocked
// on the pipe: generous, since it only matters when the reader waits for a
// writer (and the test then fails).
constexpr std::chrono::milliseconds kFifoRefusalLimit{10000};

// Makes a FIFO at `path` (removing a file there first); true when made.
inline bool MakeFifo(const std::string& path)
{
    unlink(path.c_str());
    return mkfifo(path.c_str(), 0600) == 0;
}

class CFifoGuard
{
public:
    // Watches the FIFO at `path` from now on.
    explicit CFifoGuard(std::string path, std::chrono::milliseconds limit = kFifoRefusalLimit)
        : m_path(std::move(path)), m_start(std::chrono::steady_clock::now()), m_limit(limit),
          m_thread([this] { Watch(); })
    {
    }

    ~CFifoGuard() { Finish(); }

    CFifoGuard(const CFifoGuard&) = delete;
    CFifoGuard& operator=(const CFifoGuard&) = delete;

    // Ends the watch (the call under test has returned); answers whether it
    // returned without being released by the guard.
    bool Finish()
    {
        if (m_thread.joinable())
        {
            m_elapsed = std::chrono::steady_clock::now() - m_start;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done = true;
            }
            m_wake.notify_all();
            m_thread.join();
        }
        return !m_released.load();
    }

    bool Released() const { return m_released.load(); }
    std::chrono::steady_clock::duration Elapsed() const { return m_elapsed; }
    double ElapsedMilliseconds() const
    {
        return std::chrono::duration<double, std::milli>(m_elapsed).count();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_until(lock, m_start + m_limit, [this] { return m_done; }))
            return;
        // Too late: release every open of the pipe until the call returns.
        while (!m_done)
        {
            lock.unlock();
            const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                m_released = true;
                close(fd);
            }
            lock.lock();
            m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_done; });
        }
    }

    std::string m_path;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_released{false};
    std::chrono::steady_clock::duration m_elapsed{};
    std::thread m_thread;
};

} // namespace ZarvoTest
