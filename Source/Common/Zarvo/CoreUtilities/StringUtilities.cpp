#include "Zarvo/CoreUtilities/StringUtilities.h"

#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

#include "Zarvo/CoreUtilities/ClassicLocale.h"

namespace Zarvo
{
namespace CoreUtilities
{

namespace
{

bool HasEnded(const char* p, char stop)
{
    return *p == '\0' || (stop != '\0' && *p == stop);
}

char Fold(char c, bool caseSensitive)
{
    if (!caseSensitive && c >= 'A' && c <= 'Z')
        return static_cast<char>(c + ('a' - 'A'));
    return c;
}

} // namespace

bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char stop)
{
    if (text == nullptr)
        text = "";
    if (pattern == nullptr)
        pattern = "";

    const char* t = text;
    const char* p = pattern;
    // One backtrack point: the pattern just after the latest '*' and a text
    // position.
    const char* starPattern = nullptr;
    const char* starText = nullptr;

    for (;;)
    {
        if (HasEnded(t, stop))
        {
            if (HasEnded(p, stop))
                return true;
            if (*p == '*')
            {
                ++p;
                continue;
            }
            if (starPattern == nullptr || HasEnded(starText, stop))
                return false;
            t = starText;
            ++starText;
            p = starPattern;
            continue;
        }
        if (!HasEnded(p, stop) && Fold(*t, caseSensitive) == Fold(*p, caseSensitive))
        {
            // Also consumes a '*' of the text as a literal.
            ++t;
            ++p;
            continue;
        }
        if (*p == '*' && !HasEnded(p, stop))
        {
            ++p;
            if (HasEnded(p, stop))
                return true;
            starPattern = p;
            starText = t;
            continue;
        }
        if (starPattern == nullptr)
            return false;
        if (p != starPattern)
        {
            p = starPattern;
            if (Fold(*t, caseSensitive) == Fold(*p, caseSensitive))
                ++p;
        }
        ++t;
    }
}

bool HasWildcard(const char* text)
{
    return text != nullptr && std::strchr(text, '*') != nullptr;
}

int ParseDouble(const char* text, double& value)
{
    if (text == nullptr)
        return 0;
    char* end = nullptr;
    locale_t classic = GetClassicLocale();
    value = classic != static_cast<locale_t>(0) ? strtod_l(text, &end, classic) : std::strtod(text, &end);
    return static_cast<int>(end - text);
}

int ParseInt(const char* text, int& value, int base)
{
    if (text == nullptr)
        return 0;
    char* end = nullptr;
    locale_t classic = GetClassicLocale();
    long result = classic != static_cast<locale_t>(0) ? strtol_l(text, &end, base, classic)
                                                      : std::strtol(text, &end, base);
    // Kept as the low 32 bits, so that 8-digit hexadecimal values such as
    // colours keep their bit pattern.
    value = static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long>(result)));
    return static_cast<int>(end - text);
}

int StringLength(const char* text)
{
    return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

int FindChar(const char* text, char c, int position)
{
    int length = StringLength(text);
    if (text == nullptr || position < 0 || position > length)
        return -1;
    for (int i = position; i <= length; ++i)
    {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int ReverseFindChar(const char* text, char c, int position)
{
    if (text == nullptr)
        return -1;
    int length = StringLength(text);
    if (position <= 0 || position > length)
        position = length;
    for (int i = position; i >= 0; --i)
    {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int FindOneOf(const char* text, const char* set, int position)
{
    if (text == nullptr || position < 0 || position >= StringLength(text))
        return -1;
    return static_cast<int>(std::strcspn(text + position, set != nullptr ? set : ""));
}

template <> void ToString<int>(const int& value, Core::CCharString& out, bool allowShrink)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(14);
    stream << std::dec << value;
    if (stream.fail())
        return;
    out.Assign(stream.str().c_str(), allowShrink);
}

} // namespace CoreUtilities
} // namespace Zarvo
