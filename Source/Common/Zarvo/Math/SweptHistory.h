#pragma once

#include <cmath>

namespace Zarvo
{
namespace Math
{
namespace Detail
{

// What the two swept histories share: a ring of size slots (a power of two)
// addressed through mask = size - 1, whose stored points are the
// pointsCount slots that end at currentIndex, running backwards.

// The largest size SetSize accepts; larger requests are clamped to it.
constexpr int kMaxSweptSize = 1 << 30;

// The ring size for a requested size: a power of two of at least 2 stays,
// 0 (and anything negative) gives 1, anything else the next power of two.
inline int RoundSweptSize(int size)
{
    if (size <= 0)
        return 1;
    if (size > kMaxSweptSize)
        size = kMaxSweptSize;
    const unsigned int value = static_cast<unsigned int>(size);
    if (value >= 2 && (value & (value - 1)) == 0)
        return size;
    unsigned int rounded = 1;
    while (rounded <= value)
        rounded <<= 1;
    return static_cast<int>(rounded);
}

// Whether read state is one the histories can use: as many values (items
// read and slots held) as times, mask + 1 of them, a power of two of at
// least 2; a points count within the ring and a current slot inside it (-1
// only without points).
inline bool IsConsistentSweptState(int itemsRead, int valueCount, int timeCount, int mask, int currentIndex,
                                   int pointsCount)
{
    const long long size = static_cast<long long>(mask) + 1;
    if (itemsRead != valueCount || valueCount != timeCount || timeCount != size)
        return false;
    const unsigned int n = static_cast<unsigned int>(valueCount);
    if (n < 2 || (n & (n - 1)) != 0)
        return false;
    if (pointsCount < 0 || pointsCount > valueCount)
        return false;
    if (currentIndex == -1)
        return pointsCount == 0;
    return currentIndex >= 0 && currentIndex <= mask;
}

// For a history with at least two points, the unwrapped index i of the last
// stored point whose time is strictly below `a` (the requested moment),
// searching from the slot that the point rate predicts for the offset x.
// False when `a` is at or before the oldest point. Every index visited stays
// between the oldest and the newest point.
inline bool FindSweptSegment(const float* times, int mask, int currentIndex, int pointsCount, float x,
                             float pointsPerSecond, float a, int& index)
{
    const int oldest = currentIndex - pointsCount + 1;
    // The start, clamped in double so that no value of x or of the rate
    // (infinite, NaN, negative) leaves the stored points.
    double offset = std::trunc(static_cast<double>(x * pointsPerSecond) + 0.5);
    const double lowest = static_cast<double>(oldest - currentIndex);
    if (!(offset >= lowest))
        offset = lowest;
    if (offset > -1.0)
        offset = -1.0;
    int s = currentIndex + static_cast<int>(offset);
    while (s < currentIndex - 1 && times[s & mask] < a)
        ++s;
    for (; s >= oldest; --s)
    {
        if (times[s & mask] < a)
        {
            index = s;
            return true;
        }
    }
    return false;
}

} // namespace Detail
} // namespace Math
} // namespace Zarvo
