#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "../support/CommandSupport.h"
#include "GainEffect.h"
#include "TestHost/Audio.h"
#include "TestHost/Host.h"

using namespace TestHost;

namespace
{

// A folder of its own for the files a test writes, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "zarvo-testhost-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            path = buffer.data();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// A WAV file of 16-bit samples, built byte by byte.
std::vector<uint8_t> pcm16File(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    put32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + samples.size() * 2));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
    return out;
}

// Stereo 32-bit float in an extensible header.
std::vector<uint8_t> extensibleFloatFile(const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    put32(out, static_cast<uint32_t>(4 + 8 + 40 + 8 + samples.size() * 4));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 40);
    put16(out, 0xFFFE);
    put16(out, 2);
    put32(out, 48000);
    put32(out, 48000 * 8);
    put16(out, 8);
    put16(out, 32);
    put16(out, 22);
    put16(out, 32);
    put32(out, 3);
    const uint8_t guid[16] = {3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    out.insert(out.end(), guid, guid + 16);
    putTag(out, "data");
    put32(out, static_cast<uint32_t>(samples.size() * 4));
    for (float s : samples)
    {
        uint32_t raw;
        std::memcpy(&raw, &s, 4);
        put32(out, raw);
    }
    return out;
}

void set32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

void set16(std::vector<uint8_t>& bytes, size_t at, uint16_t v)
{
    bytes[at] = static_cast<uint8_t>(v & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

using ZarvoTest::RunCommand;
using ZarvoTest::ShellQuoted;

} // namespace

TEST(TestHostSignals, GeneratorsMakeTheAskedSignalInEveryChannel)
{
    SignalSpec signalSpec;
    signalSpec.channels = 3;
    signalSpec.sampleRate = 48000.0;
    signalSpec.frames = 4800; // whole periods of 1000 Hz
    signalSpec.amplitude = 0.5;
    signalSpec.frequency = 1000.0;

    AudioData sine = GenerateSignal(signalSpec);
    ASSERT_EQ(sine.ChannelCount(), 3);
    EXPECT_EQ(sine.FrameCount(), 4800);
    EXPECT_EQ(sine.sampleRate, 48000.0);
    EXPECT_EQ(sine.channels[0], sine.channels[2]);
    std::vector<Level> levels = MeasureLevels(sine);
    EXPECT_NEAR(levels[1].peak, 0.5, 1e-6);
    EXPECT_NEAR(levels[1].rms, 0.5 / std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(sine.channels[0][12], 0.5, 1e-6); // a quarter period in

    signalSpec.kind = SignalKind::Noise;
    AudioData noise = GenerateSignal(signalSpec);
    levels = MeasureLevels(noise);
    EXPECT_LE(levels[0].peak, 0.5);
    EXPECT_GT(levels[0].peak, 0.49);
    EXPECT_NEAR(levels[0].rms, 0.5 / std::sqrt(3.0), 0.02);
    EXPECT_EQ(GenerateSignal(signalSpec).channels[0], noise.channels[0]);
    signalSpec.seed = 2;
    EXPECT_NE(GenerateSignal(signalSpec).channels[0], noise.channels[0]);

    signalSpec.kind = SignalKind::Impulse;
    AudioData impulse = GenerateSignal(signalSpec);
    levels = MeasureLevels(impulse);
    EXPECT_EQ(impulse.channels[2][0], 0.5f);
    EXPECT_EQ(levels[2].peak, 0.5);
    EXPECT_NEAR(levels[2].rms, 0.5 / std::sqrt(4800.0), 1e-9);

    signalSpec.kind = SignalKind::Silence;
    levels = MeasureLevels(GenerateSignal(signalSpec));
    EXPECT_EQ(levels[0].peak, 0.0);
    EXPECT_TRUE(std::isinf(ToDecibels(levels[0].rms)));
    EXPECT_NEAR(ToDecibels(0.1), -20.0, 1e-9);

    SignalKind kind;
    EXPECT_TRUE(ParseSignalKind("impulse", kind));
    EXPECT_EQ(kind, SignalKind::Impulse);
    EXPECT_FALSE(ParseSignalKind("square", kind));
}

TEST(TestHostSignals, LevelsCanBeMeasuredOverAStretch)
{
    AudioData audio = AudioData::Silence(1, 44100.0, 10);
    audio.channels[0][7] = -0.8f;
    EXPECT_EQ(MeasureLevels(audio, 0, 7)[0].peak, 0.0);
    EXPECT_NEAR(MeasureLevels(audio, 5, -1)[0].peak, 0.8, 1e-6);
    EXPECT_EQ(MeasureLevels(audio, 20, 5)[0].rms, 0.0);
}

TEST(TestHostSignals, BandLevelsKeepTheirBandAndRejectTheOthers)
{
    // A sine in each band: its own band passes it nearly whole (the RMS of
    // a sine of peak 0.5), the other two reject it by 24 dB at least.
    const std::vector<Band>& bands = ListeningBands();
    ASSERT_EQ(bands.size(), 3u);
    const double frequencies[3] = {40.0, 1000.0, 14000.0};
    for (size_t b = 0; b < 3; ++b)
    {
        SignalSpec signalSpec;
        signalSpec.kind = SignalKind::Sine;
        signalSpec.channels = 2;
        signalSpec.frequency = frequencies[b];
        signalSpec.frames = 44100;
        const AudioData sine = GenerateSignal(signalSpec);
        for (size_t other = 0; other < 3; ++other)
        {
            const double level = ToDecibels(BandLevel(sine, bands[other]));
            if (other == b)
                EXPECT_NEAR(level, ToDecibels(0.5 / std::sqrt(2.0)), 1.0) << bands[other].name;
            else
                EXPECT_LT(level, ToDecibels(0.5 / std::sqrt(2.0)) - 24.0)
                    << frequencies[b] << " in " << bands[other].name;
        }
    }
    EXPECT_EQ(BandLevel(AudioData(), bands[0]), 0.0);
}

TEST(TestHostWav, FloatFilesRoundTripExactly)
{
    TempFolder folder;
    SignalSpec signalSpec;
    signalSpec.kind = SignalKind::Noise;
    signalSpec.channels = 3;
    signalSpec.sampleRate = 48000.0;
    signalSpec.frames = 1001;
    AudioData written = GenerateSignal(signalSpec);
    written.channels[1][3] = -1.5f; // beyond full scale survives in float
    std::string error;
    ASSERT_TRUE(WriteWavFile(folder.File("noise.wav"), written, error)) << error;

    AudioData read;
    ASSERT_TRUE(ReadWavFile(folder.File("noise.wav"), read, error)) << error;
    EXPECT_EQ(read.sampleRate, 48000.0);
    EXPECT_EQ(read.channels, written.channels);

    // No frames is a valid file too.
    AudioData empty = AudioData::Silence(2, 44100.0, 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeWav(empty, bytes, error)) << error;
    ASSERT_TRUE(ReadWav(bytes.data(), bytes.size(), read, error)) << error;
    EXPECT_EQ(read.ChannelCount(), 2);
    EXPECT_EQ(read.FrameCount(), 0);
}

TEST(TestHostWav, ReadsPcm16AndExtensibleFloat)
{
    std::string error;
    AudioData audio;
    const std::vector<uint8_t> pcm = pcm16File(2, 22050, {0, 16384, -32768, 32767});
    ASSERT_TRUE(ReadWav(pcm.data(), pcm.size(), audio, error)) << error;
    EXPECT_EQ(audio.sampleRate, 22050.0);
    ASSERT_EQ(audio.ChannelCount(), 2);
    EXPECT_EQ(audio.channels[0], (std::vector<float>{0.0f, -1.0f}));
    EXPECT_EQ(audio.channels[1], (std::vector<float>{0.5f, 32767.0f / 32768.0f}));

    const std::vector<uint8_t> ext = extensibleFloatFile({0.25f, -0.25f, 1.0f, 0.0f});
    ASSERT_TRUE(ReadWav(ext.data(), ext.size(), audio, error)) << error;
    EXPECT_EQ(audio.sampleRate, 48000.0);
    EXPECT_EQ(audio.channels[0], (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(audio.channels[1], (std::vector<float>{-0.25f, 0.0f}));

    // Unknown chunks are skipped, odd ones with their pad byte.
    std::vector<uint8_t> padded(pcm.begin(), pcm.begin() + 12);
    putTag(padded, "LIST");
    put32(padded, 3);
    padded.insert(padded.end(), {'a', 'b', 'c', 0});
    padded.insert(padded.end(), pcm.begin() + 12, pcm.end());
    set32(padded, 4, static_cast<uint32_t>(padded.size() - 8));
    ASSERT_TRUE(ReadWav(padded.data(), padded.size(), audio, error)) << error;
    EXPECT_EQ(audio.channels[1][0], 0.5f);
}

TEST(TestHostWav, MalformedFilesAreRefusedWithAReason)
{
    const std::vector<uint8_t> good = pcm16File(2, 44100, {1, 2, 3, 4});
    // Offsets in `good`: fmt chunk size 16, format tag 20, channels 22, rate 24,
    // block align 32, bits 34, data size 40, samples 44.
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"not RIFF", [](std::vector<uint8_t>& b) { b[3] = 'X'; }},
        {"not WAVE", [](std::vector<uint8_t>& b) { b[8] = 'A'; }},
        {"cut in the header", [](std::vector<uint8_t>& b) { b.resize(20); }},
        {"cut in the data", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
        {"RIFF size too small", [](std::vector<uint8_t>& b) { set32(b, 4, 2); }},
        {"fmt chunk too short", [](std::vector<uint8_t>& b) { set32(b, 16, 10); }},
        {"chunk size past the end", [](std::vector<uint8_t>& b) { set32(b, 16, 0xFFFFFFFFu); }},
        {"data size past the end", [](std::vector<uint8_t>& b) { set32(b, 40, 0xFFFFFFF0u); }},
        {"no channels", [](std::vector<uint8_t>& b) { set16(b, 22, 0); }},
        {"rate zero", [](std::vector<uint8_t>& b) { set32(b, 24, 0); }},
        {"24-bit PCM", [](std::vector<uint8_t>& b) { set16(b, 34, 24); }},
        {"64-bit float",
         [](std::vector<uint8_t>& b)
         {
             set16(b, 20, 3);
             set16(b, 34, 64);
         }},
        {"A-law", [](std::vector<uint8_t>& b) { set16(b, 20, 6); }},
        {"wrong block align", [](std::vector<uint8_t>& b) { set16(b, 32, 3); }},
        {"partial frame",
         [](std::vector<uint8_t>& b)
         {
             set32(b, 40, 6);
             set32(b, 4, static_cast<uint32_t>(b.size() - 10));
         }},
        {"data before fmt",
         [](std::vector<uint8_t>& b)
         {
             std::vector<uint8_t> swapped(b.begin(), b.begin() + 12);
             swapped.insert(swapped.end(), b.begin() + 36, b.end());
             swapped.insert(swapped.end(), b.begin() + 12, b.begin() + 36);
             b = swapped;
         }},
        {"no data chunk",
         [](std::vector<uint8_t>& b)
         {
             b.resize(36);
             set32(b, 4, 28);
         }},
        {"no fmt chunk",
         [](std::vector<uint8_t>& b)
         {
             b.erase(b.begin() + 12, b.begin() + 36);
             set32(b, 4, static_cast<uint32_t>(b.size() - 8));
         }},
        {"two fmt chunks",
         [](std::vector<uint8_t>& b)
         {
             b.insert(b.begin() + 36, b.begin() + 12, b.begin() + 36);
             set32(b, 4, static_cast<uint32_t>(b.size() - 8));
         }},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        AudioData audio = AudioData::Silence(1, 1234.0, 1);
        std::string error;
        EXPECT_FALSE(ReadWav(bytes.data(), bytes.size(), audio, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(audio.sampleRate, 1234.0) << c.name;
        EXPECT_EQ(audio.ChannelCount(), 1) << c.name;
    }

    // An extensible header with an unknown sub-format.
    std::vector<uint8_t> ext = extensibleFloatFile({0.0f, 0.0f});
    ext[44 + 15] = 0x72;
    AudioData audio;
    std::string error;
    EXPECT_FALSE(ReadWav(ext.data(), ext.size(), audio, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadWav(nullptr, 0, audio, error));

    TempFolder folder;
    EXPECT_FALSE(ReadWavFile(folder.File("missing.wav"), audio, error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

TEST(TestHostWav, AudioThatAWavFileCannotHoldIsNotWritten)
{
    TempFolder folder;
    std::string error;
    AudioData audio = AudioData::Silence(2, 44100.0, 10);
    AudioData uneven = audio;
    uneven.channels[1].pop_back();
    AudioData fractional = audio;
    fractional.sampleRate = 44100.5;
    AudioData zeroRate = audio;
    zeroRate.sampleRate = 0.0;
    const AudioData* bad[] = {&uneven, &fractional, &zeroRate};
    for (const AudioData* a : bad)
    {
        EXPECT_FALSE(WriteWavFile(folder.File("bad.wav"), *a, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(WriteWavFile(folder.File("none.wav"), AudioData(), error));
    EXPECT_FALSE(WriteWavFile(folder.File("no-such-folder/x.wav"), audio, error));
    EXPECT_NE(error.find("x.wav"), std::string::npos);
}

TEST(TestHostEffect, ProcessesASignalThroughAnInProcessGainEffectWithEveryCall)
{
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&CreateGainEffect, error);
    ASSERT_TRUE(effect) << error;
    effect->Open();
    effect->SetParameter(0, 0.25f);

    SignalSpec signalSpec;
    signalSpec.channels = 2;
    signalSpec.frames = 1000;
    const AudioData input = GenerateSignal(signalSpec);
    for (ProcessCall call : {ProcessCall::Replacing, ProcessCall::InPlace, ProcessCall::Accumulating})
    {
        RenderOptions options;
        options.blockSize = 64; // the last block is shorter
        options.call = call;
        AudioData output;
        ASSERT_TRUE(effect->Render(input, options, output, error)) << error;
        ASSERT_EQ(output.ChannelCount(), 2);
        ASSERT_EQ(output.FrameCount(), 1000);
        for (int c = 0; c < 2; ++c)
            for (size_t i = 0; i < 1000; ++i)
                ASSERT_EQ(output.channels[c][i], input.channels[c][i] * 0.25f)
                    << "call " << static_cast<int>(call) << " channel " << c << " frame " << i;
    }

    // A change between blocks applies from the next block on; a mono input
    // feeds both inputs of the effect.
    AudioData mono = GenerateSignal({SignalKind::Sine, 1, 44100.0, 256, 0.5, 1000.0, 1});
    RenderOptions options;
    options.blockSize = 100;
    options.beforeBlock = [](Effect& fx, int64_t frame) { fx.SetParameter(0, frame < 100 ? 1.0f : 0.5f); };
    AudioData output;
    ASSERT_TRUE(effect->Render(mono, options, output, error)) << error;
    EXPECT_EQ(output.channels[1][99], mono.channels[0][99]);
    EXPECT_EQ(output.channels[1][100], mono.channels[0][100] * 0.5f);

    // Each render resumed the effect, which then asked for MIDI.
    EXPECT_EQ(host.CountCalls(audioMasterWantMidi), 4u);

    options.blockSize = 0;
    EXPECT_FALSE(effect->Render(mono, options, output, error));
    options.blockSize = 64;
    AudioData uneven = mono;
    uneven.channels.push_back(std::vector<float>(10));
    EXPECT_FALSE(effect->Render(uneven, options, output, error));
    EXPECT_NE(error.find("differ in length"), std::string::npos);
    effect->Close();
    EXPECT_FALSE(effect->IsOpen());
    options.blockSize = 64;
    EXPECT_FALSE(effect->Render(mono, options, output, error));
    EXPECT_FALSE(error.empty());
}

TEST(TestHostEffect, ListsTheEffectsFactsParametersAndPrograms)
{
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&CreateGainEffect, error);
    ASSERT_TRUE(effect) << error;
    const EffectInfo info = effect->Info();
    EXPECT_EQ(info.magic, kEffectMagic);
    EXPECT_EQ(info.uniqueID, GainEffect::kUniqueID);
    EXPECT_EQ(info.flags, effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_EQ(info.numParams, 1);
    EXPECT_EQ(info.numPrograms, 2);
    EXPECT_EQ(info.numInputs, 2);
    EXPECT_EQ(info.numOutputs, 2);
    EXPECT_EQ(info.effectName, "Test Gain");
    EXPECT_EQ(info.vendor, "Zarvo Tests");
    EXPECT_EQ(info.product, "Test Gain Product");
    EXPECT_EQ(info.vendorVersion, 7);
    EXPECT_EQ(info.vstVersion, 2400);
    EXPECT_EQ(info.midiInputChannels, 16);
    EXPECT_EQ(info.midiOutputChannels, 0);
    EXPECT_EQ(effect->CanDo("receiveVstMidiEvent"), 1);
    EXPECT_EQ(effect->CanDo("offline"), 0);

    effect->SetParameter(0, 0.5f);
    EXPECT_EQ(effect->ParameterCount(), 1);
    EXPECT_EQ(effect->ParameterName(0), "Gain");
    EXPECT_EQ(effect->ParameterLabel(0), "x");
    EXPECT_EQ(effect->ParameterDisplay(0), "0.50");
    EXPECT_EQ(effect->GetParameter(0), 0.5f);
    EXPECT_EQ(effect->ParameterName(1), "");
    EXPECT_EQ(effect->GetParameter(-1), 0.0f);

    effect->SetProgram(1);
    EXPECT_EQ(effect->Program(), 1);
    EXPECT_EQ(effect->ProgramName(), "Program 1");
    EXPECT_EQ(effect->ProgramNameIndexed(0), "Program 0");
    EXPECT_EQ(effect->ProgramNameIndexed(2), "");
}

TEST(TestHostEffect, GetsAndSetsChunks)
{
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&CreateGainEffect, error);
    ASSERT_TRUE(effect) << error;
    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(false, chunk));
    EXPECT_EQ(std::string(chunk.begin(), chunk.end()), "bank gain=1.000000");

    const std::string program = "program gain=0.125";
    EXPECT_EQ(effect->SetChunk(std::vector<char>(program.begin(), program.end()), true), 1);
    EXPECT_EQ(effect->GetParameter(0), 0.125f);
    ASSERT_TRUE(effect->GetChunk(true, chunk));
    EXPECT_EQ(std::string(chunk.begin(), chunk.end()), "program gain=0.125000");

    // A bank chunk offered as a program chunk, and an empty chunk, are refused.
    const std::string bank = "bank gain=0.5";
    EXPECT_EQ(effect->SetChunk(std::vector<char>(bank.begin(), bank.end()), true), 0);
    EXPECT_EQ(effect->SetChunk({}, false), 0);
    EXPECT_EQ(effect->GetParameter(0), 0.125f);
}

TEST(TestHostEffect, RecordsEveryCallAndTheEventsItCarries)
{
    Host host;
    std::string error;
    std::unique_ptr<Effect> effect = host.Create(&CreateGainEffect, error);
    ASSERT_TRUE(effect) << error;

    // The entry function asked the version without an effect.
    std::vector<HostCall> calls = host.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
    EXPECT_EQ(calls[0].effect, nullptr);
    EXPECT_EQ(calls[0].answer, 2400);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());

    // Events handed in come back from the effect, copied into the record.
    const std::vector<VstMidiEvent> events = {MakeMidiEvent(0xB4, 7, 127), MakeMidiEvent(0x90, 60, 100, 12)};
    EXPECT_EQ(effect->SendEvents(events), 1);
    std::vector<HostCall> echoed = host.CallsOf(audioMasterProcessEvents);
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].effect, effect->Record());
    ASSERT_EQ(echoed[0].events.size(), 2u);
    const VstMidiEvent second = AsMidiEvent(echoed[0].events[1]);
    EXPECT_EQ(second.type, kVstMidiType);
    EXPECT_EQ(second.deltaFrames, 12);
    EXPECT_EQ(static_cast<uint8_t>(second.midiData[0]), 0x90);
    EXPECT_EQ(second.midiData[1], 60);
    EXPECT_EQ(AsMidiEvent(echoed[0].events[0]).midiData[2], 127);
    EXPECT_NE(DescribeCall(echoed[0]).find("b4 07 7f 00"), std::string::npos);

    host.ClearCalls();
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_GT(CountProcessThreads(), 0);
}

TEST(TestHostEffect, EntryFunctionsThatFailGiveNoEffectAndSayWhy)
{
    Host host;
    host.SetAnswer(audioMasterVersion, 0);
    std::string error;
    EXPECT_FALSE(host.Create(&CreateGainEffect, error));
    EXPECT_NE(error.find("no effect"), std::string::npos);
    ASSERT_EQ(host.Calls().size(), 1u);
    EXPECT_EQ(host.Calls()[0].answer, 0);

    EXPECT_FALSE(host.Create(nullptr, error));
    EXPECT_FALSE(host.Create([](audioMasterCallback) -> AEffect* { throw std::runtime_error("no"); }, error));
    EXPECT_NE(error.find("threw"), std::string::npos);
    static AEffect stranger{};
    EXPECT_FALSE(host.Create([](audioMasterCallback) { return &stranger; }, error));
    EXPECT_NE(error.find("magic"), std::string::npos);
}

TEST(TestHostLibrary, LoadsAPluginLibraryAndUnloadsItAgain)
{
    for (int round = 0; round < 2; ++round)
    {
        Host host;
        std::string error;
        std::unique_ptr<Effect> effect = host.Load(ZARVO_GAIN_PLUGIN, error);
        ASSERT_TRUE(effect) << error;
        EXPECT_EQ(effect->Info().uniqueID, GainEffect::kUniqueID);
        effect->SetParameter(0, 0.5f);
        AudioData output;
        const AudioData input = GenerateSignal({SignalKind::Impulse, 2, 44100.0, 10, 0.5, 1000.0, 1});
        ASSERT_TRUE(effect->Render(input, RenderOptions(), output, error)) << error;
        EXPECT_EQ(output.channels[1][0], 0.25f);
        effect->Close();
    }

    // Two hosts with an instance each of the same library: each records its own.
    Host first;
    Host second;
    std::string error;
    std::unique_ptr<Effect> a = first.Load(ZARVO_GAIN_PLUGIN, error);
    std::unique_ptr<Effect> b = second.Load(ZARVO_GAIN_PLUGIN, error);
    ASSERT_TRUE(a && b) << error;
    a->Resume();
    a->Resume();
    b->Resume();
    EXPECT_EQ(first.CountCalls(audioMasterWantMidi), 2u);
    EXPECT_EQ(second.CountCalls(audioMasterWantMidi), 1u);
}

TEST(TestHostLibrary, FailuresToLoadSayWhy)
{
    Host host;
    std::string error;
    EXPECT_FALSE(host.Load("/nonexistent/plugin.so", error));
    EXPECT_NE(error.find("cannot load"), std::string::npos);

    EXPECT_FALSE(host.Load("libm.so.6", error));
    EXPECT_NE(error.find("no VSTPluginMain"), std::string::npos);

    host.SetAnswer(audioMasterVersion, 0);
    EXPECT_FALSE(host.Load(ZARVO_GAIN_PLUGIN, error));
    EXPECT_NE(error.find("no effect"), std::string::npos);
}

TEST(TestHostTool, RendersASignalAndSavesAChunk)
{
    TempFolder folder;
    const std::string wav = folder.File("out.wav");
    const std::string chunk = folder.File("bank.chunk");
    std::string output;
    const int code = RunCommand(ShellQuoted(ZARVO_TESTHOST_TOOL) + " " + ShellQuoted(ZARVO_GAIN_PLUGIN) +
                                    " --info --params --programs --set 0=0.5 --signal sine --seconds 0.05"
                                    " --rate 48000 --block 100 --output " +
                                    ShellQuoted(wav) + " --save-chunk " + ShellQuoted(chunk) + " --calls",
                                output);
    ASSERT_EQ(code, 0) << output;
    EXPECT_NE(output.find("unique ID      0x74476e31 'tGn1'"), std::string::npos) << output;
    EXPECT_NE(output.find("flags          0x00000030 replacing chunks"), std::string::npos) << output;
    EXPECT_NE(output.find("parameter 0: \"Gain\" \"0.50\" \"x\" 0.500000"), std::string::npos) << output;
    EXPECT_NE(output.find("program 0*: \"Program 0\""), std::string::npos) << output;
    EXPECT_NE(output.find("input  channel 1: peak -6.02 dBFS"), std::string::npos) << output;
    EXPECT_NE(output.find("output channel 1: peak -12.04 dBFS"), std::string::npos) << output;
    EXPECT_NE(output.find("audioMasterVersion index 0 value 0 opt 0 (no effect) -> 2400"), std::string::npos)
        << output;

    AudioData audio;
    std::string error;
    ASSERT_TRUE(ReadWavFile(wav, audio, error)) << error;
    EXPECT_EQ(audio.sampleRate, 48000.0);
    EXPECT_EQ(audio.ChannelCount(), 2);
    EXPECT_EQ(audio.FrameCount(), 2400);
    EXPECT_NEAR(MeasureLevels(audio)[0].peak, 0.25, 1e-6);

    // The saved chunk restores the gain of a fresh run; the input file is read.
    const std::string again = folder.File("again.wav");
    ASSERT_EQ(RunCommand(ShellQuoted(ZARVO_TESTHOST_TOOL) + " " + ShellQuoted(ZARVO_GAIN_PLUGIN) + " --load-chunk " +
                             ShellQuoted(chunk) + " --input " + ShellQuoted(wav) + " --output " + ShellQuoted(again),
                         output),
              0)
        << output;
    ASSERT_TRUE(ReadWavFile(again, audio, error)) << error;
    EXPECT_NEAR(MeasureLevels(audio)[0].peak, 0.125, 1e-6);
}

TEST(TestHostTool, BadCommandLinesAndFilesFailWithAMessage)
{
    TempFolder folder;
    const std::string tool = ShellQuoted(ZARVO_TESTHOST_TOOL);
    const std::string plugin = ShellQuoted(ZARVO_GAIN_PLUGIN);
    std::string output;

    EXPECT_EQ(RunCommand(tool + " --help", output), 0);
    EXPECT_NE(output.find("usage:"), std::string::npos);

    struct Case
    {
        std::string arguments;
        int code;
        const char* message;
    };
    const std::string junk = folder.File("junk.wav");
    FILE* file = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("RIFF\x04\0\0\0WAVEjunk", file);
    std::fclose(file);
    const Case cases[] = {
        {"", 2, "no plug-in given"},
        {plugin + " --block 0", 2, "--block"},
        {plugin + " --signal square", 2, "unknown signal"},
        {plugin + " --set 0", 2, "N=V"},
        {plugin + " --rate 4x", 2, "not a number"},
        {plugin + " --output x.wav", 2, "--output needs"},
        {plugin + " --bogus", 2, "unknown option"},
        {"/nonexistent/plugin.so", 1, "cannot load"},
        {plugin + " --input " + ShellQuoted(junk), 1, "junk.wav"},
        {plugin + " --load-chunk " + ShellQuoted(folder.File("missing.chunk")), 1, "missing.chunk"},
        // Numbers the loaded effect does not have name the valid range.
        {plugin + " --set 1=0.5", 2, "--set 1: the effect's parameters are 0 .. 0"},
        {plugin + " --set -1=0.5", 2, "--set -1: the effect's parameters are 0 .. 0"},
        {plugin + " --program 2", 2, "--program 2: the effect's programs are 0 .. 1"},
        {plugin + " --rate 0", 2, "--rate must be a positive whole number"},
        {plugin + " --rate -48000", 2, "--rate must be a positive whole number"},
        // An output that cannot be written fails before any rendering.
        {plugin + " --signal noise --output /nonexistent/folder/out.wav", 1, "cannot create"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunCommand(tool + " " + c.arguments, output), c.code) << c.arguments << "\n" << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.arguments << "\n" << output;
    }
}

TEST(TestHostTool, SaysWhatItDoesWithTheInput)
{
    TempFolder folder;
    const std::string tool = ShellQuoted(ZARVO_TESTHOST_TOOL);
    const std::string plugin = ShellQuoted(ZARVO_GAIN_PLUGIN);
    std::string output;

    // Three channels into the two-channel effect at 48 kHz, with one
    // infinite sample: the third channel is named as dropped, the level is
    // +inf, and another rate than the file's is refused with both named.
    SignalSpec signalSpec;
    signalSpec.kind = SignalKind::Noise;
    signalSpec.channels = 3;
    signalSpec.sampleRate = 48000.0;
    signalSpec.frames = 480;
    AudioData audio = GenerateSignal(signalSpec);
    audio.channels[0][10] = std::numeric_limits<float>::infinity();
    const std::string wav = folder.File("three.wav");
    std::string error;
    ASSERT_TRUE(WriteWavFile(wav, audio, error)) << error;

    EXPECT_EQ(RunCommand(tool + " " + plugin + " --input " + ShellQuoted(wav) + " --rate 44100", output), 2);
    EXPECT_NE(output.find("48000 Hz, not the 44100 Hz of --rate"), std::string::npos) << output;
    EXPECT_EQ(output.find("output channel"), std::string::npos) << output;

    EXPECT_EQ(RunCommand(tool + " " + plugin + " --input " + ShellQuoted(wav) + " --rate 48000", output), 0)
        << output;
    EXPECT_NE(output.find("the effect takes 2 input channels; input channel 2 is dropped"), std::string::npos)
        << output;
    EXPECT_NE(output.find("input  channel 0: peak +inf dBFS"), std::string::npos) << output;

    // A plug-in named without a folder is loaded from the current folder.
    const std::string copy = folder.File("gain.so");
    std::filesystem::copy_file(ZARVO_GAIN_PLUGIN, copy);
    EXPECT_EQ(RunCommand("cd '" + folder.path + "' && " + tool + " gain.so --info", output), 0) << output;
    EXPECT_NE(output.find("unique ID      0x74476e31"), std::string::npos) << output;
}
