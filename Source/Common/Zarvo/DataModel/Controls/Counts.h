#pragma once

#include <climits>
#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

// A positions count computed in floating point, truncated toward zero and
// saturated to the int range (NaN gives 0), so that large zooms and fine
// ratios never overflow the conversion.
inline int SaturateToInt(double count)
{
    if (std::isnan(count))
        return 0;
    if (count >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (count <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(count);
}

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
