// The editor's record asked from another thread (a host's chunk requests
// and program changes): each request waits for a busy editor's thread once
// at most, one from the audio thread never, and all complete at once while
// it pumps; a record set while an editor command or a widget's pop-up menu
// runs waits for its end.
#include "EditorTestSupport.h"

#include "../native/NestedPumpSteps.h"

#include "Platform/Display/Controls/MenuWindow.h"
#include "Platform/Display/Controls/MessageBoxWindow.h"
#include "Zarvo/Serialization/MemDataObject.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace EditorTest;

namespace
{

namespace C = Platform::Display::Controls;
using Zarvo::Serialization::CMemDataObject;

const char kGainSkin[] = R"(<PARAM id="gain" min="0" max="10" default="1" persistent="true"/>)";

std::string GetChunk(TestHost::Effect& effect)
{
    void* data = nullptr;
    const intptr_t size = effect.Dispatch(effGetChunk, 1, 0, &data);
    return size > 0 ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

intptr_t SetChunk(TestHost::Effect& effect, const std::string& chunk)
{
    return effect.Dispatch(effSetChunk, 1, static_cast<intptr_t>(chunk.size()), const_cast<char*>(chunk.data()));
}

// Handles the message boxes that show while it lives, one call per turn of
// the run loop while a box is open: `onBox` answers whether to close the box
// (with its OK button's key). A box counts as new when the back end has
// recorded one more.
class CBoxDriver
{
public:
    explicit CBoxDriver(std::function<bool(C::CMessageBoxWindow&)> onBox) : m_state(std::make_shared<SState>())
    {
        m_state->onBox = std::move(onBox);
        Post(m_state);
    }
    ~CBoxDriver() { m_state->stopped = true; }
    CBoxDriver(const CBoxDriver&) = delete;
    CBoxDriver& operator=(const CBoxDriver&) = delete;

private:
    struct SState
    {
        std::function<bool(C::CMessageBoxWindow&)> onBox;
        size_t closed = 0;
        bool stopped = false;
    };
    static void Post(const std::shared_ptr<SState>& state)
    {
        D::CRunLoop::Get().Post([state] {
            if (state->stopped)
                return;
            C::CMessageBoxWindow* open = C::CMessageBoxWindow::GetOpen();
            const size_t shown = D::Headless::GetMessageBoxes().size();
            if (open != nullptr && shown > state->closed && state->onBox(*open))
            {
                state->closed = shown;
                D::Headless::InjectKey(open->GetWindow(), D::kEventKeyDown, u"\r", u"\r");
            }
            Post(state);
        });
    }

    std::shared_ptr<SState> m_state;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " ") + line;
    return text;
}

// The value of "gain" in a chunk's "GUI" record (-1 when absent).
float GainIn(const std::string& chunk)
{
    const size_t at = chunk.find("gain");
    if (at == std::string::npos)
        return -1.0f;
    const size_t value = chunk.find("<value>", at);
    return value == std::string::npos ? -1.0f : std::stof(chunk.substr(value + 7));
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The editor holds the chunk of the tests' preset skin (60 px wide) with its
// "gain" at 7; `when` names the moment in a failure.
void ExpectPresetChunkShown(CAudioPluginSkinGUI& editor, ModelTypes::Param* gain, const std::string& presetSkin,
                            const char* when)
{
    EXPECT_FALSE(editor.IsUsingDefaultSkin()) << when;
    EXPECT_EQ(std::string(editor.GetSkinPath()), presetSkin) << "the chunk's skin, " << when;
    int width = 0;
    int height = 0;
    editor.GetSize(width, height);
    EXPECT_EQ(width, 60) << when;
    ASSERT_NE(gain, nullptr) << when;
    EXPECT_EQ(gain->GetValue(), 7.0f) << when;
}

TEST_F(EditorFixture, EachRequestFromAnotherThreadWaitsForTheBusyEditorsThreadAtMostOnce)
{
    WriteFile(defaultSkin, SkinText(kGainSkin, kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    gain->SetValue(4.0f);
    const std::string four = GetChunk(*effect);
    EXPECT_FLOAT_EQ(GainIn(four), 4.0f);
    // The last saved record: taken now, on the editor's thread.
    gain->SetValue(8.0f);
    EXPECT_FLOAT_EQ(GainIn(GetChunk(*effect)), 8.0f);
    gain->SetValue(9.0f);

    // The editor's thread is busy (it does not pump) while another thread
    // makes requests: each waits for it once at most (a request that reads
    // the editor's record twice, as a program chunk and a program change
    // do, waits only the first time).
    struct SRequest
    {
        const char* name;
        std::function<void()> run;
    };
    std::vector<char> bank;
    std::string got;
    intptr_t set = 0;
    const SRequest requests[] = {
        {"program chunk", [&] { got = GetChunk(*effect); }},
        {"bank chunk", [&] { effect->GetChunk(false, bank); }},
        {"program change", [&] { effect->SetProgram(effect->Program() == 0 ? 1 : 0); }},
        {"program chunk set", [&] { set = SetChunk(*effect, four); }},
    };
    // A wait for the editor's thread is an ask of its record: counted, not
    // timed, so that a loaded machine cannot make one wait look like two.
    for (const SRequest& request : requests)
    {
        const uint64_t asked = editor->GetRecordAsks().asked;
        std::thread other([&] { request.run(); });
        other.join();
        EXPECT_LE(editor->GetRecordAsks().asked - asked, 1u) << request.name << " waited more than once";
    }
    EXPECT_FLOAT_EQ(GainIn(got), 8.0f) << "the last saved record";
    EXPECT_EQ(set, 1);
    EXPECT_EQ(gain->GetValue(), 9.0f) << "nothing applied before the editor's thread pumps";

    // A record set but not yet applied is what the next request reads, not
    // the last saved one.
    std::thread reader([&] { got = GetChunk(*effect); });
    reader.join();
    EXPECT_FLOAT_EQ(GainIn(got), 4.0f);

    for (int i = 0; i < 5; ++i)
        Pump();
    ASSERT_EQ(FindParam("gain"), gain);
    EXPECT_EQ(gain->GetValue(), 4.0f) << "the set record applied at the pump";
}

// A host that changes the program from the thread that processes audio (a
// MIDI program change) or asks for a chunk there: the editor's thread is
// never waited for; the last saved record is used, and the program's record
// reaches the editor at its next pump.
TEST_F(EditorFixture, RequestsFromTheAudioThreadNeverWaitForTheEditorsThread)
{
    WriteFile(defaultSkin, SkinText(kGainSkin, kDefaultSkinAttributes));
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(64);
    effect->Resume();
    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    // Program 0 holds gain 5, program 1 gain 3 (each stored as the program
    // changes); the last saved record is program 0's.
    gain->SetValue(5.0f);
    effect->SetProgram(1);
    gain->SetValue(3.0f);
    effect->SetProgram(0);
    ASSERT_EQ(gain->GetValue(), 5.0f);
    GetChunk(*effect);

    const int channels = std::max(effect->Record()->numInputs, effect->Record()->numOutputs);
    std::vector<std::vector<float>> buffers(static_cast<size_t>(channels), std::vector<float>(64, 0.0f));
    std::vector<float*> pointers;
    for (auto& buffer : buffers)
        pointers.push_back(buffer.data());
    // A wait for the editor's thread is an ask of its record: counted, not
    // timed.
    uint64_t changeAsks = 0;
    uint64_t chunkAsks = 0;
    std::string got;
    std::thread audio([&] {
        effect->ProcessReplacing(pointers.data(), pointers.data(), 64);
        uint64_t asked = editor->GetRecordAsks().asked;
        effect->SetProgram(1);
        changeAsks = editor->GetRecordAsks().asked - asked;
        asked = editor->GetRecordAsks().asked;
        got = GetChunk(*effect);
        chunkAsks = editor->GetRecordAsks().asked - asked;
        effect->ProcessReplacing(pointers.data(), pointers.data(), 64);
    });
    audio.join();
    EXPECT_EQ(changeAsks, 0u) << "the program change waited for the editor's thread";
    EXPECT_EQ(chunkAsks, 0u) << "the chunk waited for the editor's thread";
    EXPECT_FLOAT_EQ(GainIn(got), 3.0f) << "program 1's record, not yet applied";

    for (int i = 0; i < 5; ++i)
        Pump();
    ASSERT_EQ(FindParam("gain"), gain);
    EXPECT_EQ(gain->GetValue(), 3.0f);
    // Program 0 kept the value it had when the change came.
    effect->SetProgram(0);
    EXPECT_EQ(gain->GetValue(), 5.0f);
}

TEST_F(EditorFixture, ChunkRequestsFromAnotherThreadCompleteAtOnceWhileTheEditorsThreadPumps)
{
    WriteFile(defaultSkin, SkinText(kGainSkin, kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    gain->SetValue(6.0f);

    std::atomic<bool> done{false};
    std::string got;
    std::string changed;
    std::thread other([&] {
        got = GetChunk(*effect);
        changed = got;
        const size_t at = changed.find("<value>", changed.find("gain"));
        if (at != std::string::npos)
            changed.replace(at + 7, 1, "2");
        SetChunk(*effect, changed);
        done = true;
    });
    const auto start = std::chrono::steady_clock::now();
    while (!done)
    {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    other.join();
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(CAudioPluginSkinGUI::kStateRequestTimeoutMs))
        << "no request waited for its bound";
    EXPECT_FLOAT_EQ(GainIn(got), 6.0f) << "the snapshot of the live skin";
    EXPECT_EQ(gain->GetValue(), 2.0f);
}

// A chunk set from another thread while "Set Preset Skin..." runs, inside
// the box that reports the chosen file's failure: no skin is shown then
// (the file failed before its build, or while it was built). The record
// waits for the command's end and is then applied on the editor's thread,
// over the skin that the command restored.
TEST_F(EditorFixture, AChunkSetWhileSetPresetSkinRunsIsAppliedOnceTheCommandEnded)
{
    WriteFile(defaultSkin, SkinText(kGainSkin, kDefaultSkinAttributes));
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kGainSkin, "width=\"60\" height=\"40\""));
    CScratchFolder elsewhere;
    const std::string broken = elsewhere.GetPath() + "/broken.xml";
    WriteFile(broken, "<SKIN><UNCLOSED></SKIN>");
    const std::string unbound = elsewhere.WriteSkin(
        R"(<TEST_WIDGET param_id="nothing" color="#C08020" width="30" height="20"/>)", R"( width="50" height="50")");
    struct SCase
    {
        const char* name;
        std::string file;
    };
    const SCase cases[] = {{"fails before its build", broken}, {"fails while it is built", unbound}};

    ASSERT_EQ(Open(*effect), 1);
    // The chunk: the preset's own skin, gain 7.
    CMemDataObject preset;
    preset.WriteBool("useDefault", false);
    preset.WriteString("skinFile", "Skins/preset.xml");
    ASSERT_TRUE(editor->DeSerialize(preset));
    ASSERT_NE(FindParam("gain"), nullptr);
    FindParam("gain")->SetValue(7.0f);
    const std::string chunk = GetChunk(*effect);
    ASSERT_FLOAT_EQ(GainIn(chunk), 7.0f);

    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMemDataObject global;
        global.WriteBool("useDefault", true);
        ASSERT_TRUE(editor->DeSerialize(global));
        ASSERT_NE(FindParam("gain"), nullptr);
        FindParam("gain")->SetValue(2.0f);
        // (Clearing the records sets the record mode again.)
        D::Headless::ClearRecords();
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
        D::Headless::QueueFileDialogAnswer(c.file.c_str());
        D::Headless::QueueFileDialogAnswer(nullptr);

        intptr_t set = 0;
        int turns = -1;
        std::thread other;
        std::string pathWhileSetting;
        std::string pathInside;
        bool shownInside = true;
        {
            CBoxDriver driver([&](C::CMessageBoxWindow& box) {
                // The file's parse report closes at once.
                if (Joined(box.GetHeadlineLines()) != "Error")
                    return true;
                // The chunk is set while the box's loop goes on (and the
                // editor's thread reads what the command holds meanwhile);
                // a few turns later, what the editor holds inside the
                // command.
                switch (++turns)
                {
                case 0:
                    other = std::thread([&] { set = SetChunk(*effect, chunk); });
                    return false;
                case 1:
                    pathWhileSetting = editor->GetSkinPath();
                    return false;
                case 2:
                    other.join();
                    return false;
                default:
                    pathInside = editor->GetSkinPath();
                    shownInside = editor->GetSkinWindow().HasNativeHandle();
                    return true;
                }
            });
            editor->SetPresetSkin();
        }
        if (other.joinable())
            other.join();
        EXPECT_EQ(pathWhileSetting, c.file);
        EXPECT_EQ(set, 1);
        EXPECT_EQ(turns, 3) << "the failure's box showed";
        EXPECT_EQ(pathInside, c.file) << "nothing applied inside the command";
        EXPECT_FALSE(shownInside);

        for (int i = 0; i < 5; ++i)
            Pump();
        ExpectPresetChunkShown(*editor, FindParam("gain"), presetSkin, "after the command");
        EXPECT_TRUE(editor->GetSkinWindow().HasNativeHandle());
    }
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
}

// A chunk that switches the skin, set from another thread while a view of
// the skin handles a click that runs a modal loop (a pop-up menu, a box):
// the click's code goes on after the loop, so the chunk may not replace the
// skin, and the view, under it.
class RecordDuringInputFixture : public EditorFixture
{
protected:
    // Opens the editor on a skin of the body (and the "gain" parameter) and
    // answers the chunk of a preset skin with gain 7; the editor is back on
    // the body's skin with gain 2.
    std::string OpenAndMakeChunk(const std::string& body)
    {
        WriteFile(defaultSkin, SkinText(std::string(kGainSkin) + body, kDefaultSkinAttributes));
        presetSkin = dataFolder + "/Skins/preset.xml";
        WriteFile(presetSkin, SkinText(kGainSkin, "width=\"60\" height=\"40\""));
        EXPECT_EQ(Open(*effect), 1);
        CMemDataObject preset;
        preset.WriteBool("useDefault", false);
        preset.WriteString("skinFile", "Skins/preset.xml");
        EXPECT_TRUE(editor->DeSerialize(preset));
        if (FindParam("gain") != nullptr)
            FindParam("gain")->SetValue(7.0f);
        const std::string chunk = GetChunk(*effect);
        EXPECT_FLOAT_EQ(GainIn(chunk), 7.0f);
        CMemDataObject global;
        global.WriteBool("useDefault", true);
        EXPECT_TRUE(editor->DeSerialize(global));
        if (FindParam("gain") != nullptr)
            FindParam("gain")->SetValue(2.0f);
        window = AdapterOf(*effect)->GetWindow();
        EXPECT_NE(window, nullptr);
        return chunk;
    }
    // Sets the chunk from another thread (it is queued at once).
    void SetFromAnotherThread(const std::string& chunk)
    {
        std::thread other([&] { set = SetChunk(*effect, chunk); });
        other.join();
    }
    void Click(D::SPoint at)
    {
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at);
        Pump();
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at);
        for (int i = 0; i < 5; ++i)
            Pump();
    }
    void ExpectChunkApplied()
    {
        ExpectPresetChunkShown(*editor, FindParam("gain"), presetSkin, "");
        EXPECT_FLOAT_EQ(GainIn(GetChunk(*effect)), 7.0f);
    }

    std::string presetSkin;
    D::CWindow* window = nullptr;
    intptr_t set = 0;
    std::string pathInside;
};

// A parameter's menu button sets the chosen value when its menu returns:
// the chunk waits for the host's next idle (the loop's turns after the
// click still run inside the menu's run or the click).
TEST_F(RecordDuringInputFixture, AChunkSetWhileAWidgetsMenuIsOpenIsAppliedAtTheNextIdle)
{
    const std::string chunk =
        OpenAndMakeChunk(R"(<INVISIBLE_PARAM_MENU_BUTTON param_id="gain" positions_count="3" )"
                         R"(width="40" height="20" h_position="10" v_position="10"/>)");
    TNestedPumpSteps<C::CMenuWindow> steps{"menu"};
    steps.Arm();
    steps.WhileOpen({[&](C::CMenuWindow&) { SetFromAnotherThread(chunk); },
                     // A turn later (the editor's thread had its chance to
                     // apply the chunk): the first item, position 0.
                     [&](C::CMenuWindow& open) {
                         pathInside = editor->GetSkinPath();
                         const D::SRect item = open.GetItemRect(0);
                         const D::SPoint centre{item.x + item.width / 2, item.y + item.height / 2};
                         D::Headless::InjectMouse(open.GetWindow(), D::kEventLeftMouseDown, centre);
                         D::Headless::InjectMouse(open.GetWindow(), D::kEventLeftMouseUp, centre);
                     }});
    Click({20, 20});
    steps.Disarm();
    EXPECT_EQ(steps.stepsRun, 2) << "the menu opened";
    EXPECT_EQ(C::CMenuWindow::GetOpen(), nullptr);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(pathInside, defaultSkin) << "nothing applied while the menu was open";
    EXPECT_EQ(std::string(editor->GetSkinPath()), defaultSkin) << "nor by the loop's turns after it";
    ASSERT_NE(FindParam("gain"), nullptr);
    EXPECT_EQ(FindParam("gain")->GetValue(), 0.0f) << "the chosen item set the menu skin's gain";

    effect->Dispatch(effEditIdle);
    ExpectChunkApplied();
}

// A skin button whose action shows the About box (an operation of the
// editor, run by the click): the chunk applies at the loop's next turn
// after the click, not when the operation ends inside it.
TEST_F(RecordDuringInputFixture, AChunkSetWhileASkinButtonsBoxIsOpenIsAppliedAfterTheClick)
{
    const std::string chunk = OpenAndMakeChunk(
        R"(<INVISIBLE_ACTION_BUTTON action="DisplayAbout" width="40" height="20" h_position="10" v_position="10"/>)");
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    int turns = 0;
    {
        CBoxDriver driver([&](C::CMessageBoxWindow&) {
            if (turns++ == 0)
            {
                SetFromAnotherThread(chunk);
                return false;
            }
            pathInside = editor->GetSkinPath();
            return true;
        });
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, {20, 20});
        Pump();
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, {20, 20});
        // The click's handling, up to the box's end.
        Pump();
    }
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxRecord);
    EXPECT_EQ(turns, 2) << "the box showed";
    EXPECT_EQ(set, 1);
    EXPECT_EQ(pathInside, defaultSkin) << "nothing applied while the box was open";
    Pump();
    ExpectChunkApplied();
}

