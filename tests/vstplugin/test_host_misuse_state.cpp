// What a careless host does to the plug-ins' state and to their libraries:
// broken chunks, chunks of the other plug-in or of the other kind, stored
// values out of range, instances never closed, a library unloaded right
// after scanning, and the two plug-ins side by side in one process. Each
// gets its defined answer, and the processing afterwards is that of a fresh
// instance.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "HostMisuseSupport.h"

using namespace ZarvoTest;
using TestHost::AudioData;
using TestHost::Effect;
using TestHost::Host;

TEST(HostMisuse, BrokenChunksGetTheirDefinedAnswers)
{
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        const CLibraryPin pin(plugin.Library());
        std::vector<char> program;
        std::vector<char> bank;
        {
            Host host;
            std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
            ASSERT_TRUE(effect);
            ApplyReferenceSettings(*effect);
            ASSERT_TRUE(effect->GetChunk(true, program));
            ASSERT_TRUE(effect->GetChunk(false, bank));
        }

        std::mt19937 random(11);
        auto randomBytes = [&](size_t size)
        {
            std::vector<char> bytes(size);
            for (char& byte : bytes)
                byte = static_cast<char>(random());
            return bytes;
        };
        auto text = [](const std::string& s) { return std::vector<char>(s.begin(), s.end()); };
        struct SCase
        {
            std::string name;
            std::vector<char> bytes;
        };
        const std::vector<SCase> cases = {
            {"half a program chunk", std::vector<char>(program.begin(), program.begin() + program.size() / 2)},
            {"half a bank chunk", std::vector<char>(bank.begin(), bank.begin() + bank.size() / 2)},
            {"a program chunk without its last 20 bytes", std::vector<char>(program.begin(), program.end() - 20)},
            {"one byte", text("<")},
            {"a NUL", std::vector<char>(1, '\0')},
            {"not XML", text("this is not a chunk")},
            {"random bytes", randomBytes(100)},
            {"many random bytes", randomBytes(20000)},
            {"random bytes behind a declaration", [&] {
                 std::vector<char> bytes = text("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset>");
                 const std::vector<char> tail = randomBytes(500);
                 bytes.insert(bytes.end(), tail.begin(), tail.end());
                 return bytes;
             }()},
            {"an unclosed element", text("<Preset><progName>x</progName>")},
            {"a doctype with an entity", text("<!DOCTYPE Preset [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                              "<Preset><progName>&e;</progName></Preset>")},
        };

        // One instance takes every broken chunk in turn: after each, its
        // state and processing are checked, so that what one refusal left
        // behind shows at once.
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        for (const SCase& c : cases)
        {
            for (const bool isProgram : {true, false})
            {
                SCOPED_TRACE(c.name + (isProgram ? " as a program chunk" : " as a bank chunk"));
                effect->SetProgram(2);
                effect->SetParameter(3, 0.9f);
                const std::string state = ProgramChunkText(*effect);
                const std::string before = BankChunkText(*effect);
                EXPECT_EQ(effect->SetChunk(c.bytes, isProgram), 0);
                // Nothing changes: not the program in use, its state, nor
                // the other programs.
                EXPECT_EQ(effect->Program(), 2);
                EXPECT_EQ(ProgramChunkText(*effect), state);
                EXPECT_EQ(BankChunkText(*effect), before);
                ExpectProcessingIntact(*effect, product);
            }
        }

        // Sizes that no chunk has: nothing changes.
        effect->SetProgram(2);
        const std::string state = ProgramChunkText(*effect);
        for (const bool isProgram : {true, false})
        {
            EXPECT_EQ(effect->Dispatch(effSetChunk, isProgram ? 1 : 0, 0, program.data()), 0);
            EXPECT_EQ(effect->Dispatch(effSetChunk, isProgram ? 1 : 0, -1, program.data()), 0);
            EXPECT_EQ(effect->Dispatch(effSetChunk, isProgram ? 1 : 0, INTPTR_MIN, program.data()), 0);
            EXPECT_EQ(effect->Dispatch(effSetChunk, isProgram ? 1 : 0, 100, nullptr), 0);
            EXPECT_EQ(effect->Dispatch(effGetChunk, isProgram ? 1 : 0, 0, nullptr), 0);
        }
        EXPECT_EQ(effect->Program(), 2);
        EXPECT_EQ(ProgramChunkText(*effect), state);
        ExpectProcessingIntact(*effect, product);
    }
}

TEST(HostMisuse, StoredValuesOutsideTheirRangesAreBroughtIntoRange)
{
    // Gain above its maximum, frequency below its minimum, values that are
    // not numbers, and a bypass of 7.
    const std::string text = "<?xml version=\"1.0\"?><Preset><version>2</version><progName>Wild</progName>"
                             "<bypass>7</bypass><inputParams><paramCount>6</paramCount><param0>1e30</param0>"
                             "<param1>2</param1><param2>nan</param2><param3>-inf</param3><param4>1e39</param4>"
                             "<param5>-1e30</param5></inputParams></Preset>";
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        std::vector<float> defaults;
        for (int32_t i = 0; i < effect->ParameterCount(); ++i)
            defaults.push_back(effect->GetParameter(i));
        EXPECT_EQ(effect->SetChunk(std::vector<char>(text.begin(), text.end()), true), 1);
        EXPECT_EQ(effect->GetParameter(0), 1.0f);
        EXPECT_EQ(effect->GetParameter(1), 1.0f);
        EXPECT_EQ(effect->GetParameter(2), 0.0f);
        EXPECT_EQ(effect->GetParameter(3), defaults[3]);
        EXPECT_EQ(effect->GetParameter(4), defaults[4]);
        EXPECT_EQ(effect->GetParameter(5), defaults[5]) << "1e39 is no float";
        EXPECT_EQ(effect->GetParameter(6), 0.0f);
        // The state written back holds values inside the ranges.
        EXPECT_EQ(ProgramChunkText(*effect).find("1e+30"), std::string::npos);
        effect->SetParameter(0, 0.0f);
        const AudioData output = RenderStream(*effect, ProbeSignal(product.channels), 256);
        EXPECT_TRUE(AllFinite(output));
        ExpectProcessingIntact(*effect, product);
    }
}

