// Message boxes: the layer's own modal box shown by the three message
// functions (headline, wrapped text, a mark per style, one OK button that a
// click, Return or Escape presses), its modal run, the wrapping of its text,
// and the headless back end's recording mode that higher-level tests use.
#include "DisplayFixture.h"
#include "NestedPumpSteps.h"

#include "../graphics/PngFixtures.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Controls/MessageBoxWindow.h"
#include "Platform/Graphics/Font.h"
#include "Zarvo/GUI/GUIUtilities.h"

#include <algorithm>
#include <deque>
#include <fstream>

namespace
{

namespace D = Platform::Display;
namespace C = Platform::Display::Controls;
namespace G = Zarvo::GUI;

using ShowFunction = void (*)(void*, const char*, const char*);

class MessageBoxTest : public DisplayTest::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        owner = D::CWindow::Create(D::SRect{100, 100, 400, 300});
        owner->OrderFront();
        owner->MakeKeyWindow();
        steps.Arm();
    }

    void TearDown() override
    {
        steps.Disarm();
        DisplayFixture::TearDown();
    }

    using Step = TNestedPumpSteps<C::CMessageBoxWindow>::Step;
    void WhileOpen(std::vector<Step> sequence) { steps.WhileOpen(std::move(sequence)); }

    static D::SPoint OKCentre(C::CMessageBoxWindow& box)
    {
        const D::SRect ok = box.GetOKButtonRect();
        return D::SPoint{ok.x + ok.width / 2, ok.y + ok.height / 2};
    }
    static void ClickOK(C::CMessageBoxWindow& box)
    {
        D::Headless::InjectMouse(box.GetWindow(), D::kEventLeftMouseDown, OKCentre(box));
        D::Headless::InjectMouse(box.GetWindow(), D::kEventLeftMouseUp, OKCentre(box));
    }
    static void Key(C::CMessageBoxWindow& box, const std::u16string& key)
    {
        D::Headless::InjectKey(box.GetWindow(), D::kEventKeyDown, key, key);
    }

    D::CWindow* owner = nullptr;
    TNestedPumpSteps<C::CMessageBoxWindow> steps{"box"};
    int& stepsRun = steps.stepsRun;
};

TEST_F(MessageBoxTest, TheBoxShowsModallyAndIsClosedByOKReturnOrEscape)
{
    struct Case
    {
        const char* name;
        ShowFunction show;
        int style;
        uint32_t mark;
        std::function<void(C::CMessageBoxWindow&)> close;
    };
    const Case cases[] = {
        {"error, OK clicked", G::ShowErrorMessage, D::kMessageBoxCritical, C::kColourMarkCritical, ClickOK},
        {"warning, Return", G::ShowWarningMessage, D::kMessageBoxWarning, C::kColourMarkWarning,
         [](C::CMessageBoxWindow& box) { Key(box, u"\r"); }},
        {"information, Escape", G::ShowInformationMessage, D::kMessageBoxInformation, C::kColourMarkInformation,
         [](C::CMessageBoxWindow& box) { Key(box, u"\x1b"); }},
        {"information, Enter", G::ShowInformationMessage, D::kMessageBoxInformation, C::kColourMarkInformation,
         [](C::CMessageBoxWindow& box) { Key(box, u"\x03"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        D::Headless::ClearRecords();
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
        D::CWindow* shown = nullptr;
        bool modal = false, key = false, visible = false;
        uint32_t mark = 0;
        std::string title;
        WhileOpen({[&](C::CMessageBoxWindow& box) {
                       shown = box.GetWindow();
                       modal = D::CWindow::GetModalWindow() == shown;
                       key = shown->IsKeyWindow();
                       visible = shown->IsVisible();
                       title = shown->GetTitle();
                       EXPECT_EQ(box.GetStyle(), c.style);
                       const D::SRect m = box.GetMarkRect();
                       mark = D::Headless::GetPixel(shown, m.x + 1, m.y + 1);
                   },
                   [&](C::CMessageBoxWindow& box) {
                       EXPECT_EQ(C::CMessageBoxWindow::GetOpen(), &box);
                       c.close(box);
                   }});
        c.show(nullptr, "The preset could not be read.", "Load Preset Error");
        EXPECT_EQ(stepsRun, 2);
        EXPECT_TRUE(modal);
        EXPECT_TRUE(key);
        EXPECT_TRUE(visible);
        EXPECT_EQ(title, "Load Preset Error");
        EXPECT_EQ(mark, c.mark);
        // Closed; the owner is the key window again and nothing is modal.
        EXPECT_EQ(C::CMessageBoxWindow::GetOpen(), nullptr);
        EXPECT_EQ(D::CWindow::GetModalWindow(), nullptr);
        EXPECT_TRUE(owner->IsKeyWindow());
        Pump();
        EXPECT_EQ(D::CWindow::GetAll(), std::vector<D::CWindow*>{owner});
        // Recorded in the show mode too.
        const auto records = D::Headless::GetMessageBoxes();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].style, c.style);
        EXPECT_EQ(records[0].title, "Load Preset Error");
        EXPECT_EQ(records[0].text, "The preset could not be read.");
    }
}

TEST_F(MessageBoxTest, APressOnOKReleasedOutsideLeavesTheBoxOpen)
{
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    uint32_t pressedFace = 0;
    WhileOpen({[&](C::CMessageBoxWindow& box) {
                   D::Headless::InjectMouse(box.GetWindow(), D::kEventLeftMouseDown, OKCentre(box));
               },
               [&](C::CMessageBoxWindow& box) {
                   const D::SRect ok = box.GetOKButtonRect();
                   pressedFace = D::Headless::GetPixel(box.GetWindow(), ok.x + 3, ok.y + 3);
                   D::Headless::InjectMouse(box.GetWindow(), D::kEventLeftMouseUp, D::SPoint{5, 5});
               },
               [&](C::CMessageBoxWindow& box) {
                   const D::SRect ok = box.GetOKButtonRect();
                   EXPECT_EQ(D::Headless::GetPixel(box.GetWindow(), ok.x + 3, ok.y + 3), C::kColourFace);
                   ClickOK(box);
               }});
    G::ShowWarningMessage(nullptr, "text", "title");
    EXPECT_EQ(stepsRun, 3);
    EXPECT_EQ(pressedFace, C::kColourFacePressed);
}

TEST_F(MessageBoxTest, ABoxInsideAModalRunGivesTheModalWindowBack)
{
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    D::CWindow::SetModalWindow(owner);
    D::CWindow* modalWhileOpen = nullptr;
    WhileOpen({[&](C::CMessageBoxWindow& box) {
        modalWhileOpen = D::CWindow::GetModalWindow();
        EXPECT_NE(modalWhileOpen, owner);
        Key(box, u"\r");
    }});
    G::ShowErrorMessage(nullptr, nullptr, nullptr);
    EXPECT_EQ(stepsRun, 1);
    EXPECT_EQ(D::CWindow::GetModalWindow(), owner);
    const auto records = D::Headless::GetMessageBoxes();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "");
    EXPECT_EQ(records[0].text, "");
}

