// The fine-edit dialogs over a light tree in a headless window: what they
// show, the gesture that they hold while open, the ways they close (Return,
// loss of focus of the text box, Escape, a click outside), a dialog replaced
// or deleted while open or while its close is posted, and the string dialog.

#include "WidgetTestSupport.h"

#include "../graphics/PngFixtures.h"

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/Controls/StringViewer.h"
#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"

#include "Platform/Display/Controls/TextEditing.h"
#include "Platform/Display/Controls/TextField.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using namespace ZarvoTest;
using namespace Zarvo::DataModel::GUIWidgets;
using Zarvo::DataModel::Controls::CParamControl;
using Zarvo::DataModel::Objects::CParamInfo;
namespace Controls = Platform::Display::Controls;

class CLogCommand : public Zarvo::Core::ICommand
{
public:
    CLogCommand(std::vector<std::string>& log, std::string entry) : m_log(log), m_entry(std::move(entry)) {}
    void Execute() override { m_log.push_back(m_entry); }

private:
    std::vector<std::string>& m_log;
    std::string m_entry;
};

class CInputLog : public Zarvo::Core::TIArgCommand<const G::IEvent&>
{
public:
    explicit CInputLog(std::vector<std::string>& log) : m_log(log) {}
    void Execute(const G::IEvent& event) override
    {
        if (dynamic_cast<const G::IMouseEvent*>(&event) != nullptr)
            m_log.push_back("click");
    }

private:
    std::vector<std::string>& m_log;
};

// A control on the host parameter "Frequency", 20 to 22000 Hz at 650, and a
// probe widget in the tree that opens the dialogs.
class FineEditDialogTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        auto& info = param.host.GetEditableInfo();
        info.SetName("Frequency");
        info.SetUnit("Hz");
        info.SetMin(20.0f);
        info.SetMax(22000.0f);
        param.host.SetHostValue(650.0f);
        param.timers.Tick();
        control = std::make_unique<CParamControl>(param.proxy);
        opener = new CProbeWidget(Gr::CColor{0, 0, 255}, C2DSize(40, 40));
        opener->SetPosition(C2DPoint(50, 60));
        root->AddChild(*opener, true);
        Pump();
        param.host.ClearCalls();
    }

    void TearDown() override
    {
        delete dialog;
        dialog = nullptr;
        LightTreeFixture::TearDown();
        control.reset();
    }

    void Open(C2DPoint point = C2DPoint(400, 300))
    {
        CGUISysParamFineEditDialog::Open(dialog, *control, *opener, point);
        Pump();
    }
    D::CWindow* Panel() { return static_cast<D::CWindow*>(dialog->GetNativeHandle()); }
    D::CView* Field() { return static_cast<D::CView*>(dialog->GetTextBox().GetNativeHandle()); }
    std::string Shown() { return Controls::GetTextFieldString(Field()); }
    void PanelKey(char16_t key)
    {
        const std::u16string text(1, key);
        D::Headless::InjectKey(Panel(), D::kEventKeyDown, text, text);
        D::Headless::InjectKey(Panel(), D::kEventKeyUp, text, text);
        Pump();
    }
    void PanelType(const std::u16string& text)
    {
        for (char16_t c : text)
            PanelKey(c);
    }

    SHostParam param;
    std::unique_ptr<CParamControl> control;
    CProbeWidget* opener = nullptr;
    CGUISysParamFineEditDialog* dialog = nullptr;
};