// The editor's record read on its own thread while a record waits: inside
// the loop the reader is the editor's own code (an undo snapshot at a
// gesture's end, in a view's handler or timer), which gets the state shown
// and leaves the skin alone; a host's request, outside the loop, has the
// waiting record applied first.
TEST_F(RecordDuringInputFixture, ARecordWaitingIsAppliedByAHostsReadNotByTheLoopsOwn)
{
    const std::string chunk = OpenAndMakeChunk("");
    bool readInTimer = false;
    bool defaultInTimer = false;
    std::string pathAfterRead;
    const D::CRunLoop::TimerId timer = D::CRunLoop::Get().AddTimer(0, [&] {
        if (readInTimer)
            return;
        readInTimer = true;
        // Queued in this turn, after the loop ran its posted work.
        SetFromAnotherThread(chunk);
        CMemDataObject record;
        EXPECT_TRUE(editor->Serialize(record));
        record.ReadBool("useDefault", defaultInTimer);
        pathAfterRead = editor->GetSkinPath();
    });
    Pump();
    D::CRunLoop::Get().RemoveTimer(timer);
    ASSERT_TRUE(readInTimer);
    EXPECT_EQ(set, 1);
    EXPECT_TRUE(defaultInTimer) << "the state shown";
    EXPECT_EQ(pathAfterRead, defaultSkin);
    Pump();
    ExpectChunkApplied();

    // Outside the loop: applied by the read itself.
    CMemDataObject global;
    global.WriteBool("useDefault", true);
    ASSERT_TRUE(editor->DeSerialize(global));
    SetFromAnotherThread(chunk);
    CMemDataObject record;
    EXPECT_TRUE(editor->Serialize(record));
    bool useDefault = true;
    record.ReadBool("useDefault", useDefault);
    EXPECT_FALSE(useDefault);
    ExpectChunkApplied();
}

