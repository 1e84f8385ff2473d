#include "TestHost/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace TestHost
{

namespace
{

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 1024;
constexpr double kPi = 3.14159265358979323846;

// The 14 bytes that follow the format tag in the sub-format GUID of an
// extensible header for the standard formats.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void putTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

bool fail(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

struct Format
{
    uint16_t tag = 0; // kFormatPcm or kFormatFloat once resolved
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

bool parseFormat(const uint8_t* p, uint32_t size, Format& format, std::string& error)
{
    if (size < 16)
        return fail(error, "the fmt chunk is shorter than 16 bytes");
    format.tag = read16(p);
    format.channels = read16(p + 2);
    format.sampleRate = read32(p + 4);
    format.blockAlign = read16(p + 12);
    format.bits = read16(p + 14);
    if (format.tag == kFormatExtensible)
    {
        if (size < 40 || read16(p + 16) < 22)
            return fail(error, "the extensible fmt chunk is too short");
        const uint8_t* guid = p + 24;
        if (std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
            return fail(error, "unsupported extensible sub-format");
        format.tag = read16(guid);
    }
    if (format.tag != kFormatPcm && format.tag != kFormatFloat)
        return fail(error, "unsupported sample format " + std::to_string(format.tag) +
                               " (only 16-bit PCM and 32-bit float are read)");
    if (format.tag == kFormatPcm && format.bits != 16)
        return fail(error, "unsupported PCM sample size of " + std::to_string(format.bits) +
                               " bits (only 16 bits are read)");
    if (format.tag == kFormatFloat && format.bits != 32)
        return fail(error, "unsupported float sample size of " + std::to_string(format.bits) +
                               " bits (only 32 bits are read)");
    if (format.channels < 1 || format.channels > kMaxChannels)
        return fail(error, "unsupported channel count " + std::to_string(format.channels));
    if (format.sampleRate < 1)
        return fail(error, "the sample rate is 0");
    if (format.blockAlign != format.channels * (format.bits / 8))
        return fail(error, "the block alignment " + std::to_string(format.blockAlign) +
                               " does not match the channels and the sample size");
    return true;
}

} // namespace

AudioData AudioData::Silence(int channelCount, double rate, int64_t frames)
{
    AudioData audio;
    audio.sampleRate = rate;
    audio.channels.assign(static_cast<size_t>(std::max(channelCount, 0)),
                          std::vector<float>(static_cast<size_t>(std::max<int64_t>(frames, 0)), 0.0f));
    return audio;
}

bool ReadWav(const uint8_t* bytes, size_t size, AudioData& out, std::string& error)
{
    if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file");
    const uint32_t riffSize = read32(bytes + 4);
    if (riffSize < 4)
        return fail(error, "the RIFF size is too small");
    // Some writers leave the RIFF size short or long; the chunks must fit
    // both the file and the RIFF size.
    const size_t end = std::min(size, static_cast<size_t>(riffSize) + 8);

    Format format;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= end)
    {
        const uint8_t* id = bytes + pos;
        const uint32_t chunkSize = read32(bytes + pos + 4);
        const size_t body = pos + 8;
        if (chunkSize > end - body)
            return fail(error, "the '" + std::string(reinterpret_cast<const char*>(id), 4) +
                                   "' chunk runs past the end of the file");
        if (std::memcmp(id, "fmt ", 4) == 0)
        {
            if (haveFormat)
                return fail(error, "more than one fmt chunk");
            if (!parseFormat(bytes + body, chunkSize, format, error))
                return false;
            haveFormat = true;
        }
        else if (std::memcmp(id, "data", 4) == 0)
        {
            if (!haveFormat)
                return fail(error, "the data chunk comes before the fmt chunk");
            data = bytes + body;
            dataSize = chunkSize;
            break;
        }
        // Chunks are padded to an even size.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat)
        return fail(error, "no fmt chunk");
    if (!data)
        return fail(error, "no data chunk");
    if (dataSize % format.blockAlign != 0)
        return fail(error, "the data chunk ends inside a sample frame");

    const size_t frames = dataSize / format.blockAlign;
    AudioData audio;
    audio.sampleRate = format.sampleRate;
    audio.channels.assign(format.channels, std::vector<float>(frames));
    for (size_t f = 0; f < frames; ++f)
    {
        const uint8_t* frame = data + f * format.blockAlign;
        for (uint16_t c = 0; c < format.channels; ++c)
        {
            float sample;
            if (format.tag == kFormatPcm)
            {
                sample = static_cast<float>(static_cast<int16_t>(read16(frame + 2 * c))) / 32768.0f;
            }
            else
            {
                const uint32_t raw = read32(frame + 4 * c);
                std::memcpy(&sample, &raw, sizeof sample);
            }
            audio.channels[c][f] = sample;
        }
    }
    out = std::move(audio);
    return true;
}

bool ReadWavFile(const std::string& path, AudioData& out, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return fail(error, "cannot open '" + path + "'");
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError)
        return fail(error, "cannot read '" + path + "'");
    if (!ReadWav(bytes.data(), bytes.size(), out, error))
    {
        error = "'" + path + "': " + error;
        return false;
    }
    return true;
}

bool EncodeWav(const AudioData& audio, std::vector<uint8_t>& bytes, std::string& error)
{
    const int channels = audio.ChannelCount();
    if (channels < 1)
        return fail(error, "no channels to write");
    if (channels > 16383)
        return fail(error, "too many channels for a WAV file");
    const int64_t frames = audio.FrameCount();
    for (const std::vector<float>& channel : audio.channels)
        if (static_cast<int64_t>(channel.size()) != frames)
            return fail(error, "the channels differ in length");
    const double rate = audio.sampleRate;
    if (!(rate >= 1.0) || rate > 4294967295.0 || rate != std::floor(rate))
        return fail(error, "the sample rate is not a positive whole number");
    const uint64_t blockAlign = static_cast<uint64_t>(channels) * 4;
    const uint64_t byteRate = static_cast<uint64_t>(rate) * blockAlign;
    const uint64_t dataSize = static_cast<uint64_t>(frames) * blockAlign;
    const uint64_t riffSize = 4 + (8 + 18) + (8 + 4) + (8 + dataSize);
    if (byteRate > 0xFFFFFFFFu || riffSize > 0xFFFFFFFFu)
        return fail(error, "too much audio for a WAV file");

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(riffSize) + 8);
    putTag(out, "RIFF");
    put32(out, static_cast<uint32_t>(riffSize));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 18);
    put16(out, kFormatFloat);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(byteRate));
    put16(out, static_cast<uint16_t>(blockAlign));
    put16(out, 32);
    put16(out, 0); // no extension
    putTag(out, "fact");
    put32(out, 4);
    put32(out, static_cast<uint32_t>(frames));
    putTag(out, "data");
    put32(out, static_cast<uint32_t>(dataSize));
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
        {
            uint32_t raw;
            std::memcpy(&raw, &audio.channels[c][f], sizeof raw);
            put32(out, raw);
        }
    bytes = std::move(out);
    return true;
}

