// The skin data: the skin-wide gesture count, DisconnectAll and Reset.
#include "SkinUITestSupport.h"

#include "Zarvo/DataModel/Capture.h"
#include "Zarvo/Layout/GroupLayoutCell.h"

using namespace SkinUITest;

namespace
{

class CGestureLog
{
public:
    explicit CGestureLog(ISkinUI& skin)
        : m_skin(skin), m_started(&CGestureLog::OnStarted, this), m_ended(&CGestureLog::OnEnded, this)
    {
        skin.GetCaptureStartedEvent().AddListener(&m_started);
        skin.GetCaptureEndedEvent().AddListener(&m_ended);
    }
    ~CGestureLog()
    {
        m_skin.GetCaptureStartedEvent().RemoveListener(static_cast<Zarvo::Core::ICommand*>(&m_started));
        m_skin.GetCaptureEndedEvent().RemoveListener(static_cast<Zarvo::Core::ICommand*>(&m_ended));
    }
    std::vector<std::string> entries;

private:
    void OnStarted() { entries.push_back("started"); }
    void OnEnded() { entries.push_back("ended"); }

    ISkinUI& m_skin;
    Zarvo::Core::TCommand<CGestureLog> m_started;
    Zarvo::Core::TCommand<CGestureLog> m_ended;
};

// The capture sources outlive the skin data that follows them.
struct SkinDataTest : ::testing::Test
{
    Zarvo::Core::CCapture knob;
    Zarvo::Core::CCapture slider;
    Zarvo::Core::CCapture late;
    ZarvoTest::CManualTimerProvider timers;
    ZarvoTest::CQueueInvoker invoker;
    CMemMessageLog log;
    CGUISkinData skin{&timers, &invoker, &log};
};

TEST_F(SkinDataTest, OverlappingGesturesMakeOneSkinGesture)
{
    skin.AddCaptureSource(&knob);
    skin.AddCaptureSource(&slider);
    CGestureLog gestures(skin);

    knob.StartCapture();
    slider.StartCapture();
    EXPECT_TRUE(skin.IsCapturing());
    knob.StopCapture();
    EXPECT_TRUE(skin.IsCapturing());
    slider.StopCapture();
    EXPECT_FALSE(skin.IsCapturing());
    EXPECT_EQ(gestures.entries, (std::vector<std::string>{"started", "ended"}));

    // A source no longer followed changes nothing.
    skin.RemoveCaptureSource(&knob);
    knob.StartCapture();
    knob.StopCapture();
    EXPECT_EQ(gestures.entries.size(), 2u);
}

TEST_F(SkinDataTest, AnEndWithoutAStartIsIgnoredAndAResetMidGestureIsSilent)
{
    skin.AddCaptureSource(&knob);
    CGestureLog gestures(skin);
    late.StartCapture();
    skin.AddCaptureSource(&late);
    late.StopCapture();
    EXPECT_TRUE(gestures.entries.empty());

    knob.StartCapture();
    skin.Reset();
    EXPECT_FALSE(skin.IsCapturing());
    knob.StopCapture();
    EXPECT_EQ(gestures.entries, (std::vector<std::string>{"started"}));
}

TEST_F(SkinDataTest, AChildSkinsGesturesCountAsTheSkinsOwn)
{
    CGUISkinData item(&timers, &invoker, nullptr);
    item.AddCaptureSource(&knob);
    skin.AddChildSkinUI(&item);
    CGestureLog gestures(skin);
    knob.StartCapture();
    knob.StopCapture();
    skin.RemoveChildSkinUI(&item);
    knob.StartCapture();
    knob.StopCapture();
    EXPECT_EQ(gestures.entries, (std::vector<std::string>{"started", "ended"}));
}

TEST_F(SkinDataTest, DisconnectAllUnhooksCellsAndWidgetsAndRunsItsCommandsOnce)
{
    Zarvo::Layout::CGroupLayoutCell root(0, 0, 0, 0, 0, Zarvo::Layout::kLayoutColumn);
    auto* cell = new Zarvo::Layout::CGroupLayoutCell(10, 10, 0, 0, 0, Zarvo::Layout::kLayoutRow);
    root.AddCell(cell, Zarvo::Layout::CLayoutOptions(), 1);
    skin.AddLayoutCell(cell);

    G::LightWidgets::CGraphicsLightWidget parent(new Zarvo::Graphics::CColorDrawer({0, 0, 0}, true), true);
    auto* child = new G::LightWidgets::CGraphicsLightWidget(new Zarvo::Graphics::CColorDrawer({0, 0, 0}, true), true);
    parent.AddChild(*child, true);
    skin.AddLightWidget(child);

    std::vector<std::string> order;
    struct CRecord : Zarvo::Core::ICommand
    {
        CRecord(std::vector<std::string>& order, std::string name) : order(order), name(std::move(name)) {}
        void Execute() override { order.push_back(name); }
        std::vector<std::string>& order;
        std::string name;
    };
    skin.AddDisconnectCommand(new CRecord(order, "first"));
    skin.AddDisconnectCommand(new CRecord(order, "second"));

    skin.DisconnectAll();
    EXPECT_FALSE(cell->HasParent());
    EXPECT_FALSE(cell->IsAttached());
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    skin.DisconnectAll();
    EXPECT_EQ(order.size(), 2u);
    // Reset deletes what the skin data keeps (AddressSanitizer checks).
    skin.Reset();
}

} // namespace
