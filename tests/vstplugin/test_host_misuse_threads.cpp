// Host misuse across threads: mains switched from the audio thread while
// the user-interface thread loads programs and chunks, the stereo and mono
// plug-ins processed at the same time on two audio threads, and mains
// switched from another thread while the audio thread is inside a block.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "HostMisuseSupport.h"
#include "ThreadTestSupport.h"

using namespace ZarvoTest;
using TestHost::AudioData;
using TestHost::Effect;
using TestHost::Host;

TEST(HostMisuseThreads, MainsFromTheAudioThreadWhileTheHostLoadsProgramsAndChunks)
{
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(64);
        std::vector<char> settings;
        ASSERT_TRUE(effect->GetChunk(true, settings));

        std::atomic<bool> done{false};
        std::thread audio(
            [&]
            {
                std::vector<float> in(64, 0.25f), out(64);
                std::vector<float*> inputs(product.channels, in.data()), outputs(product.channels, out.data());
                const std::vector<VstMidiEvent> events = {TestHost::MakeMidiEvent(0xB0, 7, 100)};
                for (int round = 0; round < 30; ++round)
                {
                    effect->Resume();
                    for (int block = 0; block < 10; ++block)
                    {
                        effect->SendEvents(events);
                        effect->ProcessReplacing(inputs.data(), outputs.data(), 64);
                    }
                    if (round % 3 != 0)
                        effect->Suspend(); // and sometimes a resume without suspend
                }
                done = true;
            });
        int step = 0;
        while (!done)
        {
            switch (step % 4)
            {
            case 0:
                effect->SetProgram(step % 16);
                break;
            case 1:
                effect->SetChunk(settings, true);
                break;
            case 2:
            {
                std::vector<char> chunk;
                effect->GetChunk(step % 8 == 2, chunk);
                break;
            }
            default:
                effect->ProgramNameIndexed(step % 16);
                effect->ParameterDisplay(step % 7);
                break;
            }
            ++step;
        }
        audio.join();
        effect->Suspend();
        ExpectProcessingIntact(*effect, product);
    }
}

TEST(HostMisuseThreads, StereoAndMonoProcessAtTheSameTimeOnTwoAudioThreads)
{
    const int block = 128;
    const int blocks = 40;
    std::vector<AudioData> alone;
    std::vector<std::unique_ptr<CInstalledPlugin>> plugins;
    for (const SPluginProduct& product : PluginProducts())
    {
        plugins.emplace_back(new CInstalledPlugin(product.library, product.name));
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, *plugins.back());
        ASSERT_TRUE(effect);
        ApplyReferenceSettings(*effect);
        alone.push_back(RenderStream(*effect, ProbeSignal(product.channels, block * blocks), block));
    }

    Host host;
    std::vector<std::unique_ptr<Effect>> effects;
    for (const std::unique_ptr<CInstalledPlugin>& plugin : plugins)
    {
        effects.push_back(LoadPlugin(host, *plugin));
        ASSERT_TRUE(effects.back());
        ApplyReferenceSettings(*effects.back());
    }
    std::vector<AudioData> together(effects.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < effects.size(); ++i)
        threads.emplace_back([&, i]
                             { together[i] = RenderStream(*effects[i], ProbeSignal(PluginProducts()[i].channels, block * blocks), block); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < effects.size(); ++i)
    {
        SCOPED_TRACE(PluginProducts()[i].name);
        EXPECT_TRUE(together[i].channels == alone[i].channels);
        effects[i]->Close();
        EXPECT_FALSE(LibraryIsLoaded(plugins[i]->Library()));
    }
}

namespace
{

// Whether every one of n samples of every channel is finite.
bool AllFinite(const std::vector<std::vector<float>>& channels, int n)
{
    for (const std::vector<float>& channel : channels)
        for (int k = 0; k < n; ++k)
            if (!std::isfinite(channel[static_cast<size_t>(k)]))
                return false;
    return true;
}

bool AllZero(const std::vector<std::vector<float>>& channels, int n)
{
    for (const std::vector<float>& channel : channels)
        for (int k = 0; k < n; ++k)
            if (channel[static_cast<size_t>(k)] != 0.0f)
                return false;
    return true;
}

struct SChannels
{
    SChannels(int channels, int n, float value)
        : samples(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(n), value))
    {
        for (std::vector<float>& channel : samples)
            pointers.push_back(channel.data());
    }
    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
};

} // namespace

