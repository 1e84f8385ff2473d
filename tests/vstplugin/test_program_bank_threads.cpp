// Programs, bank and chunks from two threads at once: an audio thread that
// processes blocks and changes the program between them (as a host does on
// a MIDI program change) beside another thread that reads and sets bank
// and program chunks, changes the program and reads and sets program names.
// Every program stays one whole state: each program's two parameter values
// name it, in the effect and in every chunk.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Log/Log.h"
#include "ThreadTestSupport.h"
#include "VSTTestSupport.h"
#include "Zarvo/Serialization/XmlDataObject.h"

using namespace ZarvoTest;
using TestHost::Effect;
using TestHost::Host;

namespace
{

constexpr int kPrograms = 16;
constexpr int kBlock = 64;

// Program p's two parameters (host-normalised): each names the program and
// the other one.
float FirstValue(int p)
{
    return static_cast<float>(p + 1) / 32.0f;
}

float SecondValue(int p)
{
    return 1.0f - FirstValue(p);
}

// The program that both values name, or -1 (none, or two different ones).
int ProgramOf(float first, float second)
{
    const float scaled = first * 32.0f - 1.0f;
    const long p = std::lround(scaled);
    if (p < 0 || p >= kPrograms || std::fabs(scaled - static_cast<float>(p)) > 1e-3f ||
        std::fabs(second - SecondValue(static_cast<int>(p))) > 1e-4f)
        return -1;
    return static_cast<int>(p);
}

std::string NameOf(int p)
{
    return "P" + std::to_string(p);
}

bool IsProgramName(const std::string& name)
{
    for (int p = 0; p < kPrograms; ++p)
        if (name == NameOf(p))
            return true;
    return false;
}

std::vector<char> AsChunk(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// The two parameters of a stored state, normalised (their units run from
// 0 to 10), and its name.
class CStoredProgram : public virtual Zarvo::Serialization::IDeSerialize
{
public:
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream& stream) override
    {
        char* text = nullptr;
        if (stream.ReadString("progName", text))
            name = text;
        delete[] text;
        CParams params;
        if (!stream.ReadObject("inputParams", params))
            return false;
        first = params.first / 10.0f;
        second = params.second / 10.0f;
        return params.complete;
    }

    int Program() const { return ProgramOf(first, second); }

    std::string name;
    float first = -1.0f;
    float second = -1.0f;

private:
    struct CParams : public virtual Zarvo::Serialization::IDeSerialize
    {
        bool DeSerialize(const Zarvo::Serialization::IReadDataStream& stream) override
        {
            complete = stream.ReadFloat("param0", first) && stream.ReadFloat("param1", second);
            return complete;
        }
        float first = -1.0f;
        float second = -1.0f;
        bool complete = false;
    };
};

// What is wrong with a program chunk: empty when it holds one whole program.
std::string ProgramChunkFault(const std::vector<char>& chunk)
{
    Zarvo::Serialization::CXmlDataObject document("Preset");
    if (!document.LoadFromBuffer(chunk.data(), static_cast<unsigned int>(chunk.size())))
        return "a program chunk does not parse";
    CStoredProgram stored;
    if (!stored.DeSerialize(document) || stored.Program() < 0)
        return "a program chunk holds " + std::to_string(stored.first) + " and " +
               std::to_string(stored.second);
    if (!IsProgramName(stored.name))
        return "a program chunk is named \"" + stored.name + "\"";
    return {};
}

// What is wrong with a bank chunk: empty when every program is stored whole
// under its own number.
std::string BankChunkFault(const std::vector<char>& chunk)
{
    Zarvo::Serialization::CXmlDataObject bank("Presets");
    if (!bank.LoadFromBuffer(chunk.data(), static_cast<unsigned int>(chunk.size())))
        return "a bank chunk does not parse";
    for (int p = 0; p < kPrograms; ++p)
    {
        CStoredProgram stored;
        const std::string element = "Preset" + std::to_string(p);
        if (!bank.ReadObject(element.c_str(), stored))
            return element + " is missing or incomplete";
        if (stored.Program() != p)
            return element + " holds the values " + std::to_string(stored.first) + " and " +
                   std::to_string(stored.second) + " (program " + std::to_string(stored.Program()) + ")";
        if (!IsProgramName(stored.name))
            return element + " is named \"" + stored.name + "\"";
    }
    return {};
}

// Faults seen on one thread, kept for the end of the test (at most a few).
class CFaults
{
public:
    void Note(const std::string& fault)
    {
        if (fault.empty())
            return;
        ++m_count;
        if (m_first.size() < 5)
            m_first.push_back(fault);
    }
    int Count() const { return m_count; }
    std::string Describe() const
    {
        std::string text;
        for (const std::string& fault : m_first)
            text += fault + "\n";
        return text;
    }

private:
    int m_count = 0;
    std::vector<std::string> m_first;
};

void SetProgramName(Effect& effect, const std::string& name)
{
    std::vector<char> text(name.begin(), name.end());
    text.push_back('\0');
    effect.Dispatch(effSetProgramName, 0, 0, text.data());
}

// Gives program p the values and the name that identify it, for every p,
// and selects program 0.
void NameEveryProgram(Effect& effect)
{
    for (int p = 0; p < kPrograms; ++p)
    {
        effect.SetProgram(p);
        effect.SetParameter(1, FirstValue(p));
        effect.SetParameter(2, SecondValue(p));
        SetProgramName(effect, NameOf(p));
    }
    effect.SetProgram(0);
}

// Stereo blocks of kBlock samples for a thread that plays the host's audio
// thread.
struct SBlocks
{
    SBlocks() : input(kBlock, 0.25f), left(kBlock), right(kBlock)
    {
        inputs[0] = inputs[1] = input.data();
        outputs[0] = left.data();
        outputs[1] = right.data();
    }
    void Process(Effect& effect) { effect.ProcessReplacing(inputs, outputs, kBlock); }