TEST_F(FineEditDialogTest, ARealParameterShowsEveryDecimalFullySelectedBesideItsUnit)
{
    Open(C2DPoint(400, 300));
    ASSERT_TRUE(dialog->HasNativeHandle());
    EXPECT_EQ(Shown(), "650.000000");
    const Controls::CTextEditing& editing = *Controls::GetTextFieldEditing(Field());
    EXPECT_EQ(editing.GetSelectedText(), "650.000000") << "the whole text is selected";
    EXPECT_STREQ(dialog->GetUnitLabel().GetTextViewer().GetValue(), "Hz");
    EXPECT_STREQ(dialog->GetTitle(), "Frequency");
    EXPECT_EQ(D::CWindow::GetKeyWindow(), Panel());
    EXPECT_TRUE(Panel()->IsVisible());
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(400, 300));
    EXPECT_TRUE(Panel()->GetFlags() & D::kWindowUtility);
    EXPECT_EQ(Panel()->GetParentWindow(), nullptr) << "a panel without parent window";

    // The row: the box, 2 pixels, the unit; the panel is the row's size.
    const C2DSize box = dialog->GetTextBox().GetSize();
    const C2DSize label = dialog->GetUnitLabel().GetSize();
    EXPECT_GT(label.width, 0);
    EXPECT_EQ(dialog->GetClientSize(), C2DSize(box.width + 2 + label.width, std::max(box.height, label.height)));

    // What a user sees: saved for a look, and the unit drawn in the text colour.
    const C2DSize size = dialog->GetClientSize();
    std::vector<std::uint32_t> words;
    bool inked = false;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
        {
            const std::uint32_t word = D::Headless::GetPixel(Panel(), x, y);
            words.push_back(word | 0xFF000000u);
            const int grey = (((word >> 16) & 0xFF) + ((word >> 8) & 0xFF) + (word & 0xFF)) / 3;
            if (x >= box.width + 2)
                inked = inked || grey < 100;
        }
    EXPECT_TRUE(inked) << "the unit is drawn";
    EXPECT_EQ(D::Headless::GetPixel(Panel(), box.width, 1), 0xFFFFFFFFu) << "on the panel's face";
    EXPECT_EQ(D::Headless::GetPixel(Panel(), size.width - 1, 0), 0xFFFFFFFFu);
    const auto png = CPngWriter::EncodeRGBA(size.width, size.height, words);
    std::ofstream("/tmp/zarvo-fine-edit-dialog.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST_F(FineEditDialogTest, AnIntegerParameterShowsNoDecimals)
{
    param.host.GetEditableInfo().SetType(1);
    Open();
    EXPECT_EQ(Shown(), "650");
}

TEST_F(FineEditDialogTest, TheGestureRunsFromOpeningToTheCloseByReturn)
{
    Open();
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin"})) << "before anything is typed";
    PanelType(u"1200");
    EXPECT_TRUE(dialog->HasNativeHandle());
    PanelKey(u'\r');
    Pump();
    EXPECT_FALSE(dialog->HasNativeHandle());
    EXPECT_FLOAT_EQ(param.proxy.GetValue(), 1200.0f);
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "automated", "end"}));
}

TEST_F(FineEditDialogTest, EscapeAndTheTextBoxLosingTheFocusCloseIt)
{
    Open();
    PanelKey(char16_t(27));
    Pump();
    EXPECT_FALSE(dialog->HasNativeHandle());
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "end"}));

    param.host.ClearCalls();
    Open();
    ASSERT_TRUE(dialog->HasNativeHandle());
    Panel()->MakeFirstResponder(nullptr);
    Pump();
    EXPECT_FALSE(dialog->HasNativeHandle());
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "end"}));
}

TEST_F(FineEditDialogTest, AClickOutsideClosesItAfterTheClickWasHandled)
{
    std::vector<std::string> log;
    CInputLog clicks(log);
    opener->GetInputEventProvider().AddListener(&clicks);
    Open();
    CLogCommand closed(log, "closed");
    dialog->GetClosingProvider().AddListener(&closed);

    // The other window becomes key as the click comes.
    D::Headless::InjectActivation(window, true);
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{60, 70});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{60, 70});
    Pump();
    Pump();
    EXPECT_FALSE(dialog->HasNativeHandle());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "closed");
    EXPECT_EQ(log.front(), "click");
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "end"}));
    opener->GetInputEventProvider().RemoveListener(&clicks);
}

