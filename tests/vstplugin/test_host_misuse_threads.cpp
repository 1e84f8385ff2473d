// Host misuse across threads: mains switched from the audio thread while
// the user-interface thread loads programs and chunks, the stereo and mono
// plug-ins processed at the same time on two audio threads, and mains
// switched from another thread while the audio thread is inside a block.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
// processes blocks (and sets the rate and parameters meanwhile from others):
// every sample out is finite. By a handshake with the audio thread, every
// round shows both sides of the gate: while a resume is held inside the
// host (its audioMasterWantMidi, after it changed the rate, the buffers and
// the values), the audio thread processes blocks, which play silence; once
// the resume has returned, a block plays the equaliser before the next
// round begins.
TEST(HostMisuseThreads, MainsSwitchedFromAnotherThreadDuringBlocksNeverGiveNonFiniteOutput)
{
    constexpr int kBlock = 64;
    constexpr int kRounds = 100;
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        // The mains thread's resume, held in its last callback until the
        // audio thread has processed two blocks meanwhile.
        std::atomic<bool> mainsInside{false};
        std::atomic<int> blocksWhileInside{0};
        std::atomic<bool> done{false};
        host.SetAnswer(audioMasterWantMidi, std::function<intptr_t()>(
                                                [&]
                                                {
                                                    blocksWhileInside = 0;
                                                    mainsInside = true;
                                                    Eventually([&] { return blocksWhileInside.load() >= 2 || done; });
                                                    mainsInside = false;
                                                    return intptr_t{1};
                                                }));
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(kBlock);
        // Loud settings: a fault in the filters' state shows at once.
        for (int p = 2; p < effect->Info().numParams && p < 8; ++p)
            effect->SetParameter(p, 0.9f);

        std::atomic<int> nonFinite{0};
        std::atomic<int> playedWhileInside{0};
        std::atomic<int> played{0};
        std::thread audio(
            [&]
            {
                SChannels in(product.channels, kBlock, 0.0f);
                SChannels out(product.channels, kBlock, 0.0f);
                for (int block = 0; !done; ++block)
                {
                    for (std::vector<float>& channel : in.samples)
                        for (int k = 0; k < kBlock; ++k)
                            channel[static_cast<size_t>(k)] =
                                0.5f * std::sin(0.3f * static_cast<float>(block * kBlock + k));
                    const bool inside = mainsInside.load();
                    effect->ProcessReplacing(in.pointers.data(), out.pointers.data(), kBlock);
                    if (!AllFinite(out.samples, kBlock))
                        ++nonFinite;
                    else if (!AllZero(out.samples, kBlock))
                        ++played;
                    // A block that began and ended inside the held resume.
                    if (inside && mainsInside.load())
                    {
                        if (!AllZero(out.samples, kBlock))
                            ++playedWhileInside;
                        ++blocksWhileInside;
                    }
                }
            });
        std::atomic<int> roundsWithoutPlay{0};
        std::thread mains(
            [&]
            {
                const float rates[] = {44100.0f, 96000.0f, 22050.0f, 48000.0f};
                for (int round = 0; round < kRounds; ++round)
                {
                    effect->Suspend();
                    effect->SetSampleRate(rates[round % 4]);
                    effect->SetBlockSize(round % 2 == 0 ? kBlock : kBlock / 2);
                    effect->Resume();
                    if (round % 3 == 0)
                        effect->Resume(); // a resume without suspend
                    const int before = played.load();
                    if (!Eventually([&] { return played.load() > before; }))
                        ++roundsWithoutPlay;
                }
                done = true;
            });
        std::thread parameters(
            [&]
            {
                for (int step = 0; !done; ++step)
                {
                    effect->SetParameter(1 + step % 7, 0.5f + static_cast<float>(step % 5) / 10.0f);
                    if (step % 50 == 0)
                        effect->SetSampleRate(step % 100 == 0 ? 32000.0f : 44100.0f);
                    // A user's pace: each change while stopped publishes
                    // the equaliser's curves.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
        mains.join();
        audio.join();
        parameters.join();
        EXPECT_EQ(nonFinite.load(), 0);
        EXPECT_EQ(playedWhileInside.load(), 0) << "blocks played while a resume was under way on another thread";
        EXPECT_EQ(roundsWithoutPlay.load(), 0) << "of " << kRounds << " rounds, no block played after the resume";
        effect->Suspend();
        ExpectProcessingIntact(*effect, product);
    }
}

// Stream starts as hosts make them (a resume, then the first blocks), while
// another thread sets parameters and programs all along, or, as a session
// restore does, right after the resume while the first blocks run: no block
// plays silence, since no resume or suspend is under way on another thread.
TEST(HostMisuseThreads, AStreamsFirstBlocksNeverPlaySilenceWhileAnotherThreadSetsValues)
{
    constexpr int kBlock = 512;
    constexpr int kStarts = 3000;
    constexpr int kFirstBlocks = 4;
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(kBlock);
        const int programs = effect->Info().numPrograms;
        const int params = effect->Info().numParams;

        std::atomic<bool> done{false};
        // The starts of the session-restore order hand the other thread a
        // restore to make right after their resume.
        std::atomic<int> restores{0};
        std::thread user(
            [&]
            {
                int restored = 0;
                for (int step = 0; !done; ++step)
                {
                    const bool restore = restores.load() > restored;
                    if (restore)
                        ++restored;
                    if (restore || step % 7 == 0)
                        effect->SetProgram(programs > 0 ? step % programs : 0);
                    for (int p = 1; p < params && p < 8 && (restore || p == 1 + step % 7); ++p)
                        effect->SetParameter(p, static_cast<float>((step + p) % 11) / 10.0f);
                }
            });
        int silent = 0;
        int nonFinite = 0;
        SChannels in(product.channels, kBlock, 0.0f);
        SChannels out(product.channels, kBlock, 0.0f);
        for (int start = 0; start < kStarts; ++start)
        {
            effect->Resume();
            if (start % 2 == 1)
                ++restores;
            for (int block = 0; block < kFirstBlocks; ++block)
            {
                for (std::vector<float>& channel : in.samples)
                    for (int k = 0; k < kBlock; ++k)
                        channel[static_cast<size_t>(k)] = 0.25f * std::sin(0.05f * static_cast<float>(block * kBlock + k + 1));
                effect->ProcessReplacing(in.pointers.data(), out.pointers.data(), kBlock);
                if (!AllFinite(out.samples, kBlock))
                    ++nonFinite;
                else if (AllZero(out.samples, kBlock))
                    ++silent;
            }
            effect->Suspend();
        }
        done = true;
        user.join();
        EXPECT_EQ(silent, 0) << "of " << kStarts * kFirstBlocks << " first blocks";
        EXPECT_EQ(nonFinite, 0);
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

