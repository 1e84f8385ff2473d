// The plug-in libraries' audio path as hosts drive it: host buffers shared
// between channels (one buffer for both inputs, an output on another
// channel's input), sample rates far below those of audio, settings made
// between resume and the first block, a sample rate set while the host
// streams, and what the equaliser shows and reports while it is suspended.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "HostMisuseSupport.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"

using namespace ZarvoTest;
using TestHost::Effect;
using TestHost::Host;

namespace
{

using CChannels = std::vector<std::vector<float>>;

// Uniform noise in -0.5 .. 0.5, the same for the same seed.
std::vector<float> Noise(int frames, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (float& s : samples)
        s = sample(generator);
    return samples;
}

// Which of four host buffers each input and each output channel of the
// stereo plug-in is given.
struct SLayout
{
    const char* name;
    int in[2];
    int out[2];
};

const SLayout kLayouts[] = {
    {"separate buffers", {0, 1}, {2, 3}},
    {"in place on both channels", {0, 1}, {0, 1}},
    {"in place on channel 0 only", {0, 1}, {0, 3}},
    {"in place on channel 1 only", {0, 1}, {2, 1}},
    {"one input for both channels", {0, 0}, {2, 3}},
    {"one input for both channels, also output 0", {0, 0}, {0, 3}},
    {"one input for both channels, also output 1", {0, 0}, {2, 0}},
    {"crossed in place", {0, 1}, {1, 0}},
    {"output 0 on input 1", {0, 1}, {1, 3}},
    {"output 1 on input 0", {0, 1}, {2, 0}},
};

constexpr int kReservedFrames = 512;
constexpr int kResonatorProgram = 9; // "Resonator Filter"

// One block of the stream: what changes before it, its length and whether
// its input is silent. The steps cover ramps, the bypass cross-fade both
// ways, a bypassed block, a block longer than the host announced and a
// silent one.
struct SStep
{
    int frames;
    bool silent;
    std::function<void(Effect&)> before;
};

std::vector<SStep> Steps()
{
    return {
        {kReservedFrames, false, nullptr},
        {100, false, [](Effect& e) { e.SetParameter(2, 0.3f); }},
        {kReservedFrames, false, [](Effect& e) { e.SetParameter(6, 0.8f); }},
        {1, false, nullptr},
        {300, false, [](Effect& e) { e.SetParameter(0, 1.0f); }},
        {kReservedFrames, false, nullptr},
        {kReservedFrames, false, nullptr},
        {256, false, [](Effect& e) { e.SetParameter(0, 0.0f); }},
        {3 * kReservedFrames, false, [](Effect& e) { e.SetParameter(3, 0.9f); }},
        {kReservedFrames, true, nullptr},
        {kReservedFrames, false, nullptr},
    };
}

std::unique_ptr<Effect> StartStereo(Host& host, const CInstalledPlugin& plugin)
{
    std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
    if (!effect)
        return effect;
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(kReservedFrames);
    effect->SetProgram(kResonatorProgram);
    EXPECT_EQ(effect->ProgramName(), "Resonator Filter");
    effect->Resume();
    return effect;
}

// Whether `actual` holds exactly the samples of `expected` (bit for bit);
// otherwise the worst difference.
::testing::AssertionResult SameSamples(const float* actual, const std::vector<float>& expected)
{
    if (std::memcmp(actual, expected.data(), expected.size() * sizeof(float)) == 0)
        return ::testing::AssertionSuccess();
    double worst = 0.0;
    size_t differing = 0;
    for (size_t k = 0; k < expected.size(); ++k)
    {
        if (std::memcmp(&actual[k], &expected[k], sizeof(float)) == 0)
            continue;
        ++differing;
        const double difference = std::fabs(static_cast<double>(actual[k]) - expected[k]);
        if (!(difference <= worst))
            worst = difference;
    }
    return ::testing::AssertionFailure()
           << differing << " of " << expected.size() << " samples differ, worst by " << worst;
}

// The equaliser's parameters (VST numbers; 0 is bypass) and their
// normalised values: every range is mapped linearly.
constexpr int kBypassParam = 0;
constexpr int kGainParam = 1;
constexpr int kFrequencyParam = 2;
constexpr int kBandwidthParam = 3;
constexpr int kLowParam = 4;
constexpr int kMidParam = 5;
constexpr int kHighParam = 6;

float Decibels(float dB)
{
    return (dB + 40.0f) / 80.0f;
}

// Pre-gain `gain` dB and the peak `mid` dB at `frequency` Hz, one octave
// wide; the shelves flat.
void SetEqualiser(Effect& effect, float gain, float frequency, float mid)
{
    effect.SetParameter(kGainParam, Decibels(gain));
    effect.SetParameter(kFrequencyParam, (frequency - 20.0f) / 21980.0f);
    effect.SetParameter(kBandwidthParam, (1.0f - 0.01f) / 4.99f);
    effect.SetParameter(kLowParam, Decibels(0.0f));
    effect.SetParameter(kMidParam, Decibels(mid));
    effect.SetParameter(kHighParam, Decibels(0.0f));
}

// One block through every channel of `effect`: `in` holds the input of each
// channel; the answer the output of each.
CChannels Block(Effect& effect, CChannels in)
{
    const size_t frames = in[0].size();
    CChannels out(in.size(), std::vector<float>(frames));
    std::vector<float*> inputs(in.size()), outputs(in.size());
    for (size_t c = 0; c < in.size(); ++c)
    {
        inputs[c] = in[c].data();
        outputs[c] = out[c].data();
    }
    effect.ProcessReplacing(inputs.data(), outputs.data(), static_cast<int32_t>(frames));
    return out;
}

// The level of samples [from, from + count) of `out` over the same samples
// of `in`, in dB (root mean squares).
double LevelChange(const std::vector<float>& out, const std::vector<float>& in, size_t from, size_t count)
{
    double outSum = 0.0;
    double inSum = 0.0;
    for (size_t k = from; k < from + count; ++k)
    {
        outSum += static_cast<double>(out[k]) * out[k];
        inSum += static_cast<double>(in[k]) * in[k];
    }
    return 10.0 * std::log10(outSum / inSum);
}

// Effects over the equaliser made in process, so that their curve store can
// be read: mono, and the stereo wrapper of two.
AEffect* MonoEqualiserEntry(audioMasterCallback master)
{
    ZarvoExt::VSTPlugin::CVSTPlug* effect = ZarvoExt::VSTPlugin::CreatePlugin(
        master, 0x74447374, new PluginsFilters::CBrannelEQ, nullptr, nullptr, nullptr, 20.0);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

using CStereoEqualiser = Zarvo::Audio::DSP::TStereoFromMonoFilter<PluginsFilters::CBrannelEQ>;

AEffect* StereoEqualiserEntry(audioMasterCallback master)
{
    ZarvoExt::VSTPlugin::CVSTPlug* effect = ZarvoExt::VSTPlugin::CreatePlugin(
        master, 0x74447375, new CStereoEqualiser, nullptr, nullptr, nullptr, 20.0);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

// Whether the tail that `effect` reports and every curve of its store are
// those of a fresh equaliser of its kind at the effect's rate with the
// values the effect's next block plays (its input parameters now).
::testing::AssertionResult ShowsTheValuesInForce(Effect& effect)
{
    ZarvoExt::VSTPlugin::CVSTPlug& vst = EffectOf(effect);
    std::unique_ptr<Zarvo::Audio::DSP::IFilter> made;
    if (effect.Record()->numOutputs == 2)
        made.reset(new CStereoEqualiser);
    else
        made.reset(new PluginsFilters::CBrannelEQ);
    Zarvo::Audio::DSP::IFilter& fresh = *made;
    fresh.Init(nullptr, true, vst.getSampleRate());
    const Zarvo::Audio::DSP::IParamInfos& infos = vst.GetInternals().GetInputParamInfos();
    Zarvo::Audio::DSP::CParamsValues values(PluginsFilters::CBrannelEQ::kParamCount);
    for (int j = 0; j < PluginsFilters::CBrannelEQ::kParamCount; ++j)
        values.SetValue(j, ZarvoExt::VSTPlugin::DenormalizeParamValue(infos.GetAt(j + 1), effect.GetParameter(j + 1)));
    fresh.SetParams(values);
    fresh.UpdateOutputData();

    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const intptr_t tail = effect.Dispatch(effGetTailSize);
    if (tail != fresh.GetTailSize())
        result = ::testing::AssertionFailure() << "tail " << tail << " where " << fresh.GetTailSize() << " is in force; ";
    auto& store = vst.GetCurveStore();
    const Zarvo::Audio::DSP::IConstCurveFunctions& curves = fresh.GetCurveFunctions();
    if (store.GetCount() != curves.GetCount())
        return ::testing::AssertionFailure() << "curve counts differ";
    int differences = 0;
    for (int i = 0; i < store.GetCount(); ++i)
    {
        std::unique_ptr<Zarvo::Math::IFunction> shown(store.GetFactory(i).CreateFunction());
        for (const float f : {20.0f, 97.0f, 440.0f, 1000.0f, 2000.0f, 5300.0f, 15000.0f})
        {
            const double mine = shown->GetValue(f);
            const double inForce = curves.GetValue(i).GetValue(f);
            if (mine != inForce && !(std::fabs(mine - inForce) <= 1e-4 * (1.0 + std::fabs(inForce))))
            {
                if (result)
                    result = ::testing::AssertionFailure();
                // The first few differences say enough.
                if (++differences <= 4)
                    result << "curve " << i << " at " << f << " Hz shows " << mine << " where " << inForce
                           << " is in force; ";
            }
        }
    }
    return result;
}

// The host answers "real time" for a thread that sets this.
thread_local bool t_realTime = false;

// A sine of `frequency` Hz at `rate`, amplitude 0.1, on every channel.
CChannels SineChannels(int channels, int frames, double frequency, double rate)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int k = 0; k < frames; ++k)
        samples[static_cast<size_t>(k)] = static_cast<float>(0.1 * std::sin(6.283185307179586 * frequency * k / rate));
    return CChannels(static_cast<size_t>(channels), samples);
}

} // namespace

