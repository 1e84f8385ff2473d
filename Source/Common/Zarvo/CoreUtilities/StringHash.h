#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace CoreUtilities
{

// The text hash of string keys: h = 5 * h + c over the characters up to the
// terminator, each character taken as a sign-extended signed 8-bit value, in
// unsigned 64-bit arithmetic. A null text hashes as the empty text.
inline std::uint64_t HashText(const char* text)
{
    std::uint64_t h = 0;
    if (text != nullptr)
    {
        for (const char* p = text; *p != '\0'; ++p)
            h = 5 * h + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(*p)));
    }
    return h;
}

// Hash of a CCharString key by its text; strings that compare equal hash
// equally.
struct CCharStringHash
{
    std::size_t operator()(const Core::CCharString& key) const
    {
        return static_cast<std::size_t>(HashText(key.GetString()));
    }
};

// The same hash for C-string keys, by their text (std::hash<const char*>
// would hash the address). Used together with CCharEquals.
struct CCharHash
{
    std::size_t operator()(const char* key) const { return static_cast<std::size_t>(HashText(key)); }
};

struct CCharStringEquals
{
    bool operator()(const Core::CCharString& a, const Core::CCharString& b) const { return a == b; }
};

// Equality of C-string keys (a null key compares as the empty text).
struct CCharEquals
{
    bool operator()(const char* a, const char* b) const
    {
        return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
    }
};

} // namespace CoreUtilities
} // namespace Zarvo
