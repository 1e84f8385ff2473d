#pragma once

#include <cstddef>
#include <string>

// The editing state of a single-line text field, apart from drawing and
// input: the text (UTF-8), the caret and the selection anchor, both byte
// offsets that always sit on character boundaries. The selection runs
// between the anchor and the caret; it is empty when they are equal.
//
// The text is always valid UTF-8: every byte that does not belong to a valid
// sequence is stored as U+FFFD. Inserted text is one line: a line break (CR,
// LF or CR LF) and a tab become one space each, other control characters are
// dropped.
namespace Platform::Display::Controls
{

class CTextEditing
{
public:
    explicit CTextEditing(const char* text = nullptr);

    const std::string& GetText() const { return m_text; }
    // Replaces the whole text (null is empty): the caret goes to the end and
    // nothing is selected.
    void SetText(const char* text);

    size_t GetCaret() const { return m_caret; }
    size_t GetAnchor() const { return m_anchor; }
    bool HasSelection() const { return m_caret != m_anchor; }
    size_t GetSelectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    size_t GetSelectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    std::string GetSelectedText() const;

    // The caret to the offset (clamped to the text, moved back to the start
    // of the character it falls in); extend keeps the anchor, else the
    // anchor follows and nothing is selected.
    void SetCaret(size_t offset, bool extend = false);
    void Select(size_t anchor, size_t caret);
    void SelectAll();

    // The editing operations answer true when the text changed.
    // Replaces the selection with the text (null inserts nothing but still
    // removes the selection); the caret follows the inserted text.
    bool Insert(const char* text);
    // The selection, else the character before the caret.
    bool Backspace();
    // The selection, else the character after the caret.
    bool DeleteForward();
    bool DeleteSelection();

    // Caret movement by characters and to the ends. Without extend a
    // selection collapses: Left to its start, Right to its end.
    void MoveLeft(bool extend = false);
    void MoveRight(bool extend = false);
    void MoveHome(bool extend = false);
    void MoveEnd(bool extend = false);

    // The text clipboard (Clipboard.h). Copy answers false, and leaves the
    // clipboard alone, when nothing is selected; Cut copies, then removes
    // the selection; Paste inserts the clipboard's text in place of the
    // selection, and does nothing when the clipboard has no text.
    bool Copy() const;
    bool Cut();
    bool Paste();

    // Character boundaries of valid UTF-8 text: the next one after the
    // offset (the text's size at the end) and the previous one (0 at the
    // start).
    static size_t NextBoundary(const std::string& text, size_t offset);
    static size_t PreviousBoundary(const std::string& text, size_t offset);
    // The text with every invalid byte as U+FFFD.
    static std::string MakeValid(const char* text);

private:
    size_t Snap(size_t offset) const;

    std::string m_text;
    size_t m_caret = 0;
    size_t m_anchor = 0;
};

} // namespace Platform::Display::Controls
