// The factory skin as built into the plug-in's data folder: one product's
// plug-in in process on the headless back end, with the test program's data
// folder ("<program> data") a link to the built plug-in's. The program is
// built once per product (BRANNELEQ_PRODUCT names it). The skin loads with
// no error, warning or other box, has its natural size before and after the
// editor opens, and its widgets stand on the panels the generated
// background paints, each in its default state; the frequency lines that the
// background paints stand where the curve shows their frequencies. With the
// editor open, as a host uses it: a parameter set by the host turns its
// knob, changes its text and, once blocks are processed, moves the response
// curve; a knob drag is one edit gesture for the host; bypass switches; the
// menu opens.
#include "EditorTestSupport.h"

#include "BrannelEQ/Hooks/ProductInfo.h"

#include "../native/NestedPumpSteps.h"

#include "Platform/Display/Controls/MenuWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace EditorTest;

#ifndef BRANNELEQ_PRODUCT
#define BRANNELEQ_PRODUCT "Stereo"
#endif

namespace
{

// The skin's geometry and the flat colours the image generator paints.
constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr uint32_t kPointer = 0xFFF0A030;
constexpr uint32_t kButtonFace = 0xFF2A3038;
constexpr uint32_t kCurvePanel = 0xFF0F1215;
constexpr uint32_t kHeader = 0xFF1F2329;
// The knob column i's frame is 56 x 56 at (42 + 100 i, 292); 81 frames over
// a 270 degree sweep centred on straight up; the pointer's tip is a disc of
// radius 3 at 12.5 from the centre.
constexpr int kKnobLeft = 42;
constexpr int kKnobTop = 292;
constexpr int kKnobSize = 56;
constexpr int kKnobFrames = 81;

// The pixel at the centre of the pointer's tip in the frame.
std::pair<int, int> PointerTip(int column, int frame)
{
    const double pi = 3.14159265358979323846;
    const double angle = -pi / 2 - 0.75 * pi + 1.5 * pi * frame / (kKnobFrames - 1);
    const double centre = kKnobSize / 2.0;
    return {kKnobLeft + 100 * column + static_cast<int>(std::floor(centre + 12.5 * std::cos(angle))),
            kKnobTop + static_cast<int>(std::floor(centre + 12.5 * std::sin(angle)))};
}

// The response graph: 527 x 137 at (64, 80), dB from -40 at the bottom to 40
// at the top, 20 Hz .. 22 kHz logarithmic from left to right; its grid's
// lines, dB lines every 17 rows from the top.
constexpr int kCurveLeft = 64;
constexpr int kCurveTop = 80;
constexpr int kCurveWidth = 527;
constexpr int kCurveHeight = 137;
constexpr int kZeroDbRow = kCurveTop + kCurveHeight / 2;
constexpr uint32_t kGridLine = 0xFF1E252C;

// The graph's column of a frequency.
int CurveColumn(double frequency)
{
    return kCurveLeft +
           static_cast<int>(std::lround((kCurveWidth - 1) * std::log(frequency / 20.0) / std::log(22000.0 / 20.0)));
}
// The column of 650 Hz, the Frequency default.
const int kCurveX650 = CurveColumn(650.0);

// The topmost row of the curve's colour (drawn anti-aliased: strongly
// orange) in the graph's column; -1 without one.
int CurveTop(D::CWindow* window, int x)
{
    for (int y = kCurveTop; y < kCurveTop + kCurveHeight; ++y)
    {
        const uint32_t p = D::Headless::GetPixel(window, x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r > 120 && r > b + 60 && g > b + 20)
            return y;
    }
    return -1;
}

class FactorySkinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D::Headless::Select());
        D::Headless::ClearRecords();
        skin = DataFolder() + "/Skins/default.xml";
        ASSERT_TRUE(std::ifstream(skin).good()) << skin << " is missing: the data folder link or the build's skin";
        std::string error;
        effect = host.Create(&VSTPluginMain, error);
        ASSERT_TRUE(effect) << error;
        plug = static_cast<ZarvoExt::VSTPlugin::CVSTPlug*>(static_cast<AudioEffect*>(effect->Record()->object));
        editor = dynamic_cast<CAudioPluginSkinGUI*>(plug->GetInternals().GetGUI());
        ASSERT_NE(editor, nullptr);
        // The global settings may name another skin from an earlier run in
        // the same configuration folder: the factory skin is the one in the
        // data folder.
        plug->GetInternals().GetConnections().GetDefaultSettings()->SetSkinFile(skin.c_str());
        editor->SetConnections(&plug->GetInternals().GetConnections());
    }

    void TearDown() override
    {
        if (effect && effect->IsOpen())
        {
            effect->Dispatch(effEditClose);
            effect->Close();
        }
        effect.reset();
        for (D::CWindow* window : D::CWindow::GetAll())
            window->Close();
        D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault);
        D::Headless::ClearRecords();
    }

    ERect* GetRect()
    {
        ERect* rect = nullptr;
        EXPECT_EQ(effect->Dispatch(effEditGetRect, 0, 0, &rect), 1);
        return rect;
    }

    // The editor reports a parse's errors and warnings (its log) as boxes,
    // which the headless back end records.
    static std::string BoxTexts()
    {
        std::string texts;
        for (const auto& box : D::Headless::GetMessageBoxes())
            texts += box.title + ": " + box.text + "\n";
        return texts;
    }

    template <class Object> Object* Find(const char* id)
    {
        return FindModelObject<Object>(editor->GetSkinWindow().GetSkinModel().GetAllObjects(), id, false);
    }

    std::string skin;
    TestHost::Host host;
    std::unique_ptr<TestHost::Effect> effect;
    ZarvoExt::VSTPlugin::CVSTPlug* plug = nullptr;
    CAudioPluginSkinGUI* editor = nullptr;
};

