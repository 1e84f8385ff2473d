#include "Zarvo/Serialization/Base64.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace Zarvo
{
namespace Serialization
{

namespace
{

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of "=" in a group.
constexpr unsigned int kPad = 64;
// The value of every character outside the alphabet.
constexpr unsigned int kOther = 255;

struct CDecodeTable
{
    unsigned char values[256];

    CDecodeTable()
    {
        std::memset(values, kOther, sizeof values);
        for (unsigned int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
        values[static_cast<unsigned char>('=')] = kPad;
    }

    // Indexed by the unsigned byte, so that bytes of 128 and above fall on
    // kOther like any other character outside the alphabet.
    unsigned int operator[](char c) const { return values[static_cast<unsigned char>(c)]; }
};

const CDecodeTable& DecodeTable()
{
    static const CDecodeTable table;
    return table;
}

} // namespace

char* Base64Encode(const void* data, unsigned int count)
{
    if (data == nullptr && count != 0)
        return nullptr;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const std::size_t groups = (static_cast<std::size_t>(count) + 2) / 3;
    char* text = new char[4 * groups + 1];
    char* out = text;
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3)
    {
        const unsigned int v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    const std::size_t rest = count - i;
    if (rest == 1)
    {
        const unsigned int v = bytes[i] << 16;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    }
    else if (rest == 2)
    {
        const unsigned int v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = '=';
    }
    *out = '\0';
    return text;
}

unsigned char* Base64Decode(const char* text, int& size)
{
    size = 0;
    if (text == nullptr)
        return nullptr;
    const CDecodeTable& decode = DecodeTable();
    const std::size_t length = std::strlen(text);
    if (length % 4 != 0)
        return nullptr;

    // Every group counts its own padding, not only the last one.
    std::size_t total = 0;
    for (std::size_t g = 0; g < length; g += 4)
    {
        const unsigned int x2 = decode[text[g + 2]];
        const unsigned int x3 = decode[text[g + 3]];
        total += 3;
        if (x3 == kPad)
        {
            --total;
            if (x2 == kPad)
                --total;
        }
    }

    if (total > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    unsigned char* bytes = new unsigned char[total];
    // The bytes of each group follow those of the previous one, so padding
    // in a group before the last never leaves a gap nor runs past `total`.
    unsigned char* out = bytes;
    for (std::size_t g = 0; g < length; g += 4)
    {
        const unsigned int x0 = decode[text[g]];
        const unsigned int x1 = decode[text[g + 1]];
        const unsigned int x2 = decode[text[g + 2]];
        const unsigned int x3 = decode[text[g + 3]];
        *out++ = static_cast<unsigned char>((x0 << 2) | ((x1 >> 4) & 3));
        if (x2 != kPad || x3 != kPad)
            *out++ = static_cast<unsigned char>((x1 << 4) | ((x2 >> 2) & 15));
        if (x3 != kPad)
            *out++ = static_cast<unsigned char>((x2 << 6) | (x3 & 63));
    }
    size = static_cast<int>(total);
    return bytes;
}

} // namespace Serialization
} // namespace Zarvo
