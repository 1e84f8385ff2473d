// The mono plug-in's about box, what its editor's commands tell the host,
// and the manual built beside both plug-ins.
#include "EditorTestSupport.h"

#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <thread>

using namespace EditorTest;

namespace
{

TEST_F(EditorFixture, TheMonoAboutBoxNamesItsProductVersionAndEngine)
{
    ASSERT_EQ(Open(*effect), 1);
    const std::string product = Plug(*effect).GetInternals().GetConnections().GetProductInfo()->GetName();
    EXPECT_NE(product.find("Mono"), std::string::npos);
    EXPECT_EQ(std::string(editor->GetAboutTitle().GetString()), "About " + product);
    const std::string text = editor->GetAboutText().GetString();
    EXPECT_EQ(text.rfind(product + " (v3.53)\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nSkinning engine version: 1.7\n"), std::string::npos);
    EXPECT_EQ(text.find("\nSkin: "), std::string::npos) << "the test skin sets no name";
}

// Two mono instances as a host runs them for a stereo track: the editor of
// the first shows, and every automation of the first is passed on to the
// second.
class HostToldFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        second = MakeEffect();
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(Open(*effect), 1);
        inputs = Plug(*effect).GetInternals().GetInputParamInfos().GetCount();
        ASSERT_EQ(inputs, 7) << "bypass and the six equaliser inputs";
    }

    std::vector<float> Values(TestHost::Effect& target)
    {
        std::vector<float> values;
        for (int i = 0; i < inputs; ++i)
            values.push_back(target.GetParameter(i));
        return values;
    }
    // The first instance's calls of the editing kinds, in order.
    std::vector<TestHost::HostCall> EditCalls()
    {
        std::vector<TestHost::HostCall> edits;
        for (const TestHost::HostCall& call : host.Calls())
            if (call.effect == effect->Record() &&
                (call.opcode == audioMasterAutomate || call.opcode == audioMasterBeginEdit ||
                 call.opcode == audioMasterEndEdit || call.opcode == audioMasterUpdateDisplay))
                edits.push_back(call);
        return edits;
    }
    // What the host does with the first instance's automation.
    void PassOnAutomation()
    {
        for (const TestHost::HostCall& call : host.CallsOf(audioMasterAutomate))
            if (call.effect == effect->Record())
                second->SetParameter(call.index, call.opt);
    }
    void PumpSome()
    {
        for (int i = 0; i < 5; ++i)
            Pump();
    }

    TestHost::Effect* second = nullptr;
    int inputs = 0;
};

std::string PresetFile(const std::string& name, const std::string& bypass, const std::vector<float>& values)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset><version>2</version><progName>" << name
         << "</progName><bypass>" << bypass << "</bypass><inputParams><paramCount>" << values.size()
         << "</paramCount>";
    for (size_t i = 0; i < values.size(); ++i)
        text << "<param" << i << ">" << values[i] << "</param" << i << ">";
    text << "</inputParams></Preset>\n";
    return text.str();
}