// A host that suspends and resumes from one thread while its audio thread
// is inside blocks (and sets the rate and parameters meanwhile from others):
// every sample out is finite. The blocks that meet a resume or suspend
// under way play silence; the others play the equaliser.
TEST(HostMisuseThreads, MainsSwitchedFromAnotherThreadDuringBlocksNeverGiveNonFiniteOutput)
{
    constexpr int kBlock = 64;
    constexpr int kBlocks = 8000;
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(kBlock);
        // Loud settings: a fault in the filters' state shows at once.
        for (int p = 2; p < effect->Info().numParams && p < 8; ++p)
            effect->SetParameter(p, 0.9f);
        effect->Resume();

        std::atomic<bool> done{false};
        std::atomic<int> nonFinite{0};
        std::atomic<int> silent{0};
        std::thread audio(
            [&]
            {
                SChannels in(product.channels, kBlock, 0.0f);
                SChannels out(product.channels, kBlock, 0.0f);
                for (int block = 0; block < kBlocks; ++block)
                {
                    for (std::vector<float>& channel : in.samples)
                        for (int k = 0; k < kBlock; ++k)
                            channel[static_cast<size_t>(k)] = 0.5f * std::sin(0.3f * static_cast<float>(block * kBlock + k));
                    effect->ProcessReplacing(in.pointers.data(), out.pointers.data(), kBlock);
                    if (!AllFinite(out.samples, kBlock))
                        ++nonFinite;
                    else if (AllZero(out.samples, kBlock))
                        ++silent;
                }
                done = true;
            });
        std::thread mains(
            [&]
            {
                const float rates[] = {44100.0f, 96000.0f, 22050.0f, 48000.0f};
                for (int round = 0; !done; ++round)
                {
                    effect->Suspend();
                    effect->SetSampleRate(rates[round % 4]);
                    effect->SetBlockSize(round % 2 == 0 ? kBlock : kBlock / 2);
                    effect->Resume();
                    if (round % 3 == 0)
                        effect->Resume(); // a resume without suspend
                }
            });
        std::thread parameters(
            [&]
            {
                for (int step = 0; !done; ++step)
                {
                    effect->SetParameter(1 + step % 7, static_cast<float>(step % 11) / 10.0f);
                    if (step % 50 == 0)
                        effect->SetSampleRate(step % 100 == 0 ? 32000.0f : 44100.0f);
                }
            });
        audio.join();
        mains.join();
        parameters.join();
        EXPECT_EQ(nonFinite.load(), 0) << "of " << kBlocks << " blocks";
        EXPECT_LT(silent.load(), kBlocks) << "every block played silence";
        effect->Suspend();
        ExpectProcessingIntact(*effect, product);
    }
}

// A resume held inside the host (the effect asks for MIDI at its end, and
// the host takes its time answering): a block on the audio thread meanwhile
// returns at once with silence instead of waiting for the resume, and the
// blocks after it play the equaliser again.
TEST(HostMisuseThreads, ABlockDuringAResumeUnderWayPlaysSilenceWithoutWaiting)
{
    constexpr int kBlock = 128;
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool held = false;
        host.SetAnswer(audioMasterWantMidi, std::function<intptr_t()>(
                                                [&]
                                                {
                                                    std::unique_lock<std::mutex> lock(mutex);
                                                    if (holding)
                                                    {
                                                        held = true;
                                                        changed.notify_all();
                                                        changed.wait(lock, [&] { return !holding; });
                                                    }
                                                    return intptr_t{1};
                                                }));
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(kBlock);
        effect->Resume();
        SChannels in(product.channels, kBlock, 0.25f);
        SChannels out(product.channels, kBlock, 0.0f);
        effect->ProcessReplacing(in.pointers.data(), out.pointers.data(), kBlock);
        ASSERT_FALSE(AllZero(out.samples, kBlock));

        {
            std::lock_guard<std::mutex> lock(mutex);
            holding = true;
        }
        std::thread mains([&] { effect->Resume(); });
        {
            std::unique_lock<std::mutex> lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, kReleaseLimit, [&] { return held; }));
        }
        std::atomic<bool> returned{false};
        for (std::vector<float>& channel : out.samples)
            std::fill(channel.begin(), channel.end(), 7.0f);
        std::thread audio(
            [&]
            {
                effect->ProcessReplacing(in.pointers.data(), out.pointers.data(), kBlock);
                returned = true;
            });
        const bool blockReturned = Eventually([&] { return returned.load(); });
        {
            std::lock_guard<std::mutex> lock(mutex);
            holding = false;
        }
        changed.notify_all();
        audio.join();
        mains.join();
        EXPECT_TRUE(blockReturned) << "the block waits for the resume";
        EXPECT_TRUE(AllZero(out.samples, kBlock));

        effect->ProcessReplacing(in.pointers.data(), out.pointers.data(), kBlock);
        EXPECT_TRUE(AllFinite(out.samples, kBlock));
        EXPECT_FALSE(AllZero(out.samples, kBlock));
        effect->Suspend();
    }
}

