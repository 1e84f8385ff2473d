#include "Platform/Display/Controls/TextEditing.h"

#include "Platform/Display/Controls/Clipboard.h"

#include <cstring>

namespace Platform::Display::Controls
{

namespace
{

const char kReplacement[] = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid sequence at p (at most `left` bytes), 0 when the
// bytes there are not one.
size_t SequenceLength(const unsigned char* p, size_t left)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
    {
        length = 3;
        if (c == 0xE0)
            low = 0xA0; // no overlong forms
        else if (c == 0xED)
            high = 0x9F; // no surrogates
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    }
    else
        return 0;
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(p[i]))
            return 0;
    return length;
}

// One line of valid text for insertion.
std::string MakeLine(const char* text)
{
    const std::string valid = CTextEditing::MakeValid(text);
    std::string line;
    line.reserve(valid.size());
    for (size_t i = 0; i < valid.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(valid[i]);
        if (c == '\r')
        {
            if (i + 1 < valid.size() && valid[i + 1] == '\n')
                ++i;
            line += ' ';
        }
        else if (c == '\n' || c == '\t')
            line += ' ';
        else if (c >= 0x20 && c != 0x7F)
            line += static_cast<char>(c);
    }
    return line;
}

} // namespace

std::string CTextEditing::MakeValid(const char* text)
{
    std::string valid;
    if (!text)
        return valid;
    const size_t size = std::strlen(text);
    valid.reserve(size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < size;)
    {
        const size_t length = SequenceLength(bytes + i, size - i);
        if (length == 0)
        {
            valid += kReplacement;
            ++i;
            continue;
        }
        valid.append(text + i, length);
        i += length;
    }
    return valid;
}

size_t CTextEditing::NextBoundary(const std::string& text, size_t offset)
{
    if (offset >= text.size())
        return text.size();
    ++offset;
    while (offset < text.size() && IsContinuation(static_cast<unsigned char>(text[offset])))
        ++offset;
    return offset;
}

size_t CTextEditing::PreviousBoundary(const std::string& text, size_t offset)
{
    if (offset > text.size())
        offset = text.size();
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && IsContinuation(static_cast<unsigned char>(text[offset])))
        --offset;
    return offset;
}

CTextEditing::CTextEditing(const char* text)
{
    SetText(text);
}

void CTextEditing::SetText(const char* text)
{
    m_text = MakeValid(text);
    m_caret = m_anchor = m_text.size();
}

std::string CTextEditing::GetSelectedText() const
{
    return m_text.substr(GetSelectionStart(), GetSelectionEnd() - GetSelectionStart());
}

size_t CTextEditing::Snap(size_t offset) const
{
    if (offset >= m_text.size())
        return m_text.size();
    while (offset > 0 && IsContinuation(static_cast<unsigned char>(m_text[offset])))
        --offset;
    return offset;
}

void CTextEditing::SetCaret(size_t offset, bool extend)
{
    m_caret = Snap(offset);
    if (!extend)
        m_anchor = m_caret;
}

void CTextEditing::Select(size_t anchor, size_t caret)
{
    m_anchor = Snap(anchor);
    m_caret = Snap(caret);
}

void CTextEditing::SelectAll()
{
    m_anchor = 0;
    m_caret = m_text.size();
}

bool CTextEditing::DeleteSelection()
{
    if (!HasSelection())
        return false;
    const size_t start = GetSelectionStart();
    m_text.erase(start, GetSelectionEnd() - start);
    m_caret = m_anchor = start;
    return true;
}

bool CTextEditing::Insert(const char* text)
{
    const std::string line = MakeLine(text);
    const bool removed = DeleteSelection();
    if (line.empty())
        return removed;
    m_text.insert(m_caret, line);
    m_caret += line.size();
    m_anchor = m_caret;
    return true;
}

bool CTextEditing::Backspace()
{
    if (DeleteSelection())
        return true;
    if (m_caret == 0)
        return false;
    const size_t start = PreviousBoundary(m_text, m_caret);
    m_text.erase(start, m_caret - start);
    m_caret = m_anchor = start;
    return true;
}

bool CTextEditing::DeleteForward()
{
    if (DeleteSelection())
        return true;
    if (m_caret >= m_text.size())
        return false;
    m_text.erase(m_caret, NextBoundary(m_text, m_caret) - m_caret);
    return true;
}

void CTextEditing::MoveLeft(bool extend)
{
    if (!extend && HasSelection())
        SetCaret(GetSelectionStart());
    else
        SetCaret(PreviousBoundary(m_text, m_caret), extend);
}

void CTextEditing::MoveRight(bool extend)
{
    if (!extend && HasSelection())
        SetCaret(GetSelectionEnd());
    else
        SetCaret(NextBoundary(m_text, m_caret), extend);
}

void CTextEditing::MoveHome(bool extend)
{
    SetCaret(0, extend);
}

void CTextEditing::MoveEnd(bool extend)
{
    SetCaret(m_text.size(), extend);
}

bool CTextEditing::Copy() const
{
    if (!HasSelection())
        return false;
    SetClipboardText(GetSelectedText().c_str());
    return true;
}

bool CTextEditing::Cut()
{
    return Copy() && DeleteSelection();
}

bool CTextEditing::Paste()
{
    // An empty clipboard leaves the selection in place.
    const std::string text = GetClipboardText();
    if (MakeLine(text.c_str()).empty())
        return false;
    return Insert(text.c_str());
}

} // namespace Platform::Display::Controls
