#include "Zarvo/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include <climits>
#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

// floor(min + 0.5) as an int; NaN gives 0 and values beyond the int range
// the nearest int.
int FirstValueOf(float min)
{
    const double first = std::floor(static_cast<double>(min) + 0.5);
    if (std::isnan(first))
        return 0;
    if (first <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (first >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(first);
}

} // namespace

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo& target)
    : m_enum("", 0), m_pTarget(&target)
{
}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString() = default;

void CParamTextEnumValueBuilderString::StoreValue(const char* text)
{
    CCaptureString::StoreValue(text);
    m_enum.Rebuild(GetValue(), FirstValueOf(m_pTarget->GetMin()));
    m_pTarget->SetValueToText(&m_enum, 0);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