// Every way of sharing host buffers between channels gives, bit for bit,
// what separate buffers give, in the replacing and the accumulating call.
// Two instances run in step over the same blocks and changes: one with
// separate buffers holding what the other's channels read (and, for the
// accumulating call, what its outputs held).
TEST(PluginAudioPath, BuffersSharedBetweenChannelsGiveTheOutputOfSeparateBuffers)
{
    CInstalledPlugin plugin(ZARVO_STEREO_PLUGIN, "BrannelEQStereo");
    const std::vector<SStep> steps = Steps();
    for (const bool accumulating : {false, true})
    {
        for (const SLayout& layout : kLayouts)
        {
            SCOPED_TRACE(std::string(layout.name) + (accumulating ? ", accumulating" : ", replacing"));
            Host host;
            std::unique_ptr<Effect> shared = StartStereo(host, plugin);
            std::unique_ptr<Effect> separate = StartStereo(host, plugin);
            ASSERT_TRUE(shared && separate);

            unsigned seed = 1;
            for (size_t s = 0; s < steps.size(); ++s)
            {
                const SStep& step = steps[s];
                SCOPED_TRACE("block " + std::to_string(s));
                if (step.before)
                {
                    step.before(*shared);
                    step.before(*separate);
                }

                // The shared instance's buffers: outputs hold earlier
                // samples, then the inputs are written (a buffer that is
                // both holds the input).
                CChannels buffers(4, std::vector<float>(static_cast<size_t>(step.frames)));
                for (int c = 0; c < 2; ++c)
                    buffers[layout.out[c]] = Noise(step.frames, seed++);
                for (int c = 0; c < 2; ++c)
                    buffers[layout.in[c]] = step.silent ? std::vector<float>(static_cast<size_t>(step.frames))
                                                        : Noise(step.frames, seed++);

                // The separate instance's buffers hold the same.
                CChannels in(2), out(2);
                for (int c = 0; c < 2; ++c)
                {
                    in[c] = buffers[layout.in[c]];
                    out[c] = buffers[layout.out[c]];
                }

                float* sharedInputs[] = {buffers[layout.in[0]].data(), buffers[layout.in[1]].data()};
                float* sharedOutputs[] = {buffers[layout.out[0]].data(), buffers[layout.out[1]].data()};
                float* separateInputs[] = {in[0].data(), in[1].data()};
                float* separateOutputs[] = {out[0].data(), out[1].data()};
                if (accumulating)
                {
                    shared->ProcessAccumulating(sharedInputs, sharedOutputs, step.frames);
                    separate->ProcessAccumulating(separateInputs, separateOutputs, step.frames);
                }
                else
                {
                    shared->ProcessReplacing(sharedInputs, sharedOutputs, step.frames);
                    separate->ProcessReplacing(separateInputs, separateOutputs, step.frames);
                }
                for (int c = 0; c < 2; ++c)
                    ASSERT_TRUE(SameSamples(sharedOutputs[c], out[c])) << "channel " << c;
            }
        }
    }
}