TEST(HostMisuse, ChunksOfTheOtherPluginAndOfTheOtherKind)
{
    const SPluginProduct& stereo = PluginProducts()[0];
    const SPluginProduct& mono = PluginProducts()[1];
    const SReference& stereoReference = ReferenceOf(stereo);
    const SReference& monoReference = ReferenceOf(mono);
    // Both plug-ins share their parameters, so each takes the other's
    // program chunk as its own settings.
    for (const auto& [product, foreign] : {std::make_pair(&stereo, &monoReference.settings),
                                           std::make_pair(&mono, &stereoReference.settings)})
    {
        SCOPED_TRACE(product->name);
        CInstalledPlugin plugin(product->library, product->name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->SetChunk(*foreign, true), 1);
        const AudioData output = RenderStream(*effect, ProbeSignal(product->channels), 256);
        EXPECT_TRUE(output.channels == ReferenceOf(*product).output.channels);

        // The other plug-in's bank replaces the bank as it is.
        std::vector<char> foreignBank;
        {
            const SPluginProduct& other = product == &stereo ? mono : stereo;
            CInstalledPlugin otherPlugin(other.library, other.name);
            Host otherHost;
            std::unique_ptr<Effect> otherEffect = LoadPlugin(otherHost, otherPlugin);
            ASSERT_TRUE(otherEffect);
            otherEffect->SetProgram(7);
            otherEffect->SetParameter(1, 0.1f);
            ASSERT_TRUE(otherEffect->GetChunk(false, foreignBank));
        }
        effect->SetProgram(7);
        EXPECT_EQ(effect->SetChunk(foreignBank, false), 1);
        EXPECT_EQ(effect->Program(), 7);
        EXPECT_FLOAT_EQ(effect->GetParameter(1), 0.1f);
        ExpectProcessingIntact(*effect, *product);
    }

    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        CInstalledPlugin plugin(product.library, product.name);
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
        ASSERT_TRUE(effect);
        std::vector<char> bank;
        ASSERT_TRUE(effect->GetChunk(false, bank));
        const std::string freshBank(bank.begin(), bank.end());

        // XML that parses but is no chunk of the kind asked for answers 0
        // and changes nothing: a bank needs a program element ("Preset"
        // and a number) under whatever root, a program the root "Preset".
        const auto chunk = [](const std::string& text) { return std::vector<char>(text.begin(), text.end()); };
        struct SRefused
        {
            const char* name;
            std::vector<char> text;
            bool program;
        };
        const SRefused refused[] = {
            {"another root without programs, as a bank", chunk("<Settings><gain>3</gain></Settings>"), false},
            {"an empty bank", chunk("<Presets/>"), false},
            {"a bank whose elements only look like programs",
             chunk("<Presets><Preset>1</Preset><PresetX/><PresetCount>3</PresetCount></Presets>"), false},
            {"a bank of a program past the bank's", chunk("<Presets><Preset99999/></Presets>"), false},
            {"a bank of a program past 32 bits", chunk("<Presets><Preset4294967299/></Presets>"), false},
            {"a bank of programs written otherwise",
             chunk("<Presets><Preset016/><Preset-1/><Preset+2/><Preset16/></Presets>"), false},
            {"a program chunk as a bank", ReferenceOf(product).settings, false},
            {"a bare root, as a bank", chunk("<Bank/>"), false},
            {"a foreign program chunk", chunk("<?xml version=\"1.0\"?><Settings><gain>3</gain></Settings>"),
             true},
            {"a bank as a program chunk", bank, true},
        };
        effect->SetProgram(2);
        effect->SetParameter(1, 0.2f);
        char mine[] = "Mine";
        effect->Dispatch(effSetProgramName, 0, 0, mine);
        const std::string before = BankChunkText(*effect);
        for (const SRefused& c : refused)
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(effect->SetChunk(c.text, c.program), 0);
            EXPECT_EQ(effect->Program(), 2);
            EXPECT_FLOAT_EQ(effect->GetParameter(1), 0.2f);
            EXPECT_EQ(effect->ProgramName(), "Mine");
            EXPECT_EQ(BankChunkText(*effect), before);
        }
        effect->SetProgram(0);

        // A bank under another root (as the factory presets file's may be)
        // loads, and so does a program with only its root.
        std::string otherRoot = freshBank.substr(0, freshBank.size() - 1);
        const size_t open = otherRoot.find("<Presets>");
        const size_t close = otherRoot.rfind("</Presets>");
        ASSERT_NE(open, std::string::npos);
        ASSERT_NE(close, std::string::npos);
        otherRoot.replace(close, 10, "</FactoryBank>");
        otherRoot.replace(open, 9, "<FactoryBank>");
        EXPECT_EQ(effect->SetChunk(chunk(otherRoot), false), 1);
        EXPECT_EQ(effect->ProgramNameIndexed(3), "Low Pass");
        EXPECT_NE(BankChunkText(*effect).find("<FactoryBank>"), std::string::npos);
        EXPECT_EQ(effect->SetChunk(chunk("<Preset/>"), true), 1);
        EXPECT_FLOAT_EQ(effect->GetParameter(1), 0.5f);
        EXPECT_EQ(effect->ProgramName(), "Default");
        // A bank that holds one program of the bank's loads; the others are
        // "User", and a stored program without a name is "Default" wherever
        // it is read.
        EXPECT_EQ(
            effect->SetChunk(chunk("<Presets><Preset15><version>2</version></Preset15></Presets>"), false),
            1);
        EXPECT_EQ(effect->ProgramNameIndexed(15), "Default");
        EXPECT_EQ(effect->ProgramNameIndexed(14), "User");
        effect->SetProgram(15);
        EXPECT_EQ(effect->ProgramName(), "Default");
        effect->SetProgram(14);
        EXPECT_EQ(effect->ProgramNameIndexed(15), "Default");
        effect->SetProgram(0);
        EXPECT_EQ(effect->SetChunk(bank, false), 1);
        EXPECT_EQ(BankChunkText(*effect), freshBank);
        ExpectProcessingIntact(*effect, product);
    }
}

