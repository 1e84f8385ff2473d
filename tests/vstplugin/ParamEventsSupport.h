#pragma once

// Helpers of the tests of the parameters' value-changed events across
// threads: an effect over a test DSP object, driven in stereo blocks, whose
// host answers "real time" for the threads that mark themselves, and a
// listener that notes what it hears and can hold one raise of the event.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"
#include "VSTTestSupport.h"

namespace ZarvoTest
{

constexpr int kEventsBlock = 64;
// More than one publication period of the outputs (20 per second at
// 44100 Hz: 2205 frames).
constexpr int kEventsBlocksPerPublication = 40;

// The threads the host answers "real time" for mark themselves.
inline thread_local bool t_eventsRealTime = false;

// A listener of one adapter's value-changed event for as long as it lives:
// it notes the value it hears each time and can hold one raise of the
// event, made on a thread of its own, until it is released.
class CCountingListener
{
public:
    explicit CCountingListener(ZarvoExt::VSTPlugin::CVSTParamAdapter& adapter)
        : m_adapter(adapter), m_command(
                                  [this]
                                  {
                                      {
                                          std::lock_guard<std::mutex> lock(m_mutex);
                                          m_heard.push_back(m_adapter.GetValue());
                                      }
                                      if (m_bArmed.exchange(false))
                                      {
                                          m_entered.Set();
                                          m_released.Await();
                                      }
                                  })
    {
        m_adapter.GetValueChangedEvent().AddListener(&m_command);
    }
    ~CCountingListener()
    {
        Release();
        m_adapter.GetValueChangedEvent().RemoveListener(&m_command);
    }
    CCountingListener(const CCountingListener&) = delete;
    CCountingListener& operator=(const CCountingListener&) = delete;

    // Raises the event on another thread, which this listener then holds
    // (once per listener); false when the raise never reached it. What it
    // hears of that raise is forgotten.
    bool HoldARaise()
    {
        m_bArmed = true;
        m_holder = std::thread(
            [this] { dynamic_cast<Zarvo::Core::INotify&>(m_adapter.GetValueChangedEvent()).Notify(); });
        const bool entered = m_entered.Await();
        Forget();
        return entered;
    }
    // Lets the held raise end, and waits for it.
    void Release()
    {
        m_released.Set();
        if (m_holder.joinable())
            m_holder.join();
    }

    std::vector<float> Heard()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }
    void Forget()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.clear();
    }

private:
    ZarvoExt::VSTPlugin::CVSTParamAdapter& m_adapter;
    CActionCommand m_command;
    std::atomic<bool> m_bArmed{false};
    CLatch m_entered;
    CLatch m_released;
    std::mutex m_mutex;
    std::vector<float> m_heard;
    std::thread m_holder;
};

// Stereo blocks of kEventsBlock samples.
struct SEventsBlocks
{
    SEventsBlocks() : input(kEventsBlock, 0.25f), left(kEventsBlock), right(kEventsBlock)
    {
        inputs[0] = inputs[1] = input.data();
        outputs[0] = left.data();
        outputs[1] = right.data();
    }
    void Process(TestHost::Effect& effect, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            effect.ProcessReplacing(inputs, outputs, kEventsBlock);
    }

    std::vector<float> input, left, right;
    float* inputs[2];
    float* outputs[2];
};

// An effect over a test DSP object of two inputs (0 to 10, default 1) and
// one output (the first input's value), whose program 1 sets both inputs to
// 0, resumed, with a first publication of its outputs made; the host
// answers "real time" for the threads that mark themselves, "user" for the
// others.
struct SStreamingEffect
{
    SStreamingEffect()
    {
        host.SetAnswer(audioMasterGetCurrentProcessLevel,
                       std::function<intptr_t()>(
                           []() -> intptr_t
                           { return t_eventsRealTime ? kVstProcessLevelRealtime : kVstProcessLevelUser; }));
        STestDSPShape shape;
        shape.outputs = 1;
        shape.programs = 2;
        effect = CreateTestEffect(host, shape);
        if (!effect)
            return;
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(kEventsBlock);
        effect->Resume();
        blocks.Process(*effect, kEventsBlocksPerPublication);
    }
    ~SStreamingEffect()
    {
        if (effect)
            effect->Suspend();
    }

    ZarvoExt::VSTPlugin::CVSTParamAdapter& Input(int vstNumber)
    {
        return EffectOf(*effect).GetInputAdapters().GetAdapter(vstNumber);
    }
    ZarvoExt::VSTPlugin::CVSTParamAdapter& Output(int output)
    {
        return EffectOf(*effect).GetOutputAdapters().GetAdapter(output);
    }

    TestHost::Host host;
    std::unique_ptr<TestHost::Effect> effect;
    SEventsBlocks blocks;
};

} // namespace ZarvoTest