bool WriteWavFile(const std::string& path, const AudioData& audio, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!EncodeWav(audio, bytes, error))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return fail(error, "cannot create '" + path + "'");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return fail(error, "cannot write '" + path + "'");
    return true;
}

bool ParseSignalKind(const std::string& name, SignalKind& kind)
{
    static const SignalKind kinds[] = {SignalKind::Sine, SignalKind::Noise, SignalKind::Impulse,
                                       SignalKind::Silence};
    for (SignalKind k : kinds)
        if (name == SignalKindName(k))
        {
            kind = k;
            return true;
        }
    return false;
}

const char* SignalKindName(SignalKind kind)
{
    switch (kind)
    {
    case SignalKind::Sine:
        return "sine";
    case SignalKind::Noise:
        return "noise";
    case SignalKind::Impulse:
        return "impulse";
    case SignalKind::Silence:
        return "silence";
    }
    return "";
}

AudioData GenerateSignal(const SignalSpec& signalSpec)
{
    AudioData audio = AudioData::Silence(signalSpec.channels, signalSpec.sampleRate, signalSpec.frames);
    if (audio.channels.empty() || audio.FrameCount() == 0)
        return audio;
    std::vector<float>& first = audio.channels[0];
    const double amplitude = signalSpec.amplitude;
    switch (signalSpec.kind)
    {
    case SignalKind::Sine:
    {
        const double step = 2.0 * kPi * signalSpec.frequency / signalSpec.sampleRate;
        for (size_t i = 0; i < first.size(); ++i)
            first[i] = static_cast<float>(amplitude * std::sin(step * static_cast<double>(i)));
        break;
    }
    case SignalKind::Noise:
    {
        // xorshift32: reproducible from the seed, never stuck at zero.
        uint32_t state = signalSpec.seed ? signalSpec.seed : 1u;
        for (float& sample : first)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const double unit = static_cast<double>(state) / 4294967295.0; // 0 .. 1
            sample = static_cast<float>(amplitude * (2.0 * unit - 1.0));
        }
        break;
    }
    case SignalKind::Impulse:
        first[0] = static_cast<float>(amplitude);
        break;
    case SignalKind::Silence:
        break;
    }
    for (size_t c = 1; c < audio.channels.size(); ++c)
        audio.channels[c] = first;
    return audio;
}

