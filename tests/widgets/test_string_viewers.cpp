// The string viewers on the headless display layer: the read-only viewer
// follows its string and its connections; the editable viewer opens one
// fine-edit dialog per click at the click, resets to the default text on a
// right click in one gesture, follows what is typed in the dialog, and takes
// its dialog along when it goes.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/GUIWidgets/StringViewers.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using namespace Zarvo::DataModel::GUIWidgets;
using Zarvo::DataModel::Objects::CCaptureString;

class CKindLogCommand : public Zarvo::Core::ICommand
{
public:
    CKindLogCommand(Kinds& log, std::string entry) : m_log(log), m_entry(std::move(entry)) {}
    void Execute() override { m_log.push_back(m_entry); }

private:
    Kinds& m_log;
    std::string m_entry;
};

// Logs the string's gestures and changes while it lives.
class CStringLog
{
public:
    explicit CStringLog(CCaptureString& string)
        : m_string(string), m_started(log, "start"), m_ended(log, "end"), m_changed(log, "change")
    {
        string.GetCaptureStartedEvent().AddListener(&m_started);
        string.GetCaptureEndedEvent().AddListener(&m_ended);
        string.GetValueChangedEvent().AddListener(&m_changed);
    }
    ~CStringLog()
    {
        m_string.GetCaptureStartedEvent().RemoveListener(&m_started);
        m_string.GetCaptureEndedEvent().RemoveListener(&m_ended);
        m_string.GetValueChangedEvent().RemoveListener(&m_changed);
    }
    Kinds log;

private:
    CCaptureString& m_string;
    CKindLogCommand m_started, m_ended, m_changed;
};

class StringViewerTest : public LightTreeFixture
{
protected:
    template <class Widget> Widget* Add(Widget* widget, C2DPoint position)
    {
        widget->SetPosition(position);
        widget->GetTextDrawer().SetTextColor(Gr::CColor{200, 0, 0});
        root->AddChild(*widget, true);
        Pump();
        return widget;
    }
    // Pixels of the widget that are not the root's white.
    int Ink(const G::ILightWidget& widget)
    {
        const C2DPoint at = widget.GetPosition();
        const C2DSize size = widget.GetSize();
        window->DisplayIfNeeded();
        int ink = 0;
        for (int y = at.y; y < at.y + size.height; ++y)
            for (int x = at.x; x < at.x + size.width; ++x)
                ink += Pixel(x, y) != 0xFFFFFFFFu ? 1 : 0;
        return ink;
    }
    // A press and release at the point: a completed single click.
    void Click(int x, int y)
    {
        Mouse(D::kEventMouseMoved, x, y);
        Press(x, y);
        Release(x, y);
    }
    static size_t Windows() { return D::CWindow::GetAll().size(); }

    CCaptureString string;
    CCaptureString other;
};

TEST_F(StringViewerTest, AViewerDrawsItsStringAndFollowsItsChangesAndItsConnections)
{
    string.SetValue("Hi");
    other.SetValue("A much longer text");
    auto* viewer = Add(new CGUIStringViewer(string, true), C2DPoint(10, 10));
    const C2DSize small = viewer->GetSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, 0);
    EXPECT_GT(Ink(*viewer), 0) << "the text is drawn";
    EXPECT_TRUE(viewer->GetTextDrawer().IsTransparent());
    EXPECT_TRUE(viewer->IsHitTestEnabled());

    string.SetValue("Hi there");
    Pump();
    EXPECT_GT(viewer->GetSize().width, small.width) << "the drawer sizes itself to the new text";

    viewer->GetViewer().Connect(other);
    Pump();
    EXPECT_STREQ(viewer->GetViewer().GetValue(), "A much longer text");
    const int wide = viewer->GetSize().width;
    string.SetValue("x");
    Pump();
    EXPECT_EQ(viewer->GetSize().width, wide) << "the former string is no longer followed";
}

