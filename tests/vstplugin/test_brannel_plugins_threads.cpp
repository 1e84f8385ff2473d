// The plug-in library driven from several threads, as hosts do: the audio
// thread processes and switches mains while other threads read and set
// parameters.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "VSTTestSupport.h"

using namespace ZarvoTest;
using TestHost::Effect;
using TestHost::Host;

TEST(BrannelPluginsThreads, ParametersFromOtherThreadsWhileTheAudioThreadProcessesAndSwitchesMains)
{
    CInstalledPlugin plugin(ZARVO_STEREO_PLUGIN, "BrannelEQStereo");
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Load(plugin.Library(), error);
    ASSERT_TRUE(effect) << error;
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(128);

    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            std::vector<float> left(128, 0.25f), right(128, -0.25f), outLeft(128), outRight(128);
            float* inputs[] = {left.data(), right.data()};
            float* outputs[] = {outLeft.data(), outRight.data()};
            for (int round = 0; round < 20; ++round)
            {
                effect->Resume();
                for (int block = 0; block < 20; ++block)
                    effect->ProcessReplacing(inputs, outputs, 128);
                effect->Suspend();
            }
            done = true;
        });
    std::thread reader(
        [&]
        {
            float sum = 0.0f;
            while (!done)
                for (int i = 0; i < 7; ++i)
                    sum += effect->GetParameter(i);
            EXPECT_GE(sum, 0.0f);
        });
    int step = 0;
    while (!done)
    {
        effect->SetParameter(1 + step % 6, static_cast<float>(step % 10) / 10.0f);
        ++step;
    }
    audio.join();
    reader.join();
    effect->Close();
    // Mains came from the audio thread: every resume asked for MIDI there.
    EXPECT_EQ(host.CountCalls(audioMasterWantMidi), 20u);
}
