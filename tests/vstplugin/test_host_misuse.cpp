// Both plug-in libraries driven by a careless host through the test host:
// calls out of order, numbers out of range and buffers too small for what
// the host asks. Each misuse gets its defined answer, and the processing
// afterwards is that of a fresh instance. (test_host_misuse_state.cpp: broken
// chunks and the libraries' lifetime.)

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HostMisuseSupport.h"

using namespace ZarvoTest;
using TestHost::AudioData;
using TestHost::Effect;
using TestHost::Host;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Every dispatcher opcode a VST 2.4 host may send, and some it may not.
std::vector<int32_t> AllOpcodes()
{
    std::vector<int32_t> opcodes;
    for (int32_t opcode = 0; opcode <= 100; ++opcode)
        if (opcode != effClose)
            opcodes.push_back(opcode);
    for (int32_t opcode : {-1, 1000, INT_MIN, INT_MAX})
        opcodes.push_back(opcode);
    return opcodes;
}

std::string Repeat(const std::string& start, const std::string& character, int count)
{
    std::string text = start;
    for (int i = 0; i < count; ++i)
        text += character;
    return text;
}

} // namespace

TEST(HostMisuse, EveryOpcodeBeforeOpenGetsAnAnswerAndLeavesTheInstanceUsable)
{
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);

        // Plain questions before effOpen.
        EXPECT_EQ(effect->Dispatch(effGetVstVersion), 2400);
        EXPECT_EQ(effect->Program(), 0);
        EXPECT_FLOAT_EQ(effect->GetParameter(1), 0.5f);
        EXPECT_EQ(effect->ParameterName(1), "Gain");
        EXPECT_NE(ProgramChunkText(*effect), "<none>");

        // Every opcode with a null pointer, then with an empty text buffer
        // large enough for any answer, then with hostile numbers and a
        // buffer of bytes that are not text.
        for (int32_t opcode : AllOpcodes())
            effect->Dispatch(opcode, 0, 0, nullptr, 0.0f);
        for (int32_t opcode : AllOpcodes())
        {
            alignas(16) char buffer[512] = {};
            effect->Dispatch(opcode, 0, 0, buffer, 0.0f);
        }
        for (int32_t opcode : AllOpcodes())
        {
            alignas(16) char buffer[512];
            std::memset(buffer, 0xFF, sizeof buffer);
            buffer[sizeof buffer - 1] = '\0';
            effect->Dispatch(opcode, -1, -1, buffer, kNaN);
            effect->Dispatch(opcode, INT_MIN, INTPTR_MIN, buffer, -kInfinity);
        }
        effect->Open();
        effect->Suspend();
        ExpectProcessingIntact(*effect, product);
    }
}

