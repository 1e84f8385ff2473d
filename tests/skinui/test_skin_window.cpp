// The skin window and the SKIN root element on the headless back end: what
// opening a view parses and starts, the parse reports, backgrounds and sizes,
// root modes, window texts, opacity, the saved state, undo snapshots and the
// context-menu command.
#include "SkinWindowTestSupport.h"

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/SkinEngine/Parser/SkinParsingReportSink.h"
#include "Zarvo/SkinEngine/UI/SkinWindow.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace SkinUITest;

namespace
{

std::size_t CountThreads()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST_F(SkinWindowTest, ASkinWithoutSizeOpensAtTwentyByTwentyAndStarts)
{
    EXPECT_TRUE(Open(""));
    EXPECT_TRUE(skin->IsLoaded());
    EXPECT_EQ(skin->GetSize(), C2DSize(20, 20));
    EXPECT_STREQ(skin->GetEngineVersion(), "1.7");
    // The log of a skin that loaded is cleared.
    EXPECT_EQ(skin->GetMessageLog().GetCount(), 0u);
}

TEST_F(SkinWindowTest, ParseReportsShowErrorsAndWarnings)
{
    CRecordingReports reports;
    EXPECT_FALSE(Open("<TABLE_ROW/>"));
    EXPECT_FALSE(skin->IsLoaded());
    EXPECT_EQ(reports.titles, (std::vector<std::string>{"Skin Parsing Error"}));
    skin->DestroyNative();

    // An unknown system cursor is a warning: the skin loads.
    reports.titles.clear();
    EXPECT_TRUE(Open("", R"( cursor="system::bogus")"));
    EXPECT_TRUE(skin->IsLoaded());
    EXPECT_EQ(reports.titles, (std::vector<std::string>{"Skin Parsing Warning"}));
    skin->DestroyNative();

    reports.titles.clear();
    EXPECT_TRUE(Open("", R"( cursor="system::bogus" show_warnings="false")"));
    EXPECT_TRUE(reports.titles.empty());
}

TEST_F(SkinWindowTest, ASkinOfEightyThousandNestedRowsIsRefusedWithinASecondWithItsError)
{
    // The editor's way, inside effEditGetRect: the pre-parse, then the skin
    // built. Read whole, the nesting would take over a minute (a hundred
    // thousand rows about 110 s); the file stays below the size limit.
    static_assert(80000 * 11 < CSkinParser::kMaxSkinFileSize, "the skin must be read");
    std::string body;
    for (int i = 0; i < 80000; ++i)
        body += "<ROW>";
    for (int i = 0; i < 80000; ++i)
        body += "</ROW>";
    const std::string path = folder.WriteSkin(body);
    CRecordingReports reports;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(skin->PreParseSkin(path.c_str()), nullptr);
    EXPECT_FALSE(skin->CreateForSkinFile(&host, path.c_str(), true));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    EXPECT_FALSE(skin->IsLoaded());
    ASSERT_EQ(reports.titles, (std::vector<std::string>{"Skin Parsing Error", "Skin Parsing Error"}));
    EXPECT_NE(reports.texts[1].find("'ROW' is nested more than 256 elements deep"), std::string::npos)
        << reports.texts[1];
}

TEST_F(SkinWindowTest, TheSkinReadsAndSetsThePeriodOfItsQueueAndNothingPostedOutlivesTheView)
{
    ASSERT_TRUE(Open(""));
    Zarvo::Runtime::IDynamicObject* queue = skin->GetSkinModel().GetAllObjects().Find("model_thread");
    ASSERT_NE(queue, nullptr);
    auto* period = static_cast<Zarvo::Core::IRefreshTime*>(queue->GetInterface(Zarvo::Runtime::IID_IRefreshTime));
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->GetRefreshTime(), 50);
    period->SetRefreshTime(200);
    EXPECT_EQ(period->GetRefreshTime(), 200);

    int runs = 0;
    struct CCount : Zarvo::Core::ICommand
    {
        explicit CCount(int& runs) : runs(runs) {}
        void Execute() override { ++runs; }
        int& runs;
    };
    skin->GetSkinModel().GetThreadInvoker()->InvokeAsync(new CCount(runs), true);
    skin->DestroyNative();
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(skin->IsLoaded());
}

TEST_F(SkinWindowTest, AColourBackgroundFollowsItsContent)
{
    ASSERT_TRUE(Open(R"(<TEST_WIDGET width="30" height="20" color="#00ff00"/><TEST_WIDGET width="10" height="5"/>)",
                     R"( margin="0" spacing="0")"));
    EXPECT_EQ(skin->GetSize(), C2DSize(30, 25));
    EXPECT_EQ(Pixel(15, 10), 0xFF00FF00u);
    // Beside the narrow widget: the black background.
    EXPECT_EQ(Pixel(2, 22), 0xFF000000u);
}

