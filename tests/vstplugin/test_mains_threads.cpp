// Resume and suspend against blocks and against the effect's own
// callbacks: a host's mains call waits (bounded) for the block that another
// thread is inside before it touches what the block uses (the rate, the
// buffers, the DSP object's values), and past its bound leaves itself to
// that block's end rather than change anything under it; a mains call made
// from inside the effect's own callbacks is made as the outermost call
// ends; a block never waits, and a stream's first block plays while another
// thread applies values to the stopped effect.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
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
std::function<void()> g_onMainsLogLine;

void CatchMainsLogLine(const char* line)
{
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> lock(g_mainsLogMutex);
        g_mainsLogLines.emplace_back(line);
        action.swap(g_onMainsLogLine);
    }
    if (action)
        action();
}

// Catches the log's lines for its scope (or until Stop).
class CMainsLog
{
public:
    CMainsLog()
    {
        {
            std::lock_guard<std::mutex> lock(g_mainsLogMutex);
            g_mainsLogLines.clear();
            g_onMainsLogLine = nullptr;
        }
        Platform::Log::SetSinkForTesting(&CatchMainsLogLine);
    }
    ~CMainsLog() { Stop(); }
    CMainsLog(const CMainsLog&) = delete;
    CMainsLog& operator=(const CMainsLog&) = delete;

    void Stop()
    {
        Platform::Log::SetSinkForTesting(nullptr);
        std::lock_guard<std::mutex> lock(g_mainsLogMutex);
        g_onMainsLogLine = nullptr;
    }
    // Runs `action` on the thread that writes the next line, as it writes it.
    void OnNextLine(std::function<void()> action)
    {
        std::lock_guard<std::mutex> lock(g_mainsLogMutex);
        g_onMainsLogLine = std::move(action);
    }
    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(g_mainsLogMutex);
        return g_mainsLogLines;
    }
};