TEST(HostMisuse, StreamCallsOutOfOrderOrWithUnusableNumbersKeepProcessingIntact)
{
    struct SCase
    {
        const char* name;
        std::function<void(Effect&, const SPluginProduct&)> misuse;
    };
    const SCase cases[] = {
        {"blocks before open and resume",
         [](Effect& effect, const SPluginProduct& product)
         {
             const AudioData output = ProcessOnce(effect, product, 512);
             EXPECT_TRUE(AllFinite(output));
             EXPECT_GT(TestHost::MeasureLevels(output)[0].peak, 0.1) << "the effect processes at its initial rate";
         }},
        {"resume twice, suspend twice",
         [](Effect& effect, const SPluginProduct& product)
         {
             effect.Open();
             effect.Resume();
             effect.Resume();
             ProcessOnce(effect, product, 256);
             effect.Resume();
             effect.Suspend();
             effect.Suspend();
             ProcessOnce(effect, product, 256); // after suspend
         }},
        {"suspend without resume, close and idle the editor before it was opened",
         [](Effect& effect, const SPluginProduct&)
         {
             effect.Suspend();
             EXPECT_EQ(effect.Dispatch(effEditClose), 1);
             EXPECT_EQ(effect.Dispatch(effEditIdle), 1);
         }},
        {"sample rates that are zero, negative or not finite",
         [](Effect& effect, const SPluginProduct& product)
         {
             for (const float rate : {0.0f, -44100.0f, kNaN, kInfinity, -kInfinity, -0.0f})
             {
                 effect.SetSampleRate(rate);
                 effect.Resume();
                 const AudioData output = ProcessOnce(effect, product, 256);
                 EXPECT_TRUE(AllFinite(output)) << rate;
                 effect.Suspend();
             }
         }},
        {"sample rates far outside what audio uses",
         [](Effect& effect, const SPluginProduct& product)
         {
             for (const float rate : {1.0f, 100.0f, 1e7f, 3e38f, std::numeric_limits<float>::denorm_min()})
             {
                 effect.SetSampleRate(rate);
                 effect.Resume();
                 const AudioData output = ProcessOnce(effect, product, 256);
                 EXPECT_TRUE(AllFinite(output)) << rate;
                 effect.Suspend();
             }
         }},
        // Sizes past 32 bits saturate (the VST 2 interface's own test sees
        // the stored size); here a long announced block is reserved at
        // resume, a million frames rather than 2^31, whose buffers would
        // take gigabytes.
        {"block sizes of zero or below, and a long one",
         [](Effect& effect, const SPluginProduct& product)
         {
             for (const intptr_t size : {intptr_t(0), intptr_t(-1), intptr_t(INT_MIN), INTPTR_MIN, intptr_t(1) << 20})
             {
                 effect.SetSampleRate(44100.0f);
                 effect.Dispatch(effSetBlockSize, 0, size);
                 effect.Resume();
                 EXPECT_TRUE(AllFinite(ProcessOnce(effect, product, 256))) << size;
                 effect.Suspend();
             }
         }},
        {"blocks of no frames, negative frames and missing buffers",
         [](Effect& effect, const SPluginProduct& product)
         {
             effect.Resume();
             for (const int32_t frames : {0, -1, INT_MIN})
             {
                 std::vector<float> in(16, 0.5f), out(16, 0.25f);
                 std::vector<float*> inputs(product.channels, in.data()), outputs(product.channels, out.data());
                 effect.ProcessReplacing(inputs.data(), outputs.data(), frames);
                 effect.ProcessAccumulating(inputs.data(), outputs.data(), frames);
                 EXPECT_EQ(out, std::vector<float>(16, 0.25f)) << "nothing is written for " << frames << " frames";
             }
             std::vector<float> in(64, 0.5f), out(64, 0.25f);
             std::vector<float*> outputs(product.channels, out.data());
             std::vector<float*> missing(product.channels, nullptr);
             effect.ProcessReplacing(nullptr, outputs.data(), 64);
             EXPECT_EQ(out, std::vector<float>(64, 0.0f)) << "silence without input buffers";
             effect.ProcessReplacing(missing.data(), outputs.data(), 64);
             effect.ProcessReplacing(missing.data(), nullptr, 64);
             effect.ProcessAccumulating(nullptr, nullptr, 64);
             effect.ProcessAccumulating(missing.data(), missing.data(), 64);
             effect.Suspend();
         }},
        {"mains switched on every block",
         [](Effect& effect, const SPluginProduct& product)
         {
             for (int block = 0; block < 8; ++block)
             {
                 if (block % 2 == 0)
                     effect.Resume();
                 else
                     effect.Suspend();
                 EXPECT_TRUE(AllFinite(ProcessOnce(effect, product, 100)));
             }
         }},
    };
    for (const SPluginProduct& product : PluginProducts())
    {
        CInstalledPlugin plugin(product.library, product.name);
        const CLibraryPin pin(plugin.Library());
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(product.name) + ": " + c.name);
            Host host;
            std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
            ASSERT_TRUE(effect);
            c.misuse(*effect, product);
            ExpectProcessingIntact(*effect, product);
        }
    }
}

TEST(HostMisuse, BlocksLongerThanAnnouncedAreProcessedWhole)
{
    const TestHost::ProcessCall calls[] = {TestHost::ProcessCall::Replacing, TestHost::ProcessCall::InPlace,
                                           TestHost::ProcessCall::Accumulating};
    for (const SPluginProduct& product : PluginProducts())
    {
        CInstalledPlugin plugin(product.library, product.name);
        const CLibraryPin pin(plugin.Library());
        for (const TestHost::ProcessCall call : calls)
        {
            for (const bool bypassFade : {false, true})
            {
                SCOPED_TRACE(std::string(product.name) + " call " + std::to_string(static_cast<int>(call)) +
                             (bypassFade ? " with a bypass fade" : ""));
                // A host that announced its blocks, and one that announced
                // blocks of 32 frames and then sends 8192.
                AudioData outputs[2];
                for (int announced : {8192, 32})
                {
                    Host host;
                    std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
                    ASSERT_TRUE(effect);
                    ApplyReferenceSettings(*effect);
                    effect->SetSampleRate(44100.0f);
                    effect->SetBlockSize(announced);
                    effect->Resume();
                    AudioData& output = outputs[announced == 8192 ? 0 : 1];
                    output = ProcessOnce(*effect, product, 8192, call);
                    if (bypassFade)
                        effect->SetParameter(0, 1.0f);
                    const AudioData second = ProcessOnce(*effect, product, 8192, call);
                    for (int c = 0; c < product.channels; ++c)
                        output.channels[c].insert(output.channels[c].end(), second.channels[c].begin(),
                                                  second.channels[c].end());
                    effect->Suspend();
                    ExpectProcessingIntact(*effect, product);
                }
                EXPECT_TRUE(AllFinite(outputs[0]));
                EXPECT_TRUE(outputs[0].channels == outputs[1].channels);
            }
        }
    }
}