    std::vector<float> input, left, right;
    float* inputs[2];
    float* outputs[2];
};

TEST(ProgramBankThreads, ProgramChangesOnTheAudioThreadBesideChunksProgramsAndNamesKeepEveryProgramWhole)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 2, 2, 0, {}});
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->ProgramCount(), kPrograms);
    NameEveryProgram(*effect);
    std::vector<char> bank;
    ASSERT_TRUE(effect->GetChunk(false, bank));
    ASSERT_EQ(BankChunkFault(bank), "");
    const std::vector<char> brokenBank = AsChunk("<Presets><Preset0><progName>P0</progName>");

    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(kBlock);
    effect->Resume();

    std::atomic<bool> stop{false};
    std::atomic<bool> audioEnded{false};
    std::atomic<int> blocks{0};
    CFaults audioFaults;
    std::thread audio(
        [&]
        {
            SBlocks block;
            std::minstd_rand random(7);
            while (!stop.load())
            {
                block.Process(*effect);
                const int count = ++blocks;
                effect->SetProgram(static_cast<int32_t>(random() % kPrograms));
                if (count % 8 == 0)
                {
                    const std::string name = effect->ProgramName();
                    if (!IsProgramName(name))
                        audioFaults.Note("the audio thread reads the program name \"" + name + "\"");
                    const std::string indexed =
                        effect->ProgramNameIndexed(static_cast<int32_t>(random() % kPrograms));
                    if (!IsProgramName(indexed))
                        audioFaults.Note("the audio thread reads a program named \"" + indexed + "\"");
                }
                std::vector<char> chunk;
                if (count % 32 == 0 && effect->GetChunk(true, chunk))
                    audioFaults.Note(ProgramChunkFault(chunk));
            }
            // A program change left for the next block is made there.
            block.Process(*effect);
            audioEnded = true;
        });

    CFaults faults;
    std::minstd_rand random(11);
    int rounds = 0;
    // At least 2.5 s, and on until both threads have made the rounds counted
    // below (a loaded machine or a sanitizer can slow them down), within a
    // generous bound.
    const auto begin = std::chrono::steady_clock::now();
    const auto end = begin + std::chrono::milliseconds(2500);
    const auto bound = begin + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end ||
           ((blocks.load() <= 10 || rounds <= 10) && std::chrono::steady_clock::now() < bound))
    {
        std::vector<char> chunk;
        if (!effect->GetChunk(false, chunk))
            faults.Note("no bank chunk");
        else
            faults.Note(BankChunkFault(chunk));
        if (!effect->GetChunk(true, chunk))
            faults.Note("no program chunk");
        else
            faults.Note(ProgramChunkFault(chunk));
        effect->SetProgram(static_cast<int32_t>(random() % kPrograms));
        if (effect->SetChunk(bank, false) != 1)
            faults.Note("a bank chunk is refused");
        if (effect->SetChunk(brokenBank, false) != 0)
            faults.Note("a broken bank chunk is taken");
        const std::string name = effect->ProgramName();
        if (!IsProgramName(name))
            faults.Note("the program name \"" + name + "\"");
        const std::string indexed = effect->ProgramNameIndexed(static_cast<int32_t>(random() % kPrograms));
        if (!IsProgramName(indexed))
            faults.Note("a program named \"" + indexed + "\"");
        // The name just read, given back: the program in use may have changed
        // since, so names may move between programs, but stay names of
        // programs.
        SetProgramName(*effect, name);
        ++rounds;
    }
    stop = true;
    if (!Eventually([&] { return audioEnded.load(); }))
    {
        ADD_FAILURE() << "the audio thread does not end";
        audio.detach();
        std::abort();
    }
    audio.join();

    EXPECT_EQ(audioFaults.Count(), 0) << audioFaults.Describe();
    EXPECT_EQ(faults.Count(), 0) << faults.Describe();
    EXPECT_GT(blocks.load(), 10);
    EXPECT_GT(rounds, 10);

    // The program in use is the one its values name, and the bank agrees.
    const int32_t current = effect->Program();
    EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), current);
    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(false, chunk));
    EXPECT_EQ(BankChunkFault(chunk), "");
    effect->Suspend();
}

// A DSP object whose application of parameters while no block runs can be
// held at a gate: a program change of another thread then keeps the
// effect's programs busy for as long as the test wants.
class CGatedDSP : public CTestDSP
{
public:
    CGatedDSP() : CTestDSP(2, 0, 2, 2) {}
    // The effect applies values while no block runs to a copy: it is held
    // at the same gate.
    Zarvo::Audio::DSP::IFilter* Clone() const override { return new CGatedDSP(*this); }

    void SetParams(const Zarvo::Audio::DSP::IConstParamsValues& values) override
    {
        {
            std::unique_lock<std::mutex> lock(s_mutex);
            bool waited = false;
            if (s_closed)
            {
                s_waiting = true;
                s_changed.notify_all();
                s_changed.wait(lock, [] { return !s_closed; });
                s_waiting = false;
                waited = true;
            }
            if (s_failing && !waited)
                throw std::runtime_error("the DSP object cannot take the values");
            if (values.GetCount() >= 2)
            {
                s_applied[0] = values.GetValue(0);
                s_applied[1] = values.GetValue(1);
            }
        }
        CTestDSP::SetParams(values);
    }