std::vector<Level> MeasureLevels(const AudioData& audio)
{
    return MeasureLevels(audio, 0, audio.FrameCount());
}

std::vector<Level> MeasureLevels(const AudioData& audio, int64_t firstFrame, int64_t frameCount)
{
    std::vector<Level> levels;
    for (const std::vector<float>& channel : audio.channels)
    {
        Level level;
        const int64_t size = static_cast<int64_t>(channel.size());
        const int64_t begin = std::clamp<int64_t>(firstFrame, 0, size);
        const int64_t end = frameCount < 0 ? size : std::clamp<int64_t>(begin + frameCount, begin, size);
        double sum = 0.0;
        for (int64_t i = begin; i < end; ++i)
        {
            const double v = channel[static_cast<size_t>(i)];
            level.peak = std::max(level.peak, std::fabs(v));
            sum += v * v;
        }
        if (end > begin)
            level.rms = std::sqrt(sum / static_cast<double>(end - begin));
        levels.push_back(level);
    }
    return levels;
}

double ToDecibels(double linear)
{
    if (linear <= 0.0)
        return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(linear);
}

const std::vector<Band>& ListeningBands()
{
    static const std::vector<Band> bands = {
        {"below 100 Hz", 0.0, 100.0},
        {"700 .. 1400 Hz", 700.0, 1400.0},
        {"above 8 kHz", 8000.0, 0.0},
    };
    return bands;
}

namespace
{

// One second-order section of the audio-cookbook low- or high-pass form.
struct Section
{
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    Section(bool highPass, double frequency, double rate, double q)
    {
        const double w = 2.0 * 3.14159265358979323846 * frequency / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        const double edge = highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
        b0 = edge / a0;
        b1 = (highPass ? -2.0 * edge : 2.0 * edge) / a0;
        b2 = edge / a0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }

    double Run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace

double BandLevel(const AudioData& audio, const Band& band)
{
    // The two sections of a fourth-order Butterworth filter.
    const double qs[2] = {0.54119610014619698, 1.3065629648763766};
    const double nyquist = audio.sampleRate / 2.0;
    double sum = 0.0;
    int64_t count = 0;
    for (const std::vector<float>& channel : audio.channels)
    {
        std::vector<Section> sections;
        for (double q : qs)
        {
            if (band.lowEdge > 0.0 && band.lowEdge < nyquist)
                sections.emplace_back(true, band.lowEdge, audio.sampleRate, q);
            if (band.highEdge > 0.0 && band.highEdge < nyquist)
                sections.emplace_back(false, band.highEdge, audio.sampleRate, q);
        }
        for (float sample : channel)
        {
            double x = sample;
            for (Section& section : sections)
                x = section.Run(x);
            sum += x * x;
        }
        count += static_cast<int64_t>(channel.size());
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

} // namespace TestHost