TEST_F(FineEditDialogTest, OpeningAnotherDeletesThePreviousAndAPostedCloseOfADeletedDialogRunsNothing)
{
    Open(C2DPoint(400, 300));
    Open(C2DPoint(500, 320));
    EXPECT_EQ(D::CWindow::GetAll().size(), 2u) << "the main window and one panel";
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(500, 320));
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "end", "begin"}));

    // The panel loses the key window: its close is posted; the dialog goes
    // before the post runs.
    window->MakeKeyWindow();
    EXPECT_TRUE(dialog->HasNativeHandle());
    delete dialog;
    dialog = nullptr;
    Pump();
    Pump();
    EXPECT_EQ(D::CWindow::GetAll().size(), 1u);
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "end", "begin", "end"}));
}

TEST_F(FineEditDialogTest, ADialogFollowsItsOwnerToAnotherParameter)
{
    CFakeHostParam other(CParamInfo(2, "Width", "oct", "", nullptr, 0.0f, 5.0f, 1.0f), 2.5f);
    Open();
    control->Connect(other);
    EXPECT_STREQ(dialog->GetUnitLabel().GetTextViewer().GetValue(), "oct");
    EXPECT_EQ(Shown(), "2.500000");
    EXPECT_EQ(param.host.GetCallKinds(), Kinds({"begin", "end"})) << "the rebinding ended the old gesture";
    // Back to the first parameter before the other one goes.
    control->Connect(param.proxy);
    EXPECT_STREQ(dialog->GetUnitLabel().GetTextViewer().GetValue(), "Hz");
    EXPECT_EQ(Shown(), "650.000000");
}

TEST_F(FineEditDialogTest, WithoutAHostNothingOpensAndNoGestureStarts)
{
    CProbeWidget loose(Gr::CColor{1, 1, 1}, C2DSize(5, 5));
    CGUISysParamFineEditDialog::Open(dialog, *control, loose, C2DPoint(0, 0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->HasNativeHandle());
    EXPECT_EQ(param.host.GetCallKinds(), Kinds());
}

// ---------------------------------------------------------------------------
// The string dialog

TEST_F(FineEditDialogTest, AStringDialogWritesEveryChangeInsideOneGesture)
{
    Zarvo::DataModel::Objects::CCaptureString string;
    string.SetValue("old");
    Zarvo::DataModel::Controls::CStringControl owner(string);
    std::vector<std::string> log;
    CLogCommand started(log, "start"), ended(log, "end"), changed(log, "change");
    string.GetCaptureStartedEvent().AddListener(&started);
    string.GetCaptureEndedEvent().AddListener(&ended);
    string.GetValueChangedEvent().AddListener(&changed);

    auto* stringDialog = new CGUISysStringFineEditDialog(owner);
    stringDialog->Show(*opener, C2DPoint(300, 200));
    Pump();
    ASSERT_TRUE(stringDialog->HasNativeHandle());
    EXPECT_EQ(log, Kinds({"start"}));
    auto* panel = static_cast<D::CWindow*>(stringDialog->GetNativeHandle());
    for (char16_t c : std::u16string(u"ab"))
    {
        const std::u16string text(1, c);
        D::Headless::InjectKey(panel, D::kEventKeyDown, text, text);
        D::Headless::InjectKey(panel, D::kEventKeyUp, text, text);
        Pump();
    }
    EXPECT_STREQ(string.GetValue(), "ab");
    const std::u16string escape(1, char16_t(27));
    D::Headless::InjectKey(panel, D::kEventKeyDown, escape, escape);
    Pump();
    EXPECT_FALSE(stringDialog->HasNativeHandle());
    EXPECT_FALSE(string.IsCapturing());
    EXPECT_EQ(log, Kinds({"start", "change", "change", "end"}));
    delete stringDialog;

    string.GetCaptureStartedEvent().RemoveListener(&started);
    string.GetCaptureEndedEvent().RemoveListener(&ended);
    string.GetValueChangedEvent().RemoveListener(&changed);
}

} // namespace