// One block of n frames on a thread of its own, either block call.
std::thread StartBlock(Effect& effect, bool accumulating, float** inputs, float** outputs, int32_t n)
{
    return std::thread(
        [&effect, accumulating, inputs, outputs, n]
        {
            if (accumulating)
                effect.ProcessAccumulating(inputs, outputs, n);
            else
                effect.ProcessReplacing(inputs, outputs, n);
        });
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
        std::thread audio = StartBlock(*effect, c.accumulating, inputs, outputs, 64);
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

// A block that does not end within the bound (a host callback it makes
// waits for the very thread that makes the mains call): the call returns
// after its bound instead of holding the host for ever, says so in the log,
// and changes nothing the block uses (the block size grown and the
// buffers that the accumulating call writes into among them): the block's
// output is its own, and the block's end makes the call. The effect plays
// on after it.
TEST(MainsThreads, AMainsCallPastItsBoundLeavesItselfToTheEndOfTheBlockItWaitedFor)
{
    struct SCase
    {
        const char* name;
        bool accumulating;
        bool resume;
    };
    const SCase cases[] = {
        {"suspend during processReplacing", false, false},
        {"block size grown and resume during processReplacing", false, true},
        {"block size grown and resume during the accumulating call", true, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMainsLog log;
        Host host;
        std::string error;
        std::unique_ptr<Effect> effect = host.Create(&HeldEntry, error);
        ASSERT_TRUE(effect) << error;
        ZarvoExt::VSTPlugin::CVSTPlug& vst = EffectOf(*effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(128);
        effect->Resume();
        std::vector<float> in(128, 0.5f), left(128, 0.0f), right(128, 0.0f);
        float* inputs[] = {in.data(), in.data()};
        float* outputs[] = {left.data(), right.data()};
        effect->ProcessReplacing(inputs, outputs, 128);
        std::fill(left.begin(), left.end(), 0.25f);
        std::fill(right.begin(), right.end(), 0.25f);

        CHeldDSP::Hold();
        std::thread audio = StartBlock(*effect, c.accumulating, inputs, outputs, 128);
        ASSERT_TRUE(CHeldDSP::AwaitHeld());
        std::atomic<bool> returned{false};
        std::thread mains(
            [&]
            {
                if (c.resume)
                {
                    effect->SetBlockSize(8192);
                    effect->Resume();
                }
                else
                {
                    effect->Suspend();
                }
                returned = true;
            });
        const bool wentOn = Eventually([&] { return returned.load(); });
        const bool processingWhileHeld = vst.IsProcessing();
        CHeldDSP::Release();
        audio.join();
        mains.join();
        log.Stop();
        EXPECT_TRUE(wentOn) << "the mains call holds the host";
        EXPECT_TRUE(processingWhileHeld) << "the mains call was made while the block was inside";
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_NE(lines[0].find("waited 2 seconds for a block"), std::string::npos) << lines[0];
        // The block's own output, all of it.
        const float expected = c.accumulating ? 0.75f : 0.5f;
        for (int k = 0; k < 128; ++k)
        {
            ASSERT_EQ(left[static_cast<size_t>(k)], expected) << "sample " << k;
            ASSERT_EQ(right[static_cast<size_t>(k)], expected) << "sample " << k;
        }
        EXPECT_FALSE(vst.IsProcessing()) << "the block's end makes the mains call";
        EXPECT_FALSE(vst.IsGateClosed());

        if (!c.resume)
            effect->Resume();
        std::vector<float> big(c.resume ? 8192 : 128, 0.5f), bigLeft(big.size(), 0.0f), bigRight(big.size(), 0.0f);
        float* bigInputs[] = {big.data(), big.data()};
        float* bigOutputs[] = {bigLeft.data(), bigRight.data()};
        effect->ProcessReplacing(bigInputs, bigOutputs, static_cast<int32_t>(big.size()));
        EXPECT_EQ(bigLeft[10], 0.5f);
        EXPECT_EQ(bigLeft.back(), 0.5f);
        effect->Suspend();
    }
}

// A block that ends just as a mains call gives up waiting for it (the
// block is let go and ends while the call writes its line to the log, before
// the call leaves itself to the block's end, which has passed by then): the
// call is made before it returns, not left to a later block.
TEST(MainsThreads, AMainsCallWhoseWaitEndsJustAsTheBlockEndsIsMadeBeforeItReturns)
{
    for (const bool resume : {true, false})
    {
        SCOPED_TRACE(resume ? "resume" : "suspend");
        CMainsLog log;
        Host host;
        std::string error;
        std::unique_ptr<Effect> effect = host.Create(&HeldEntry, error);
        ASSERT_TRUE(effect) << error;
        ZarvoExt::VSTPlugin::CVSTPlug& vst = EffectOf(*effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(64);
        effect->Resume();
        std::vector<float> in(64, 0.5f), left(64, 0.0f), right(64, 0.0f);
        float* inputs[] = {in.data(), in.data()};
        float* outputs[] = {left.data(), right.data()};
        effect->ProcessReplacing(inputs, outputs, 64);

        CHeldDSP::Hold();
        std::thread audio = StartBlock(*effect, false, inputs, outputs, 64);
        ASSERT_TRUE(CHeldDSP::AwaitHeld());
        log.OnNextLine(
            [&audio]
            {
                CHeldDSP::Release();
                audio.join();
            });
        std::atomic<bool> returned{false};
        bool processingAfter = true;
        std::thread mains(
            [&]
            {
                if (resume)
                    effect->Resume();
                else
                    effect->Suspend();
                processingAfter = vst.IsProcessing();
                returned = true;
            });
        const bool wentOn = Eventually([&] { return returned.load(); });
        // Lets the block go if the call never wrote its line.
        CHeldDSP::Release();
        mains.join();
        if (audio.joinable())
            audio.join();
        log.Stop();
        EXPECT_TRUE(wentOn) << "the mains call holds the host";
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_NE(lines[0].find("waited 2 seconds for a block"), std::string::npos) << lines[0];
        EXPECT_FALSE(processingAfter) << "the call returned unmade, though no block was inside";
        EXPECT_FALSE(vst.IsGateClosed());
        effect->Suspend();
    }
}

namespace
{

// A DSP object with outputs whose first output is automated and whose
// second is mapped to a MIDI control change: resume publishes them (the
// host hears audioMasterBeginEdit, audioMasterAutomate and
// audioMasterProcessEvents), suspend ends the gesture (audioMasterEndEdit),
// and every block of 2205 samples publishes them again.
std::unique_ptr<Effect> PublishingEffect(Host& host)
{
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 2, 2, 2, 0, {}});
    if (!effect)
        return effect;
    Zarvo::Audio::Plugin::CMIDIController& controller = EffectOf(*effect).GetInternals().GetMIDIController();
    controller.GetAutomationSettings().GetAt(0).SetEnabled(true);
    // Set, not taken from the process's global defaults, which the first
    // effect of the process sizes for its own outputs.
    controller.GetAutomationSettings().GetAt(1).SetEnabled(false);
    Zarvo::Audio::Plugin::IMIDICCSetting& mapping = controller.GetOutputCCSettings().GetAt(1);
    mapping.SetChannel(3);
    mapping.SetNumber(20);
    mapping.SetEnabled(true);
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(2205);
    return effect;
}

bool ResumedState(Effect& effect)
{
    // Resume opens the automated output's gesture, suspend ends it.
    return EffectOf(effect).GetOutputAdapters().GetAdapter(0).IsCapturing();
}

} // namespace

// A host that answers a callback made inside resume, suspend or a block with
// a mains call on the same thread: the call returns at once, the outer call
// returns, the effect ends in the state of the last call made, and nothing
// waited for its bound. A host that answers every audioMasterWantMidi with a
// resume makes its resume once: the resume under way covers it.
TEST(MainsThreads, AMainsCallFromInsideTheEffectsOwnCallbacksReturnsAndTheLastCallHolds)
{
    enum class EOuter
    {
        Resume,
        Suspend,
        Block,
    };
    struct SCase
    {
        const char* name;
        int32_t callback;
        EOuter outer;
        bool innerResume;
        // The host answers every such callback, not only the first.
        bool everyCall;
    };
    const SCase cases[] = {
        {"suspend from resume's audioMasterWantMidi", audioMasterWantMidi, EOuter::Resume, false, false},
        {"resume from resume's audioMasterWantMidi", audioMasterWantMidi, EOuter::Resume, true, false},
        {"resume from every audioMasterWantMidi of resume", audioMasterWantMidi, EOuter::Resume, true, true},
        {"suspend from resume's audioMasterAutomate", audioMasterAutomate, EOuter::Resume, false, false},
        {"suspend from resume's audioMasterBeginEdit", audioMasterBeginEdit, EOuter::Resume, false, false},
        {"suspend from resume's audioMasterProcessEvents", audioMasterProcessEvents, EOuter::Resume, false, false},
        {"resume from suspend's audioMasterEndEdit", audioMasterEndEdit, EOuter::Suspend, true, false},
        {"suspend from a block's audioMasterAutomate", audioMasterAutomate, EOuter::Block, false, false},
        {"resume from a block's audioMasterProcessEvents", audioMasterProcessEvents, EOuter::Block, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMainsLog log;
        Host host;
        std::unique_ptr<Effect> effect = PublishingEffect(host);
        ASSERT_TRUE(effect);
        std::atomic<bool> armed{false};
        std::atomic<int> innerCalls{0};
        host.SetAnswer(c.callback, std::function<intptr_t()>(
                                       [&]
                                       {
                                           if (c.everyCall ? armed.load() : armed.exchange(false))
                                           {
                                               if (c.innerResume)
                                                   effect->Resume();
                                               else
                                                   effect->Suspend();
                                               ++innerCalls;
                                           }
                                           return intptr_t{1};
                                       }));
        if (c.outer != EOuter::Resume)
            effect->Resume();
        std::vector<float> in(2205, 0.5f), left(2205, 0.0f), right(2205, 0.0f);
        float* inputs[] = {in.data(), in.data()};
        float* outputs[] = {left.data(), right.data()};

        CAudioThread thread;
        armed = true;
        const bool returned = thread.Run(
            [&]
            {
                if (c.outer == EOuter::Resume)
                    effect->Resume();
                else if (c.outer == EOuter::Suspend)
                    effect->Suspend();
                else
                    effect->ProcessReplacing(inputs, outputs, 2205);
            });
        if (!returned)
        {
            ADD_FAILURE() << "the outer call does not return";
            std::abort();
        }
        armed = false;
        log.Stop();
        EXPECT_EQ(innerCalls.load(), 1) << "the callback was not made";
        EXPECT_EQ(ResumedState(*effect), c.innerResume) << "the last call made does not hold";
        EXPECT_FALSE(EffectOf(*effect).IsGateClosed());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{});
        // The effect plays after it.
        effect->Resume();
        effect->ProcessReplacing(inputs, outputs, 2205);
        EXPECT_EQ(left[10], 0.5f);
        effect->Suspend();
    }
}

// A block whose callback (audioMasterAutomate of an automated output) makes
// a mains call while another thread's resume waits for that very block:
// the block does not wait for that resume, nothing waits for its bound, and
// the block's call, made last, holds.
TEST(MainsThreads, ABlockWhoseCallbackMakesAMainsCallWhileAnotherThreadsResumeWaitsForItDoesNotWait)
{
    CMainsLog log;
    Host host;
    std::unique_ptr<Effect> effect = PublishingEffect(host);
    ASSERT_TRUE(effect);
    ZarvoExt::VSTPlugin::CVSTPlug& vst = EffectOf(*effect);
    effect->Resume();
    std::atomic<bool> armed{false};
    std::atomic<bool> gateSeenClosed{false};
    std::thread mains;
    host.SetAnswer(audioMasterAutomate, std::function<intptr_t()>(
                                            [&]
                                            {
                                                if (!armed.exchange(false))
                                                    return intptr_t{1};
                                                // Another thread resumes, and waits for this block.
                                                mains = std::thread([&] { effect->Resume(); });
                                                gateSeenClosed = Eventually([&] { return vst.IsGateClosed(); });
                                                effect->Suspend();
                                                return intptr_t{1};
                                            }));
    std::vector<float> in(2205, 0.5f), left(2205, 0.0f), right(2205, 0.0f);
    float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {left.data(), right.data()};
    CAudioThread audio;
    armed = true;
    const bool returned = audio.Run([&] { effect->ProcessReplacing(inputs, outputs, 2205); });
    if (!returned)
    {
        ADD_FAILURE() << "the block does not return";
        std::abort();
    }
    mains.join();
    log.Stop();
    EXPECT_TRUE(gateSeenClosed) << "the other thread's resume did not wait for the block";
    EXPECT_EQ(left[10], 0.5f) << "the block played";
    EXPECT_FALSE(ResumedState(*effect)) << "the block's suspend, made last, does not hold";
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

// Another thread makes hundreds of alternating resumes and suspends while
// one thread carries them out, that thread held in the callback of each
// call it makes (audioMasterWantMidi of a resume, audioMasterEndEdit of a
// suspend) until the other thread has made its next calls: every call
// returns, the effect ends in the state of the last call made, and the log
// blames no callbacks.
TEST(MainsThreads, TheLastCallHoldsHoweverManyCallsAnotherThreadMakesWhileOneThreadCarriesThemOut)
{
    struct SCase
    {
        const char* name;
        // Calls made each time the carrying thread is held, and in all.
        int callsPerHold;
        int calls;
    };
    // The other thread's call i is a suspend for even i, a resume for odd i.
    const SCase cases[] = {
        {"one call per hold, 240 calls, the last a resume", 1, 240},
        {"one call per hold, 241 calls, the last a suspend", 1, 241},
        {"three calls per hold, 301 calls, the last a suspend", 3, 301},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMainsLog log;
        Host host;
        std::unique_ptr<Effect> effect = PublishingEffect(host);
        ASSERT_TRUE(effect);

        std::mutex mutex;
        std::condition_variable changed;
        int holds = 0;
        int served = 0;
        bool done = false;
        bool carrierReturned = false;
        std::atomic<std::thread::id> carrier{};
        const std::function<intptr_t()> hold(
            [&]
            {
                if (std::this_thread::get_id() != carrier.load())
                    return intptr_t{1};
                std::unique_lock<std::mutex> lock(mutex);
                if (done)
                    return intptr_t{1};
                ++holds;
                changed.notify_all();
                changed.wait_for(lock, kReleaseLimit, [&] { return done || served == holds; });
                return intptr_t{1};
            });
        host.SetAnswer(audioMasterWantMidi, hold);
        host.SetAnswer(audioMasterEndEdit, hold);

        std::atomic<int> made{0};
        std::thread other(
            [&]
            {
                while (made.load() < c.calls)
                {
                    {
                        std::unique_lock<std::mutex> lock(mutex);
                        changed.wait_for(lock, kReleaseLimit, [&] { return carrierReturned || holds > served; });
                        if (holds == served)
                            break;
                    }
                    for (int k = 0; k < c.callsPerHold && made.load() < c.calls; ++k)
                    {
                        if (made.load() % 2 == 0)
                            effect->Suspend();
                        else
                            effect->Resume();
                        ++made;
                    }
                    std::lock_guard<std::mutex> lock(mutex);
                    served = holds;
                    done = made.load() == c.calls;
                    changed.notify_all();
                }
            });
        CAudioThread thread;
        const bool returned = thread.Run(
            [&]
            {
                carrier = std::this_thread::get_id();
                effect->Resume();
            });
        if (!returned)
        {
            ADD_FAILURE() << "the carrying thread does not return";
            std::abort();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            carrierReturned = true;
            changed.notify_all();
        }
        other.join();
        carrier = std::thread::id();
        log.Stop();
        const bool lastResume = c.calls % 2 == 0;
        EXPECT_EQ(made.load(), c.calls) << "the carrying thread stopped before the other thread's last call";
        EXPECT_EQ(ResumedState(*effect), lastResume) << "the last call made does not hold";
        EXPECT_FALSE(EffectOf(*effect).IsGateClosed());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{});
        effect->Suspend();
    }
}

// A host that answers each call from inside its callbacks on the same
// thread with the other call, for ever (a resume's audioMasterWantMidi with
// a suspend, a suspend's audioMasterEndEdit with a resume): the outer call
// returns after the bound and says so in the log, and the call left over is
// not taken as made: once the host stops, the next block boundary makes it.
TEST(MainsThreads, CallsFromInsideTheEffectsOwnCallbacksPastTheBoundAreLeftToTheNextBlock)
{
    CMainsLog log;
    Host host;
    std::unique_ptr<Effect> effect = PublishingEffect(host);
    ASSERT_TRUE(effect);
    std::atomic<bool> armed{false};
    std::atomic<int> innerCalls{0};
    host.SetAnswer(audioMasterWantMidi, std::function<intptr_t()>(
                                            [&]
                                            {
                                                if (armed.load())
                                                {
                                                    ++innerCalls;
                                                    effect->Suspend();
                                                }
                                                return intptr_t{1};
                                            }));
    host.SetAnswer(audioMasterEndEdit, std::function<intptr_t()>(
                                           [&]
                                           {
                                               if (armed.load())
                                               {
                                                   ++innerCalls;
                                                   effect->Resume();
                                               }
                                               return intptr_t{1};
                                           }));
    CAudioThread thread;
    armed = true;
    const bool returned = thread.Run([&] { effect->Resume(); });
    armed = false;
    if (!returned)
    {
        ADD_FAILURE() << "the outer call does not return";
        std::abort();
    }
    const int calls = innerCalls.load();
    const bool resumedAfter = ResumedState(*effect);
    const std::vector<std::string> lines = log.Lines();
    // A block shorter than a publication period: it publishes nothing, so
    // only a suspend made at its boundary ends the gesture.
    std::vector<float> in(64, 0.5f), left(64, 0.0f), right(64, 0.0f);
    float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {left.data(), right.data()};
    ASSERT_TRUE(thread.Run([&] { effect->ProcessReplacing(inputs, outputs, 64); }));
    log.Stop();
    // The outer resume, then 64 calls made, the 65th (a suspend) left over.
    EXPECT_EQ(calls, ZarvoExt::VSTPlugin::CVSTPlug::kMaxMainsRounds + 1);
    EXPECT_TRUE(resumedAfter) << "the call left over was made";
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("too many times"), std::string::npos) << lines[0];
    EXPECT_FALSE(ResumedState(*effect)) << "the suspend left over was taken as made";
    EXPECT_EQ(log.Lines().size(), 1U);
    effect->Suspend();
}

// A host's pool of 640 workers that take turns at the blocks, each having
// processed one block since the resume, the host answering "user" for every
// thread: every worker is still known as one that processes blocks (on the
// audio path), though the workers outnumber what the threads' table holds
// without a worker whose slot another took looking on to the next slots.
TEST(MainsThreads, EveryWorkerOfAPoolOfHundredsThatProcessedABlockSinceTheResumeIsOnTheAudioPath)
{
    constexpr int kWorkers = 640;
    Host host;
    host.SetAnswer(audioMasterGetCurrentProcessLevel, kVstProcessLevelUser);
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 2, 2, 0, {}});
    ASSERT_TRUE(effect);
    ZarvoExt::VSTPlugin::CVSTPlug& vst = EffectOf(*effect);
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(64);
    effect->Resume();
    std::vector<float> in(64, 0.5f), left(64, 0.0f), right(64, 0.0f);
    float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {left.data(), right.data()};
    std::vector<std::unique_ptr<CAudioThread>> workers;
    for (int w = 0; w < kWorkers; ++w)
    {
        workers.emplace_back(new CAudioThread);
        ASSERT_TRUE(workers.back()->Run([&] { effect->ProcessReplacing(inputs, outputs, 64); }));
    }
    int offThePath = 0;
    for (const std::unique_ptr<CAudioThread>& worker : workers)
    {
        ASSERT_TRUE(worker->Run(
            [&]
            {
                if (vst.CallPath() != ZarvoExt::VSTPlugin::EPath::Audio)
                    ++offThePath;
            }));
    }
    EXPECT_EQ(offThePath, 0) << "workers forgotten, of " << kWorkers;
    effect->Suspend();
}