// Sample rates from 1 Hz to 100 Hz, which hosts may set: with every
// parameter of a few factory programs at its minimum, middle and maximum,
// reached by a ramp from the previous setting, every output sample of noise
// is finite.
TEST(PluginAudioPath, SampleRatesUpTo100HzGiveFiniteOutput)
{
    const float rates[] = {1.0f,  1.5f,  2.0f,  3.0f,  5.0f,  8.0f,  10.0f, 15.0f, 20.0f, 25.0f,
                           30.0f, 39.0f, 39.9f, 40.0f, 41.0f, 50.0f, 60.0f, 80.0f, 99.0f, 100.0f};
    const int programs[] = {1, 3, 4, 9}; // Guitar Speaker, Low Pass, Metal, Resonator Filter
    const float settings[] = {0.0f, 0.5f, 1.0f};
    constexpr int kFrames = 128;

    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        const int parameters = effect->ParameterCount();
        ASSERT_GE(parameters, 7);

        unsigned seed = 1;
        CChannels in(static_cast<size_t>(product.channels)), out(in.size());
        std::vector<float*> inputs(in.size()), outputs(in.size());
        // One block of fresh noise; false when an output sample is not
        // finite.
        auto block = [&]
        {
            for (size_t c = 0; c < in.size(); ++c)
            {
                in[c] = Noise(kFrames, seed++);
                out[c].assign(kFrames, 0.0f);
                inputs[c] = in[c].data();
                outputs[c] = out[c].data();
            }
            effect->ProcessReplacing(inputs.data(), outputs.data(), kFrames);
            for (const std::vector<float>& channel : out)
                for (float sample : channel)
                    if (!std::isfinite(sample))
                        return false;
            return true;
        };

        for (const float rate : rates)
        {
            effect->SetSampleRate(rate);
            effect->SetBlockSize(kFrames);
            for (const int program : programs)
            {
                effect->SetProgram(program);
                effect->Resume();
                ASSERT_TRUE(block()) << rate << " Hz, program " << program;
                for (int p = 1; p < parameters; ++p)
                {
                    const float programValue = effect->GetParameter(p);
                    for (const float value : settings)
                    {
                        effect->SetParameter(p, value);
                        ASSERT_TRUE(block() && block())
                            << rate << " Hz, program " << program << ", parameter " << p << " at " << value;
                    }
                    effect->SetParameter(p, programValue);
                }
                effect->Suspend();
            }
        }
    }
}

