#include "Zarvo/DataModel/Objects/InfoText.h"

#include <cstring>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{
namespace Detail
{

char* DuplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

void ReplaceText(char*& field, const char* text)
{
    char* copy = DuplicateText(text);
    delete[] field;
    field = copy;
}

} // namespace Detail
} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