// A chunk set on the editor's thread from work of the run loop that may be
// a view's (a timer here) waits for the loop's next turn: applied there, a
// skin switch would delete the view whose code runs.
TEST_F(RecordDuringInputFixture, AChunkSetFromATimerOnTheEditorsThreadWaitsForTheLoopsNextTurn)
{
    const std::string chunk = OpenAndMakeChunk("");
    bool ran = false;
    const D::CRunLoop::TimerId timer = D::CRunLoop::Get().AddTimer(0, [&] {
        if (ran)
            return;
        ran = true;
        set = SetChunk(*effect, chunk);
        pathInside = editor->GetSkinPath();
    });
    Pump();
    D::CRunLoop::Get().RemoveTimer(timer);
    ASSERT_TRUE(ran);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(pathInside, defaultSkin) << "nothing applied inside the timer";
    Pump();
    ExpectChunkApplied();
}

// A program change that may wait (the host answers "offline" for its
// thread) asks the editor's thread for its record and waits for it: the ask
// is answered by the first idle of the host after it was made, never left
// for the request's bound, whatever the host's idle period. Each turn, work
// of the host queued before the change's ask idles the editor from inside
// (a host that runs its own events while the plug-in calls it): that inner
// idle answers the ask as well. Checked with the editor's counts of asks
// and answers, which need no clock: every ask counted before an idle began
// is answered when it ends.
TEST_F(EditorFixture, AProgramChangeThatWaitsIsAnsweredByTheFirstIdleAfterItsAsk)
{
    WriteFile(defaultSkin, SkinText(kGainSkin, kDefaultSkinAttributes));
    host.SetAnswer(audioMasterGetCurrentProcessLevel, intptr_t{kVstProcessLevelOffline});
    ASSERT_EQ(Open(*effect), 1);
    constexpr int kTurns = 12;
    const int periodsMs[] = {5, 35, 100};

    // The changer makes one program change per turn when told to.
    std::atomic<int> go{0};
    std::atomic<int> changed{0};
    std::atomic<bool> stop{false};
    std::thread changer([&] {
        int program = 0;
        for (int turn = 1;; ++turn)
        {
            while (go.load() < turn && !stop.load())
                std::this_thread::yield();
            if (stop.load())
                return;
            effect->SetProgram(program = 1 - program);
            changed.store(turn);
        }
    });

    int turn = 0;
    for (const int periodMs : periodsMs)
    {
        int waited = 0;
        int missedByIdle = 0;
        int missedByInnerIdle = 0;
        for (int i = 0; i < kTurns; ++i)
        {
            ++turn;
            std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
            D::CRunLoop::Get().Post([&] {
                const CAudioPluginSkinGUI::SRecordAsks before = editor->GetRecordAsks();
                effect->Dispatch(effEditIdle);
                if (editor->GetRecordAsks().answered < before.asked)
                    ++missedByInnerIdle;
            });
            // The change either asks (and waits) or finds records queued and
            // goes on at once.
            const uint64_t asked = editor->GetRecordAsks().asked;
            go.store(turn);
            while (changed.load() < turn && editor->GetRecordAsks().asked == asked)
                std::this_thread::yield();
            waited += editor->GetRecordAsks().asked != asked ? 1 : 0;
            const CAudioPluginSkinGUI::SRecordAsks before = editor->GetRecordAsks();
            effect->Dispatch(effEditIdle);
            if (editor->GetRecordAsks().answered < before.asked)
                ++missedByIdle;
            // The change has its answer; it ends without the next idle.
            while (changed.load() < turn)
                std::this_thread::yield();
        }
        EXPECT_GT(waited, 0) << periodMs << " ms: no change asked the editor's thread";
        EXPECT_EQ(missedByInnerIdle, 0) << periodMs << " ms: asks left by an idle inside the host's work";
        EXPECT_EQ(missedByIdle, 0) << periodMs << " ms: asks left by the host's idle";
    }
    stop = true;
    changer.join();
    effect->Dispatch(effEditIdle);
    const CAudioPluginSkinGUI::SRecordAsks asks = editor->GetRecordAsks();
    EXPECT_EQ(asks.answered, asks.asked);
}

