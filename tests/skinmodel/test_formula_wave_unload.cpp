// A library whose formula objects passed changes on is unloaded by dlclose
// while the thread that ran the changes lives on (a host's user-interface
// thread outlives every plug-in it unloads): the thread keeps nothing of
// the library that would pin it.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace
{

bool LibraryIsLoaded(const char* path)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

// A thread that runs what it is given and lives until the test ends.
class CLivingThread
{
public:
    CLivingThread() : m_thread([this] { Run(); }) {}
    ~CLivingThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    CLivingThread(const CLivingThread&) = delete;
    CLivingThread& operator=(const CLivingThread&) = delete;

    // Runs `work` on the thread and waits for it.
    template <class Work> void RunAndWait(Work work)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_work = work;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return !m_work; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_bStop || m_work; });
            if (m_bStop)
                return;
            m_work();
            m_work = nullptr;
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_work;
    bool m_bStop = false;
    std::thread m_thread;
};

TEST(FormulaWaveUnload, ALibraryThatRanFormulaWavesOnALivingThreadIsUnmappedByDlclose)
{
    const char* const path = ZARVO_FORMULA_WAVE_PROBE;
    ASSERT_FALSE(LibraryIsLoaded(path));
    CLivingThread thread;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        thread.RunAndWait(
            [path]
            {
                void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
                ASSERT_NE(handle, nullptr) << dlerror();
                using Run = float (*)(float);
                auto run = reinterpret_cast<Run>(dlsym(handle, "ZarvoProbeRunFormulaWaves"));
                ASSERT_NE(run, nullptr) << dlerror();
                EXPECT_FLOAT_EQ(run(3.0f), 6.0f);
                EXPECT_EQ(dlclose(handle), 0);
            });
        // The thread that ran the waves still lives.
        EXPECT_FALSE(LibraryIsLoaded(path)) << "the library stays mapped after dlclose";
    }
}

} // namespace
