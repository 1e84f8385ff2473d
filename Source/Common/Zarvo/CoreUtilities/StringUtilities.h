#pragma once

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace CoreUtilities
{

// Whether `text` matches `pattern`, in which '*' stands for any run of
// characters (a '*' in the text is matched literally by a '*' of the
// pattern). Both end at their NUL or, when `stop` is not NUL, at the first
// `stop` character. Without `caseSensitive` ASCII letters are folded.
bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char stop);

// True when the text is not null and contains '*'.
bool HasWildcard(const char* text);

// Number parsing in the classic "C" locale. Both return the number of
// characters consumed (0 when there is no number) so that a number followed
// by a unit can be told from no number. A null text returns 0 and leaves the
// output untouched.
int ParseDouble(const char* text, double& value);
int ParseInt(const char* text, int& value, int base);

int StringLength(const char* text);

// First occurrence at or after `position` (0..length; searching for NUL
// finds the length), or -1.
int FindChar(const char* text, char c, int position);

// Last occurrence at or before `position`; a position of 0 or less, or one
// beyond the length, searches from the terminator position. -1 when none.
int ReverseFindChar(const char* text, char c, int position);

// When position < length: the number of characters from `position` up to the
// first one that belongs to `set` (up to the end when none does); -1 when
// position is not inside the text.
int FindOneOf(const char* text, const char* set, int position);

// Writes `value` as decimal text (classic locale, no grouping) into `out`.
// When the conversion fails, `out` is unchanged.
template <class T> void ToString(const T& value, Core::CCharString& out, bool allowShrink);

template <> void ToString<int>(const int& value, Core::CCharString& out, bool allowShrink);

} // namespace CoreUtilities
} // namespace Zarvo