TEST_F(SkinWindowTest, AnImageDrawnOnceFixesTheSizeATiledOneFollowsTheContent)
{
    std::vector<uint32_t> blue(8 * 4, 0xFF0000FFu);
    WritePng("back.png", 8, 4, blue);
    ASSERT_TRUE(Open(R"(<TEST_WIDGET width="2" height="2"/>)", R"( background_image="back.png")"));
    EXPECT_EQ(skin->GetSize(), C2DSize(8, 4));
    EXPECT_EQ(Pixel(7, 3), 0xFF0000FFu);
    skin->DestroyNative();

    ASSERT_TRUE(Open(R"(<TEST_WIDGET width="30" height="20" color="#00ff00" h_align="left" v_align="top"/>)",
                     R"( background_image="back.png" repeat="true" margin="5")"));
    EXPECT_EQ(skin->GetSize(), C2DSize(40, 30));
    // The tiled picture around the widget.
    EXPECT_EQ(Pixel(38, 28), 0xFF0000FFu);
    skin->DestroyNative();

    // Stretched and tiled: stretched, and the size still follows the content.
    std::vector<uint32_t> halves;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            halves.push_back(x == 0 ? 0xFFFF0000u : 0xFF0000FFu);
    WritePng("halves.png", 2, 2, halves);
    ASSERT_TRUE(Open(R"(<TEST_WIDGET width="40" height="30" mouse_sensitive="false" opacity="0"/>)",
                     R"( background_image="halves.png" repeat="true" stretch="true" margin="0")"));
    EXPECT_EQ(skin->GetSize(), C2DSize(40, 30));
    EXPECT_EQ(Pixel(5, 15), 0xFFFF0000u);
    EXPECT_EQ(Pixel(35, 15), 0xFF0000FFu);
}

TEST_F(SkinWindowTest, LightModeOffGivesEveryWidgetAHostWhileASystemRootKeepsNestedWidgetsLight)
{
    const std::string nested = R"(<TEST_WIDGET width="40" height="40"><TEST_WIDGET/></TEST_WIDGET>)";
    ASSERT_TRUE(Open(nested, R"( light_mode="false")"));
    ASSERT_EQ(made.widgets.size(), 2u);
    EXPECT_NE(made.widgets[1]->GetNativeHost(), made.widgets[0]->GetNativeHost());
    EXPECT_EQ(made.widgets[1]->GetParent(), nullptr);
    skin->DestroyNative();
    made.widgets.clear();

    ASSERT_TRUE(Open(nested, R"( system_widget="true")"));
    ASSERT_EQ(made.widgets.size(), 2u);
    EXPECT_EQ(made.widgets[1]->GetParent(), made.widgets[0]);
    // The outer widget's host lies directly in the skin window.
    EXPECT_EQ(made.widgets[0]->GetNativeHost()->GetParent(), static_cast<G::IWidget*>(skin.get()));
}

TEST_F(SkinWindowTest, TheRootSetsTheWindowTextsAndRefreshPriority)
{
    ASSERT_TRUE(Open("", R"( name="N" author="A" comment="C" language_version="9.9" engine_version="2.0"
                           refresh_priority="high")"));
    EXPECT_STREQ(skin->GetName(), "N");
    EXPECT_STREQ(skin->GetAuthor(), "A");
    EXPECT_STREQ(skin->GetComment(), "C");
    EXPECT_STREQ(skin->GetLanguageVersion(), "9.9");
    EXPECT_STREQ(skin->GetEngineVersion(), "1.7");
    EXPECT_EQ(skin->GetSkinUI().GetRefreshMode(), 2);
    skin->DestroyNative();
    ASSERT_TRUE(Open("", R"( refresh_priority="normal")"));
    EXPECT_EQ(skin->GetSkinUI().GetRefreshMode(), 1);
    skin->DestroyNative();
    ASSERT_TRUE(Open("", R"( refresh_priority="fast")"));
    EXPECT_EQ(skin->GetSkinUI().GetRefreshMode(), 0);
    skin->SetRefreshPriority(1);
    skin->DestroyNative();
    ASSERT_TRUE(Open(""));
    EXPECT_EQ(skin->GetSkinUI().GetRefreshMode(), 1);
}

TEST_F(SkinWindowTest, AHighPriorityRefreshRunsItsTimerThreadOnlyWhileShown)
{
    // A first skin starts whatever the text layer keeps for the process.
    ASSERT_TRUE(Open(""));
    skin->DestroyNative();
    const std::size_t before = CountThreads();
    ASSERT_TRUE(Open("", R"( refresh_priority="high")"));
    EXPECT_EQ(CountThreads(), before + 1);
    skin->DestroyNative();
    EXPECT_EQ(CountThreads(), before);
}

TEST_F(SkinWindowTest, WindowOpacityIsANumberOrAPercentageHeldToZeroToOne)
{
    struct CCase
    {
        const char* text;
        float opacity;
    };
    for (const CCase& c : {CCase{"50%", 0.5f}, CCase{"150%", 1.0f}, CCase{"-3", 0.0f}, CCase{"", 1.0f}})
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Open(R"(<PARAM id="sink"/><PARAM_LINK from="window.opacity" to="sink"/>)",
                         std::string(" window.opacity=\"") + c.text + "\""));
        EXPECT_FLOAT_EQ(skin->GetOpacity(), c.opacity);
        ModelTypes::Param* published = FindParam("window.opacity");
        ASSERT_NE(published, nullptr);
        EXPECT_FLOAT_EQ(published->GetInfo().GetDefault(), c.opacity);
        EXPECT_STREQ(published->GetInfo().GetName(), "Window Opacity");
        skin->DestroyNative();
    }
}