TEST_F(MessageBoxTest, TheRecordingModeShowsNothing)
{
    // The default, and again after the records are cleared.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        G::ShowInformationMessage(nullptr, "Saved.", "Information");
        G::ShowErrorMessage(nullptr, "Bad.", "Error");
        EXPECT_EQ(C::CMessageBoxWindow::GetOpen(), nullptr);
        EXPECT_EQ(D::CWindow::GetAll(), std::vector<D::CWindow*>{owner});
        const auto records = D::Headless::GetMessageBoxes();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].style, D::kMessageBoxInformation);
        EXPECT_EQ(records[0].title, "Information");
        EXPECT_EQ(records[0].text, "Saved.");
        EXPECT_EQ(records[1].style, D::kMessageBoxCritical);
        D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
        D::Headless::ClearRecords();
        EXPECT_EQ(D::Headless::GetMessageBoxMode(), D::Headless::kMessageBoxRecord);
    }
}

TEST_F(MessageBoxTest, ABoxIsADialogOfTheWindowThatShowsItsParent)
{
    // The parent given is a view: its window owns the box (a child window,
    // which the X11 back end makes transient for the owner's top-level).
    D::CView* content = owner->GetContentView();
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    D::CWindow* parentOfBox = nullptr;
    WhileOpen({[&](C::CMessageBoxWindow& box) {
        parentOfBox = box.GetWindow()->GetParentWindow();
        Key(box, u"\x1b");
    }});
    G::ShowErrorMessage(content, "Bad.", "Error");
    EXPECT_EQ(stepsRun, 1);
    EXPECT_EQ(parentOfBox, owner);
    const auto records = D::Headless::GetMessageBoxes();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].owner, owner);
    EXPECT_TRUE(owner->GetChildWindows().empty()) << "the box has gone";

    // No parent, a view in no window, or no view at all: no owner.
    D::Headless::ClearRecords();
    D::CView* loose = D::CView::Create(D::SRect{0, 0, 10, 10});
    int notAView = 0;
    G::ShowErrorMessage(nullptr, "a", "A");
    G::ShowErrorMessage(loose, "b", "B");
    G::ShowErrorMessage(&notAView, "c", "C");
    for (const auto& record : D::Headless::GetMessageBoxes())
        EXPECT_EQ(record.owner, nullptr) << record.title;
    loose->Release();
}

