#pragma once

#include "Zarvo/Core/DynamicVector.h"

namespace Zarvo
{
namespace Core
{

// The framework's character string: a growable vector of chars holding the
// text and its terminator. The count is the length + 1, or 0 (or 1) for a
// string without text; the text is measured by the count, not by scanning.
//
// Operations that take `allowShrink` pass it to SetSize: with false the
// buffer is never reallocated smaller, so a string that is rebuilt often
// keeps its room.
class CCharString : public TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>
{
    using Base = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

public:
    CCharString(const char* text = nullptr);
    CCharString(const CCharString& other);
    ~CCharString() override = default;

    // The text; one shared, read-only empty text when the count is below 2.
    const char* GetString() const;
    int GetLength() const;
    // The character at `index`; index GetLength() gives the terminator. Null
    // when the index is out of 0..GetLength(). On a string without text,
    // index 0 gives the shared empty text, which must not be written.
    char* GetAt(int index);
    const char* GetAt(int index) const;

    bool operator==(const CCharString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const CCharString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator<(const CCharString& other) const;

    // A null text empties the string and releases its buffer.
    CCharString& operator=(const char* text);
    CCharString& operator=(const CCharString& other);
    void Assign(const char* text, bool allowShrink);
    void Assign(const CCharString& other, bool allowShrink);

    // A null or empty text changes nothing.
    void Append(const char* text, bool allowShrink);
    // Appends exactly `count` characters, whatever they are, and a terminator.
    void Append(const char* chars, int count, bool allowShrink);
    void Append(const CCharString& other, bool allowShrink);

    void Clear(bool allowShrink);
    // Room for `length` characters; the text is kept.
    void Reserve(int length, bool allowShrink);
    void Truncate(int length, bool allowShrink);

    // printf-style formatting (numbers in the classic "C" locale) into the
    // room already reserved: at most capacity - 1 characters are kept. The
    // arguments must not point into this string.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // ASCII lower case, whatever the process locale.
    void MakeLower();
    // A new[] copy of the text with its terminator; the caller deletes it.
    char* Duplicate() const;
    // Hands out the buffer (null when there is none); the string is left
    // without buffer.
    char* Detach();
    // Takes ownership of a new[] buffer holding a terminated text.
    void Attach(char* buffer);

    // strtod of the text (classic locale) into `value`, which is always
    // written; true when at least one character was consumed.
    bool ToDouble(double& value) const;

    int CountOccurrences(const char* pattern) const;
    int Find(const char* pattern, int start) const;
    int FindChar(char c, int start) const;
    // Last occurrence at or before `start`; a negative start or one beyond
    // the length searches from the terminator position.
    int ReverseFindChar(char c, int start) const;

    void AssignLeft(const CCharString& source, int count, bool allowShrink);
    // Characters first..last inclusive of `source`.
    void AssignMid(const CCharString& source, int first, int last, bool allowShrink);
    void Mid(int first, int last, CCharString& out) const;

    // Replaces every non-overlapping occurrence, left to right; returns the
    // number replaced.
    int Replace(const char* pattern, const char* replacement);
    // Inserts `text` before the character at `position` (0..GetLength()).
    void Insert(const char* text, int position);

private:
    // Makes the text the `length` characters at `chars`, which may lie in
    // this string's own buffer.
    void AssignChars(const char* chars, int length, bool allowShrink);
    bool PointsIntoBuffer(const char* p) const;
    void Empty(bool allowShrink);
};

} // namespace Core
} // namespace Zarvo
