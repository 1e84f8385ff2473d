// The factory skin as built into the plug-in's data folder: one product's
// plug-in in process on the headless back end, with the test program's data
// folder ("<program> data") a link to the built plug-in's. The program is
// built once per product (BRANNELEQ_PRODUCT names it). The skin loads with
// no error, warning or other box, has its natural size before and after the
// editor opens, and its widgets stand on the panels the generated
// background paints, each in its default state.
#include "EditorTestSupport.h"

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
    // The empty response panel, until the curve lands in it.
    EXPECT_EQ(D::Headless::GetPixel(window, 320, 150), kCurvePanel);
    EXPECT_EQ(D::Headless::GetPixel(window, 22, 62), kCurvePanel);
    EXPECT_EQ(D::Headless::GetPixel(window, 617, 237), kCurvePanel);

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

} // namespace