TEST_F(FactorySkinTest, LoadsWithAnEmptyLogNoBoxAndItsNaturalSize)
{
    ERect* rect = GetRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kWidth);
    EXPECT_EQ(rect->bottom - rect->top, kHeight);
    EXPECT_TRUE(editor->GetSkinWindow().IsLoaded());
    EXPECT_EQ(BoxTexts(), "");
    // The editor's default size, taken where no skin loads, is the skin's.
    EXPECT_EQ(BRANNELEQ_EDITOR_WIDTH, kWidth);
    EXPECT_EQ(BRANNELEQ_EDITOR_HEIGHT, kHeight);

    // Everything the skin binds is the plug-in's own.
    for (const char* id : {"dsp.input0", "dsp.input1", "dsp.input2", "dsp.input3", "dsp.input4", "dsp.input5",
                           "dsp.input6"})
        EXPECT_NE(Find<ModelTypes::Param>(id), nullptr) << id;
    EXPECT_NE(Find<Zarvo::DataModel::Objects::IConstAction>("OpenMenu"), nullptr);

    ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x5a5a})), 1);
    rect = GetRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kWidth);
    EXPECT_EQ(rect->bottom - rect->top, kHeight);
    EXPECT_EQ(BoxTexts(), "");
}

TEST_F(FactorySkinTest, WidgetsStandOnTheirPanelsInTheirDefaultStates)
{
    ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x5a5a})), 1);
    D::CWindow* window = static_cast<ZarvoExt::VSTPlugin::VSTPlugEditor*>(plug->getEditor())->GetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetFrame().width, kWidth);
    ASSERT_EQ(window->GetFrame().height, kHeight);

    // The picture as a user sees it, for a look by eye.
    std::vector<uint32_t> words;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            words.push_back(D::Headless::GetPixel(window, x, y));
    const auto png = ZarvoTest::CPngWriter::EncodeRGBA(kWidth, kHeight, words);
    std::ofstream("/tmp/zarvo-factory-skin-" BRANNELEQ_PRODUCT ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    EXPECT_EQ(D::Headless::GetPixel(window, 5, 5), kHeader);
    // The response panel's edges, and the flat 0 dB response on its row.
    EXPECT_EQ(D::Headless::GetPixel(window, 22, 62), kCurvePanel);
    EXPECT_EQ(D::Headless::GetPixel(window, 617, 237), kCurvePanel);
    const int top = CurveTop(window, kCurveX650);
    EXPECT_GE(top, kZeroDbRow - 1);
    EXPECT_LE(top, kZeroDbRow + 1);

    // Each knob's pointer at the frame of its parameter's default: 0 dB of
    // -40..40 and 650 Hz of 20..22000 (logarithmic) in the middle, 1 octave
    // of 0.01..5 (logarithmic) at frame 59. The tip of the middle frame is
    // not where it stands 8 frames lower.
    const int frames[] = {40, 40, 59, 40, 40, 40};
    for (int column = 0; column < 6; ++column)
    {
        const auto tip = PointerTip(column, frames[column]);
        EXPECT_EQ(D::Headless::GetPixel(window, tip.first, tip.second), kPointer) << "knob " << column + 1;
        const auto before = PointerTip(column, frames[column] - 8);
        EXPECT_NE(D::Headless::GetPixel(window, before.first, before.second), kPointer) << "knob " << column + 1;
    }

    // The bypass button is off and the menu button shows its normal image.
    EXPECT_EQ(D::Headless::GetPixel(window, 536, 18), kButtonFace);
    EXPECT_EQ(D::Headless::GetPixel(window, 584, 18), kButtonFace);
}

