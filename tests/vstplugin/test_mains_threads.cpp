// Resume and suspend against a block that another thread is inside: the
// host's mains call waits for the block to end before it touches what the
// block uses (the rate, the buffers, the DSP object's values), and the
// block is never made to wait.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Log/Log.h"
#include "ThreadTestSupport.h"
#include "VSTTestSupport.h"

using namespace ZarvoTest;
using TestHost::Effect;
using TestHost::Host;

namespace
{

// A DSP object whose blocks can be held inside Process, and that counts
// the applications of values it is given while a block is inside.
class CHeldDSP : public CTestDSP
{
public:
    CHeldDSP() : CTestDSP(2, 0, 2, 2) {}

    void Process(const Zarvo::Audio::DSP::IConstAudioStreams& inputs, Zarvo::Audio::DSP::IAudioStreams& outputs,
                 int n, const Zarvo::Audio::DSP::IParamsVariations* variations) override
    {
        s_inside = true;
        {
            std::unique_lock<std::mutex> lock(s_mutex);
            if (s_holding)
            {
                s_held = true;
                s_changed.notify_all();
                s_changed.wait(lock, [] { return !s_holding; });
            }
        }
        CTestDSP::Process(inputs, outputs, n, variations);
        s_inside = false;
    }
    void SetParams(const Zarvo::Audio::DSP::IConstParamsValues& values) override
    {
        if (s_inside)
            ++s_setDuringBlock;
        CTestDSP::SetParams(values);
    }

    static void Hold()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_holding = true;
        s_held = false;
    }
    static bool AwaitHeld()
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        return s_changed.wait_for(lock, kReleaseLimit, [] { return s_held; });
    }
    static void Release()
    {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_holding = false;
        }
        s_changed.notify_all();
    }

    static std::atomic<int> s_setDuringBlock;

private:
    static std::atomic<bool> s_inside;
    static std::mutex s_mutex;
    static std::condition_variable s_changed;
    static bool s_holding;
    static bool s_held;
};

std::atomic<int> CHeldDSP::s_setDuringBlock{0};
std::atomic<bool> CHeldDSP::s_inside{false};
std::mutex CHeldDSP::s_mutex;
std::condition_variable CHeldDSP::s_changed;
bool CHeldDSP::s_holding = false;
bool CHeldDSP::s_held = false;

std::mutex g_mainsLogMutex;
std::vector<std::string> g_mainsLogLines;

void CatchMainsLogLine(const char* line)
{
    std::lock_guard<std::mutex> lock(g_mainsLogMutex);
    g_mainsLogLines.emplace_back(line);
}

AEffect* HeldEntry(audioMasterCallback master)
{
    ZarvoExt::VSTPlugin::CVSTPlug* effect =
        ZarvoExt::VSTPlugin::CreatePlugin(master, 0x74447373, new CHeldDSP, nullptr, nullptr, nullptr, 20.0);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

} // namespace

// A block held inside the DSP object on the audio thread: a resume, a
// suspend (and the rate that the host sets before it) from another thread
// do not return while it is held, and change nothing the block uses; once
// the block ends they are made. Both kinds of block: replacing and
// accumulating.
TEST(MainsThreads, AResumeOrSuspendWaitsForTheBlockAnotherThreadIsInside)
{
    struct SCase
    {
        const char* name;
        bool accumulating;
        bool resume;
    };
    const SCase cases[] = {
        {"resume during processReplacing", false, true},
        {"suspend during processReplacing", false, false},
        {"resume during the accumulating call", true, true},
        {"suspend during the accumulating call", true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host host;
        std::string error;
        std::unique_ptr<Effect> effect = host.Create(&HeldEntry, error);
        ASSERT_TRUE(effect) << error;
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(64);
        effect->Resume();
        effect->SetParameter(1, 0.5f);
        std::vector<float> in(64, 0.5f), out(64, 0.0f);
        float* inputs[] = {in.data(), in.data()};
        std::vector<float> outRight(64, 0.0f);
        float* outputs[] = {out.data(), outRight.data()};
        effect->ProcessReplacing(inputs, outputs, 64);
        CHeldDSP::s_setDuringBlock = 0;

        CHeldDSP::Hold();
        std::thread audio(
            [&]
            {
                if (c.accumulating)
                    effect->ProcessAccumulating(inputs, outputs, 64);
                else
                    effect->ProcessReplacing(inputs, outputs, 64);
            });
        ASSERT_TRUE(CHeldDSP::AwaitHeld());
        std::atomic<bool> returned{false};
        std::thread mains(
            [&]
            {
                if (c.resume)
                {
                    effect->SetSampleRate(96000.0f);
                    effect->Resume();
                }
                else
                {
                    effect->Suspend();
                }
                returned = true;
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(returned.load()) << "the mains call does not wait for the block";
        CHeldDSP::Release();
        audio.join();
        mains.join();
        EXPECT_TRUE(returned.load());
        EXPECT_EQ(CHeldDSP::s_setDuringBlock.load(), 0) << "values applied to the DSP object inside a block";
        effect->Suspend();
    }
}

// A block that does not end (a host callback it makes waits for the very
// thread that calls suspend): the suspend goes on after its bound instead
// of holding the host for ever, and says so in the log; the block then
// ends, and the effect plays on after the next resume.
TEST(MainsThreads, ASuspendGoesOnAfterItsBoundWhenTheBlockDoesNotEnd)
{
    {
        std::lock_guard<std::mutex> lock(g_mainsLogMutex);
        g_mainsLogLines.clear();
    }
    Platform::Log::SetSinkForTesting(&CatchMainsLogLine);
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&HeldEntry, error);
    ASSERT_TRUE(effect) << error;
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(64);
    effect->Resume();
    std::vector<float> in(64, 0.5f), left(64, 0.0f), right(64, 0.0f);
    float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {left.data(), right.data()};

    CHeldDSP::Hold();
    std::thread audio([&] { effect->ProcessReplacing(inputs, outputs, 64); });
    ASSERT_TRUE(CHeldDSP::AwaitHeld());
    std::atomic<bool> returned{false};
    std::thread mains(
        [&]
        {
            effect->Suspend();
            returned = true;
        });
    const bool wentOn = Eventually([&] { return returned.load(); });
    CHeldDSP::Release();
    audio.join();
    mains.join();
    Platform::Log::SetSinkForTesting(nullptr);
    EXPECT_TRUE(wentOn) << "the suspend holds the host";
    {
        std::lock_guard<std::mutex> lock(g_mainsLogMutex);
        ASSERT_EQ(g_mainsLogLines.size(), 1U);
        EXPECT_NE(g_mainsLogLines[0].find("waited 2 seconds for a block"), std::string::npos) << g_mainsLogLines[0];
    }
    effect->Resume();
    effect->ProcessReplacing(inputs, outputs, 64);
    EXPECT_EQ(left[10], 0.5f);
    effect->Suspend();
}

