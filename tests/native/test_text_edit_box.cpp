// The text box bound to a text value, on the layer's text field: showing the
// value, writing it back inside one gesture per edit (on every change or at
// the end), the return event, colours, border and font, and the field's own
// editing, clipboard, mouse and looks, driven by injected keys and presses
// and read back from the field and from the window's pixels.
#include "WidgetFixture.h"

#include "Zarvo/DataModel/CaptureText.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/Widgets/TextEditBox.h"
#include "Zarvo/Graphics/Cursor.h"
#include "Zarvo/Graphics/Font.h"

#include "Platform/Display/Controls/Clipboard.h"
#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Controls/TextField.h"
#include "Platform/Graphics/Cursor.h"
#include "Platform/Graphics/Font.h"

#include <memory>

using namespace WidgetTest;

namespace
{

namespace Controls = Platform::Display::Controls;
using Zarvo::GUI::Widgets::CTextEditBoxBase;
using Log = std::vector<std::string>;

// A text value that logs the writes and the gesture; it can also answer a
// null text.
class CRecordingText : public Zarvo::DataModel::CCaptureText
{
public:
    explicit CRecordingText(const char* text = nullptr) : CCaptureText(text) {}
    void SetValue(const char* text) override
    {
        log.push_back(std::string("set ") + (text ? text : "(null)"));
        CCaptureText::SetValue(text);
    }
    const char* GetValue() const override { return answersNull ? nullptr : CCaptureText::GetValue(); }
    void StartCapture() override
    {
        log.push_back("start");
        CCaptureText::StartCapture();
    }
    void StopCapture() override
    {
        log.push_back("stop");
        CCaptureText::StopCapture();
    }
    Log log;
    bool answersNull = false;
};

class CCounter : public Zarvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// One key as a user presses it.
struct Stroke
{
    std::u16string characters;
    std::u16string plain;
    uint32_t flags = 0;
};

Stroke K(const std::u16string& characters, uint32_t flags = 0)
{
    return Stroke{characters, characters, flags};
}
Stroke K(char16_t key, uint32_t flags = 0)
{
    return K(std::u16string(1, key), flags);
}
Stroke Ctrl(char16_t letter)
{
    return Stroke{std::u16string(1, char16_t(letter - u'a' + 1)), std::u16string(1, letter), D::kModifierControl};
}
Stroke Shift(char16_t key)
{
    return K(key, D::kModifierShift);
}

const Stroke kReturn = K(u'\r');
const Stroke kTab = K(u'\t');
const Stroke kBackspace = K(char16_t(0x7F));
const Stroke kDelete = K(char16_t(D::kKeyDelete));
const Stroke kLeftArrow = K(char16_t(D::kKeyLeftArrow));
const Stroke kRightArrow = K(char16_t(D::kKeyRightArrow));
const Stroke kHome = K(char16_t(D::kKeyHome));
const Stroke kEnd = K(char16_t(D::kKeyEnd));

constexpr int kBoxX = 10;
constexpr int kBoxY = 10;

class TextEditBoxTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        Controls::SetClipboardText("");
    }

    std::unique_ptr<CTextEditBoxBase> MakeBox(CRecordingText& value, bool create = true)
    {
        auto box = std::make_unique<CTextEditBoxBase>(&value);
        box->SetPosition(C2DPoint(kBoxX, kBoxY));
        if (create)
        {
            EXPECT_TRUE(box->Create(parent));
        }
        return box;
    }

    static D::CView* ViewOf(CTextEditBoxBase& box) { return static_cast<D::CView*>(box.GetNativeHandle()); }
    static std::string Shown(CTextEditBoxBase& box)
    {
        const char* text = Controls::GetTextFieldString(ViewOf(box));
        return text ? text : "(none)";
    }
    static const Controls::CTextEditing& Editing(CTextEditBoxBase& box)
    {
        return *Controls::GetTextFieldEditing(ViewOf(box));
    }

    void Focus(CTextEditBoxBase& box) { ASSERT_TRUE(window->MakeFirstResponder(ViewOf(box))); }

    void Press(const Stroke& stroke)
    {
        D::Headless::InjectKey(window, D::kEventKeyDown, stroke.characters, stroke.plain, stroke.flags);
        D::Headless::InjectKey(window, D::kEventKeyUp, stroke.characters, stroke.plain, stroke.flags);
        Pump();
    }
    void Press(const std::vector<Stroke>& strokes)
    {
        for (const Stroke& stroke : strokes)
            Press(stroke);
    }
    // Every character (a surrogate pair counts as one) as its own key.
    void Type(const std::u16string& text)
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
            Press(K(text.substr(i, pair ? 2 : 1)));
            i += pair ? 1 : 0;
        }
    }

    uint32_t Pixel(int x, int y) { return D::Headless::GetPixel(window, x, y); }
    // The text rectangle of the box in window coordinates.
    D::SRect TextRect(CTextEditBoxBase& box)
    {
        D::SRect r = Controls::GetTextFieldTextRect(ViewOf(box));
        return D::SRect{r.x + kBoxX, r.y + kBoxY, r.width, r.height};
    }
    static int Width(const char* text) { return Controls::MeasureLabel(Controls::GetControlFont(), text); }
    // The caret's column in window coordinates: the first column of the
    // text rectangle that is caret-coloured across the middle of the line;
    // -1 for none. (The tests that look for it draw the text in another
    // colour.)
    int CaretColumn(CTextEditBoxBase& box)
    {
        const D::SRect r = TextRect(box);
        const int middle = kBoxY + 23 / 2;
        for (int x = r.x; x < r.x + r.width; ++x)
        {
            bool caret = true;
            for (int y = middle - 4; y <= middle + 4 && caret; ++y)
                caret = Pixel(x, y) == Controls::kColourCaret;
            if (caret)
                return x;
        }
        return -1;
    }
};