TEST_F(StringViewerTest, TwoClicksInARowLeaveExactlyOneDialogPlacedAtTheSecondClick)
{
    string.SetValue("Name");
    auto* field = Add(new CGUIStringEditableViewer(string, true), C2DPoint(50, 60));
    ASSERT_GT(field->GetSize().width, 6);
    EXPECT_TRUE(field->IsHitTestEnabled());
    EXPECT_EQ(field->GetDialog(), nullptr);
    // A press alone opens nothing: the dialog comes with the completed click.
    Mouse(D::kEventMouseMoved, 52, 62);
    Press(52, 62);
    EXPECT_EQ(field->GetDialog(), nullptr);
    Release(52, 62);
    ASSERT_NE(field->GetDialog(), nullptr);
    EXPECT_TRUE(field->GetDialog()->HasNativeHandle());
    EXPECT_EQ(Windows(), 2u);

    Click(55, 64);
    ASSERT_NE(field->GetDialog(), nullptr);
    EXPECT_EQ(Windows(), 2u) << "the main window and one panel";
    EXPECT_TRUE(field->GetDialog()->HasNativeHandle());
    EXPECT_EQ(field->GetDialog()->GetPosition(), G::ToHostCoordinates(*field, C2DPoint(5, 4)));
    EXPECT_NE(field->GetDialog()->GetPosition(), G::ToHostCoordinates(*field, C2DPoint(2, 2)));
}

TEST_F(StringViewerTest, ARightClickPutsTheDefaultTextBackInOneGesture)
{
    string.GetEditableInfo().SetDefault("Preset 1");
    string.SetValue("typed");
    auto* field = Add(new CGUIStringEditableViewer(string, true), C2DPoint(20, 20));
    CStringLog log(string);
    Mouse(D::kEventMouseMoved, 22, 22);
    Mouse(D::kEventRightMouseDown, 22, 22);
    Mouse(D::kEventRightMouseUp, 22, 22);
    EXPECT_STREQ(string.GetValue(), "Preset 1");
    EXPECT_EQ(log.log, Kinds({"start", "change", "end"}));
    EXPECT_EQ(field->GetDialog(), nullptr) << "a right click opens no dialog";
}

TEST_F(StringViewerTest, TextTypedInTheDialogReachesTheStringAndTheDrawerAtEveryKey)
{
    string.SetValue("a");
    auto* field = Add(new CGUIStringEditableViewer(string, true), C2DPoint(20, 20));
    const int narrow = field->GetSize().width;
    CStringLog log(string);
    Click(21, 22);
    ASSERT_NE(field->GetDialog(), nullptr);
    auto* panel = static_cast<D::CWindow*>(field->GetDialog()->GetNativeHandle());
    for (char16_t c : std::u16string(u"bcdefgh"))
    {
        const std::u16string text(1, c);
        D::Headless::InjectKey(panel, D::kEventKeyDown, text, text);
        D::Headless::InjectKey(panel, D::kEventKeyUp, text, text);
        Pump();
    }
    const std::string typed = string.GetValue();
    EXPECT_GE(typed.size(), 7u);
    EXPECT_NE(typed.find("bcdefgh"), std::string::npos);
    EXPECT_STREQ(field->GetControl().GetValue(), typed.c_str());
    EXPECT_GT(field->GetSize().width, narrow) << "the drawer follows the typing";
    ASSERT_FALSE(log.log.empty());
    EXPECT_EQ(log.log.front(), "start") << "the dialog holds one gesture while open";
    EXPECT_TRUE(string.IsCapturing());

    const std::u16string escape(1, char16_t(27));
    D::Headless::InjectKey(panel, D::kEventKeyDown, escape, escape);
    Pump();
    EXPECT_FALSE(string.IsCapturing());
    EXPECT_EQ(log.log.back(), "end");
    // A dialog that closed itself stays until the next click.
    EXPECT_NE(field->GetDialog(), nullptr);
}

TEST_F(StringViewerTest, DestroyingTheWidgetDeletesItsOpenDialogAndEndsItsGesture)
{
    string.SetValue("abc");
    auto* field = Add(new CGUIStringEditableViewer(string, true), C2DPoint(20, 20));
    Click(22, 22);
    ASSERT_NE(field->GetDialog(), nullptr);
    EXPECT_EQ(Windows(), 2u);
    EXPECT_TRUE(string.IsCapturing());
    root->RemoveChild(*field);
    delete field;
    Pump();
    EXPECT_EQ(Windows(), 1u);
    EXPECT_FALSE(string.IsCapturing());
}

} // namespace
