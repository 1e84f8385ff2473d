// A parameter that two threads set at once ends with one value everywhere:
// once both calls have returned, its normalised value (getParameter), its
// display text, what the next block plays and what its adapter (the
// editor's side) holds all come from the same one of the two calls.
//
// Each ordering is forced: the first call is stopped at its k-th look at the
// parameter's description (its range: every store of a value in units or of
// a normalised value converts through it) or at the other input's
// value-changed event (a program change's way), the second call runs whole
// meanwhile, then the first one goes on. k runs from the first look to the
// last one the first call makes, so each step of the first call is tried
// with the second call between it and the next one.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"
#include "VSTTestSupport.h"

using namespace ZarvoTest;
using TestHost::Effect;
using TestHost::Host;
using Zarvo::DataModel::Objects::CParamInfo;
using Zarvo::DataModel::Objects::IConstParamInfo;
using ZarvoExt::VSTPlugin::CVSTParamAdapter;

namespace
{

// Blocks long enough that each one publishes the outputs (20 publications
// per second at 44100 Hz: one per 2205 frames).
constexpr int kStoreBlock = 4096;
constexpr float kStoreInput = 0.25f;

thread_local bool t_storeRealTime = false;

// Stops one chosen thread at its k-th look at a gated description until the
// test lets it go on.
class CStoreGate
{
public:
    void Arm(std::thread::id thread, int at)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_thread = thread;
        m_at = at;
        m_looks = 0;
        m_bStopped = false;
        m_bGoOn = false;
        m_bFinished = false;
        m_bArmed = true;
    }
    void Disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bArmed = false;
        m_bGoOn = true;
        m_changed.notify_all();
    }
    // A look at a description.
    void Look()
    {
        if (!m_bArmed.load())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_bArmed.load() || std::this_thread::get_id() != m_thread || ++m_looks != m_at)
            return;
        m_bStopped = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, kReleaseLimit, [this] { return m_bGoOn; });
    }
    // The stopped call's thread, as the call ends.
    void Finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bFinished = true;
        m_changed.notify_all();
    }
    // Waits until the call stops at its look or ends without reaching it;
    // true when it stopped.
    bool AwaitStopOrEnd()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, kReleaseLimit, [this] { return m_bStopped || m_bFinished; });
        return m_bStopped;
    }
    bool AwaitEnd()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kReleaseLimit, [this] { return m_bFinished; });
    }
    void GoOn()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bGoOn = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<bool> m_bArmed{false};
    std::thread::id m_thread;
    int m_at = 0;
    int m_looks = 0;
    bool m_bStopped = false;
    bool m_bGoOn = false;
    bool m_bFinished = false;
};

CStoreGate& StoreGate()
{
    static CStoreGate gate;
    return gate;
}

// A description that passes the gate whenever its range is read.
class CStoreGatedInfo : public virtual IConstParamInfo
{
public:
    explicit CStoreGatedInfo(const IConstParamInfo& other) : m_info(other) {}
    const char* GetName() const override { return m_info.GetName(); }
    const char* GetComment() const override { return m_info.GetComment(); }
    Zarvo::Core::IEventProvider& GetInfoChangedEvent() const override { return m_info.GetInfoChangedEvent(); }
    int GetType() const override { return m_info.GetType(); }
    const char* GetUnit() const override { return m_info.GetUnit(); }
    const Zarvo::DataModel::Objects::IParamValueToText& GetValueToText() const override
    {
        return m_info.GetValueToText();
    }
    float GetMin() const override
    {
        StoreGate().Look();
        return m_info.GetMin();
    }
    float GetDefault() const override { return m_info.GetDefault(); }
    float GetMax() const override
    {
        StoreGate().Look();
        return m_info.GetMax();
    }

private:
    CParamInfo m_info;
};

class CStoreGatedInfos : public Zarvo::Containers::TIVector<IConstParamInfo>
{
public:
    explicit CStoreGatedInfos(const Zarvo::Containers::TIConstVector<IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
            m_infos.emplace_back(new CStoreGatedInfo(infos.GetAt(i)));
    }
    int GetCount() const override { return static_cast<int>(m_infos.size()); }
    const IConstParamInfo& GetAt(int index) const override { return *m_infos[static_cast<size_t>(index)]; }
    IConstParamInfo& GetAt(int index) override { return *m_infos[static_cast<size_t>(index)]; }

private:
    std::vector<std::unique_ptr<CStoreGatedInfo>> m_infos;
};

