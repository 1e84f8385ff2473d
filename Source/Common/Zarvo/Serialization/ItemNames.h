#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/CoreUtilities/StringUtilities.h"

namespace Zarvo
{
namespace Serialization
{

// The name of item `index` of a sequence: the item name followed directly by
// the decimal index ("setting" and 1 give "setting1").
inline void BuildItemName(const char* itemName, int index, Core::CCharString& out)
{
    Core::CCharString digits;
    CoreUtilities::ToString<int>(index, digits, true);
    out.Assign(itemName, false);
    out.Append(digits, false);
}

// The name under which a sequence stores its count: the item name followed
// by "Count".
inline void BuildCountName(const char* itemName, Core::CCharString& out)
{
    out.Assign(itemName, false);
    out.Append("Count", false);
}

} // namespace Serialization
} // namespace Zarvo