// A host restoring a session resumes the effect and then sets its
// parameters or hands it a program chunk before the first block: the first
// block plays them from its first sample, whatever its length, and a bypass
// switched off meanwhile does not fade in. A change between two blocks that
// both played still ramps across the later one.
TEST(PluginAudioPath, FirstBlockAfterResumePlaysTheSettingsMadeBeforeItFromItsFirstSample)
{
    enum class EWay
    {
        Parameters,
        ProgramChunk,
        BypassOffAndParameters,
    };
    const std::pair<EWay, const char*> ways[] = {
        {EWay::Parameters, "parameters"},
        {EWay::ProgramChunk, "program chunk"},
        {EWay::BypassOffAndParameters, "bypass off and parameters"},
    };
    const int blockSizes[] = {64, 512, 4096, 32768};
    constexpr size_t kHead = 64;

    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;

        // The settings restored: pre-gain +20 dB, everything else flat.
        std::vector<char> chunk;
        {
            std::unique_ptr<Effect> source = LoadPlugin(host, plugin);
            ASSERT_TRUE(source);
            SetEqualiser(*source, 20.0f, 1000.0f, 0.0f);
            ASSERT_TRUE(source->GetChunk(true, chunk));
        }

        unsigned seed = 1;
        for (const auto& [way, wayName] : ways)
        {
            // One instance streams once per block size, as a host that
            // suspends and resumes it.
            std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
            ASSERT_TRUE(effect);
            for (const int frames : blockSizes)
            {
                SCOPED_TRACE(std::string(wayName) + ", first block of " + std::to_string(frames));
                effect->SetSampleRate(44100.0f);
                effect->SetBlockSize(frames);
                SetEqualiser(*effect, 0.0f, 1000.0f, 0.0f);
                if (way == EWay::BypassOffAndParameters)
                    effect->SetParameter(kBypassParam, 1.0f);
                effect->Resume();

                if (way == EWay::ProgramChunk)
                    ASSERT_EQ(effect->SetChunk(chunk, true), 1);
                else
                    SetEqualiser(*effect, 20.0f, 1000.0f, 0.0f);
                if (way == EWay::BypassOffAndParameters)
                    effect->SetParameter(kBypassParam, 0.0f);

                CChannels in(static_cast<size_t>(product.channels));
                for (std::vector<float>& channel : in)
                    channel = Noise(frames, seed++);
                const CChannels out = Block(*effect, in);
                for (size_t c = 0; c < in.size(); ++c)
                {
                    EXPECT_NEAR(LevelChange(out[c], in[c], 0, kHead), 20.0, 0.01) << "channel " << c;
                    EXPECT_NEAR(LevelChange(out[c], in[c], in[c].size() - kHead, kHead), 20.0, 0.01)
                        << "channel " << c;
                }

                // Back to 0 dB between two blocks that played: the next
                // block starts near +20 dB and ramps down.
                effect->SetParameter(kGainParam, Decibels(0.0f));
                for (std::vector<float>& channel : in)
                    channel = Noise(frames, seed++);
                const CChannels next = Block(*effect, in);
                EXPECT_GT(LevelChange(next[0], in[0], 0, kHead), 8.0);
                effect->Suspend();
            }
        }
    }
}