TEST(HostMisuse, ParameterAndProgramNumbersOutOfRangeChangeNothing)
{
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        const int32_t params = effect->ParameterCount();
        const int32_t programs = effect->ProgramCount();
        effect->SetProgram(3);
        const std::string state = ProgramChunkText(*effect);
        const std::string bank = BankChunkText(*effect);

        for (const int32_t index : {-1, -2, INT_MIN, params, params + 1, 9999, INT_MAX})
        {
            SCOPED_TRACE(index);
            effect->SetParameter(index, 0.7f);
            effect->Record()->setParameter(effect->Record(), index, 0.7f);
            EXPECT_EQ(effect->GetParameter(index), 0.0f);
            for (const int32_t opcode : {effGetParamLabel, effGetParamDisplay, effGetParamName})
            {
                CGuardedText text(kVstParameterTextSize);
                effect->Dispatch(opcode, index, 0, text.Data());
                EXPECT_TRUE(text.Empty()) << "opcode " << opcode;
            }
            EXPECT_EQ(effect->Dispatch(effCanBeAutomated, index), 0);
        }
        for (const int32_t program : {-1, INT_MIN, programs, programs + 1, 9999, INT_MAX})
        {
            SCOPED_TRACE(program);
            CGuardedText text(kVstProgramNameSize);
            EXPECT_EQ(effect->Dispatch(effGetProgramNameIndexed, program, 0, text.Data()), 0);
            EXPECT_TRUE(text.Empty());
        }
        // Values that are not finite are ignored.
        for (int32_t index = 0; index < params; ++index)
            for (const float value : {kNaN, kInfinity, -kInfinity})
                effect->SetParameter(index, value);
        EXPECT_EQ(ProgramChunkText(*effect), state);
        EXPECT_EQ(BankChunkText(*effect), bank);
        EXPECT_EQ(effect->Program(), 3);

        // Program numbers outside the bank select program 0, also when they
        // do not fit in 32 bits.
        for (const intptr_t program : {intptr_t(-1), intptr_t(INT_MIN), intptr_t(programs), intptr_t(INT_MAX),
                                       INTPTR_MIN, INTPTR_MAX, intptr_t(1) << 40, -(intptr_t(1) << 40) + 3})
        {
            SCOPED_TRACE(program);
            effect->SetProgram(3);
            effect->Dispatch(effSetProgram, 0, program);
            EXPECT_EQ(effect->Program(), 0);
            EXPECT_EQ(effect->ProgramName(), "Default");
        }
        ExpectProcessingIntact(*effect, product);
    }
}

TEST(HostMisuse, EveryTextAnswerFitsTheInterfaceBuffer)
{
    // Names longer than every buffer, in characters of one to four bytes
    // placed so that each cut falls inside a character.
    const std::vector<std::string> names = {
        std::string(300, 'x'),
        Repeat("a", "\xC3\xA9", 60),          // e acute, two bytes
        Repeat("ab", "\xE2\x82\xAC", 40),      // euro sign, three bytes
        Repeat("abc", "\xF0\x9D\x84\x9E", 40), // G clef, four bytes
    };
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);

        for (const std::string& name : names)
        {
            std::vector<char> copy(name.begin(), name.end());
            copy.push_back('\0');
            effect->Dispatch(effSetProgramName, 0, 0, copy.data());
            // The name is stored whole: a program chunk carries it.
            EXPECT_NE(ProgramChunkText(*effect).find(name), std::string::npos);

            for (const bool indexed : {false, true})
            {
                CGuardedText text(kVstProgramNameSize);
                if (indexed)
                    EXPECT_EQ(effect->Dispatch(effGetProgramNameIndexed, 0, 0, text.Data()), 1);
                else
                    effect->Dispatch(effGetProgramName, 0, 0, text.Data());
                ASSERT_TRUE(text.Intact());
                EXPECT_TRUE(IsWholeUtf8(text.Text())) << text.Text();
                EXPECT_EQ(name.compare(0, text.Text().size(), text.Text()), 0);
                EXPECT_GE(text.Text().size(), static_cast<size_t>(kVstProgramNameSize - 4));
            }
            // The same name kept in the bank for another program.
            effect->SetProgram(5);
            CGuardedText stored(kVstProgramNameSize);
            EXPECT_EQ(effect->Dispatch(effGetProgramNameIndexed, 0, 0, stored.Data()), 1);
            ASSERT_TRUE(stored.Intact());
            EXPECT_TRUE(IsWholeUtf8(stored.Text()));
            EXPECT_EQ(name.compare(0, stored.Text().size(), stored.Text()), 0);
            effect->SetProgram(0);
        }

        // Parameter texts at values far outside the normal range.
        for (int32_t index = 0; index < effect->ParameterCount(); ++index)
        {
            for (const float value : {-1e30f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e30f,
                                      std::numeric_limits<float>::denorm_min()})
            {
                effect->SetParameter(index, value);
                for (const int32_t opcode : {effGetParamLabel, effGetParamDisplay, effGetParamName})
                {
                    CGuardedText text(kVstParameterTextSize);
                    effect->Dispatch(opcode, index, 0, text.Data());
                    ASSERT_TRUE(text.Intact()) << "parameter " << index << " opcode " << opcode << " value " << value;
                    EXPECT_TRUE(IsWholeUtf8(text.Text()));
                }
            }
        }

        // The effect's names.
        struct SNameBuffer
        {
            int32_t opcode;
            size_t size;
        };
        for (const SNameBuffer buffer : {SNameBuffer{effGetEffectName, kVstEffectNameSize},
                                         SNameBuffer{effGetVendorString, kVstVendorStringSize},
                                         SNameBuffer{effGetProductString, kVstProductStringSize}})
        {
            CGuardedText text(buffer.size);
            EXPECT_EQ(effect->Dispatch(buffer.opcode, 0, 0, text.Data()), 1);
            EXPECT_TRUE(text.Intact()) << "opcode " << buffer.opcode;
            EXPECT_FALSE(text.Text().empty());
        }
        ExpectProcessingIntact(*effect, product);
    }
}