    static void Close()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_closed = true;
    }
    // Whether a thread came to the closed gate.
    static bool AwaitWaiter()
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        return s_changed.wait_for(lock, kReleaseLimit, [] { return s_waiting; });
    }
    static void Open()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_closed = false;
        s_changed.notify_all();
    }
    // While failing, every application but the one held at the gate throws.
    static void Fail(bool failing)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_failing = failing;
    }
    // The program whose values the DSP object was given last (-1: none).
    static int AppliedProgram()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return ProgramOf(s_applied[0] / 10.0f, s_applied[1] / 10.0f);
    }

private:
    static std::mutex s_mutex;
    static std::condition_variable s_changed;
    static bool s_closed;
    static bool s_waiting;
    static bool s_failing;
    static float s_applied[2];
};

std::mutex CGatedDSP::s_mutex;
std::condition_variable CGatedDSP::s_changed;
bool CGatedDSP::s_closed = false;
bool CGatedDSP::s_waiting = false;
bool CGatedDSP::s_failing = false;
float CGatedDSP::s_applied[2] = {-1.0f, -1.0f};

AEffect* GatedEntry(audioMasterCallback master)
{
    ZarvoExt::VSTPlugin::CVSTPlug* effect =
        ZarvoExt::VSTPlugin::CreatePlugin(master, 0x74447372, new CGatedDSP, nullptr, nullptr, nullptr, 20.0);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

TEST(ProgramBankThreads, AProgramChangeOfTheAudioThreadThatFindsTheProgramsBusyIsMadeAsTheBusyCallEnds)
{
    struct SCase
    {
        const char* name;
        // What follows once the busy call ended.
        std::function<void(Effect&, CAudioThread&, SBlocks&)> then;
        int32_t program; // in use afterwards
    };
    const SCase cases[] = {
        {"no further block or call", [](Effect&, CAudioThread&, SBlocks&) {}, 9},
        {"the next block changes nothing more",
         [](Effect& effect, CAudioThread& audio, SBlocks& block)
         { EXPECT_TRUE(audio.Run([&] { block.Process(effect); })); },
         9},
        {"a later program change replaces it",
         [](Effect& effect, CAudioThread& audio, SBlocks& block)
         {
             effect.SetProgram(2);
             EXPECT_TRUE(audio.Run([&] { block.Process(effect); }));
         },
         2},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host host;
        std::string error;
        std::unique_ptr<Effect> effect = host.Create(&GatedEntry, error);
        ASSERT_TRUE(effect) << error;
        NameEveryProgram(*effect);

        // The audio thread processes a block, so that the effect knows it,
        // and stops the stream: a parameter change then reaches the DSP
        // object at once, through the gate.
        CAudioThread audio;
        SBlocks block;
        ASSERT_TRUE(audio.Run(
            [&]
            {
                block.Process(*effect);
                effect->Suspend();
            }));

        // Another thread changes to program 3 and is held in the middle.
        CGatedDSP::Close();
        std::thread other([&] { effect->SetProgram(3); });
        ASSERT_TRUE(CGatedDSP::AwaitWaiter());

        // Meanwhile the audio thread waits for nothing: its change to program
        // 9 is left for later, and it sees program 0 as it was before the
        // change that is held, with the names of the programs.
        int32_t during = -1;
        std::string name, indexed0, indexed9;
        const bool ran = audio.Run(
            [&]
            {
                effect->SetProgram(9);
                during = effect->Program();
                name = effect->ProgramName();
                indexed0 = effect->ProgramNameIndexed(0);
                indexed9 = effect->ProgramNameIndexed(9);
            });
        CGatedDSP::Open();
        other.join();
        // The held call made the change as it ended: the stopped DSP object
        // plays program 9 before any other call.
        EXPECT_EQ(CGatedDSP::AppliedProgram(), 9);
        audio.Wait();
        ASSERT_TRUE(ran) << "the audio thread waits for the held program change";
        EXPECT_EQ(during, 0);
        EXPECT_EQ(name, NameOf(0));
        EXPECT_EQ(indexed0, NameOf(0));
        EXPECT_EQ(indexed9, NameOf(9));

        // The held change made it as it ended: another thread's next calls
        // see program 9, without another block.
        EXPECT_EQ(effect->Program(), 9);
        EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), 9);
        EXPECT_EQ(effect->ProgramName(), NameOf(9));

        c.then(*effect, audio, block);
        EXPECT_EQ(effect->Program(), c.program);
        EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), c.program);
        EXPECT_EQ(effect->ProgramName(), NameOf(c.program));
        std::vector<char> after;
        ASSERT_TRUE(effect->GetChunk(false, after));
        EXPECT_EQ(BankChunkFault(after), "");
    }
}

// Which threads a host says are real-time (audioMasterGetCurrentProcessLevel):
// the test's audio threads mark themselves.
thread_local bool t_testAudioThread = false;