// Processing publishes the response; the editor's refresh then draws it.
class FactorySkinOpenTest : public FactorySkinTest
{
protected:
    void SetUp() override
    {
        FactorySkinTest::SetUp();
        if (HasFatalFailure())
            return;
        menuSteps.Arm();
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(256);
        effect->Resume();
        ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x5a5a})), 1);
        window = static_cast<ZarvoExt::VSTPlugin::VSTPlugEditor*>(plug->getEditor())->GetWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        menuSteps.Disarm();
        FactorySkinTest::TearDown();
    }

    void ProcessBlocks(int count)
    {
        const int channels = effect->Record()->numInputs;
        std::vector<std::vector<float>> in(static_cast<size_t>(channels), std::vector<float>(256, 0.0f));
        std::vector<std::vector<float>> out(static_cast<size_t>(effect->Record()->numOutputs),
                                            std::vector<float>(256, 0.0f));
        std::vector<float*> inputs, outputs;
        for (auto& channel : in)
            inputs.push_back(channel.data());
        for (auto& channel : out)
            outputs.push_back(channel.data());
        for (int i = 0; i < count; ++i)
            effect->ProcessReplacing(inputs.data(), outputs.data(), 256);
    }
    // Idles the editor as a host does, long enough for its refresh timers.
    void Idle(int milliseconds = 300)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            effect->Dispatch(effEditIdle);
            D::CRunLoop::Get().PumpOnce(10, D::kRunModeDefault);
        }
    }
    void Click(const D::SPoint& at, bool right = false)
    {
        D::Headless::InjectMouse(window, D::kEventMouseMoved, at);
        D::Headless::InjectMouse(window, right ? D::kEventRightMouseDown : D::kEventLeftMouseDown, at);
        D::Headless::InjectMouse(window, right ? D::kEventRightMouseUp : D::kEventLeftMouseUp, at);
        Idle(100);
    }
    std::vector<TestHost::HostCall> EditCalls()
    {
        std::vector<TestHost::HostCall> calls;
        for (const TestHost::HostCall& call : host.Calls())
            if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterAutomate ||
                call.opcode == audioMasterEndEdit)
                calls.push_back(call);
        return calls;
    }

    D::CWindow* window = nullptr;
    TNestedPumpSteps<Platform::Display::Controls::CMenuWindow> menuSteps{"menu"};
};

