#include "Zarvo/GUI/Native/NativeClasses.h"

#include <cstring>

namespace Zarvo
{
namespace GUI
{
namespace NativeClasses
{

char* NewNSString(const char* text)
{
    const char* source = text ? text : "";
    const std::size_t length = std::strlen(source);
    char* string = new char[length + 1];
    std::memcpy(string, source, length + 1);
    return string;
}

void ReleaseNSString(char* string)
{
    delete[] string;
}

} // namespace NativeClasses
} // namespace GUI
} // namespace Zarvo