TEST(HostMisuse, HostValuesOutsideZeroToOneActAsTheNearestEdge)
{
    // Each value is set on every parameter of one instance, and its nearest
    // edge on another: once before the stream starts, and again (after a
    // move to the middle) between two blocks, so that the equaliser also
    // ramps towards it. The two outputs must be the same, block for block.
    // Each edge is rendered once per parameter and compared with every
    // value beyond it: just past the edge, well past it (a negative value,
    // which a logarithmic range cannot take) and far past it (a value that
    // overflows when scaled to the parameter's range).
    struct SCase
    {
        float value;
        float edge;
    };
    const SCase cases[] = {{-1.0f, 0.0f}, {-0.01f, 0.0f}, {1.5f, 1.0f}, {1e30f, 1.0f}};
    const int kBlock = 256;
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        const CLibraryPin pin(plugin.Library());
        Host host;
        const AudioData input = ProbeSignal(product.channels);
        std::unique_ptr<Effect> probe = LoadPlugin(host, plugin);
        ASSERT_TRUE(probe);
        const int32_t params = probe->ParameterCount();
        probe.reset();
        for (int32_t index = 0; index < params; ++index)
        {
            auto render = [&](float value, float& seen)
            {
                std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
                if (!effect)
                    return AudioData();
                effect->SetParameter(index, value);
                seen = effect->GetParameter(index);
                TestHost::RenderOptions options;
                options.blockSize = kBlock;
                options.beforeBlock = [&](Effect& e, int64_t frame)
                {
                    if (frame == 4 * kBlock)
                        e.SetParameter(index, 0.5f);
                    else if (frame == 6 * kBlock)
                        e.SetParameter(index, value);
                };
                AudioData output;
                std::string error;
                EXPECT_TRUE(effect->Render(input, options, output, error)) << error;
                return output;
            };
            AudioData edges[2];
            for (const int edge : {0, 1})
            {
                float seenEdge = -1.0f;
                edges[edge] = render(static_cast<float>(edge), seenEdge);
                EXPECT_EQ(seenEdge, static_cast<float>(edge)) << "parameter " << index;
            }
            for (const SCase& c : cases)
            {
                SCOPED_TRACE(testing::Message() << "parameter " << index << " = " << c.value);
                float seenOutside = -1.0f;
                const AudioData outside = render(c.value, seenOutside);
                const AudioData& edge = edges[c.edge == 0.0f ? 0 : 1];
                EXPECT_EQ(seenOutside, c.edge) << "getParameter answers the value in use";
                ASSERT_EQ(outside.channels.size(), edge.channels.size());
                EXPECT_TRUE(AllFinite(outside));
                for (size_t ch = 0; ch < outside.channels.size(); ++ch)
                    for (size_t start = 0; start < outside.channels[ch].size(); start += kBlock)
                    {
                        const size_t end = std::min(start + kBlock, outside.channels[ch].size());
                        ASSERT_TRUE(std::equal(outside.channels[ch].begin() + start,
                                               outside.channels[ch].begin() + end,
                                               edge.channels[ch].begin() + start))
                            << "channel " << ch << ", block from frame " << start;
                    }
            }
        }
    }
}