TEST_F(FactorySkinOpenTest, MidAtItsMaximumTurnsItsKnobChangesItsTextAndRaisesTheCurveAt650Hz)
{
    ProcessBlocks(4);
    Idle();
    const std::string midText = editor->GetSkinWindow().IsLoaded() ? effect->ParameterDisplay(5) : "";
    const auto lastTip = PointerTip(4, kKnobFrames - 1);
    ASSERT_NE(D::Headless::GetPixel(window, lastTip.first, lastTip.second), kPointer);
    const int flat = CurveTop(window, kCurveX650);
    EXPECT_NEAR(flat, kZeroDbRow, 1);

    // The Mid value text (column 4) before: its pixels, to see it change.
    std::vector<uint32_t> textBefore;
    for (int y = 354; y < 372; ++y)
        for (int x = 420; x < 520; ++x)
            textBefore.push_back(D::Headless::GetPixel(window, x, y));

    effect->SetParameter(5, 1.0f);
    for (int i = 0; i < 10; ++i)
    {
        ProcessBlocks(2);
        Idle(50);
    }
    EXPECT_EQ(D::Headless::GetPixel(window, lastTip.first, lastTip.second), kPointer) << "the Mid knob's last frame";
    std::vector<uint32_t> textAfter;
    for (int y = 354; y < 372; ++y)
        for (int x = 420; x < 520; ++x)
            textAfter.push_back(D::Headless::GetPixel(window, x, y));
    EXPECT_NE(textAfter, textBefore) << "the Mid value text changed";
    EXPECT_NE(effect->ParameterDisplay(5), midText);
    {
        std::vector<uint32_t> words;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                words.push_back(D::Headless::GetPixel(window, x, y));
        const auto png = ZarvoTest::CPngWriter::EncodeRGBA(kWidth, kHeight, words);
        std::ofstream("/tmp/zarvo-factory-skin-mid-" BRANNELEQ_PRODUCT ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    const int raised = CurveTop(window, kCurveX650);
    ASSERT_GE(raised, 0);
    EXPECT_LT(raised, kZeroDbRow - 30) << "the curve lies well above the 0 dB row at 650 Hz";
}

// The frequency lines are painted in the background at the columns where the
// curve graph shows their frequencies: each line one pixel wide in its
// column, and a narrow peak at 1 kHz tops out on the 1 kHz line.
TEST_F(FactorySkinOpenTest, TheFrequencyLinesStandWhereTheCurveShowsTheirFrequencies)
{
    // A row between the -30 and -40 dB lines, away from the curve.
    const int row = kCurveTop + 7 * 17 + 8;
    for (double frequency : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0})
    {
        const int x = CurveColumn(frequency);
        EXPECT_EQ(D::Headless::GetPixel(window, x, row), kGridLine) << frequency << " Hz at " << x;
        EXPECT_EQ(D::Headless::GetPixel(window, x - 1, row), kCurvePanel) << frequency << " Hz";
        EXPECT_EQ(D::Headless::GetPixel(window, x + 1, row), kCurvePanel) << frequency << " Hz";
    }
    // 20 Hz is the graph's left edge, where the grid draws its origin line.
    EXPECT_NE(D::Headless::GetPixel(window, kCurveLeft, row), kCurvePanel);

    // The 1 kHz line: the one line between the 500 Hz and 2 kHz lines.
    std::vector<int> lines;
    for (int x = CurveColumn(500.0) + 1; x < CurveColumn(2000.0); ++x)
        if (D::Headless::GetPixel(window, x, row) == kGridLine)
            lines.push_back(x);
    ASSERT_EQ(lines.size(), 1u);

    // Mid +30 dB in a 0.2 octave band at 1 kHz.
    effect->SetParameter(2, (1000.0f - 20.0f) / (22000.0f - 20.0f));
    effect->SetParameter(3, (0.2f - 0.01f) / (5.0f - 0.01f));
    effect->SetParameter(5, (30.0f + 40.0f) / 80.0f);
    ASSERT_EQ(effect->ParameterDisplay(2), "1000");
    for (int i = 0; i < 10; ++i)
    {
        ProcessBlocks(2);
        Idle(50);
    }
    int peakTop = kCurveTop + kCurveHeight;
    std::vector<int> peak;
    for (int x = kCurveLeft; x < kCurveLeft + kCurveWidth; ++x)
    {
        const int top = CurveTop(window, x);
        if (top < 0 || top > peakTop)
            continue;
        if (top < peakTop)
            peak.clear();
        peakTop = top;
        peak.push_back(x);
    }
    ASSERT_FALSE(peak.empty());
    EXPECT_LT(peakTop, kZeroDbRow - 40) << "the peak stands well above 0 dB";
    const double peakColumn = (peak.front() + peak.back()) / 2.0;
    EXPECT_NEAR(peakColumn, lines[0], 1.0) << "the curve's top spans columns " << peak.front() << " to "
                                           << peak.back();
    EXPECT_EQ(lines[0], CurveColumn(1000.0));
}

// The dB scale left of the graph: each label (40 at the top to -40 at the
// bottom, a line every 17 rows) centred on its line and whole, the lowest
// one too (the frequency labels start 6 rows below it).
TEST_F(FactorySkinOpenTest, TheDbLabelsAreCentredOnTheirLinesAndWhole)
{
    for (int k = 0; k <= 8; ++k)
    {
        const int line = kCurveTop + 17 * k;
        int first = -1, last = -1;
        for (int y = line - 7; y <= line + 6; ++y)
            for (int x = kCurveLeft - 40; x < kCurveLeft - 4; ++x)
                if (D::Headless::GetPixel(window, x, y) != kCurvePanel)
                {
                    first = first < 0 ? y : first;
                    last = y;
                }
        ASSERT_GE(first, 0) << "the label of " << 40 - 10 * k << " dB";
        EXPECT_LE(first, line - 2) << 40 - 10 * k << " dB";
        EXPECT_GE(last, line + 2) << 40 - 10 * k << " dB";
        EXPECT_NEAR((first + last) / 2.0, line, 1.5) << 40 - 10 * k << " dB";
    }
}

TEST_F(FactorySkinOpenTest, AKnobDragReachesTheHostAsOneEditGestureOfItsParameter)
{
    host.ClearCalls();
    // The Gain knob (column 0), dragged up by 20 pixels.
    const D::SPoint at{kKnobLeft + kKnobSize / 2, kKnobTop + kKnobSize / 2};
    D::Headless::InjectMouse(window, D::kEventMouseMoved, at);
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at);
    for (int dy = 2; dy <= 20; dy += 2)
        D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{at.x, at.y - dy});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{at.x, at.y - 20});
    Idle(150);
    const std::vector<TestHost::HostCall> calls = EditCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    int automated = 0;
    for (const TestHost::HostCall& call : calls)
    {
        EXPECT_EQ(call.index, 1) << "Gain is parameter 1";
        if (call.opcode == audioMasterAutomate)
            ++automated;
    }
    EXPECT_GE(automated, 1);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const TestHost::HostCall& c) { return c.opcode == audioMasterBeginEdit; }),
              1);
    EXPECT_GT(effect->GetParameter(1), 0.5f) << "dragged up from 0 dB";
}

