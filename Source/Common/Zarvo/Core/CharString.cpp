#include "Zarvo/Core/CharString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "Zarvo/CoreUtilities/ClassicLocale.h"

namespace Zarvo
{
namespace Core
{

namespace
{

// Returned for every string without text; never written.
const char kEmptyText[] = "";

int LengthOf(const char* text)
{
    return static_cast<int>(std::strlen(text));
}

} // namespace

CCharString::CCharString(const char* text)
{
    if (text != nullptr)
        AssignChars(text, LengthOf(text), true);
}

CCharString::CCharString(const CCharString& other) : Base()
{
    if (other.GetLength() > 0)
        AssignChars(other.GetString(), other.GetLength(), true);
}

const char* CCharString::GetString() const
{
    return m_nCount < 2 ? kEmptyText : m_pBuffer;
}

int CCharString::GetLength() const
{
    return m_nCount > 0 ? m_nCount - 1 : 0;
}

char* CCharString::GetAt(int index)
{
    return const_cast<char*>(static_cast<const CCharString*>(this)->GetAt(index));
}

const char* CCharString::GetAt(int index) const
{
    if (index < 0 || index > GetLength())
        return nullptr;
    return GetString() + index;
}

bool CCharString::operator==(const CCharString& other) const
{
    return std::strcmp(GetString(), other.GetString()) == 0;
}

bool CCharString::operator==(const char* text) const
{
    return std::strcmp(GetString(), text != nullptr ? text : kEmptyText) == 0;
}

bool CCharString::operator<(const CCharString& other) const
{
    return std::strcmp(GetString(), other.GetString()) < 0;
}

CCharString& CCharString::operator=(const char* text)
{
    Assign(text, true);
    return *this;
}

CCharString& CCharString::operator=(const CCharString& other)
{
    Assign(other, true);
    return *this;
}

void CCharString::Assign(const char* text, bool allowShrink)
{
    if (text == nullptr)
        Empty(true);
    else
        AssignChars(text, LengthOf(text), allowShrink);
}

void CCharString::Assign(const CCharString& other, bool allowShrink)
{
    AssignChars(other.GetString(), other.GetLength(), allowShrink);
}

void CCharString::Append(const char* text, bool allowShrink)
{
    if (text == nullptr || *text == '\0')
        return;
    Append(text, LengthOf(text), allowShrink);
}

void CCharString::Append(const char* chars, int count, bool allowShrink)
{
    if (count < 0 || (chars == nullptr && count > 0))
        return;
    if (count > 0 && PointsIntoBuffer(chars))
    {
        // The text is part of this string; growing may move it.
        std::unique_ptr<char[]> copy(new char[count]);
        std::memcpy(copy.get(), chars, static_cast<size_t>(count));
        Append(copy.get(), count, allowShrink);
        return;
    }
    int length = GetLength();
    SetSize(length + count + 1, allowShrink);
    if (count > 0)
        std::memcpy(m_pBuffer + length, chars, static_cast<size_t>(count));
    m_pBuffer[length + count] = '\0';
}

void CCharString::Append(const CCharString& other, bool allowShrink)
{
    if (other.GetLength() > 0)
        Append(other.GetString(), other.GetLength(), allowShrink);
}

void CCharString::Clear(bool allowShrink)
{
    SetSize(0, allowShrink);
}

void CCharString::Reserve(int length, bool allowShrink)
{
    if (length < 0)
        length = 0;
    int count = m_nCount;
    // Never below the current count: a smaller size would cut the text and
    // the second step would then regrow it without its terminator.
    SetSize(length + 1 > count ? length + 1 : count, allowShrink);
    SetSize(count > 1 ? count : 1, false);
    if (count <= 1)
        m_pBuffer[0] = '\0';
}

void CCharString::Truncate(int length, bool allowShrink)
{
    if (length < 0)
        length = 0;
    if (length < GetLength())
    {
        SetSize(length + 1, allowShrink);
        m_pBuffer[length] = '\0';
    }
}

void CCharString::Format(const char* format, ...)
{
    if (m_pBuffer == nullptr || m_nCapacity <= 0)
        return;
    if (format == nullptr)
        format = kEmptyText;

    int result;
    {
        CoreUtilities::CScopedClassicLocale classic;
        va_list args;
        va_start(args, format);
        result = std::vsnprintf(m_pBuffer, static_cast<size_t>(m_nCapacity), format, args);
        va_end(args);
    }
    int written = result;
    if (written < 0)
        written = 0;
    else if (written > m_nCapacity - 1)
        written = m_nCapacity - 1;
    m_pBuffer[written] = '\0';
    SetSize(written + 1, false);
}

void CCharString::MakeLower()
{
    int length = GetLength();
    for (int i = 0; i < length; ++i)
    {
        char c = m_pBuffer[i];
        if (c >= 'A' && c <= 'Z')
            m_pBuffer[i] = static_cast<char>(c + ('a' - 'A'));
    }
}

char* CCharString::Duplicate() const
{
    int length = GetLength();
    char* copy = new char[length + 1];
    std::memcpy(copy, GetString(), static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

char* CCharString::Detach()
{
    char* buffer = m_pBuffer;
    m_pBuffer = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
    return buffer;
}

void CCharString::Attach(char* buffer)
{
    if (buffer != m_pBuffer)
    {
        delete[] m_pBuffer;
        m_pBuffer = buffer;
    }
    int count = buffer != nullptr ? LengthOf(buffer) + 1 : 0;
    m_nCount = count;
    m_nCapacity = count;
}

bool CCharString::ToDouble(double& value) const
{
    const char* text = GetString();
    char* end = nullptr;
    locale_t classic = CoreUtilities::GetClassicLocale();
    value = classic != static_cast<locale_t>(0) ? strtod_l(text, &end, classic) : std::strtod(text, &end);
    return end != text;
}

int CCharString::CountOccurrences(const char* pattern) const
{
    if (pattern == nullptr || *pattern == '\0')
        return 0;
    size_t patternLength = std::strlen(pattern);
    int count = 0;
    for (const char* hit = std::strstr(GetString(), pattern); hit != nullptr;
         hit = std::strstr(hit + patternLength, pattern))
        ++count;
    return count;
}

int CCharString::Find(const char* pattern, int start) const
{
    if (pattern == nullptr || start >= GetLength())
        return -1;
    if (start < 0)
        start = 0;
    const char* text = GetString();
    const char* hit = std::strstr(text + start, pattern);
    return hit != nullptr ? static_cast<int>(hit - text) : -1;
}

int CCharString::FindChar(char c, int start) const
{
    int length = GetLength();
    if (start < 0 || start > length)
        return -1;
    const char* text = GetString();
    for (int i = start; i <= length; ++i)
    {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int CCharString::ReverseFindChar(char c, int start) const
{
    int length = GetLength();
    if (start < 0 || start > length)
        start = length;
    const char* text = GetString();
    for (int i = start; i >= 0; --i)
    {
        if (text[i] == c)
            return i;
    }
    return -1;
}

void CCharString::AssignLeft(const CCharString& source, int count, bool allowShrink)
{
    if (count <= 0)
    {
        Empty(true);
        return;
    }
    int sourceLength = source.GetLength();
    AssignChars(source.GetString(), count < sourceLength ? count : sourceLength, allowShrink);
}

void CCharString::AssignMid(const CCharString& source, int first, int last, bool allowShrink)
{
    int sourceLength = source.GetLength();
    if (first < 0)
        first = 0;
    if (first >= sourceLength)
    {
        Empty(true);
        return;
    }
    if (last > sourceLength - 1)
        last = sourceLength - 1;
    if (last < first)
    {
        Empty(allowShrink);
        return;
    }
    AssignChars(source.GetString() + first, last - first + 1, allowShrink);
}

void CCharString::Mid(int first, int last, CCharString& out) const
{
    out.AssignMid(*this, first, last, true);
}

int CCharString::Replace(const char* pattern, const char* replacement)
{
    if (pattern == nullptr || *pattern == '\0')
        return 0;
    int occurrences = CountOccurrences(pattern);
    if (occurrences == 0)
        return 0;
    if (replacement == nullptr)
        replacement = kEmptyText;

    const int length = GetLength();
    const int patternLength = LengthOf(pattern);
    const int replacementLength = LengthOf(replacement);
    const int newLength = length + occurrences * (replacementLength - patternLength);
    if (newLength == 0)
    {
        Empty(true);
        return occurrences;
    }

    // Built into a new buffer, so the pattern and the replacement may lie in
    // this string.
    char* buffer = new char[newLength + 1];
    char* out = buffer;
    const char* text = GetString();
    const char* rest = text;
    for (int i = 0; i < occurrences; ++i)
    {
        const char* hit = std::strstr(rest, pattern);
        std::memcpy(out, rest, static_cast<size_t>(hit - rest));
        out += hit - rest;
        std::memcpy(out, replacement, static_cast<size_t>(replacementLength));
        out += replacementLength;
        rest = hit + patternLength;
    }
    std::memcpy(out, rest, static_cast<size_t>(text + length - rest));
    out += text + length - rest;
    *out = '\0';

    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_nCount = newLength + 1;
    m_nCapacity = newLength + 1;
    return occurrences;
}

void CCharString::Insert(const char* text, int position)
{
    int length = GetLength();
    if (text == nullptr || position < 0 || position > length)
        return;
    int textLength = LengthOf(text);
    if (textLength == 0)
        return;
    if (PointsIntoBuffer(text))
    {
        CCharString copy(text);
        Insert(copy.GetString(), position);
        return;
    }
    SetSize(length + textLength + 1, false);
    std::memmove(m_pBuffer + position + textLength, m_pBuffer + position,
                 static_cast<size_t>(length - position));
    std::memcpy(m_pBuffer + position, text, static_cast<size_t>(textLength));
    m_pBuffer[length + textLength] = '\0';
}

void CCharString::AssignChars(const char* chars, int length, bool allowShrink)
{
    if (length > 0 && PointsIntoBuffer(chars))
    {
        std::unique_ptr<char[]> copy(new char[length]);
        std::memcpy(copy.get(), chars, static_cast<size_t>(length));
        AssignChars(copy.get(), length, allowShrink);
        return;
    }
    SetSize(length + 1, allowShrink);
    if (length > 0)
        std::memcpy(m_pBuffer, chars, static_cast<size_t>(length));
    m_pBuffer[length] = '\0';
}

bool CCharString::PointsIntoBuffer(const char* p) const
{
    if (m_pBuffer == nullptr || p == nullptr)
        return false;
    std::less<const char*> before;
    return !before(p, m_pBuffer) && before(p, m_pBuffer + m_nCapacity);
}

void CCharString::Empty(bool allowShrink)
{
    SetSize(0, allowShrink);
}

} // namespace Core
} // namespace Zarvo
