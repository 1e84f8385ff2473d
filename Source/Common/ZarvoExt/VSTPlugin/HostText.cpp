#include "ZarvoExt/VSTPlugin/HostText.h"

#include <cstring>

namespace ZarvoExt
{
namespace VSTPlugin
{

size_t FitUtf8(const char* text, size_t maxBytes)
{
    if (text == nullptr)
        return 0;
    const size_t length = strnlen(text, maxBytes + 1);
    if (length <= maxBytes)
        return length;
    // Step back over continuation bytes (10xxxxxx) to the start of the
    // character that does not fit.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

void CopyHostText(char* buffer, const char* text, size_t maxBytes)
{
    if (buffer == nullptr)
        return;
    const size_t length = FitUtf8(text, maxBytes);
    if (length > 0)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

} // namespace VSTPlugin
} // namespace ZarvoExt