// Holds the effect's programs busy for its scope: another thread makes
// `call`, which takes the program lock and is held at the DSP object's gate
// (the effect must be stopped, so that values reach the DSP object at
// once).
class CBusyPrograms
{
public:
    explicit CBusyPrograms(std::function<void()> call)
    {
        CGatedDSP::Close();
        m_thread = std::thread(std::move(call));
        m_bHeld = CGatedDSP::AwaitWaiter();
    }
    ~CBusyPrograms() { Release(); }
    CBusyPrograms(const CBusyPrograms&) = delete;
    CBusyPrograms& operator=(const CBusyPrograms&) = delete;

    bool Held() const { return m_bHeld; }
    // Lets the held call go on and waits for its end.
    void Release()
    {
        CGatedDSP::Open();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
    bool m_bHeld = false;
};

// Program p's state, as a program chunk (the current program is 0 after).
std::vector<char> ProgramState(Effect& effect, int p)
{
    effect.SetProgram(p);
    std::vector<char> chunk;
    EXPECT_TRUE(effect.GetChunk(true, chunk));
    effect.SetProgram(0);
    return chunk;
}

// What the editor does as it applies a preset: the plug-in state read
// through the core, under the program lock, whatever the host answers for
// the thread.
void ApplyState(Effect& effect, const std::vector<char>& chunk)
{
    Zarvo::Serialization::CXmlDataObject document("Preset");
    ASSERT_TRUE(document.LoadFromBuffer(chunk.data(), static_cast<unsigned int>(chunk.size())));
    Zarvo::Serialization::ISerializable* state =
        EffectOf(effect).GetInternals().GetConnections().GetPluginState();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->DeSerialize(document));
}

// Hosts as they answer the process level, the effect's programs held busy
// by the editor applying a preset on another thread: the threads that process blocks
// never wait for it, whatever the host answers (unless it says it renders
// offline); a chunk between blocks waits for it and is never refused;
// every program change and rename of the audio threads is kept, seen by
// the other threads at once and through a session saved and loaded again.
TEST(ProgramBankThreads, EveryHostsAnswerOfTheProcessLevelKeepsTheAudioPathFreeAndNothingLost)
{
    struct SCase
    {
        const char* name;
        // The level answered to an audio thread of the test, and to another.
        intptr_t audioLevel;
        intptr_t otherLevel;
        // Two audio threads take turns at the blocks.
        bool pool;
    };
    const SCase cases[] = {
        {"no answer", 0, 0, false},
        {"user for every thread", kVstProcessLevelUser, kVstProcessLevelUser, false},
        {"real time for every thread", kVstProcessLevelRealtime, kVstProcessLevelRealtime, false},
        {"offline for every thread", kVstProcessLevelOffline, kVstProcessLevelOffline, false},
        {"real time for the audio thread, user for others", kVstProcessLevelRealtime, kVstProcessLevelUser,
         false},
        {"no answer, a pool of two workers", 0, 0, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool offline = c.audioLevel == kVstProcessLevelOffline;
        Host host;
        host.SetAnswer(
            audioMasterGetCurrentProcessLevel,
            std::function<intptr_t()>([&c] { return t_testAudioThread ? c.audioLevel : c.otherLevel; }));
        std::string error;
        std::unique_ptr<Effect> effect = host.Create(&GatedEntry, error);
        ASSERT_TRUE(effect) << error;
        NameEveryProgram(*effect);
        const std::vector<char> preset = ProgramState(*effect, 3);

        // Both workers process blocks; the second processes the last one, and
        // the first (the pool's other worker) asks for the changes.
        CAudioThread first, second;
        CAudioThread& asking = first;
        SBlocks block;
        ASSERT_TRUE(first.Run(
            [&]
            {
                t_testAudioThread = true;
                block.Process(*effect);
            }));
        ASSERT_TRUE(second.Run(
            [&]
            {
                t_testAudioThread = true;
                if (c.pool)
                    block.Process(*effect);
                effect->Suspend();
            }));

        CBusyPrograms busy([&] { ApplyState(*effect, preset); });
        ASSERT_TRUE(busy.Held());

        std::atomic<bool> calledWithoutWait{false}, chunkAnswered{false};
        int32_t during = -1;
        std::string name;
        std::vector<char> chunk;
        asking.Post(
            [&]
            {
                effect->SetProgram(9);
                SetProgramName(*effect, "Renamed 9");
                during = effect->Program();
                effect->GetParameter(1);
                name = effect->ProgramNameIndexed(9);
                calledWithoutWait = true;
                effect->GetChunk(false, chunk);
                chunkAnswered = true;
            });
        if (!offline)
        {
            EXPECT_TRUE(Eventually([&] { return calledWithoutWait.load(); }))
                << "the audio thread waits for another thread's program change";
            EXPECT_EQ(during, 0);
            EXPECT_EQ(name, "Renamed 9") << "the rename kept is listed at once";
            // A chunk between blocks waits for the lock rather than answer 0.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(chunkAnswered.load());
        }
        busy.Release();
        asking.Wait();
        ASSERT_FALSE(chunk.empty());
        EXPECT_NE(std::string(chunk.begin(), chunk.end()).find("Renamed 9"), std::string::npos);

        // Another thread sees the change and the name at once, with no block.
        EXPECT_EQ(effect->Program(), 9);
        EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), 9);
        EXPECT_EQ(effect->ProgramName(), "Renamed 9");
        EXPECT_EQ(effect->ProgramNameIndexed(9), "Renamed 9");

        // An edit of program 9 and a rename on the audio thread, between
        // blocks, then a change to program 4 there.
        ASSERT_TRUE(asking.Run(
            [&]
            {
                effect->Resume();
                block.Process(*effect);
                effect->SetParameter(2, 0.625f);
                SetProgramName(*effect, "Edited 9");
                effect->SetProgram(4);
                block.Process(*effect);
            }));
        EXPECT_EQ(effect->ProgramNameIndexed(9), "Edited 9");

        // Meanwhile another thread's chunks are never empty.
        std::atomic<bool> stop{false};
        std::thread changes(
            [&]
            {
                t_testAudioThread = true;
                SBlocks own;
                for (int round = 0; !stop.load(); ++round)
                {
                    own.Process(*effect);
                    effect->SetProgram(round % 2 == 0 ? 4 : 5);
                }
                effect->SetProgram(4);
            });
        int empty = 0;
        for (int round = 0; round < 200; ++round)
        {
            std::vector<char> text;
            if (!effect->GetChunk(round % 2 == 0, text))
                ++empty;
        }
        stop = true;
        changes.join();
        EXPECT_EQ(empty, 0) << "chunks answered 0";

        // The session saved and loaded again keeps the edit and the names.
        std::vector<char> session;
        ASSERT_TRUE(effect->GetChunk(false, session));
        effect->Suspend();
        std::unique_ptr<Effect> reloaded = host.Create(&GatedEntry, error);
        ASSERT_TRUE(reloaded) << error;
        ASSERT_EQ(reloaded->SetChunk(session, false), 1);
        EXPECT_EQ(reloaded->ProgramNameIndexed(9), "Edited 9");
        reloaded->SetProgram(9);
        EXPECT_EQ(reloaded->ProgramName(), "Edited 9");
        EXPECT_FLOAT_EQ(reloaded->GetParameter(1), FirstValue(9));
        EXPECT_FLOAT_EQ(reloaded->GetParameter(2), 0.625f);
    }
}

