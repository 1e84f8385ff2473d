#pragma once

// Strings handed to the display layer. On the layer a string is a
// null-terminated UTF-8 copy on the heap.
namespace Zarvo
{
namespace GUI
{
namespace NativeClasses
{

// A new string owned by the caller, a copy of the UTF-8 text ("" for null);
// the caller frees it with ReleaseNSString. Never null.
char* NewNSString(const char* text);
// Frees a string from NewNSString; nothing for null.
void ReleaseNSString(char* string);

} // namespace NativeClasses
} // namespace GUI
} // namespace Zarvo