namespace
{

// A DSP object (and its copies) that tells when values are applied to it on
// a thread marked as the signalling one: the round that thread is in.
class CSignallingDSP : public CTestDSP
{
public:
    CSignallingDSP() : CTestDSP(2, 2, 2, 2) {}
    Zarvo::Audio::DSP::IFilter* Clone() const override { return new CSignallingDSP(*this); }

    void SetParams(const Zarvo::Audio::DSP::IConstParamsValues& values) override
    {
        if (t_round != 0)
            s_applying.store(t_round);
        CTestDSP::SetParams(values);
    }

    static thread_local int t_round;
    static std::atomic<int> s_applying;
};

thread_local int CSignallingDSP::t_round = 0;
std::atomic<int> CSignallingDSP::s_applying{0};

AEffect* SignallingEntry(audioMasterCallback master)
{
    ZarvoExt::VSTPlugin::CVSTPlug* effect =
        ZarvoExt::VSTPlugin::CreatePlugin(master, 0x74447375, new CSignallingDSP, nullptr, nullptr, nullptr, 20.0);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

} // namespace

// Two threads set one parameter each while the effect is stopped, round
// after round: the second sets its value once the first is applying its
// own, after a wait that differs from round to round, so that it comes
// inside the first's application of values and just as that ends (the
// second then leaves its value to the first). Once both calls of a round
// have returned, the outputs shown follow both values.
TEST(MainsThreads, ValuesThatTwoThreadsSetWhileStoppedAreBothAppliedWhereverTheSecondComes)
{
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&SignallingEntry, error);
    ASSERT_TRUE(effect) << error;
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(64);
    effect->Resume();
    effect->Suspend();