TEST_F(TextEditBoxTest, DefaultsAndTheFieldShowingTheValue)
{
    CRecordingText value("start");
    auto box = MakeBox(value, false);
    EXPECT_EQ(box->GetSize(), C2DSize(75, 23));
    ASSERT_NE(box->GetCursor(), nullptr);
    EXPECT_EQ(Platform::Graphics::GetCursorKind(box->GetCursor()->GetNativeCursor()),
              Platform::Graphics::kCursorIBeam);
    EXPECT_EQ(box->GetTextValue(), &value);
    // Setters before the field exists only store.
    box->SelectAll();
    box->SetBordered(false);

    ASSERT_TRUE(box->Create(parent));
    D::CView* view = ViewOf(*box);
    EXPECT_EQ(view->GetFrame(), (D::SRect{kBoxX, kBoxY, 75, 23}));
    EXPECT_EQ(Shown(*box), "start");
    EXPECT_TRUE(box->CanBecomeKeyView());
    EXPECT_TRUE(value.log.empty());

    // A null text shows an empty field.
    value.answersNull = true;
    value.SetValue("ignored");
    EXPECT_EQ(Shown(*box), "");
}

TEST_F(TextEditBoxTest, SettingsMadeBeforeCreationAreApplied)
{
    CRecordingText value("WWW");
    auto box = MakeBox(value, false);
    box->SetTextColor({255, 0, 0});
    box->SetBackgroundColor({0, 0, 255});
    box->SetBordered(false);
    Zarvo::Graphics::CFont first(Platform::Graphics::CreateFont("Sans", 9, false, false));
    Zarvo::Graphics::CFont second(Platform::Graphics::CreateFont("Sans", 17, true, false));
    box->SetFont(first);
    box->SetFont(second); // the first clone goes
    ASSERT_TRUE(box->Create(parent));

    Platform::Graphics::CFontFace face, expected;
    ASSERT_TRUE(Platform::Graphics::DescribeFont(Controls::GetTextFieldFont(ViewOf(*box)), face));
    // The field draws with the box's copy of the font.
    const std::unique_ptr<Zarvo::Graphics::IFont> secondCopy(second.Clone());
    ASSERT_TRUE(Platform::Graphics::DescribeFont(secondCopy->GetNativeFont(), expected));
    EXPECT_EQ(face.size, expected.size);
    EXPECT_TRUE(face.bold);
    // No border: the corner is background; somewhere the text is red.
    EXPECT_EQ(Pixel(kBoxX, kBoxY), 0xFF0000FFu);
    EXPECT_EQ(Pixel(kBoxX + 74, kBoxY + 22), 0xFF0000FFu);
    bool red = false;
    const D::SRect r = TextRect(*box);
    for (int y = r.y; y < r.y + r.height && !red; ++y)
        for (int x = r.x; x < r.x + r.width && !red; ++x)
            red = Pixel(x, y) == 0xFFFF0000u;
    EXPECT_TRUE(red);

    // Changed later, straight on the field.
    box->SetBordered(true);
    EXPECT_EQ(Pixel(kBoxX, kBoxY), Controls::kColourBorder);
    Zarvo::Graphics::CFont third(Platform::Graphics::CreateFont("Sans", 11, false, true));
    box->SetFont(third);
    ASSERT_TRUE(Platform::Graphics::DescribeFont(Controls::GetTextFieldFont(ViewOf(*box)), face));
    const std::unique_ptr<Zarvo::Graphics::IFont> thirdCopy(third.Clone());
    ASSERT_TRUE(Platform::Graphics::DescribeFont(thirdCopy->GetNativeFont(), expected));
    EXPECT_EQ(face.size, expected.size);
    EXPECT_LT(face.size, 13.0);
    EXPECT_TRUE(face.italic);
}