// The test DSP object of two inputs (0 to 10, default 1) and one output (the
// first input's value), whose descriptions pass the gate. Its copies (the
// effect's idle copy) are plain test DSP objects.
class CStoreGatedDSP : public CTestDSP
{
public:
    CStoreGatedDSP()
        : CTestDSP(2, 1, 2, 2, 3), m_inputs(CTestDSP::GetInputParamInfos()),
          m_outputs(CTestDSP::GetOutputParamInfos())
    {
    }
    const Zarvo::Audio::DSP::IParamInfos& GetInputParamInfos() const override { return m_inputs; }
    Zarvo::Audio::DSP::IParamInfos& GetInputParamInfos() override { return m_inputs; }
    const Zarvo::Audio::DSP::IParamInfos& GetOutputParamInfos() const override { return m_outputs; }
    Zarvo::Audio::DSP::IParamInfos& GetOutputParamInfos() override { return m_outputs; }

private:
    CStoreGatedInfos m_inputs;
    CStoreGatedInfos m_outputs;
};

AEffect* StoreGatedDSPEntry(audioMasterCallback master)
{
    ZarvoExt::VSTPlugin::CVSTPlug* effect = ZarvoExt::VSTPlugin::CreatePlugin(
        master, 0x74447371, new CStoreGatedDSP, nullptr, nullptr, nullptr, 20.0);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

// Stereo blocks of kStoreBlock samples of kStoreInput.
struct SStoreBlocks
{
    SStoreBlocks() : input(kStoreBlock, kStoreInput), left(kStoreBlock), right(kStoreBlock)
    {
        inputs[0] = inputs[1] = input.data();
        outputs[0] = left.data();
        outputs[1] = right.data();
    }
    void Process(Effect& effect) { effect.ProcessReplacing(inputs, outputs, kStoreBlock); }
    // What the last block played at its end, as a gain.
    float Played() const { return left.back() / kStoreInput; }

    std::vector<float> input, left, right;
    float* inputs[2];
    float* outputs[2];
};

// An effect over the gated DSP, resumed, whose audio thread (the host
// answers "real time" for it) has processed blocks; a second thread acts as
// the host's user-interface thread.
struct SStoreEffect
{
    SStoreEffect()
    {
        host.SetAnswer(audioMasterGetCurrentProcessLevel,
                       std::function<intptr_t()>(
                           []() -> intptr_t
                           { return t_storeRealTime ? kVstProcessLevelRealtime : kVstProcessLevelUser; }));
        std::string error;
        effect = host.Create(&StoreGatedDSPEntry, error);
        EXPECT_TRUE(effect) << error;
        if (!effect)
            return;
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(kStoreBlock);
        effect->Resume();
        EXPECT_TRUE(audio.Run(
            [this]
            {
                t_storeRealTime = true;
                audioThread = std::this_thread::get_id();
                blocks.Process(*effect);
                blocks.Process(*effect);
            }));
        EXPECT_TRUE(gui.Run([this] { guiThread = std::this_thread::get_id(); }));
        // A program change reads no description on its way: it is stopped
        // where it tells the other input's adapter.
        Input(2).GetValueChangedEvent().AddListener(&look);
    }
    ~SStoreEffect()
    {
        if (!effect)
            return;
        effect->Suspend();
        Input(2).GetValueChangedEvent().RemoveListener(&look);
    }

    ZarvoExt::VSTPlugin::CVSTPlug& Plug() { return EffectOf(*effect); }
    CVSTParamAdapter& Input(int vstNumber) { return Plug().GetInputAdapters().GetAdapter(vstNumber); }
    CVSTParamAdapter& Output(int output) { return Plug().GetOutputAdapters().GetAdapter(output); }

    Host host;
    CActionCommand look{[] { StoreGate().Look(); }};
    std::unique_ptr<Effect> effect;
    SStoreBlocks blocks;
    CAudioThread audio;
    CAudioThread gui;
    std::thread::id audioThread;
    std::thread::id guiThread;
};

// One call's value of a parameter: normalised and in units.
struct SStoredValue
{
    float normalized;
    float units;
};

std::string StoreDisplayOf(const IConstParamInfo& info, float units)
{
    char* text = nullptr;
    info.GetValueToText().ToText(text, units);
    std::string display = text != nullptr ? text : "";
    delete[] text;
    return display;
}

// Which of `calls` the parameter's answers all come from (-1: none), and
// what they are, for the failure message.
int StoreSameCall(const std::vector<SStoredValue>& calls, float normalized, const std::string& display,
                  float adapter, const float* played, const IConstParamInfo& info, std::string& seen)
{
    seen = "getParameter " + std::to_string(normalized) + ", display " + display + ", adapter " +
           std::to_string(adapter) + (played != nullptr ? ", played " + std::to_string(*played) : "");
    for (size_t c = 0; c < calls.size(); ++c)
    {
        const SStoredValue& call = calls[c];
        if (std::fabs(normalized - call.normalized) < 1e-6f && display == StoreDisplayOf(info, call.units) &&
            std::fabs(adapter - call.units) < 1e-4f &&
            (played == nullptr || std::fabs(*played - call.units) < 1e-4f))
            return static_cast<int>(c);
    }
    return -1;
}

enum class EStoreThread
{
    Audio,
    Gui,
};

struct SStoreCall
{
    EStoreThread thread;
    std::function<void(SStoreEffect&)> run;
};

struct SStoreOrdering
{
    const char* name;
    // Made before the two calls, on the audio thread.
    std::function<void(SStoreEffect&)> before;
    // The call stopped at its k-th look, and the call made whole meanwhile.
    SStoreCall stopped;
    SStoreCall between;
    // The parameter: an input's VST number, or an output's index.
    bool output;
    int parameter;
    // The values the two calls store.
    std::vector<SStoredValue> calls;
    // Made once both calls have returned, on the user-interface thread.
    std::function<void(SStoreEffect&)> then;
};

void RunStoreCall(SStoreEffect& s, const SStoreCall& call, std::function<void()> after = {})
{
    CAudioThread& thread = call.thread == EStoreThread::Audio ? s.audio : s.gui;
    thread.Post(
        [&s, &call, after]
        {
            call.run(s);
            if (after)
                after();
        });
}

TEST(ParamStoreThreads, TwoThreadsThatSetAParameterAtOnceLeaveTheValueOfOneCallEverywhere)
{
    const SStoreCall guiSet{EStoreThread::Gui, [](SStoreEffect& s) { s.effect->SetParameter(1, 0.7f); }};
    const SStoreCall audioSet{EStoreThread::Audio, [](SStoreEffect& s) { s.effect->SetParameter(1, 0.4f); }};
    const SStoreCall audioBlockSetBlock{EStoreThread::Audio, [](SStoreEffect& s)
                                        {
                                            s.blocks.Process(*s.effect);
                                            s.effect->SetParameter(1, 0.4f);
                                            s.blocks.Process(*s.effect);
                                        }};
    // Program 3 (the test DSP's built-in program 2) sets every input to 2.
    const SStoreCall guiProgram{EStoreThread::Gui, [](SStoreEffect& s) { s.effect->SetProgram(3); }};
    const SStoreCall audioProgram{EStoreThread::Audio, [](SStoreEffect& s) { s.effect->SetProgram(3); }};
    const SStoreCall guiEditor{EStoreThread::Gui, [](SStoreEffect& s) { s.Input(1).SetValue(5.5f); }};
    const SStoreCall audioBlock{EStoreThread::Audio, [](SStoreEffect& s) { s.blocks.Process(*s.effect); }};
    const SStoreCall guiSetOutput{EStoreThread::Gui, [](SStoreEffect& s)
                                  { s.effect->SetParameter(s.effect->Info().numParams - 1, 0.9f); }};
    const auto nothing = [](SStoreEffect&) {};
    // The output repeats input 1: 3 before the block that publishes it.
    const auto inputAt3 = [](SStoreEffect& s)
    {
        s.effect->SetParameter(1, 0.3f);
        s.blocks.Process(*s.effect);
    };
    const SStoredValue host07{0.7f, 7.0f}, host04{0.4f, 4.0f}, program{0.2f, 2.0f}, editor{0.55f, 5.5f};
    const SStoredValue published{0.3f, 3.0f}, hostOutput{0.9f, 9.0f};

    const SStoreOrdering orderings[] = {
        {"the user-interface thread's setParameter, the audio thread's between",
         nothing,
         guiSet,
         audioSet,
         false,
         1,
         {host07, host04},
         nothing},
        {"the audio thread's setParameter, the user-interface thread's between",
         nothing,
         audioSet,
         guiSet,
         false,
         1,
         {host07, host04},
         nothing},
        {"the user-interface thread's setParameter, a block, the audio thread's and a block between",
         nothing,
         guiSet,
         audioBlockSetBlock,
         false,
         1,
         {host07, host04},
         nothing},
        {"the audio thread's setParameter, a program change between",
         nothing,
         audioSet,
         guiProgram,
         false,
         1,
         {host04, program},
         nothing},
        {"a program change, the audio thread's setParameter and blocks between",
         nothing,
         guiProgram,
         audioBlockSetBlock,
         false,
         1,
         {host04, program},
         nothing},
        {"a program change on the audio thread, the user-interface thread's setParameter between",
         nothing,
         audioProgram,
         guiSet,
         false,
         1,
         {host07, program},
         nothing},
        {"the editor's change, the audio thread's setParameter between",
         nothing,
         guiEditor,
         audioSet,
         false,
         1,
         {editor, host04},
         nothing},
        {"the audio thread's setParameter, the editor's change between",
         nothing,
         audioSet,
         guiEditor,
         false,
         1,
         {editor, host04},
         nothing},
        {"a block that publishes the output, the host's write to it between",
         inputAt3,
         audioBlock,
         guiSetOutput,
         true,
         0,
         {published, hostOutput},
         nothing},
        {"the host's write to the output, a block that publishes it between",
         inputAt3,
         guiSetOutput,
         audioBlock,
         true,
         0,
         {published, hostOutput},
         nothing},
        {"the audio thread's setParameter, the user-interface thread's between, the value in use sent again",
         nothing,
         audioSet,
         guiSet,
         false,
         1,
         {host07, host04},
         [](SStoreEffect& s) { s.effect->SetParameter(1, s.effect->GetParameter(1)); }},
    };

    for (const SStoreOrdering& o : orderings)
    {
        SCOPED_TRACE(o.name);
        int orderingsTried = 0;
        for (int at = 1;; ++at)
        {
            SCOPED_TRACE("stopped at look " + std::to_string(at));
            SStoreEffect s;
            ASSERT_TRUE(s.effect);
            ASSERT_TRUE(s.audio.Run([&] { o.before(s); }));

            StoreGate().Arm(o.stopped.thread == EStoreThread::Audio ? s.audioThread : s.guiThread, at);
            RunStoreCall(s, o.stopped, [] { StoreGate().Finished(); });
            const bool stopped = StoreGate().AwaitStopOrEnd();
            if (stopped)
            {
                CAudioThread& between = o.between.thread == EStoreThread::Audio ? s.audio : s.gui;
                const bool ran = between.Run([&] { o.between.run(s); });
                EXPECT_TRUE(ran) << "the call between waits for the stopped call";
                StoreGate().GoOn();
                between.Wait();
            }
            EXPECT_TRUE(StoreGate().AwaitEnd()) << "the stopped call does not end";
            StoreGate().Disarm();
            (o.stopped.thread == EStoreThread::Audio ? s.audio : s.gui).Wait();
            if (!stopped)
                break;
            ++orderingsTried;
            ASSERT_TRUE(s.gui.Run([&] { o.then(s); }));

            const IConstParamInfo& info = o.output
                                              ? s.Plug().GetOutputAdapters().GetAdapter(o.parameter).GetInfo()
                                              : s.Input(o.parameter).GetInfo();
            const int vstNumber = o.output ? s.effect->Info().numParams - 1 : o.parameter;
            const float normalized = s.effect->GetParameter(vstNumber);
            const std::string display = s.effect->ParameterDisplay(vstNumber);
            const float adapter =
                o.output ? s.Output(o.parameter).GetValue() : s.Input(o.parameter).GetValue();
            // What the next blocks play (the input's value as a gain); a
            // block publishes the output again, so an output is read before.
            float played = 0.0f;
            if (!o.output)
            {
                ASSERT_TRUE(s.audio.Run(
                    [&]
                    {
                        s.blocks.Process(*s.effect);
                        s.blocks.Process(*s.effect);
                    }));
                played = s.blocks.Played();
            }
            std::string seen;
            EXPECT_GE(StoreSameCall(o.calls, normalized, display, adapter, o.output ? nullptr : &played, info,
                                    seen),
                      0)
                << seen;
        }
        EXPECT_GT(orderingsTried, 0) << "the first call never looks at the description";
    }
}

} // namespace
