#pragma once

// Helpers of the host misuse tests: the two plug-in libraries, a reference
// rendering of a fresh instance, text buffers with guard bytes and a check
// that a library is no longer mapped into the process.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestHost/Audio.h"
#include "VSTTestSupport.h"

namespace ZarvoTest
{

struct SPluginProduct
{
    const char* library;
    const char* name;
    int channels;
};

inline const std::vector<SPluginProduct>& PluginProducts()
{
    static const std::vector<SPluginProduct> products = {
        {ZARVO_STEREO_PLUGIN, "BrannelEQStereo", 2},
        {ZARVO_MONO_PLUGIN, "BrannelEQMono", 1},
    };
    return products;
}

inline std::unique_ptr<TestHost::Effect> LoadPlugin(TestHost::Host& host, const CInstalledPlugin& plugin)
{
    std::string error;
    std::unique_ptr<TestHost::Effect> effect = host.Load(plugin.Library(), error);
    EXPECT_TRUE(effect) << error;
    return effect;
}

// The probe signal: noise with a loud and a quiet half, so that the
// equaliser's state after the first half shapes the second.
inline TestHost::AudioData ProbeSignal(int channels, int64_t frames = 4096)
{
    TestHost::SignalSpec signal;
    signal.kind = TestHost::SignalKind::Noise;
    signal.channels = channels;
    signal.frames = frames;
    signal.amplitude = 0.5;
    signal.seed = 7;
    TestHost::AudioData data = TestHost::GenerateSignal(signal);
    for (std::vector<float>& channel : data.channels)
        for (size_t k = channel.size() / 2; k < channel.size(); ++k)
            channel[k] *= 0.01f;
    return data;
}

// Renders `input` as a new stream (rate, block size, resume, blocks,
// suspend).
inline TestHost::AudioData RenderStream(TestHost::Effect& effect, const TestHost::AudioData& input, int blockSize,
                                        TestHost::ProcessCall call = TestHost::ProcessCall::Replacing)
{
    TestHost::RenderOptions options;
    options.blockSize = blockSize;
    options.call = call;
    TestHost::AudioData output;
    std::string error;
    EXPECT_TRUE(effect.Render(input, options, output, error)) << error;
    return output;
}

// The settings the misuse tests restore: a factory program with a changed
// gain and frequency, as a program chunk of the product.
inline void ApplyReferenceSettings(TestHost::Effect& effect)
{
    effect.SetProgram(4);
    effect.SetParameter(1, 0.6f);
    effect.SetParameter(2, 0.3f);
}

// What a fresh instance of a product makes of the probe signal with the
// reference settings, and the program chunk of those settings.
struct SReference
{
    std::vector<char> settings;
    TestHost::AudioData output;
};

inline const SReference& ReferenceOf(const SPluginProduct& product)
{
    static std::vector<std::unique_ptr<SReference>> references(PluginProducts().size());
    const size_t i = static_cast<size_t>(&product - PluginProducts().data());
    if (!references[i])
    {
        CInstalledPlugin plugin(product.library, product.name);
        TestHost::Host host;
        std::unique_ptr<TestHost::Effect> effect = LoadPlugin(host, plugin);
        std::unique_ptr<SReference> reference(new SReference);
        if (effect)
        {
            ApplyReferenceSettings(*effect);
            EXPECT_TRUE(effect->GetChunk(true, reference->settings));
            reference->output = RenderStream(*effect, ProbeSignal(product.channels), 256);
        }
        references[i] = std::move(reference);
    }
    return *references[i];
}

inline bool AllFinite(const TestHost::AudioData& data)
{
    for (const std::vector<float>& channel : data.channels)
        for (float sample : channel)
            if (!std::isfinite(sample))
                return false;
    return true;
}

// Processes `frames` frames of the probe signal in one call, without any
// stream call around it.
inline TestHost::AudioData ProcessOnce(TestHost::Effect& effect, const SPluginProduct& product, int32_t frames,
                                       TestHost::ProcessCall call = TestHost::ProcessCall::Replacing)
{
    TestHost::AudioData input = ProbeSignal(product.channels, frames);
    TestHost::AudioData output = TestHost::AudioData::Silence(product.channels, 44100.0, frames);
    std::vector<float*> inputs, outputs;
    for (int c = 0; c < product.channels; ++c)
    {
        inputs.push_back(input.channels[c].data());
        outputs.push_back(call == TestHost::ProcessCall::InPlace ? input.channels[c].data()
                                                                 : output.channels[c].data());
    }
    if (call == TestHost::ProcessCall::Accumulating)
        effect.ProcessAccumulating(inputs.data(), outputs.data(), frames);
    else
        effect.ProcessReplacing(inputs.data(), outputs.data(), frames);
    return call == TestHost::ProcessCall::InPlace ? input : output;
}

// Restores the reference settings through a program chunk and checks that
// a new stream of the probe signal gives the fresh instance's output.
inline void ExpectProcessingIntact(TestHost::Effect& effect, const SPluginProduct& product)
{
    const SReference& reference = ReferenceOf(product);
    ASSERT_EQ(effect.SetChunk(reference.settings, true), 1);
    const TestHost::AudioData output = RenderStream(effect, ProbeSignal(product.channels), 256);
    ASSERT_EQ(output.channels.size(), reference.output.channels.size());
    for (size_t c = 0; c < output.channels.size(); ++c)
        EXPECT_TRUE(output.channels[c] == reference.output.channels[c]) << "channel " << c << " differs";
}

inline std::string ProgramChunkText(TestHost::Effect& effect)
{
    std::vector<char> chunk;
    if (!effect.GetChunk(true, chunk))
        return "<none>";
    return std::string(chunk.begin(), chunk.end());
}

inline std::string BankChunkText(TestHost::Effect& effect)
{
    std::vector<char> chunk;
    if (!effect.GetChunk(false, chunk))
        return "<none>";
    return std::string(chunk.begin(), chunk.end());
}

// A text buffer of `size` bytes as the interface gives it, followed by
// guard bytes that the effect must leave alone.
class CGuardedText
{
public:
    static constexpr unsigned char kGuard = 0xA5;
    static constexpr size_t kGuardBytes = 256;

