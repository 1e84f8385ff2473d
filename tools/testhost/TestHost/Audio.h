#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Audio for the test host: multi-channel sample buffers, WAV files in and
// out, generated test signals and level measurement.
namespace TestHost
{

// Non-interleaved 32-bit float samples; every channel has the same length.
struct AudioData
{
    double sampleRate = 44100.0;
    std::vector<std::vector<float>> channels;

    int ChannelCount() const { return static_cast<int>(channels.size()); }
    int64_t FrameCount() const { return channels.empty() ? 0 : static_cast<int64_t>(channels[0].size()); }

    // `channelCount` channels of `frames` zero samples.
    static AudioData Silence(int channelCount, double rate, int64_t frames);
};

// Reads a RIFF WAVE file holding 16-bit integer PCM or 32-bit float samples
// (plain or extensible format header). On failure `out` is unchanged, `error`
// says why and the answer is false; no input makes it crash.
bool ReadWavFile(const std::string& path, AudioData& out, std::string& error);
bool ReadWav(const uint8_t* bytes, size_t size, AudioData& out, std::string& error);

// Writes 32-bit float WAV. Fails (false, `error`) on an empty channel list,
// channels of different lengths, a rate that is not a positive whole number
// of samples per second up to 2^32 - 1, data too long for a WAV file or a file
// that cannot be written.
bool WriteWavFile(const std::string& path, const AudioData& audio, std::string& error);
bool EncodeWav(const AudioData& audio, std::vector<uint8_t>& bytes, std::string& error);

enum class SignalKind
{
    Sine,
    Noise,   // uniform white noise, the same for the same seed
    Impulse, // one sample of the amplitude at frame 0, then zeros
    Silence,
};

// "sine", "noise", "impulse", "silence".
bool ParseSignalKind(const std::string& name, SignalKind& kind);
const char* SignalKindName(SignalKind kind);

struct SignalSpec
{
    SignalKind kind = SignalKind::Sine;
    int channels = 2;
    double sampleRate = 44100.0;
    int64_t frames = 44100;
    double amplitude = 0.5;    // peak
    double frequency = 1000.0; // sine only
    uint32_t seed = 1;         // noise only
};

// The same signal in every channel.
AudioData GenerateSignal(const SignalSpec& signalSpec);

struct Level
{
    double peak = 0.0; // largest magnitude
    double rms = 0.0;
};

// One level per channel, over the whole audio or over `frameCount` frames from
// `firstFrame` (a negative count runs to the end); no frames measure 0.
std::vector<Level> MeasureLevels(const AudioData& audio);
std::vector<Level> MeasureLevels(const AudioData& audio, int64_t firstFrame, int64_t frameCount);

// 20 log10(linear); minus infinity for 0.
double ToDecibels(double linear);

// A frequency band, between two edges in Hz; an edge of 0 leaves that side
// open (lowEdge 0: everything below highEdge).
struct Band
{
    const char* name;
    double lowEdge;
    double highEdge;
};

// The bands a listener tells apart first: the lows below 100 Hz, the middle
// around 1 kHz (700 .. 1400 Hz) and the highs above 8 kHz.
const std::vector<Band>& ListeningBands();

// The RMS level of the audio (all channels together) within a band: each
// channel runs through fourth-order Butterworth filters at the band's edges
// (an edge at or above half the sample rate is left open). 0 for no frames.
double BandLevel(const AudioData& audio, const Band& band);

} // namespace TestHost
