// The editing model of the layer's text field: UTF-8 text with a caret and a
// selection anchor, edited on character boundaries, and the text clipboard
// its copy, cut and paste go through.
#include "Platform/Display/Controls/Clipboard.h"
#include "Platform/Display/Controls/TextEditing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using Platform::Display::Controls::CTextEditing;
namespace Controls = Platform::Display::Controls;

// One operation on the model; answers whether the text changed (false for
// the operations that never change it).
using Op = std::function<bool(CTextEditing&)>;

Op Ins(const char* text)
{
    return [text](CTextEditing& e) { return e.Insert(text); };
}
Op Caret(size_t offset, bool extend = false)
{
    return [=](CTextEditing& e) {
        e.SetCaret(offset, extend);
        return false;
    };
}
Op Clip(const char* text)
{
    return [text](CTextEditing&) {
        Controls::SetClipboardText(text);
        return false;
    };
}
const Op Bs = [](CTextEditing& e) { return e.Backspace(); };
const Op Del = [](CTextEditing& e) { return e.DeleteForward(); };
const Op Left = [](CTextEditing& e) { return e.MoveLeft(), false; };
const Op Right = [](CTextEditing& e) { return e.MoveRight(), false; };
const Op ShiftLeft = [](CTextEditing& e) { return e.MoveLeft(true), false; };
const Op ShiftRight = [](CTextEditing& e) { return e.MoveRight(true), false; };
const Op Home = [](CTextEditing& e) { return e.MoveHome(), false; };
const Op End = [](CTextEditing& e) { return e.MoveEnd(), false; };
const Op ShiftHome = [](CTextEditing& e) { return e.MoveHome(true), false; };
const Op ShiftEnd = [](CTextEditing& e) { return e.MoveEnd(true), false; };
const Op All = [](CTextEditing& e) { return e.SelectAll(), false; };
const Op Copy = [](CTextEditing& e) { return e.Copy(), false; };
const Op Cut = [](CTextEditing& e) { return e.Cut(); };
const Op Paste = [](CTextEditing& e) { return e.Paste(); };

struct Case
{
    const char* name;
    const char* initial;
    std::vector<Op> ops;
    std::string text;
    size_t anchor;
    size_t caret;
    bool lastChanged;
    const char* clipboard = nullptr; // checked when set
};