// Pools of 40 and of 256 workers that take turns at the blocks, the
// programs held busy by the editor applying a preset on another thread:
// every worker's program change returns while they are held (it is left for
// later), whatever the host answers for its workers and however long ago
// the worker processed its last block; the change left last is made as the
// busy call ends.
TEST(ProgramBankThreads, EveryWorkerOfAPoolOfUpTo256ChangesProgramsWithoutWaiting)
{
    struct SCase
    {
        const char* name;
        intptr_t level;
        int workers;
    };
    const SCase cases[] = {
        {"40 workers, real time for every thread", kVstProcessLevelRealtime, 40},
        {"40 workers, user for every thread", kVstProcessLevelUser, 40},
        {"40 workers, no answer", 0, 40},
        {"256 workers, user for every thread", kVstProcessLevelUser, 256},
        {"256 workers, no answer", 0, 256},
    };
    for (const SCase& c : cases)
    {
        const int kWorkers = c.workers;
        SCOPED_TRACE(c.name);
        Host host;
        host.SetAnswer(audioMasterGetCurrentProcessLevel, c.level);
        std::string error;
        std::unique_ptr<Effect> effect = host.Create(&GatedEntry, error);
        ASSERT_TRUE(effect) << error;
        NameEveryProgram(*effect);
        const std::vector<char> preset = ProgramState(*effect, 3);
        effect->Resume();
        SBlocks block;
        std::vector<std::unique_ptr<CAudioThread>> workers;
        for (int w = 0; w < kWorkers; ++w)
        {
            workers.emplace_back(new CAudioThread);
            ASSERT_TRUE(workers.back()->Run([&] { block.Process(*effect); }));
        }
        effect->Suspend();

        CBusyPrograms busy([&] { ApplyState(*effect, preset); });
        ASSERT_TRUE(busy.Held());
        std::atomic<int> returned{0};
        for (int w = 0; w < kWorkers; ++w)
            workers[static_cast<size_t>(w)]->Post(
                [&, w]
                {
                    effect->SetProgram(10 + w % 5);
                    ++returned;
                });
        EXPECT_TRUE(Eventually([&] { return returned.load() == kWorkers; }))
            << kWorkers - returned.load() << " workers wait for another thread's program change";
        busy.Release();
        for (const std::unique_ptr<CAudioThread>& worker : workers)
            worker->Wait();

        const int32_t program = effect->Program();
        EXPECT_GE(program, 10);
        EXPECT_LE(program, 14);
        EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), program);
        EXPECT_EQ(effect->ProgramName(), NameOf(program));
    }
}