TEST_F(TextEditBoxTest, TheSameColourTwiceSendsOneChange)
{
    CRecordingText value("x");
    auto box = MakeBox(value);
    window->DisplayIfNeeded();
    // The constructor's colours are the system's: setting them sends nothing.
    box->SetTextColor(Zarvo::GUI::GetSystemColor(0));
    box->SetBackgroundColor(Zarvo::GUI::GetSystemColor(1));
    EXPECT_FALSE(window->NeedsDisplay());

    box->SetBackgroundColor({10, 200, 30});
    EXPECT_TRUE(window->NeedsDisplay());
    EXPECT_EQ(Pixel(kBoxX + 70, kBoxY + 20), 0xFF0AC81Eu);
    box->SetBackgroundColor({10, 200, 30});
    EXPECT_FALSE(window->NeedsDisplay());

    box->SetTextColor({1, 2, 3});
    EXPECT_TRUE(window->NeedsDisplay());
    window->DisplayIfNeeded();
    box->SetTextColor({1, 2, 3});
    EXPECT_FALSE(window->NeedsDisplay());
}

TEST_F(TextEditBoxTest, ValueIsWrittenOnEveryChangeOrAtTheEndInsideOneGesture)
{
    enum EEnd
    {
        kEndReturn,
        kEndTab,
        kEndFocusLoss
    };
    struct Case
    {
        const char* name;
        bool changeOnType;
        EEnd end;
        std::string valueBeforeEnd;
        Log log;
    };
    const Case cases[] = {
        {"on, Return", true, kEndReturn, "ab", {"start", "set a", "set ab", "set ab", "stop"}},
        {"on, Tab", true, kEndTab, "ab", {"start", "set a", "set ab", "set ab", "stop"}},
        {"on, focus lost", true, kEndFocusLoss, "ab", {"start", "set a", "set ab", "set ab", "stop"}},
        {"off, Return", false, kEndReturn, "old", {"start", "set ab", "stop"}},
        {"off, Tab", false, kEndTab, "old", {"start", "set ab", "stop"}},
        {"off, focus lost", false, kEndFocusLoss, "old", {"start", "set ab", "stop"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecordingText value("old");
        auto box = MakeBox(value);
        box->SetChangeOnType(c.changeOnType);
        Focus(*box); // selects the whole text
        Type(u"ab");
        EXPECT_STREQ(value.GetValue(), c.valueBeforeEnd.c_str());
        EXPECT_TRUE(value.IsCapturing());
        if (c.end == kEndReturn)
            Press(kReturn);
        else if (c.end == kEndTab)
            Press(kTab);
        else
            window->MakeFirstResponder(nullptr);
        EXPECT_EQ(value.log, c.log);
        EXPECT_STREQ(value.GetValue(), "ab");
        EXPECT_FALSE(value.IsCapturing());
        EXPECT_EQ(Shown(*box), "ab");
        box.reset();
        window->MakeFirstResponder(nullptr);
    }
}

TEST_F(TextEditBoxTest, OneGesturePerEditAndNoneWithoutAChange)
{
    CRecordingText value("");
    auto box = MakeBox(value);
    box->SetChangeOnType(false);
    // Focus and arrows without a change: no gesture.
    Focus(*box);
    Press({kLeftArrow, kHome});
    window->MakeFirstResponder(nullptr);
    EXPECT_TRUE(value.log.empty());

    Focus(*box);
    Type(u"a");
    Press(kReturn);
    Press(kReturn); // nothing is being edited
    Type(u"b");
    window->MakeFirstResponder(nullptr);
    window->MakeFirstResponder(nullptr);
    EXPECT_EQ(value.log, (Log{"start", "set a", "stop", "start", "set ab", "stop"}));
}

TEST_F(TextEditBoxTest, AValueChangedToTheShownTextLeavesTheCaret)
{
    CRecordingText value("");
    auto box = MakeBox(value);
    Focus(*box);
    Type(u"hello");
    Press({kLeftArrow, kLeftArrow});
    ASSERT_EQ(Editing(*box).GetCaret(), 3u);

    value.SetValue("hello");
    EXPECT_EQ(Editing(*box).GetCaret(), 3u);
    EXPECT_EQ(Editing(*box).GetAnchor(), 3u);
    box->InvalidateAll();
    EXPECT_EQ(Editing(*box).GetCaret(), 3u);

    // Other text is shown, with the caret at its end.
    value.SetValue("other text");
    EXPECT_EQ(Shown(*box), "other text");
    EXPECT_EQ(Editing(*box).GetCaret(), 10u);
}

TEST_F(TextEditBoxTest, ReleasingReturnRaisesTheReturnEventOnce)
{
    CRecordingText value("");
    auto box = MakeBox(value);
    CCounter counter;
    box->GetReturnEvent().AddListener(&counter);
    Focus(*box);

    D::Headless::InjectKey(window, D::kEventKeyDown, u"\r", u"\r");
    Pump();
    EXPECT_EQ(counter.count, 0);
    D::Headless::InjectKey(window, D::kEventKeyUp, u"\r", u"\r");
    Pump();
    EXPECT_EQ(counter.count, 1);
    Press({K(u'a'), K(u'\x1B'), kTab});
    EXPECT_EQ(counter.count, 1);
    box->GetReturnEvent().RemoveListener(&counter);

    // Return, Tab, Escape and key releases go on to the parent view (the
    // window's default button and key view loop live there).
    int downs = 0;
    for (const D::EventRecord& e : parentDelegate.events)
        downs += e.type == D::kEventKeyDown ? 1 : 0;
    EXPECT_EQ(downs, 3);
}

TEST_F(TextEditBoxTest, KeysEditOnCharacterBoundaries)
{
    struct Case
    {
        const char* name;
        const char* initial;
        std::vector<Stroke> keys;
        std::string text;
        size_t anchor;
        size_t caret;
        const char* clipboard = nullptr;
    };
    const Case cases[] = {
        {"µ is stored as UTF-8", "", {K(u"\u00B5")}, "\xC2\xB5", 2, 2},
        {"characters beyond the BMP come as surrogate pairs", "", {K(u"\U0001F600"), K(u"\u20AC")},
         "\xF0\x9F\x98\x80\xE2\x82\xAC", 7, 7},
        {"backspace removes whole characters", "a\u20AC\u00B5", {kEnd, kBackspace, K(char16_t(0x08))}, "a", 1, 1},
        {"delete removes the character after the caret", "\u00B5ab", {kHome, kDelete}, "ab", 0, 0},
        {"arrows move over whole characters", "\u20ACx", {kHome, kRightArrow}, "\u20ACx", 3, 3},
        {"end then left", "a\u00B5", {kEnd, kLeftArrow}, "a\u00B5", 1, 1},
        {"shift extends the selection", "abc", {kEnd, Shift(D::kKeyLeftArrow), Shift(D::kKeyLeftArrow)}, "abc", 3,
         1},
        {"shift+home, then typing replaces", "abc", {kEnd, Shift(D::kKeyHome), K(u'z')}, "z", 1, 1},
        {"shift+end then backspace", "abc", {kHome, kRightArrow, Shift(D::kKeyEnd), kBackspace}, "a", 1, 1},
        {"control+A selects all", "abc", {kHome, Ctrl(u'a')}, "abc", 0, 3},
        {"control+C, then control+V at the end", "ab", {Ctrl(u'a'), Ctrl(u'c'), kEnd, Ctrl(u'v')}, "abab", 4, 4,
         "ab"},
        {"control+X empties the field", "abc", {Ctrl(u'a'), Ctrl(u'x')}, "", 0, 0, "abc"},
        {"a paste replaces the selection", "abc", {Ctrl(u'a'), Ctrl(u'c'), kHome, Shift(D::kKeyRightArrow),
          Ctrl(u'v')}, "abcbc", 3, 3, "abc"},
        {"a shifted control letter still counts", "abc", {kHome, Stroke{u"\x01", u"A", D::kModifierControl |
          D::kModifierShift}}, "abc", 0, 3},
        {"other control keys and function keys insert nothing", "a",
         {kEnd, Ctrl(u'q'), K(char16_t(D::kKeyF1)), K(u'\x1B'), K(char16_t(D::kKeyUpArrow))}, "a", 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controls::SetClipboardText("");
        CRecordingText value(c.initial);
        auto box = MakeBox(value);
        Focus(*box);
        Press(c.keys);
        EXPECT_EQ(Shown(*box), c.text);
        EXPECT_EQ(std::string(value.GetValue()), c.text);
        EXPECT_EQ(Editing(*box).GetAnchor(), c.anchor);
        EXPECT_EQ(Editing(*box).GetCaret(), c.caret);
        if (c.clipboard)
        {
            EXPECT_EQ(Controls::GetClipboardText(), c.clipboard);
        }
        box.reset();
    }
}

TEST_F(TextEditBoxTest, SelectAllTakesTheFocusAndSelectsTheText)
{
    CRecordingText value("abc");
    auto box = MakeBox(value);
    Controls::SetClipboardText("\u00B5");
    box->SelectAll();
    EXPECT_EQ(window->GetFirstResponder(), ViewOf(*box));
    EXPECT_TRUE(box->HasFocus());
    Press(Ctrl(u'v'));
    EXPECT_STREQ(value.GetValue(), "\xC2\xB5");
    EXPECT_EQ(value.log, (Log{"start", "set \xC2\xB5"}));
}

TEST_F(TextEditBoxTest, FocusCaretAndSelectionShowInTheirColours)
{
    CRecordingText value("ab");
    auto box = MakeBox(value);
    box->SetTextColor({0, 120, 0});
    const D::SRect r = TextRect(*box);
    const int midY = kBoxY + 11;
    // Not focused: the plain border, no caret.
    EXPECT_EQ(Pixel(kBoxX, midY), Controls::kColourBorder);
    EXPECT_EQ(CaretColumn(*box), -1);

    // Focused: the focus ring; the whole text selected, then a caret.
    Focus(*box);
    EXPECT_EQ(Pixel(kBoxX, midY), Controls::kColourFocus);
    EXPECT_EQ(Pixel(r.x + 1, kBoxY + 2), Controls::kColourSelection);
    EXPECT_EQ(CaretColumn(*box), -1);
    Press(kEnd);
    EXPECT_EQ(Pixel(r.x + 1, kBoxY + 2), Controls::kColourTextBackground);
    EXPECT_EQ(CaretColumn(*box), r.x + Width("ab"));
    Press(kHome);
    EXPECT_EQ(CaretColumn(*box), r.x);

    window->MakeFirstResponder(nullptr);
    EXPECT_EQ(Pixel(kBoxX, midY), Controls::kColourBorder);
    EXPECT_EQ(CaretColumn(*box), -1);
}

TEST_F(TextEditBoxTest, APressPlacesTheCaretAndADragSelects)
{
    CRecordingText value("abcdef");
    auto box = MakeBox(value);
    const D::SRect r = TextRect(*box);
    const int y = kBoxY + 11;
    Click(D::SPoint{r.x + Width("abc") + 1, y});
    EXPECT_EQ(window->GetFirstResponder(), ViewOf(*box));
    EXPECT_EQ(Editing(*box).GetCaret(), 3u);
    EXPECT_FALSE(Editing(*box).HasSelection());

    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{r.x + Width("a"), y});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{r.x + Width("abcd") - 1, y});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{r.x + Width("abcd") - 1, y});
    Pump();
    EXPECT_EQ(Editing(*box).GetAnchor(), 1u);
    EXPECT_EQ(Editing(*box).GetCaret(), 4u);

    // Shift+press extends from the anchor; a press past the text goes to its end.
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{r.x + Width("abcdef") + 20, y},
                             D::kModifierShift);
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{r.x + Width("abcdef") + 20, y},
                             D::kModifierShift);
    Pump();
    EXPECT_EQ(Editing(*box).GetAnchor(), 1u);
    EXPECT_EQ(Editing(*box).GetCaret(), 6u);
    EXPECT_TRUE(value.log.empty());
}

