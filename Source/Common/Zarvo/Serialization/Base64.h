#pragma once

namespace Zarvo
{
namespace Serialization
{

// Base64 with the standard alphabet ("A"-"Z", "a"-"z", "0"-"9", "+", "/")
// and "=" padding, without line breaks: how the XML data object stores byte
// blocks.

// A new[] text of 4 characters per started group of 3 bytes, terminated;
// the caller frees it with delete[]. Zero bytes give the empty text. Null
// when `data` is null and `count` is not zero.
char* Base64Encode(const void* data, unsigned int count);

// A new[] block of the decoded bytes, which the caller frees with delete[],
// and its byte count in `size`. A null text, or one whose length is not a
// multiple of 4, gives null and size 0; the empty text gives a zero-length
// block. Nothing else is rejected: a character outside the alphabet decodes
// like "/" (value 63), and each group of 4 characters gives 3 bytes, 2 when
// its fourth character is "=", 1 when its third and fourth both are, in
// whichever group that happens.
unsigned char* Base64Decode(const char* text, int& size);

} // namespace Serialization
} // namespace Zarvo