TEST(HostMisuse, AHostThatNeverClosesItsInstancesStillExitsCleanly)
{
    // Each instance is left open with its library loaded; the process then
    // ends through exit, which runs the libraries' static destructors while
    // the instances (and a script model's loop thread) still exist. The
    // child process starts afresh, since this one has threads.
    // The instances stay reachable; what the system's crypto library keeps
    // for threads at exit is no leak of ours. (In a build with the leak
    // checker, its scan at exit also gives a running loop thread time to
    // show a use of destroyed objects.)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CScratchFolder scratch;
    WriteTextFile(scratch / "leaks.supp", "leak:libcrypto.so\n");
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    const std::string savedOptions = leakOptions != nullptr ? leakOptions : "";
    const std::string suppressions = "suppressions=" + (scratch / "leaks.supp");
    setenv("LSAN_OPTIONS", (savedOptions.empty() ? suppressions : savedOptions + ":" + suppressions).c_str(), 1);
    std::vector<std::unique_ptr<CInstalledPlugin>> plugins;
    for (const SPluginProduct& product : PluginProducts())
    {
        plugins.emplace_back(new CInstalledPlugin(product.library, product.name));
        mkdir((plugins.back()->DataFolder() + "/Model").c_str(), 0755);
        WriteTextFile(plugins.back()->DataFolder() + "/Model/model.model",
                      "<MODEL><PARAM id=\"level\" min=\"-40\" max=\"40\" default=\"0\" persistent=\"true\"/>"
                      "<PARAM_LINK from=\"dsp.input1\" to=\"level\"/></MODEL>");
    }
    struct SCase
    {
        const char* name;
        bool process;
        bool suspend;
    };
    for (const SCase c : {SCase{"open only", false, false}, SCase{"processing", true, false},
                          SCase{"suspended", true, true}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                static Host* host = new Host;
                static std::vector<Effect*>* leftOpen = new std::vector<Effect*>;
                for (size_t i = 0; i < plugins.size(); ++i)
                {
                    std::string error;
                    Effect* effect = host->Load(plugins[i]->Library(), error).release();
                    if (effect == nullptr)
                        std::_Exit(3);
                    leftOpen->push_back(effect);
                    effect->Open();
                    if (c.process)
                    {
                        effect->SetSampleRate(48000.0f);
                        effect->SetBlockSize(128);
                        effect->Resume();
                        ProcessOnce(*effect, PluginProducts()[i], 128);
                        std::vector<char> chunk;
                        effect->GetChunk(false, chunk);
                    }
                    if (c.suspend)
                        effect->Suspend();
                }
                // This child ran the test from its start and ends without
                // unwinding: its own copies go first (the libraries stay
                // mapped).
                plugins.clear();
                scratch.Remove();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    if (leakOptions != nullptr)
        setenv("LSAN_OPTIONS", savedOptions.c_str(), 1);
    else
        unsetenv("LSAN_OPTIONS");
}

TEST(HostMisuse, ALibraryUnloadedRightAfterScanningLeavesNoThreadAndNoMapping)
{
    for (const SPluginProduct& product : PluginProducts())
    {
        for (const bool withModel : {false, true})
        {
            SCOPED_TRACE(std::string(product.name) + (withModel ? " with a script model" : ""));
            CInstalledPlugin plugin(product.library, product.name);
            if (withModel)
            {
                mkdir((plugin.DataFolder() + "/Model").c_str(), 0755);
                WriteTextFile(plugin.DataFolder() + "/Model/model.model",
                              "<MODEL><PARAM id=\"level\" min=\"-40\" max=\"40\" default=\"0\"/></MODEL>");
            }
            const int threadsBefore = TestHost::CountProcessThreads();
            for (int round = 0; round < 3; ++round)
            {
                Host host;
                std::unique_ptr<Effect> effect = LoadPlugin(host, plugin);
                ASSERT_TRUE(effect);
                // A scanner: the category before open, a few questions,
                // mains off, close, and the library goes at once.
                effect->Dispatch(effGetPlugCategory);
                effect->Open();
                effect->DispatchText(effGetEffectName);
                effect->DispatchText(effGetVendorString);
                effect->CanDo("receiveVstMidiEvent");
                effect->Suspend();
                effect->Close();
                EXPECT_EQ(TestHost::CountProcessThreads(), threadsBefore) << "round " << round;
                EXPECT_FALSE(LibraryIsLoaded(plugin.Library())) << "round " << round;
            }
        }
    }
}

TEST(HostMisuse, StereoAndMonoSideBySideKeepTheirOwnSettingsAndUnloadCleanly)
{
    const SPluginProduct& stereo = PluginProducts()[0];
    const SPluginProduct& mono = PluginProducts()[1];
    CInstalledPlugin stereoPlugin(stereo.library, stereo.name);
    CInstalledPlugin monoPlugin(mono.library, mono.name);

    // Settings of each: stereo on factory program 4 with a changed gain,
    // mono on program 9 restored from a chunk with bypass on a band.
    std::vector<char> monoSettings;
    {
        Host maker;
        std::unique_ptr<Effect> effect = LoadPlugin(maker, monoPlugin);
        ASSERT_TRUE(effect);
        effect->SetProgram(9);
        effect->SetParameter(6, 0.8f);
        ASSERT_TRUE(effect->GetChunk(true, monoSettings));
    }
    auto setUpStereo = [](Effect& effect)
    {
        effect.SetProgram(4);
        effect.SetParameter(1, 0.3f);
    };
    auto setUpMono = [&](Effect& effect) { EXPECT_EQ(effect.SetChunk(monoSettings, true), 1); };

    const int blocks = 24;
    const int block = 192;
    const AudioData stereoInput = ProbeSignal(2, blocks * block);
    const AudioData monoInput = ProbeSignal(1, blocks * block);

    // Each alone.
    AudioData stereoAlone, monoAlone;
    {
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, stereoPlugin);
        ASSERT_TRUE(effect);
        setUpStereo(*effect);
        stereoAlone = RenderStream(*effect, stereoInput, block);
    }
    {
        Host host;
        std::unique_ptr<Effect> effect = LoadPlugin(host, monoPlugin);
        ASSERT_TRUE(effect);
        setUpMono(*effect);
        monoAlone = RenderStream(*effect, monoInput, block);
    }

    const int threadsBefore = TestHost::CountProcessThreads();
    {
        Host host;
        std::unique_ptr<Effect> left = LoadPlugin(host, stereoPlugin);
        std::unique_ptr<Effect> right = LoadPlugin(host, monoPlugin);
        ASSERT_TRUE(left && right);
        setUpStereo(*left);
        setUpMono(*right);
        EXPECT_EQ(left->Program(), 4);
        EXPECT_EQ(right->Program(), 0);
        EXPECT_FLOAT_EQ(left->GetParameter(1), 0.3f);
        EXPECT_FLOAT_EQ(right->GetParameter(6), 0.8f);
        EXPECT_NE(left->GetParameter(6), 0.8f);
        EXPECT_EQ(left->Info().numInputs, 2);
        EXPECT_EQ(right->Info().numInputs, 1);
        // A change on one never reaches the other.
        const std::string rightState = ProgramChunkText(*right);
        const float leftGain = left->GetParameter(1);
        left->SetParameter(1, 0.9f);
        left->Dispatch(effSetBypass, 0, 1);
        EXPECT_EQ(ProgramChunkText(*right), rightState);
        EXPECT_EQ(right->GetParameter(0), 0.0f);
        left->SetParameter(1, leftGain);
        left->Dispatch(effSetBypass, 0, 0);

        // Interleaved blocks, each plug-in on its own stream.
        AudioData stereoOut = AudioData::Silence(2, 44100.0, blocks * block);
        AudioData monoOut = AudioData::Silence(1, 44100.0, blocks * block);
        for (Effect* effect : {left.get(), right.get()})
        {
            effect->SetSampleRate(44100.0f);
            effect->SetBlockSize(block);
            effect->Resume();
        }
        for (int b = 0; b < blocks; ++b)
        {
            for (int which = 0; which < 2; ++which)
            {
                const AudioData& input = which == 0 ? stereoInput : monoInput;
                AudioData& output = which == 0 ? stereoOut : monoOut;
                std::vector<std::vector<float>> in(input.channels.size()), out(input.channels.size());
                std::vector<float*> inputs, outputs;
                for (size_t c = 0; c < input.channels.size(); ++c)
                {
                    in[c].assign(input.channels[c].begin() + b * block, input.channels[c].begin() + (b + 1) * block);
                    out[c].assign(block, 0.0f);
                    inputs.push_back(in[c].data());
                    outputs.push_back(out[c].data());
                }
                (which == 0 ? *left : *right).ProcessReplacing(inputs.data(), outputs.data(), block);
                for (size_t c = 0; c < out.size(); ++c)
                    std::copy(out[c].begin(), out[c].end(), output.channels[c].begin() + b * block);
            }
        }
        left->Suspend();
        right->Suspend();
        EXPECT_TRUE(stereoOut.channels == stereoAlone.channels);
        EXPECT_TRUE(monoOut.channels == monoAlone.channels);
        EXPECT_NE(ProgramChunkText(*left), ProgramChunkText(*right));

        // The stereo library goes first; the mono one still reads and
        // writes its chunks and processes.
        left->Close();
        EXPECT_FALSE(LibraryIsLoaded(stereoPlugin.Library()));
        EXPECT_TRUE(LibraryIsLoaded(monoPlugin.Library()));
        EXPECT_EQ(right->SetChunk(monoSettings, true), 1);
        EXPECT_TRUE(RenderStream(*right, monoInput, block).channels == monoAlone.channels);
        right->Close();
    }
    EXPECT_FALSE(LibraryIsLoaded(monoPlugin.Library()));
    EXPECT_EQ(TestHost::CountProcessThreads(), threadsBefore);
}