TEST_F(TextEditBoxTest, LongTextScrollsSoThatTheCaretStaysVisible)
{
    CRecordingText value("");
    auto box = MakeBox(value);
    box->SetTextColor({0, 120, 0});
    Focus(*box);
    Type(u"WWWWWWWWWWWWWWWWWWWW");
    D::CView* view = ViewOf(*box);
    const D::SRect r = TextRect(*box);
    EXPECT_GT(Controls::GetTextFieldScrollOffset(view), 0);
    const int atEnd = CaretColumn(*box);
    EXPECT_GE(atEnd, r.x + r.width - 2);
    EXPECT_LT(atEnd, r.x + r.width);

    Press(kHome);
    EXPECT_EQ(Controls::GetTextFieldScrollOffset(view), 0);
    EXPECT_EQ(CaretColumn(*box), r.x);
    Press(kEnd);
    EXPECT_EQ(CaretColumn(*box), atEnd);
    // Without the focus the field shows the text's start; a press places the
    // caret in the text as it was shown.
    window->MakeFirstResponder(nullptr);
    EXPECT_EQ(Controls::GetTextFieldScrollOffset(view), 0);
    Click(D::SPoint{r.x + Width("W") + 1, kBoxY + 11});
    EXPECT_EQ(Editing(*box).GetCaret(), 1u);
    EXPECT_EQ(Controls::GetTextFieldScrollOffset(view), 0);
    Press(kEnd);
    // Deleting most of the text scrolls back.
    for (int i = 0; i < 17; ++i)
        Press(kBackspace);
    EXPECT_EQ(Controls::GetTextFieldScrollOffset(view), 0);
    EXPECT_EQ(CaretColumn(*box), r.x + Width("WWW"));
}

TEST_F(TextEditBoxTest, TheBoxStopsListeningWhenDestroyedAndCanBeMadeAgain)
{
    CRecordingText value("one");
    auto box = MakeBox(value);
    box->DestroyNative();
    value.SetValue("two");
    ASSERT_TRUE(box->Create(parent));
    EXPECT_EQ(Shown(*box), "two");
    // A box deleted in the middle of an edit ends it first; afterwards it
    // no longer follows the value.
    Focus(*box);
    Type(u"x");
    box.reset();
    value.SetValue("three");
    window->MakeFirstResponder(nullptr);
    EXPECT_EQ(value.log, (Log{"set two", "start", "set x", "set x", "stop", "set three"}));
}

TEST_F(TextEditBoxTest, AWindowClosedDuringAnEditEndsIt)
{
    CRecordingText value("");
    auto box = MakeBox(value);
    box->SetChangeOnType(false);
    Focus(*box);
    Type(u"ab");
    window->Close();
    EXPECT_FALSE(box->HasNativeHandle());
    EXPECT_EQ(value.log, (Log{"start", "set ab", "stop"}));
    EXPECT_FALSE(value.IsCapturing());
}

} // namespace