TEST_F(FactorySkinOpenTest, TheBypassButtonSwitchesParameterZeroOnAndOff)
{
    const D::SPoint bypass{552, 24};
    ASSERT_EQ(effect->GetParameter(0), 0.0f);
    Click(bypass);
    EXPECT_EQ(effect->GetParameter(0), 1.0f);
    EXPECT_NE(D::Headless::GetPixel(window, 536, 18), kButtonFace) << "the on face shows";
    Click(bypass);
    EXPECT_EQ(effect->GetParameter(0), 0.0f);
}

TEST_F(FactorySkinOpenTest, TheMenuButtonAndARightClickOpenTheMenuWithTheFactoryPresets)
{
    using Platform::Display::Controls::CMenuWindow;
    std::vector<std::string> titles;
    int presets = 0;
    const auto look = [&](CMenuWindow& open) {
        titles.clear();
        for (int i = 0; i < open.GetItemCount(); ++i)
            titles.push_back(open.GetItemTitle(i));
        const D::SRect r = open.GetItemRect(0);
        D::Headless::InjectMouse(open.GetWindow(), D::kEventMouseMoved, D::SPoint{r.x + r.width / 2, r.y + r.height / 2});
    };
    const auto count = [&](CMenuWindow& open) {
        presets = open.GetDepth() == 2 ? open.GetItemCount(1) : -1;
        D::Headless::InjectKey(open.GetWindow(open.GetDepth() - 1), D::kEventKeyDown, u"\x1b", u"\x1b");
        if (open.GetDepth() > 1)
            D::Headless::InjectKey(open.GetWindow(0), D::kEventKeyDown, u"\x1b", u"\x1b");
    };
    menuSteps.WhileOpen({look, count});
    Click(D::SPoint{600, 24});
    EXPECT_EQ(menuSteps.stepsRun, 2);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "Factory Presets");
    EXPECT_EQ(presets, 11);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "User Manual"), titles.end())
        << "the built data folder holds the manual";

    // A right click on the background opens it too.
    titles.clear();
    presets = 0;
    menuSteps.stepsRun = 0;
    menuSteps.WhileOpen({look, count});
    Click(D::SPoint{320, 250}, true);
    EXPECT_EQ(menuSteps.stepsRun, 2);
    EXPECT_EQ(presets, 11);
}

} // namespace