    // Each parameter's value changes at every round.
    auto value = [](int parameter, int round)
    { return static_cast<float>((round * (parameter == 1 ? 3 : 7)) % 101 + 1) / 128.0f; };
    constexpr int kRounds = 200000;
    const auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::atomic<int> finished{0};
    std::atomic<bool> stop{false};
    CSignallingDSP::s_applying = 0;
    std::thread second(
        [&]
        {
            for (int round = 1;; ++round)
            {
                while (CSignallingDSP::s_applying.load() < round)
                {
                    if (stop.load())
                        return;
                    std::this_thread::yield();
                }
                volatile int steps = 0;
                for (int k = round * 37 % 1500; k > 0; --k)
                    steps = steps + 1;
                effect->SetParameter(2, value(2, round));
                finished.store(round);
            }
        });
    int rounds = 0;
    int failedRound = 0;
    float shown[2] = {0.0f, 0.0f};
    for (int round = 1; round <= kRounds && std::chrono::steady_clock::now() < budget; ++round)
    {
        CSignallingDSP::t_round = round;
        effect->SetParameter(1, value(1, round));
        CSignallingDSP::t_round = 0;
        while (finished.load() < round)
            std::this_thread::yield();
        rounds = round;
        shown[0] = effect->GetParameter(3);
        shown[1] = effect->GetParameter(4);
        if (std::fabs(shown[0] - value(1, round)) > 1e-5f || std::fabs(shown[1] - value(2, round)) > 1e-5f)
        {
            failedRound = round;
            break;
        }
    }
    stop = true;
    second.join();
    EXPECT_EQ(failedRound, 0) << "after round " << failedRound << " of " << rounds << " the outputs show " << shown[0]
                              << " and " << shown[1] << ", not " << value(1, failedRound) << " and "
                              << value(2, failedRound);
}