TEST_F(MessageBoxTest, BoxesAskedForWhileAKeeperLivesAreKeptAndShownLaterWithTheirParent)
{
    std::vector<G::SKeptMessage> kept;
    {
        G::CMessageKeeper keeper(kept);
        EXPECT_TRUE(G::CMessageKeeper::IsKeeping());
        G::ShowErrorMessage(nullptr, "Bad.", "Error");
        G::ShowInformationMessage(nullptr, "Note.", "Information");
    }
    EXPECT_FALSE(G::CMessageKeeper::IsKeeping());
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty());
    ASSERT_EQ(kept.size(), 2u);
    G::ShowKeptMessages(owner->GetContentView(), kept);
    EXPECT_TRUE(kept.empty());
    const auto records = D::Headless::GetMessageBoxes();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].title, "Error");
    EXPECT_EQ(records[0].style, D::kMessageBoxCritical);
    EXPECT_EQ(records[1].title, "Information");
    for (const auto& record : records)
        EXPECT_EQ(record.owner, owner);

    // An owner scope gives a box whose parent shows in no window an owner.
    D::Headless::ClearRecords();
    {
        G::CMessageOwnerScope scope(owner->GetContentView());
        G::ShowWarningMessage(nullptr, "w", "W");
    }
    G::ShowWarningMessage(nullptr, "x", "X");
    const auto scoped = D::Headless::GetMessageBoxes();
    ASSERT_EQ(scoped.size(), 2u);
    EXPECT_EQ(scoped[0].owner, owner);
    EXPECT_EQ(scoped[1].owner, nullptr);
}

TEST_F(MessageBoxTest, TextIsWrappedToTheWidth)
{
    Platform::Graphics::CNativeFont* font = C::GetControlFont();
    const int width = 120;
    struct Case
    {
        const char* name;
        const char* text;
        int lines; // -1: more than one, not counted
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"null", nullptr, 0},
        {"short", "OK then", 1},
        {"line breaks, an empty line kept", "one\n\nthree", 3},
        {"a final line break starts no line", "one\n", 1},
        {"carriage returns are dropped", "one\r\ntwo", 2},
        {"words", "The quick brown fox jumps over the lazy dog and runs away", -1},
        {"a word longer than the width", "Überschallgeschwindigkeitsüberschreitungsmeldung", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = C::WrapText(font, c.text, width);
        if (c.lines >= 0)
            EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
        else
            EXPECT_GT(lines.size(), 1u);
        std::string joined;
        for (const std::string& line : lines)
        {
            EXPECT_LE(C::MeasureLabel(font, line.c_str()), width) << line;
            // Pieces of a broken word are whole characters.
            EXPECT_TRUE(Platform::Graphics::IsValidUTF8(line.c_str())) << line;
            joined += line;
        }
        if (c.text && c.lines < 0)
        {
            std::string letters = c.text;
            letters.erase(std::remove(letters.begin(), letters.end(), ' '), letters.end());
            joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
            EXPECT_EQ(joined, letters);
        }
    }
    EXPECT_EQ(C::WrapText(font, "a b", width), (std::vector<std::string>{"a b"}));
}

TEST_F(MessageBoxTest, TheLookOfABoxWithALongText)
{
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    const char* text = "The skin \"Default\" could not be loaded: the element <KNOB> in line 42 names the parameter "
                       "\"gain2\", which the model does not define.\nThe previous skin stays in use.";
    D::SRect frame;
    std::vector<uint32_t> pixels;
    size_t lineCount = 0;
    WhileOpen({[&](C::CMessageBoxWindow& box) {
        D::CWindow* shown = box.GetWindow();
        shown->DisplayIfNeeded();
        frame = shown->GetFrame();
        pixels.assign(shown->GetPixels(), shown->GetPixels() + frame.width * frame.height);
        lineCount = box.GetTextLines().size();
        // The OK button has the default border; the text ends above it.
        const D::SRect ok = box.GetOKButtonRect();
        EXPECT_EQ(D::Headless::GetPixel(shown, ok.x, ok.y + ok.height / 2), C::kColourDefaultBorder);
        EXPECT_LE(ok.x + ok.width, frame.width - 8);
        EXPECT_LE(ok.y + ok.height, frame.height - 8);
        ClickOK(box);
    }});
    G::ShowWarningMessage(nullptr, text, "Skin Parsing Warning");
    ASSERT_EQ(stepsRun, 1);
    // Wrapped to a sensible width on a few lines.
    EXPECT_GE(lineCount, 3u);
    EXPECT_LE(frame.width, 480);
    // Centred across the screen.
    const D::SRect screen = D::GetScreenFrame();
    EXPECT_EQ(frame.x, (screen.width - frame.width) / 2);

    std::vector<std::uint8_t> samples;
    for (uint32_t pixel : pixels)
        for (int shift : {16, 8, 0})
            samples.push_back(static_cast<std::uint8_t>(pixel >> shift));
    const auto png = ZarvoTest::CPngWriter::Encode(frame.width, frame.height, ZarvoTest::kPngRGB, 8, samples);
    std::ofstream("/tmp/mnu-message-box.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

} // namespace
