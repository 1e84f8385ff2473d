#pragma once

// Integer geometry of the display layer. Every view and window measures from
// its top-left corner with y growing downwards.
namespace Platform::Display
{

struct SPoint
{
    int x = 0;
    int y = 0;
};

struct SSize
{
    int width = 0;
    int height = 0;
};

struct SRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(SPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool Contains(const SRect& r) const
    {
        return !r.IsEmpty() && r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
    }
};

inline bool operator==(SPoint a, SPoint b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(SPoint a, SPoint b) { return !(a == b); }
inline bool operator==(SSize a, SSize b) { return a.width == b.width && a.height == b.height; }
inline bool operator!=(SSize a, SSize b) { return !(a == b); }
inline bool operator==(const SRect& a, const SRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const SRect& a, const SRect& b) { return !(a == b); }

// The common part of two rectangles; an empty rectangle when they do not meet.
inline SRect Intersect(const SRect& a, const SRect& b)
{
    const int left = a.x > b.x ? a.x : b.x;
    const int top = a.y > b.y ? a.y : b.y;
    const int right = (a.x + a.width) < (b.x + b.width) ? (a.x + a.width) : (b.x + b.width);
    const int bottom = (a.y + a.height) < (b.y + b.height) ? (a.y + a.height) : (b.y + b.height);
    if (right <= left || bottom <= top)
        return SRect{};
    return SRect{left, top, right - left, bottom - top};
}

} // namespace Platform::Display