TEST_F(EditorFixture, WithoutAViewTheRecordIsReadAndWrittenOnTheCallingThread)
{
    std::string got;
    std::thread other([&] { got = GetChunk(*effect); });
    other.join();
    EXPECT_NE(got.find("<useDefault>"), std::string::npos);
}

// An instance without a view applies a record on the calling thread while
// another instance's editor pumps the loop (one loop per library) on the
// editor's thread: what the apply asks of the loop is not read from the
// other thread (the threads suite runs this under ThreadSanitizer).
TEST_F(EditorFixture, ARecordAppliedOnAnotherThreadWhileAnotherEditorPumpsLeavesTheLoopAlone)
{
    TestHost::Effect* closed = MakeEffect();
    ASSERT_NE(closed, nullptr);
    CAudioPluginSkinGUI* closedEditor = EditorOf(*closed);
    ASSERT_NE(closedEditor, nullptr);
    closedEditor->SetConnections(&Plug(*closed).GetInternals().GetConnections());
    ASSERT_EQ(Open(*effect), 1);
    const std::string chunk = GetChunk(*closed);
    ASSERT_FALSE(chunk.empty());

    std::atomic<bool> done{false};
    int applied = 0;
    std::thread other([&] {
        for (int i = 0; i < 200; ++i)
            applied += SetChunk(*closed, chunk) == 1 ? 1 : 0;
        done = true;
    });
    while (!done)
        Pump();
    other.join();
    EXPECT_EQ(applied, 200);
}

