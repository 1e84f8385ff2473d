#include "Zarvo/Core/Geometry.h"

namespace Zarvo
{
namespace Core
{

namespace
{

// Edges are computed in 64 bits so that large rectangles do not overflow.
long long Edge(int origin, int extent)
{
    return static_cast<long long>(origin) + extent;
}

} // namespace

void C2DRectangle::SetCorners(const C2DPoint& p1, const C2DPoint& p2)
{
    x = p1.x;
    y = p1.y;
    width = p2.x - p1.x + 1;
    height = p2.y - p1.y + 1;
}

void C2DRectangle::Normalize()
{
    if (width < 0)
    {
        x += width;
        width = -width;
    }
    if (height < 0)
    {
        y += height;
        height = -height;
    }
}

bool C2DRectangle::Contains(const C2DPoint& point) const
{
    return x <= point.x && point.x < Edge(x, width) && y <= point.y && point.y < Edge(y, height);
}

C2DRectangle C2DRectangle::Intersection(const C2DRectangle& other) const
{
    int left = x > other.x ? x : other.x;
    int top = y > other.y ? y : other.y;
    long long right =
        Edge(x, width) < Edge(other.x, other.width) ? Edge(x, width) : Edge(other.x, other.width);
    long long bottom =
        Edge(y, height) < Edge(other.y, other.height) ? Edge(y, height) : Edge(other.y, other.height);
    long long w = right - left;
    long long h = bottom - top;
    return C2DRectangle(left, top, w > 0 ? static_cast<int>(w) : 0, h > 0 ? static_cast<int>(h) : 0);
}

void C2DRectangle::Subtract(const C2DRectangle& other)
{
    const long long right = Edge(x, width);
    const long long bottom = Edge(y, height);
    const long long otherRight = Edge(other.x, other.width);
    const long long otherBottom = Edge(other.y, other.height);

    if (x < other.x || otherRight < right)
    {
        // Not inside other's columns: only a cut from the left or right,
        // when other spans the whole height.
        if (other.y <= y && bottom <= otherBottom)
        {
            if (x < other.x)
            {
                if (otherRight >= right && right - other.x > 0)
                    width = other.x - x;
            }
            else
            {
                long long cut = otherRight - x;
                if (cut > 0)
                {
                    x = static_cast<int>(otherRight);
                    width -= static_cast<int>(cut);
                }
            }
        }
    }
    else if (y < other.y)
    {
        if (otherBottom >= bottom && bottom - other.y > 0)
            height = other.y - y;
    }
    else
    {
        long long cut = otherBottom - y;
        if (cut > 0)
        {
            y = static_cast<int>(otherBottom);
            height -= static_cast<int>(cut);
        }
    }
}

} // namespace Core
} // namespace Zarvo
