#pragma once

namespace Zarvo
{
namespace Core
{

// Integer geometry in pixels of the drawing surface: x grows to the right,
// y downwards.

class C2DPoint
{
public:
    C2DPoint() : x(0), y(0) {}
    C2DPoint(int px, int py) : x(px), y(py) {}

    void Set(int px, int py)
    {
        x = px;
        y = py;
    }
    bool operator==(const C2DPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DPoint& other) const { return !(*this == other); }
    C2DPoint& operator+=(const C2DPoint& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    void Negate()
    {
        x = -x;
        y = -y;
    }

    int x;
    int y;
};

class C2DSize
{
public:
    C2DSize() : width(0), height(0) {}
    C2DSize(int w, int h) : width(w), height(h) {}

    void Set(int w, int h)
    {
        width = w;
        height = h;
    }
    bool operator==(const C2DSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const C2DSize& other) const { return !(*this == other); }
    C2DSize& operator+=(const C2DSize& other)
    {
        width += other.width;
        height += other.height;
        return *this;
    }
    void Negate()
    {
        width = -width;
        height = -height;
    }

    int width;
    int height;
};

// Covers the pixels x <= px < x + width and y <= py < y + height; a width or
// height of 0 or less covers nothing.
class C2DRectangle
{
public:
    C2DRectangle() : x(0), y(0), width(0), height(0) {}
    C2DRectangle(int px, int py, int w, int h) : x(px), y(py), width(w), height(h) {}

    void Set(int px, int py, int w, int h)
    {
        x = px;
        y = py;
        width = w;
        height = h;
    }
    void Set(const C2DPoint& position, const C2DSize& size)
    {
        Set(position.x, position.y, size.width, size.height);
    }

    // From two inclusive corners, without reordering them.
    void SetCorners(const C2DPoint& p1, const C2DPoint& p2);
    // Makes a negative width or height positive, moving the origin.
    void Normalize();
    bool Contains(const C2DPoint& point) const;
    // The common part; when the two do not overlap, a width or height of 0
    // with the origin at the larger coordinates.
    C2DRectangle Intersection(const C2DRectangle& other) const;
    // Cuts away the part that `other` covers, when the rest is still one
    // rectangle (other spans this rectangle's whole height or width).
    void Subtract(const C2DRectangle& other);

    bool operator==(const C2DRectangle& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const C2DRectangle& other) const { return !(*this == other); }

    int x;
    int y;
    int width;
    int height;
};

// A plain pair of floats used by curve drawing.
struct CFloatPair
{
    float x;
    float y;
};

inline void SetFloatPair(CFloatPair& pair, float x, float y)
{
    pair.x = x;
    pair.y = y;
}

} // namespace Core
} // namespace Zarvo