TEST_F(HostToldFixture, EachEditorCommandTellsTheHostEveryChangedValueAndTheSecondInstanceFollows)
{
    CScratchFolder folder;
    const std::string mine = folder.GetPath() + "/mine.preset";
    const std::string gainOnly = folder.GetPath() + "/gain-only.preset";
    WriteFile(mine, PresetFile("Mine", "1", {-6.0f, 1500.0f, 2.0f, 3.0f, -3.0f, 10.0f}));
    // Only the pre-gain differs from "Mine".
    WriteFile(gainOnly, PresetFile("Mine", "1", {7.0f, 1500.0f, 2.0f, 3.0f, -3.0f, 10.0f}));
    auto load = [&](const std::string& path)
    {
        return [this, path]
        {
            D::Headless::QueueFileDialogAnswer(path.c_str());
            editor->GetAction("LoadPreset")->Execute();
        };
    };
    auto history = [this](const char* action)
    { return [this, action] { editor->GetAction(action)->Execute(); }; };
    auto factory = [this](int index) { return [this, index] { editor->ApplyFactoryPreset(index); }; };

    struct Case
    {
        const char* command;
        std::function<void()> run;
        bool changes; // some value changes, and so the host is told
    };
    const Case cases[] = {
        {"factory preset Low Pass", factory(2), true},
        {"Undo", history("Undo"), true},
        {"Redo", history("Redo"), true},
        {"factory preset Mid Guitar", factory(6), true},
        {"Load Preset... with bypass on", load(mine), true},
        {"Load Preset... of one other value", load(gainOnly), true},
        {"Load Preset... of the values in use", load(gainOnly), false},
        {"Undo after the loads", history("Undo"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        const std::vector<float> before = Values(*effect);
        host.ClearCalls();
        c.run();
        PumpSome();
        const std::vector<float> after = Values(*effect);

        // One begin, automate and end per changed value, carrying the value
        // that getParameter answers now; then one display update.
        std::vector<TestHost::HostCall> expected;
        for (int i = 0; i < inputs; ++i)
        {
            if (after[i] == before[i])
                continue;
            TestHost::HostCall call;
            call.index = i;
            for (int32_t opcode : {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit})
            {
                call.opcode = opcode;
                call.opt = opcode == audioMasterAutomate ? after[i] : 0.0f;
                expected.push_back(call);
            }
        }
        EXPECT_EQ(expected.empty(), !c.changes);
        if (!expected.empty())
        {
            TestHost::HostCall display;
            display.opcode = audioMasterUpdateDisplay;
            expected.push_back(display);
        }
        const std::vector<TestHost::HostCall> told = EditCalls();
        ASSERT_EQ(told.size(), expected.size());
        for (size_t k = 0; k < told.size(); ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_EQ(TestHost::HostOpcodeName(told[k].opcode), TestHost::HostOpcodeName(expected[k].opcode));
            EXPECT_EQ(told[k].index, expected[k].index);
            EXPECT_EQ(told[k].opt, expected[k].opt);
            EXPECT_EQ(told[k].thread, std::this_thread::get_id()) << "the editor's thread";
        }

        PassOnAutomation();
        EXPECT_EQ(Values(*second), after) << "the second instance follows the first";
    }
    EXPECT_EQ(std::string(Plug(*effect).GetInternals().GetProgramName()), "Mine");
}

TEST_F(HostToldFixture, AHostsOwnProgramChangeOrChunkIsNotToldBack)
{
    std::vector<char> program, bank;
    editor->ApplyFactoryPreset(2);
    ASSERT_TRUE(effect->GetChunk(true, program));
    ASSERT_TRUE(effect->GetChunk(false, bank));
    editor->ApplyFactoryPreset(6);

    const struct
    {
        const char* call;
        std::function<void()> run;
    } cases[] = {
        {"effSetProgram", [&] { effect->SetProgram(5); }},
        {"effSetChunk of a program", [&] { EXPECT_EQ(effect->SetChunk(program, true), 1); }},
        {"effSetProgram back", [&] { effect->SetProgram(0); }},
        {"effSetChunk of a bank", [&] { EXPECT_EQ(effect->SetChunk(bank, false), 1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        const std::vector<float> before = Values(*effect);
        host.ClearCalls();
        c.run();
        PumpSome();
        EXPECT_NE(Values(*effect), before) << "the call changes values";
        EXPECT_TRUE(EditCalls().empty());
    }
}

TEST_F(HostToldFixture, AStateAppliedDuringAKnobDragTellsTheDraggedValueInsideTheDragsGestureOnly)
{
    Zarvo::Audio::Plugin::ICaptureParam& frequency =
        Plug(*effect).GetInternals().GetConnections().GetInputParams()->GetAt(2);
    host.ClearCalls();
    frequency.StartCapture();
    frequency.SetValue(5000.0f);
    editor->ApplyFactoryPreset(6);
    frequency.StopCapture();

    int begins = 0, ends = 0, automations = 0;
    for (const TestHost::HostCall& call : EditCalls())
    {
        if (call.index != 2)
            continue;
        begins += call.opcode == audioMasterBeginEdit;
        ends += call.opcode == audioMasterEndEdit;
        automations += call.opcode == audioMasterAutomate;
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(automations, 2) << "the drag's value, then the preset's";
    const std::vector<TestHost::HostCall> told = EditCalls();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(told.back().opcode, audioMasterEndEdit) << "the drag's gesture ends last";
    PassOnAutomation();
    EXPECT_EQ(Values(*second), Values(*effect));
}

#ifdef ZARVO_BUILT_PLUGINS_DIR
TEST(BuiltManual, EachPluginsDataFolderHoldsAPdfManual)
{
    for (const char* name : {"BrannelEQStereo", "BrannelEQMono"})
    {
        std::ifstream manual(std::string(ZARVO_BUILT_PLUGINS_DIR) + "/" + name + " data/manual.pdf",
                             std::ios::binary);
        ASSERT_TRUE(manual.good()) << name;
        char head[5] = {};
        manual.read(head, 5);
        EXPECT_EQ(std::string(head, 5), "%PDF-") << name;
    }
}
#endif

} // namespace