// The editor's state changes beside the host's program calls: the editor's
// thread (this one) ends gestures (an undo snapshot each), undoes, redoes
// and loads a preset file while an audio thread processes blocks and
// changes the program between them and a third thread reads and sets
// chunks and reads names. Each change of the plug-in state and of its undo
// history is ordered with the others (the threads suite runs this under
// ThreadSanitizer); every chunk parses and names a program; no one waits
// for the bound of a request.
TEST_F(EditorFixture, TheEditorsStateChangesBesideProgramChangesAndChunksOnOtherThreads)
{
    WriteFile(defaultSkin, SkinText(kGainSkin, kDefaultSkinAttributes));
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(64);
    effect->Resume();
    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    const Zarvo::Audio::Plugin::IPluginGUIConnections& connections = Plug(*effect).GetInternals().GetConnections();
    Zarvo::Serialization::IHistoryManager* history = connections.GetHistoryManager();
    Zarvo::Audio::Plugin::ICaptureParams* params = connections.GetInputParams();
    ASSERT_NE(history, nullptr);
    ASSERT_NE(params, nullptr);
    ASSERT_NE(editor->GetAction("Undo"), nullptr);
    ASSERT_NE(editor->GetAction("LoadPreset"), nullptr);
    // A preset file: the program chunk as it is now.
    const std::string presetFile = dataFolder + "/threads.preset";
    std::string preset = GetChunk(*effect);
    ASSERT_FALSE(preset.empty());
    preset.pop_back();
    WriteFile(presetFile, preset);
    std::vector<char> bank;
    ASSERT_TRUE(effect->GetChunk(false, bank));

    const int channels = std::max(effect->Record()->numInputs, effect->Record()->numOutputs);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<int> chunks{0};
    std::atomic<int> faults{0};
    std::thread audio([&] {
        std::vector<std::vector<float>> buffers(static_cast<size_t>(channels), std::vector<float>(64, 0.1f));
        std::vector<float*> pointers;
        for (auto& buffer : buffers)
            pointers.push_back(buffer.data());
        int program = 0;
        while (!stop.load())
        {
            effect->ProcessReplacing(pointers.data(), pointers.data(), 64);
            if (++blocks % 4 == 0)
            {
                program = (program + 5) % effect->ProgramCount();
                effect->SetProgram(program);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    std::thread host([&] {
        int round = 0;
        while (!stop.load())
        {
            const std::string chunk = GetChunk(*effect);
            if (chunk.find("<Preset>") == std::string::npos || chunk.find("<progName>") == std::string::npos)
                ++faults;
            std::vector<char> whole;
            if (!effect->GetChunk(false, whole))
                ++faults;
            if (round % 3 == 0 && SetChunk(*effect, chunk) != 1)
                ++faults;
            if (round % 7 == 0 && effect->SetChunk(bank, false) != 1)
                ++faults;
            if (effect->ProgramName().empty() && effect->ProgramNameIndexed(round % 16).empty())
                ++faults;
            ++round;
            ++chunks;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    // The editor's thread: a gesture every few turns, Undo, Redo, and now and
    // then a preset file. At least 2.5 s, and on until the other threads have
    // made the rounds counted below (a loaded machine or a sanitizer can
    // slow them down), within a generous bound.
    const auto start = Clock::now();
    int turn = 0;
    while (SecondsSince(start) < 2.5 ||
           ((blocks.load() <= 100 || chunks.load() <= 20) && SecondsSince(start) < 60.0))
    {
        Pump();
        switch (turn % 8)
        {
        case 0:
        case 3:
            params->GetAt(1).SetValue(params->GetAt(1).GetInfo().GetMin() + static_cast<float>(turn % 10));
            gain->SetValue(static_cast<float>(turn % 10));
            history->SaveState();
            break;
        case 5:
            editor->GetAction("Undo")->Execute();
            break;
        case 6:
            editor->GetAction("Redo")->Execute();
            break;
        case 7:
            if (turn % 32 == 7)
            {
                D::Headless::QueueFileDialogAnswer(presetFile.c_str());
                editor->GetAction("LoadPreset")->Execute();
            }
            break;
        default:
            break;
        }
        ++turn;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    audio.join();
    host.join();
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_GT(blocks.load(), 100);
    EXPECT_GT(chunks.load(), 20);
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty()) << "every preset file loaded";
    std::vector<char> after;
    ASSERT_TRUE(effect->GetChunk(false, after));
    EXPECT_NE(std::string(after.begin(), after.end()).find("<Preset0>"), std::string::npos);
    effect->Suspend();
}

// The editor's commands while the host's audio thread processes blocks: each
// command that changes the program chunk tells the host one
// audioMasterUpdateDisplay on the editor's thread, never on the audio thread.
TEST_F(EditorFixture, CommandsTellTheHostOnTheEditorsThreadWhileBlocksRun)
{
    const std::string presetSkin = dataFolder + "/Skins/preset.xml";
    WriteFile(presetSkin, SkinText(kDefaultSkinBody, "width=\"60\" height=\"40\""));
    effect->SetSampleRate(44100.0f);
    effect->SetBlockSize(64);
    effect->Resume();
    ASSERT_EQ(Open(*effect), 1);

    const int channels = std::max(effect->Record()->numInputs, effect->Record()->numOutputs);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<std::vector<float>> buffers(static_cast<size_t>(channels), std::vector<float>(64, 0.1f));
        std::vector<float*> pointers;
        for (auto& buffer : buffers)
            pointers.push_back(buffer.data());
        while (!stop.load())
        {
            effect->ProcessReplacing(pointers.data(), pointers.data(), 64);
            ++blocks;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // The commands start once blocks run.
    while (blocks.load() == 0)
        std::this_thread::yield();
    auto action = [this](const char* name) { return [this, name] { editor->GetAction(name)->Execute(); }; };
    const struct
    {
        const char* command;
        std::function<void()> run;
        int displays;
    } cases[] = {
        {"Set Preset Skin...",
         [&] {
             D::Headless::QueueFileDialogAnswer(presetSkin.c_str());
             editor->SetPresetSkin();
         },
         1},
        {"Use Global Skin", [this] { editor->UseGlobalSkin(); }, 1},
        {"Use Global Skin while it is shown", [this] { editor->UseGlobalSkin(); }, 0},
        {"a factory preset", [this] { editor->ApplyFactoryPreset(2); }, 1},
        {"Undo", action("Undo"), 1},
        {"Redo", action("Redo"), 1},
        {"the preset's MIDI settings reset", action("ResetPresetMIDISettings"), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        host.ClearCalls();
        c.run();
        for (int i = 0; i < 5; ++i)
            Pump();
        const std::vector<TestHost::HostCall> displays = host.CallsOf(audioMasterUpdateDisplay);
        EXPECT_EQ(static_cast<int>(displays.size()), c.displays);
        for (const TestHost::HostCall& call : displays)
            EXPECT_EQ(call.thread, std::this_thread::get_id()) << "the editor's thread";
    }
    stop = true;
    audio.join();
    effect->Suspend();
    std::remove(presetSkin.c_str());
}

} // namespace
