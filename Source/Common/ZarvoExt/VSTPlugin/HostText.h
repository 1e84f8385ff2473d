#pragma once

#include <cstddef>

namespace ZarvoExt
{
namespace VSTPlugin
{

// The number of bytes of `text` (a null text is empty) that fit into
// `maxBytes` without cutting a UTF-8 character: the text's length when it
// fits, else the longest prefix of whole characters.
size_t FitUtf8(const char* text, size_t maxBytes);

// Writes at most `maxBytes` bytes of `text` (cut on a character boundary)
// and a NUL into `buffer`, which holds at least maxBytes + 1 bytes.
void CopyHostText(char* buffer, const char* text, size_t maxBytes);

} // namespace VSTPlugin
} // namespace ZarvoExt