// Which threads are on the audio path, the programs held busy by another
// thread: one the host answers real time for, before its first block; with
// no answer, one that processed a block of this effect since the last
// resume, whatever blocks of other effects it processed since (any number
// of them: 1,000 in one row); not one whose blocks came before the resume,
// nor a new thread that may take the id of one that processed and ended,
// nor one the host says renders offline. A thread on the path changes the program without waiting;
// every other one waits for the busy change. The change is made either way.
TEST(ProgramBankThreads, AThreadIsOnTheAudioPathWhenTheHostSaysRealTimeOrOnceItProcessedABlockSinceTheResume)
{
    struct SCase
    {
        const char* name;
        // Answered for the thread that asks; every other thread is "user".
        intptr_t level;
        // Makes the thread that asks, and runs what it does first.
        std::function<std::unique_ptr<CAudioThread>(Host&, Effect&, SBlocks&)> prepare;
        bool waits;
    };
    auto fresh = []
    {
        std::unique_ptr<CAudioThread> thread(new CAudioThread);
        EXPECT_TRUE(thread->Run([] { t_testAudioThread = true; }));
        return thread;
    };
    auto processing = [fresh](Host&, Effect& effect, SBlocks& block)
    {
        std::unique_ptr<CAudioThread> thread = fresh();
        EXPECT_TRUE(thread->Run([&] { block.Process(effect); }));
        return thread;
    };
    Host host;
    const SCase* current = nullptr;
    host.SetAnswer(audioMasterGetCurrentProcessLevel,
                   std::function<intptr_t()>(
                       [&current]
                       { return t_testAudioThread ? current->level : intptr_t{kVstProcessLevelUser}; }));
    std::vector<std::unique_ptr<Effect>> others;
    // A thread that processed a block of the effect, then one block of each
    // of `count` other effects in turn, as a host's engine thread does.
    auto afterOthers = [&others, processing](int count)
    {
        return [&others, processing, count](Host& host, Effect& effect, SBlocks& block)
        {
            std::unique_ptr<CAudioThread> thread = processing(host, effect, block);
            for (int i = 0; i < count; ++i)
                others.push_back(CreateTestEffect(host, {2, 0, 2, 2, 0, {}}));
            EXPECT_TRUE(thread->Run(
                [&]
                {
                    for (const std::unique_ptr<Effect>& other : others)
                        block.Process(*other);
                }));
            return thread;
        };
    };
    const SCase cases[] = {
        {"real time, before its first block", kVstProcessLevelRealtime,
         [fresh](Host&, Effect&, SBlocks&) { return fresh(); }, false},
        {"no answer, before its first block", 0, [fresh](Host&, Effect&, SBlocks&) { return fresh(); }, true},
        {"no answer, after a block", 0, processing, false},
        {"no answer, after a block and then blocks of three other effects", 0, afterOthers(3), false},
        {"no answer, after a block and then blocks of 100 other effects", 0, afterOthers(100), false},
        {"user, after a block and then blocks of 1,000 other effects", kVstProcessLevelUser, afterOthers(1000),
         false},
        {"no answer, blocks before the resume only", 0,
         [processing](Host& host, Effect& effect, SBlocks& block)
         {
             std::unique_ptr<CAudioThread> thread = processing(host, effect, block);
             effect.Resume();
             return thread;
         },
         true},
        {"no answer, a new thread after one that processed a block ended", 0,
         [fresh, processing](Host& host, Effect& effect, SBlocks& block)
         {
             processing(host, effect, block).reset();
             return fresh();
         },
         true},
        {"offline, after a block", kVstProcessLevelOffline, processing, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        current = &c;
        std::string error;
        std::unique_ptr<Effect> effect = host.Create(&GatedEntry, error);
        ASSERT_TRUE(effect) << error;
        NameEveryProgram(*effect);
        effect->Resume();
        SBlocks block;
        std::unique_ptr<CAudioThread> asking = c.prepare(host, *effect, block);
        effect->Suspend();

        CBusyPrograms busy([&] { effect->SetProgram(3); });
        ASSERT_TRUE(busy.Held());
        std::atomic<bool> returned{false};
        asking->Post(
            [&]
            {
                effect->SetProgram(9);
                returned = true;
            });
        if (c.waits)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(returned.load()) << "the program change does not wait for the busy one";
        }
        else
        {
            EXPECT_TRUE(Eventually([&] { return returned.load(); }))
                << "the program change waits for the busy one";
        }
        busy.Release();
        asking->Wait();
        EXPECT_EQ(effect->Program(), 9);
        EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), 9);
        others.clear();
    }
}

// A rename of the audio path is kept in words that a reader copies one by
// one; a writer that renames between the reader's first and second word
// (the reader's copy seam) makes the reader copy again: it reads the new
// name whole, never the first word of one name and the rest of the other.
TEST(ProgramBankThreads, ARenameKeptWhileAReaderCopiesTheNameIsReadWholeNeverAsPartsOfTwoNames)
{
    using ZarvoExt::VSTPlugin::CProgramBank;
    static CProgramBank::CKeptRename kept;
    static int overtaken = 0;
    // As long as a name may be: the two differ in every word of the copy.
    static const std::string first(kVstProgramNameSize - 1, 'A');
    static const std::string second(kVstProgramNameSize - 1, 'B');
    overtaken = 0;
    ASSERT_TRUE(kept.Keep(4, first.c_str()));
    int32_t program = -1;
    char name[kVstProgramNameSize] = {};
    uint32_t sequence = 0;
    const bool read = kept.Read(program, name, sequence,
                                []
                                {
                                    if (overtaken++ == 0)
                                    {
                                        EXPECT_TRUE(kept.Keep(5, second.c_str()));
                                    }
                                });
    ASSERT_TRUE(read);
    EXPECT_GE(overtaken, 1);
    EXPECT_EQ(std::string(name), second);
    EXPECT_EQ(program, 5);
}