    explicit CGuardedText(size_t size) : m_size(size), m_bytes(size + kGuardBytes, kGuard) {}

    char* Data() { return reinterpret_cast<char*>(m_bytes.data()); }

    // Whether the effect wrote a NUL-terminated text inside the buffer and
    // nothing behind it.
    ::testing::AssertionResult Intact() const
    {
        for (size_t k = m_size; k < m_bytes.size(); ++k)
            if (m_bytes[k] != kGuard)
                return ::testing::AssertionFailure() << "byte " << k << " behind the " << m_size
                                                     << "-byte buffer was written";
        if (std::memchr(m_bytes.data(), 0, m_size) == nullptr)
            return ::testing::AssertionFailure() << "no NUL inside the " << m_size << "-byte buffer";
        return ::testing::AssertionSuccess();
    }
    // Whether nothing but the first byte (the NUL of an empty text) was
    // written.
    ::testing::AssertionResult Empty() const
    {
        if (m_bytes[0] != 0)
            return ::testing::AssertionFailure() << "the text is not empty";
        for (size_t k = 1; k < m_bytes.size(); ++k)
            if (m_bytes[k] != kGuard)
                return ::testing::AssertionFailure() << "byte " << k << " was written";
        return ::testing::AssertionSuccess();
    }
    std::string Text() const
    {
        const void* end = std::memchr(m_bytes.data(), 0, m_bytes.size());
        const size_t length = end != nullptr ? static_cast<const unsigned char*>(end) - m_bytes.data() : 0;
        return std::string(reinterpret_cast<const char*>(m_bytes.data()), length);
    }

private:
    size_t m_size;
    std::vector<unsigned char> m_bytes;
};

// Whether `text` is whole UTF-8 (no character cut).
inline bool IsWholeUtf8(const std::string& text)
{
    size_t k = 0;
    while (k < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[k]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || k + length > text.size())
            return false;
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[k + i]) & 0xC0) != 0x80)
                return false;
        k += length;
    }
    return true;
}

// Keeps a plug-in library mapped while it lives: the instances a test makes
// one after another then share one load of the library instead of each
// loading and unloading it, which is most of an instance's cost under the
// address checker. Each instance is still a fresh one.
class CLibraryPin
{
public:
    explicit CLibraryPin(const std::string& path) : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(m_handle, nullptr) << dlerror();
    }
    ~CLibraryPin()
    {
        if (m_handle != nullptr)
            dlclose(m_handle);
    }
    CLibraryPin(const CLibraryPin&) = delete;
    CLibraryPin& operator=(const CLibraryPin&) = delete;

private:
    void* m_handle;
};

// Whether the library at `path` is still mapped into the process.
inline bool LibraryIsLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

} // namespace ZarvoTest