// A host may set the sample rate while it streams, without a suspend: the
// next block plays at the new rate, so that a peak of +12 dB at 1 kHz gives
// +12 dB to a 1 kHz sine at either rate.
TEST(PluginAudioPath, SampleRateSetWhileStreamingTakesEffectAtTheNextBlock)
{
    const std::pair<float, float> rates[] = {{44100.0f, 96000.0f}, {96000.0f, 44100.0f}, {48000.0f, 22050.0f}};
    constexpr int kFrames = 4096;
    constexpr double kFrequency = 1000.0;
    constexpr double kPeak = 12.0;

    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        for (const auto& [from, to] : rates)
        {
            SCOPED_TRACE(std::to_string(from) + " Hz to " + std::to_string(to) + " Hz");
            effect->SetSampleRate(from);
            effect->SetBlockSize(kFrames);
            SetEqualiser(*effect, 0.0f, static_cast<float>(kFrequency), static_cast<float>(kPeak));
            effect->Resume();

            // The second half of a block, once the filter has settled.
            const CChannels before = SineChannels(product.channels, kFrames, kFrequency, from);
            Block(*effect, before);
            const CChannels settled = Block(*effect, before);
            EXPECT_NEAR(LevelChange(settled[0], before[0], kFrames / 2, kFrames / 2), kPeak, 0.05);

            effect->SetSampleRate(to);
            const CChannels after = SineChannels(product.channels, kFrames, kFrequency, to);
            const CChannels out = Block(*effect, after);
            for (size_t c = 0; c < out.size(); ++c)
                EXPECT_NEAR(LevelChange(out[c], after[c], kFrames / 2, kFrames / 2), kPeak, 0.05) << "channel " << c;
            effect->Suspend();
        }
    }
}