namespace
{

// A DSP object (and its copies) whose application of values on a thread
// marked as the user's can be held inside SetParams.
class CIdleHeldDSP : public CTestDSP
{
public:
    CIdleHeldDSP() : CTestDSP(2, 0, 2, 2) {}
    Zarvo::Audio::DSP::IFilter* Clone() const override { return new CIdleHeldDSP(*this); }

    void SetParams(const Zarvo::Audio::DSP::IConstParamsValues& values) override
    {
        if (t_user)
        {
            std::unique_lock<std::mutex> lock(s_mutex);
            if (s_holding)
            {
                s_held = true;
                s_changed.notify_all();
                s_changed.wait(lock, [] { return !s_holding; });
            }
        }
        CTestDSP::SetParams(values);
    }

    static thread_local bool t_user;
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

private:
    static std::mutex s_mutex;
    static std::condition_variable s_changed;
    static bool s_holding;
    static bool s_held;
};

thread_local bool CIdleHeldDSP::t_user = false;
std::mutex CIdleHeldDSP::s_mutex;
std::condition_variable CIdleHeldDSP::s_changed;
bool CIdleHeldDSP::s_holding = false;
bool CIdleHeldDSP::s_held = false;

AEffect* IdleHeldEntry(audioMasterCallback master)
{
    ZarvoExt::VSTPlugin::CVSTPlug* effect =
        ZarvoExt::VSTPlugin::CreatePlugin(master, 0x74447374, new CIdleHeldDSP, nullptr, nullptr, nullptr, 20.0);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

} // namespace

// After resume, another thread sets a parameter, and its application to the
// stopped effect is held in the middle: the stream's first block neither
// waits for it nor plays silence, and plays the value set before it, from
// its first sample; so does a first block while stopped by suspend.
TEST(MainsThreads, AStreamsFirstBlockPlaysTheValuesSetBeforeItWhileAnotherThreadAppliesThem)
{
    for (const bool resumed : {true, false})
    {
        SCOPED_TRACE(resumed ? "after resume" : "after suspend");
        Host host;
        std::string error;
        std::unique_ptr<Effect> effect = host.Create(&IdleHeldEntry, error);
        ASSERT_TRUE(effect) << error;
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(64);
        effect->Resume();
        if (!resumed)
            effect->Suspend();

        CIdleHeldDSP::Hold();
        std::thread user(
            [&]
            {
                CIdleHeldDSP::t_user = true;
                effect->SetParameter(1, 0.25f); // gain 2.5 of 0..10
            });
        ASSERT_TRUE(CIdleHeldDSP::AwaitHeld());
        std::vector<float> in(64, 0.5f), left(64, 0.0f), right(64, 0.0f);
        float* inputs[] = {in.data(), in.data()};
        float* outputs[] = {left.data(), right.data()};
        std::atomic<bool> returned{false};
        std::thread audio(
            [&]
            {
                effect->ProcessReplacing(inputs, outputs, 64);
                returned = true;
            });
        const bool blockReturned = Eventually([&] { return returned.load(); });
        CIdleHeldDSP::Release();
        audio.join();
        user.join();
        EXPECT_TRUE(blockReturned) << "the first block waits for the application of values";
        EXPECT_EQ(left[0], 1.25f);
        EXPECT_EQ(right[63], 1.25f);
        effect->Suspend();
    }
}