// Renames of several programs on the audio thread between two calls of
// another thread, the programs changed back and forth meanwhile: each
// program keeps its own rename, in every name read and in the bank.
TEST(ProgramBankThreads, RenamesOfSeveralProgramsOnTheAudioThreadAreEachKept)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 2, 2, 0, {}});
    ASSERT_TRUE(effect);
    NameEveryProgram(*effect);
    CAudioThread audio;
    SBlocks block;
    std::string during;
    ASSERT_TRUE(audio.Run(
        [&]
        {
            block.Process(*effect);
            SetProgramName(*effect, "R0");
            effect->SetProgram(1);
            SetProgramName(*effect, "R1");
            effect->SetProgram(0);
            effect->SetProgram(2);
            SetProgramName(*effect, "R2");
            effect->SetProgram(1);
            during = effect->ProgramNameIndexed(0);
        }));
    EXPECT_EQ(during, "R0");
    EXPECT_EQ(effect->ProgramName(), "R1");
    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(false, chunk));
    Zarvo::Serialization::CXmlDataObject bank("Presets");
    ASSERT_TRUE(bank.LoadFromBuffer(chunk.data(), static_cast<unsigned int>(chunk.size())));
    for (int p = 0; p < kPrograms; ++p)
    {
        SCOPED_TRACE(p);
        CStoredProgram stored;
        const std::string element = "Preset" + std::to_string(p);
        ASSERT_TRUE(bank.ReadObject(element.c_str(), stored));
        EXPECT_EQ(stored.name, p < 3 ? "R" + std::to_string(p) : NameOf(p));
        EXPECT_EQ(stored.Program(), p);
        EXPECT_EQ(effect->ProgramNameIndexed(p), stored.name);
    }
}

// The log's lines while a test catches them (any thread may write one).
std::mutex g_logMutex;
std::vector<std::string> g_logLines;

void CatchLogLine(const char* line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines.emplace_back(line);
}

// The change that the audio thread left for later fails as the busy call
// makes it at its end (the DSP object throws as it takes the values): the
// failure ends in the log, not in the host; the change stands, and the next
// call brings the bank and the DSP object up to date.
TEST(ProgramBankThreads, AChangeThatFailsAsTheBusyCallEndsIsLoggedAndTheNextCallCompletesIt)
{
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_logLines.clear();
    }
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&GatedEntry, error);
    ASSERT_TRUE(effect) << error;
    NameEveryProgram(*effect);
    CAudioThread audio;
    SBlocks block;
    ASSERT_TRUE(audio.Run(
        [&]
        {
            block.Process(*effect);
            effect->Suspend();
        }));

    Platform::Log::SetSinkForTesting(&CatchLogLine);
    {
        CBusyPrograms busy([&] { effect->SetProgram(3); });
        ASSERT_TRUE(busy.Held());
        ASSERT_TRUE(audio.Run([&] { effect->SetProgram(9); }));
        CGatedDSP::Fail(true);
        busy.Release();
        CGatedDSP::Fail(false);
    }
    Platform::Log::SetSinkForTesting(nullptr);
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        ASSERT_EQ(g_logLines.size(), 1u);
        EXPECT_NE(g_logLines[0].find("the DSP object cannot take the values"), std::string::npos)
            << g_logLines[0];
    }
    EXPECT_EQ(CGatedDSP::AppliedProgram(), 3);
    EXPECT_EQ(effect->Program(), 9);
    EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), 9);

    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(false, chunk));
    EXPECT_EQ(BankChunkFault(chunk), "");
    EXPECT_EQ(CGatedDSP::AppliedProgram(), 9) << "the next call gives the DSP object the values";
    EXPECT_EQ(effect->ProgramName(), NameOf(9));
    effect->SetProgram(3);
    EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), 3);
}

// The audio thread's program change brings an undo snapshot as the
// documents catch up: Undo after an edit returns to that program, not to
// the one before the change.
TEST(ProgramBankThreads, UndoAfterAnEditReturnsToTheProgramTheAudioThreadChangedTo)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 2, 2, 0, {}});
    ASSERT_TRUE(effect);
    NameEveryProgram(*effect);
    auto& history = EffectOf(*effect).GetInternals().GetHistoryManager();
    history.SaveState();
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(kBlock);
    effect->Resume();
    CAudioThread audio;
    SBlocks block;
    ASSERT_TRUE(audio.Run(
        [&]
        {
            block.Process(*effect);
            effect->SetProgram(5);
            block.Process(*effect);
        }));
    // The editor's idle brings the documents up to date.
    EffectOf(*effect).CatchUpPrograms();
    effect->SetParameter(2, 0.125f);
    history.SaveState();
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(effect->Program(), 5);
    EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), 5);
    EXPECT_EQ(effect->ProgramName(), NameOf(5));
    effect->Suspend();
}