TEST(TextEditing, OperationsKeepUTF8CharactersWhole)
{
    // "µ" is 2 bytes, "€" 3, "😀" 4.
    const Case cases[] = {
        {"typing into an empty text", "", {Ins("a"), Ins("b")}, "ab", 2, 2, true},
        {"non-ASCII input is stored as UTF-8", "", {Ins("\u00B5"), Ins("\u20AC")}, "\xC2\xB5\xE2\x82\xAC", 5, 5,
         true},
        {"backspace removes a two-byte character", "a\u00B5", {Bs}, "a", 1, 1, true},
        {"backspace removes a four-byte character", "a\U0001F600", {Bs}, "a", 1, 1, true},
        {"backspace at the start changes nothing", "ab", {Home, Bs}, "ab", 0, 0, false},
        {"delete removes the three-byte character after the caret", "\u20ACb", {Home, Del}, "b", 0, 0, true},
        {"delete at the end changes nothing", "ab", {Del}, "ab", 2, 2, false},
        {"left steps over whole characters", "a\u20ACb", {Left, Left}, "a\u20ACb", 1, 1, false},
        {"right steps over whole characters", "\U0001F600b", {Home, Right}, "\U0001F600b", 4, 4, false},
        {"a caret inside a character moves to its start", "a\u20AC", {Caret(3)}, "a\u20AC", 1, 1, false},
        {"shift+left selects backwards", "abc", {ShiftLeft, ShiftLeft}, "abc", 3, 1, false},
        {"shift+home selects to the start", "a\u20ACc", {Caret(4), ShiftHome}, "a\u20ACc", 4, 0, false},
        {"shift+end selects to the end", "abc", {Caret(1), ShiftEnd}, "abc", 1, 3, false},
        {"left collapses a selection to its start", "abc", {All, Left}, "abc", 0, 0, false},
        {"right collapses a selection to its end", "abc", {Caret(0), ShiftRight, Right}, "abc", 1, 1, false},
        {"typing replaces the selection", "abc", {ShiftLeft, ShiftLeft, Ins("\u00B5")}, "a\u00B5", 3, 3, true},
        {"backspace removes only the selection", "abcd", {Caret(1), ShiftRight, ShiftRight, Bs}, "ad", 1, 1, true},
        {"delete removes only the selection", "abcd", {Caret(3), ShiftLeft, Del}, "abd", 2, 2, true},
        {"select all then type replaces everything", "old", {All, Ins("new")}, "new", 3, 3, true},
        {"invalid bytes are kept as U+FFFD", "a\xFF" "b", {}, "a\xEF\xBF\xBD" "b", 5, 5, false},
        {"an inserted line break becomes a space", "x", {Ins("1\r\n2\n3\t4\x01")}, "x1 2 3 4", 8, 8, true},
        {"copy and paste at the end", "hello", {All, Copy, End, Paste}, "hellohello", 10, 10, true, "hello"},
        {"cut removes the selection and fills the clipboard",
         "hello",
         {Caret(1), ShiftRight, ShiftRight, ShiftRight, Cut},
         "ho",
         1,
         1,
         true,
         "ell"},
        {"cut then paste elsewhere", "hello", {Caret(1), ShiftEnd, Cut, Home, Paste}, "elloh", 4, 4, true, "ello"},
        {"paste replaces the selection", "abc", {Clip("\u00B5\u20AC"), All, Paste}, "\u00B5\u20AC", 5, 5, true},
        {"copy without a selection leaves the clipboard", "abc", {Clip("kept"), Copy}, "abc", 3, 3, false, "kept"},
        {"cut without a selection changes nothing", "abc", {Clip("kept"), Cut}, "abc", 3, 3, false, "kept"},
        {"an empty clipboard keeps the selection", "abc", {Clip(""), All, Paste}, "abc", 0, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controls::SetClipboardText("");
        CTextEditing editing(c.initial);
        bool changed = false;
        for (const Op& op : c.ops)
            changed = op(editing);
        EXPECT_EQ(editing.GetText(), c.text);
        EXPECT_EQ(editing.GetAnchor(), c.anchor);
        EXPECT_EQ(editing.GetCaret(), c.caret);
        EXPECT_EQ(changed, c.lastChanged);
        if (c.clipboard)
        {
            EXPECT_EQ(Controls::GetClipboardText(), c.clipboard);
        }
    }
}

TEST(TextEditing, SetTextPutsTheCaretAtTheEndAndSelectsNothing)
{
    CTextEditing editing("abc");
    editing.SelectAll();
    editing.SetText("\u00B5x");
    EXPECT_EQ(editing.GetCaret(), 3u);
    EXPECT_FALSE(editing.HasSelection());
    editing.SetText(nullptr);
    EXPECT_EQ(editing.GetText(), "");
    EXPECT_EQ(editing.GetCaret(), 0u);
}

TEST(TextEditing, SelectionClampsAndSnapsToCharacters)
{
    CTextEditing editing("a\u20ACb");
    editing.Select(100, 2);
    EXPECT_EQ(editing.GetAnchor(), 5u);
    EXPECT_EQ(editing.GetCaret(), 1u);
    EXPECT_EQ(editing.GetSelectedText(), "\u20ACb");
}

TEST(TextEditing, MakeValidRefusesOverlongSurrogateAndTruncatedSequences)
{
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(CTextEditing::MakeValid("\xC0\xAF"), r + r);             // overlong '/'
    EXPECT_EQ(CTextEditing::MakeValid("\xED\xA0\x80"), r + r + r);     // a surrogate
    EXPECT_EQ(CTextEditing::MakeValid("\xE2\x82"), r + r);             // cut short
    EXPECT_EQ(CTextEditing::MakeValid("\xF4\x90\x80\x80"), r + r + r + r); // above U+10FFFF
    EXPECT_EQ(CTextEditing::MakeValid("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(CTextEditing::MakeValid(nullptr), "");
}

class CRecordingClipboard : public Controls::CClipboardBackend
{
public:
    void SetText(int selection, const std::string& text) override
    {
        sets.push_back(std::to_string(selection) + ":" + text);
    }
    bool GetText(int selection, std::string& text) override
    {
        if (!has)
            return false;
        text = "from desktop " + std::to_string(selection);
        return true;
    }
    std::vector<std::string> sets;
    bool has = true;
};

TEST(TextEditing, AnInstalledBackendServesTheClipboard)
{
    Controls::SetClipboardText("local");
    CRecordingClipboard backend;
    EXPECT_EQ(Controls::SetClipboardBackend(&backend), nullptr);

    CTextEditing editing("abc");
    editing.SelectAll();
    EXPECT_TRUE(editing.Cut());
    EXPECT_EQ(backend.sets, (std::vector<std::string>{"0:abc"}));
    EXPECT_TRUE(editing.Paste());
    EXPECT_EQ(editing.GetText(), "from desktop 0");
    EXPECT_EQ(Controls::GetClipboardText(Controls::kSelectionPrimary), "from desktop 1");
    backend.has = false;
    EXPECT_EQ(Controls::GetClipboardText(), "");

    EXPECT_EQ(Controls::SetClipboardBackend(nullptr), &backend);
    EXPECT_EQ(Controls::GetClipboardText(), "local");
}

} // namespace
