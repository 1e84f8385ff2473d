#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "GainEffect.h"
#include "TestHost/Host.h"

using namespace TestHost;

TEST(TestHostThreads, ACallFromAnotherThreadCarriesThatThread)
{
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&CreateGainEffect, error);
    ASSERT_TRUE(effect) << error;

    std::thread::id audioThread;
    std::thread worker(
        [&]
        {
            audioThread = std::this_thread::get_id();
            effect->Resume();
        });
    worker.join();
    const std::vector<HostCall> wants = host.CallsOf(audioMasterWantMidi);
    ASSERT_EQ(wants.size(), 1u);
    EXPECT_EQ(wants[0].thread, audioThread);
    EXPECT_NE(audioThread, std::this_thread::get_id());
    EXPECT_EQ(host.CallsOf(audioMasterVersion).at(0).thread, std::this_thread::get_id());
}

TEST(TestHostThreads, ParametersChangeFromAnotherThreadWhileAudioRenders)
{
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&CreateGainEffect, error);
    ASSERT_TRUE(effect) << error;
    effect->SetParameter(0, 0.25f);

    const AudioData input = GenerateSignal({SignalKind::Noise, 2, 44100.0, 4096, 0.5, 1000.0, 3});
    std::atomic<bool> rendering{true};
    AudioData output;
    bool rendered = false;
    std::thread audio(
        [&]
        {
            RenderOptions options;
            options.blockSize = 32;
            for (int round = 0; round < 20; ++round)
                rendered = effect->Render(input, options, output, error);
            rendering = false;
        });
    int reads = 0;
    while (rendering)
    {
        const float gain = effect->GetParameter(0);
        EXPECT_TRUE(gain == 0.25f || gain == 0.5f) << gain;
        effect->SetParameter(0, reads % 2 ? 0.25f : 0.5f);
        ++reads;
    }
    audio.join();
    ASSERT_TRUE(rendered) << error;

    // Every block used one of the two gains throughout.
    for (size_t start = 0; start < 4096; start += 32)
    {
        const float ratio = output.channels[0][start] / input.channels[0][start];
        EXPECT_TRUE(ratio == 0.25f || ratio == 0.5f) << ratio;
        for (size_t i = start; i < start + 32; ++i)
            ASSERT_EQ(output.channels[1][i], input.channels[1][i] * ratio);
    }
    EXPECT_EQ(host.CountCalls(audioMasterWantMidi), 20u);
}