// A thread that processed the last block but that the host says renders
// offline (audioMasterGetCurrentProcessLevel) asks for a chunk while
// another thread's program change holds the programs: it waits, as any
// thread that is not the real-time one does, and gets the chunk.
TEST(ProgramBankThreads, AChunkAskedOnAThreadThatRendersOfflineWaitsAndIsNeverRefused)
{
    Host host;
    host.SetAnswer(audioMasterGetCurrentProcessLevel, kVstProcessLevelOffline);
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&GatedEntry, error);
    ASSERT_TRUE(effect) << error;
    NameEveryProgram(*effect);

    CAudioThread offline;
    SBlocks block;
    ASSERT_TRUE(offline.Run(
        [&]
        {
            block.Process(*effect);
            effect->Suspend();
        }));
    CGatedDSP::Close();
    std::thread other([&] { effect->SetProgram(3); });
    ASSERT_TRUE(CGatedDSP::AwaitWaiter());

    std::atomic<bool> answered{false};
    std::vector<char> chunk;
    std::thread render(
        [&]
        {
            block.Process(*effect);
            effect->GetChunk(true, chunk);
            answered = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(answered.load()) << "the chunk waits for the program change";
    CGatedDSP::Open();
    other.join();
    render.join();
    ASSERT_FALSE(chunk.empty()) << "a chunk, not 0";
    EXPECT_EQ(ProgramChunkFault(chunk), "");
    EXPECT_NE(std::string(chunk.begin(), chunk.end()).find(NameOf(3)), std::string::npos);
}

// Eight threads read chunks at once, each copying its text a while after
// the call: each thread's text stays until its own next call, however many
// threads ask (the threads suite runs under AddressSanitizer too), and
// every copy is one whole chunk.
TEST(ProgramBankThreads, EachThreadsChunkTextStaysUntilItsNextCallHoweverManyThreadsAsk)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 2, 2, 0, {}});
    ASSERT_TRUE(effect);
    NameEveryProgram(*effect);
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<CFaults> faults(kThreads);
    std::vector<int> copies(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                ++ready;
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
                int round = 0;
                while (std::chrono::steady_clock::now() < end)
                {
                    const bool program = (round++ + t) % 2 == 0;
                    void* data = nullptr;
                    const intptr_t size = effect->Dispatch(effGetChunk, program ? 1 : 0, 0, &data);
                    if (size <= 0 || data == nullptr)
                    {
                        faults[t].Note("no chunk");
                        continue;
                    }
                    // Other threads ask meanwhile.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    const char* text = static_cast<const char*>(data);
                    std::vector<char> copy(text, text + size);
                    if (copy.back() != '\0' || std::strlen(copy.data()) + 1 != static_cast<size_t>(size))
                    {
                        faults[t].Note("a chunk changed while it was copied");
                        continue;
                    }
                    copy.pop_back();
                    faults[t].Note(program ? ProgramChunkFault(copy) : BankChunkFault(copy));
                    ++copies[t];
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(faults[t].Count(), 0) << "thread " << t << ": " << faults[t].Describe();
        EXPECT_GT(copies[t], 5) << "thread " << t;
    }
}

// Program changes on the audio thread with edits between them, and nothing
// else meanwhile: the next call of another thread finds every program left
// stored with the values it had when it was left, its name kept, and the
// program in use named and current.
TEST(ProgramBankThreads, ProgramsLeftOnTheAudioThreadAreStoredWithTheirValuesBeforeAnotherThreadReads)
{
    Host host;
    std::unique_ptr<Effect> effect = CreateTestEffect(host, {2, 0, 2, 2, 0, {}});
    ASSERT_TRUE(effect);
    NameEveryProgram(*effect);
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(kBlock);
    effect->Resume();
    CAudioThread audio;
    SBlocks block;
    std::string nameDuring;
    ASSERT_TRUE(audio.Run(
        [&]
        {
            block.Process(*effect);
            effect->SetParameter(2, 0.75f); // an edit of program 0
            effect->SetProgram(1);
            block.Process(*effect);
            effect->SetParameter(2, 0.5f);
            effect->SetProgram(2);
            effect->SetParameter(2, 0.25f);
            effect->SetProgram(3);
            block.Process(*effect);
            nameDuring = effect->ProgramName();
        }));
    EXPECT_EQ(nameDuring, NameOf(3)) << "the audio thread names its program";

    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(false, chunk));
    Zarvo::Serialization::CXmlDataObject bank("Presets");
    ASSERT_TRUE(bank.LoadFromBuffer(chunk.data(), static_cast<unsigned int>(chunk.size())));
    const float edited[] = {0.75f, 0.5f, 0.25f};
    for (int p = 0; p < kPrograms; ++p)
    {
        SCOPED_TRACE(p);
        CStoredProgram stored;
        const std::string element = "Preset" + std::to_string(p);
        ASSERT_TRUE(bank.ReadObject(element.c_str(), stored));
        EXPECT_EQ(stored.name, NameOf(p));
        EXPECT_FLOAT_EQ(stored.first, FirstValue(p));
        EXPECT_FLOAT_EQ(stored.second, p < 3 ? edited[p] : SecondValue(p));
    }
    EXPECT_EQ(effect->Program(), 3);
    EXPECT_EQ(effect->ProgramName(), NameOf(3));
    EXPECT_EQ(ProgramOf(effect->GetParameter(1), effect->GetParameter(2)), 3);
    effect->SetProgram(1);
    EXPECT_FLOAT_EQ(effect->GetParameter(2), 0.5f);

    // A program that the bank does not hold, edited on the audio thread and
    // left there, is stored with its values, named "User".
    ASSERT_TRUE(bank.RemoveValue("Preset5"));
    char* text = nullptr;
    ASSERT_TRUE(bank.SaveToBuffer(text));
    const std::vector<char> withoutFive = AsChunk(std::string(text) + '\0');
    delete[] text;
    ASSERT_EQ(effect->SetChunk(withoutFive, false), 1);
    ASSERT_TRUE(audio.Run(
        [&]
        {
            effect->SetProgram(5);
            effect->SetParameter(2, 0.3f);
            effect->SetProgram(6);
            block.Process(*effect);
        }));
    EXPECT_EQ(effect->ProgramNameIndexed(5), "User");
    ASSERT_TRUE(effect->GetChunk(false, chunk));
    Zarvo::Serialization::CXmlDataObject stored("Presets");
    ASSERT_TRUE(stored.LoadFromBuffer(chunk.data(), static_cast<unsigned int>(chunk.size())));
    CStoredProgram five;
    ASSERT_TRUE(stored.ReadObject("Preset5", five));
    EXPECT_EQ(five.name, "User");
    EXPECT_FLOAT_EQ(five.second, 0.3f);
    effect->Suspend();
}

} // namespace