// While the host has the effect suspended, the tail it reports and the
// curves its editor draws are those of the values and the rate that the
// next block plays: after suspend (a value that moved and came back within
// one publication period included), after a program change on the user's
// thread, on a thread the host calls real time or on the audio thread,
// after a rate set alone, and after blocks that the host makes after its
// suspend followed by changes. Mono and stereo.
TEST(PluginAudioPath, WhileSuspendedTheTailAndCurvesAreThoseOfWhatTheNextBlockPlays)
{
    constexpr int kFrames = 512;
    constexpr int kBlocksPerPublication = 2205 / kFrames + 1; // 20 per second at 44100 Hz
    constexpr float kLowFrequency = 0.3f;
    constexpr float kHighFrequency = 0.7f;
    // A program change on a thread of its own, as the host's user-interface
    // thread or a thread it calls real time.
    const auto programOnThread = [](Effect& effect, bool realTime)
    {
        std::thread thread(
            [&effect, realTime]
            {
                t_realTime = realTime;
                effect.SetProgram(kResonatorProgram);
            });
        thread.join();
    };
    struct SCase
    {
        const char* name;
        std::function<void(Effect&, const std::function<void()>&)> stop;
    };
    const SCase cases[] = {
        {"suspend after the frequency went and came back within one publication period",
         [](Effect& effect, const std::function<void()>& block)
         {
             effect.SetParameter(kFrequencyParam, kHighFrequency);
             for (int b = 0; b < 2 * kBlocksPerPublication; ++b)
                 block();
             effect.SetParameter(kFrequencyParam, kLowFrequency);
             block();
             effect.Suspend();
         }},
        {"a program change on the user's thread",
         [&](Effect& effect, const std::function<void()>&)
         {
             effect.Suspend();
             programOnThread(effect, false);
         }},
        {"a program change on a thread the host calls real time",
         [&](Effect& effect, const std::function<void()>&)
         {
             effect.Suspend();
             programOnThread(effect, true);
         }},
        {"a program change on the audio thread",
         [](Effect& effect, const std::function<void()>&)
         {
             effect.Suspend();
             effect.SetProgram(kResonatorProgram);
         }},
        {"a rate set alone",
         [](Effect& effect, const std::function<void()>&)
         {
             effect.Suspend();
             effect.SetSampleRate(96000.0f);
         }},
        {"a block after suspend, then the mid gain",
         [](Effect& effect, const std::function<void()>& block)
         {
             effect.Suspend();
             block();
             effect.SetParameter(kMidParam, Decibels(-12.0f));
         }},
        {"blocks after suspend, then a program on the user's thread and a rate",
         [&](Effect& effect, const std::function<void()>& block)
         {
             effect.Suspend();
             block();
             block();
             programOnThread(effect, false);
             effect.SetSampleRate(22050.0f);
         }},
    };
    const std::pair<TestHost::EntryPoint, int> products[] = {{&MonoEqualiserEntry, 1}, {&StereoEqualiserEntry, 2}};
    for (const auto& product : products)
    {
        const TestHost::EntryPoint entry = product.first;
        const int channels = product.second;
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(channels == 1 ? "mono, " : "stereo, ") + c.name);
            Host host;
            host.SetAnswer(audioMasterGetCurrentProcessLevel,
                           [] { return static_cast<intptr_t>(t_realTime ? kVstProcessLevelRealtime : 0); });
            std::string error;
            std::unique_ptr<Effect> effect = host.Create(entry, error);
            ASSERT_TRUE(effect) << error;
            // Mid +24 dB at the low frequency, set while stopped.
            effect->SetSampleRate(44100.0f);
            effect->SetBlockSize(kFrames);
            effect->SetParameter(kMidParam, Decibels(24.0f));
            effect->SetParameter(kFrequencyParam, kLowFrequency);
            ASSERT_TRUE(ShowsTheValuesInForce(*effect)) << "before the stream";

            unsigned seed = 1;
            const std::function<void()> block = [&]
            {
                CChannels in(static_cast<size_t>(channels));
                for (std::vector<float>& channel : in)
                    channel = Noise(kFrames, seed++);
                Block(*effect, in);
            };
            effect->Resume();
            for (int b = 0; b < 3; ++b)
                block();
            c.stop(*effect, block);
            EXPECT_TRUE(ShowsTheValuesInForce(*effect));
        }
    }
}
