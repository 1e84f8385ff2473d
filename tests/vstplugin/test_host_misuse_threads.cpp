// Host misuse across threads: mains switched from the audio thread while
// the user-interface thread loads programs and chunks, and the stereo and
// mono plug-ins processed at the same time on two audio threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "HostMisuseSupport.h"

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