TEST_F(SkinWindowTest, WindowLoadedFollowsTheLoadedEvent)
{
    ASSERT_TRUE(Open(R"(<PARAM id="loaded" max="1"/><PARAM_LINK from="window.loaded" to="loaded"/>)"));
    auto* published = FindModelObject<ModelTypes::ConstParam>(skin->GetSkinModel().GetAllObjects(), "window.loaded",
                                                                 false);
    ASSERT_NE(published, nullptr);
    EXPECT_STREQ(published->GetInfo().GetName(), "Window Loaded");
    EXPECT_EQ(published->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(published->GetValue(), 1.0f);
    EXPECT_EQ(FindParam("loaded")->GetValue(), 1.0f);
}

TEST_F(SkinWindowTest, SetOpacityGivesTheHostWindowItsAlphaAndAnnouncesChangesOnce)
{
    ASSERT_TRUE(Open(""));
    int changes = 0;
    struct CCount : Zarvo::Core::ICommand
    {
        explicit CCount(int& n) : n(n) {}
        void Execute() override { ++n; }
        int& n;
    } count(changes);
    skin->GetOpacityChangedEvent().AddListener(&count);
    skin->SetOpacity(0.5f);
    EXPECT_NEAR(window->GetAlpha(), (220.0 * 0.5 + 35.5) / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(skin->GetOpacity(), 0.5f);
    skin->SetOpacity(0.5f);
    EXPECT_EQ(changes, 1);
    skin->GetOpacityChangedEvent().RemoveListener(static_cast<Zarvo::Core::ICommand*>(&count));
}

TEST_F(SkinWindowTest, PersistentValuesSurviveClosingAndTheSavedState)
{
    const std::string body = R"(<PARAM id="gain" min="0" max="10" default="1" persistent="true"/>)";
    ASSERT_TRUE(Open(body));
    FindParam("gain")->SetValue(7.0f);
    skin->DestroyNative();
    ASSERT_TRUE(Open(body));
    EXPECT_EQ(FindParam("gain")->GetValue(), 7.0f);

    // Written as "version" 2 with "state"; read back into a new window.
    Zarvo::Serialization::CMemDataObject record;
    ASSERT_TRUE(skin->Serialize(record));
    CGUISkinWindow other;
    EXPECT_TRUE(other.DeSerialize(record));
    EXPECT_EQ(other.GetSavedState().paramStates.size(), skin->GetSavedState().paramStates.size());

    // "version" 2 without "state" empties the saved state.
    Zarvo::Serialization::CMemDataObject empty;
    const int two = 2;
    empty.WriteInt("version", two);
    EXPECT_TRUE(other.DeSerialize(empty));
    EXPECT_TRUE(other.GetSavedState().paramStates.empty());

    // The older layout: the state's fields beside "version" 1.
    Zarvo::Serialization::CMemDataObject older;
    const int one = 1;
    skin->GetSavedState().Serialize(older);
    older.WriteInt("version", one);
    EXPECT_TRUE(other.DeSerialize(older));
    EXPECT_EQ(other.GetSavedState().paramStates.size(), skin->GetSavedState().paramStates.size());
}

TEST_F(SkinWindowTest, AGestureThatChangedSomethingTakesOneUndoSnapshot)
{
    CCountingHistory history;
    skin->SetHistoryManager(&history);
    ASSERT_TRUE(Open(R"(<PARAM id="gain" min="0" max="10" persistent="true"/>)"));
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    skin->GetSkinUI().AddCaptureSource(gain);
    gain->StartCapture();
    gain->SetValue(3.0f);
    gain->SetValue(4.0f);
    gain->StopCapture();
    EXPECT_EQ(history.snapshots, 1);
    // A click without a change takes none.
    gain->StartCapture();
    gain->StopCapture();
    EXPECT_EQ(history.snapshots, 1);
    skin->GetSkinUI().RemoveCaptureSource(gain);
}

TEST_F(SkinWindowTest, RightClickOrControlClickRunsTheContextMenuCommand)
{
    int runs = 0;
    struct CCount : Zarvo::Core::ICommand
    {
        explicit CCount(int& n) : n(n) {}
        void Execute() override { ++n; }
        int& n;
    } menu(runs);
    skin->SetContextMenuCommand(&menu);
    ASSERT_TRUE(Open("", R"( width="100" height="50")"));
    D::Headless::InjectMouse(window, D::kEventRightMouseDown, D::SPoint{10, 10});
    D::Headless::InjectMouse(window, D::kEventRightMouseUp, D::SPoint{10, 10});
    Pump();
    EXPECT_EQ(runs, 1);
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{10, 10});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{10, 10});
    Pump();
    EXPECT_EQ(runs, 1);
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{10, 10}, D::kModifierControl);
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{10, 10}, D::kModifierControl);
    Pump();
    EXPECT_EQ(runs, 2);
}

} // namespace
