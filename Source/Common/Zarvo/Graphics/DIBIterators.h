#pragma once

#include "Zarvo/Graphics/DrawSurface.h"

#include <cstddef>
#include <cstdint>

namespace Zarvo
{
namespace Graphics
{

// Pixel addressing, writing and blending for the four bitmap layouts (rows
// top first, pixel (x, y) in row y). Each iterator holds the pixel memory,
// the size in pixels and the row stride; the pixel operations are static so
// that the drawing loops of one layout never dispatch on it.
//
// A pen value is the colour in the layout's own form. Blending with a weight
// w (0 to 255) moves each channel by ((pen - old) x w) >> 8, the shift
// rounding toward minus infinity, so a weight of 255 stops one step short of
// a brighter pen.

namespace Detail
{

// old + ((pen - old) x weight) >> 8, rounded toward minus infinity.
inline unsigned BlendChannel(unsigned old, unsigned pen, int weight)
{
    const int delta = (static_cast<int>(pen) - static_cast<int>(old)) * weight;
    // An arithmetic shift: floor division by 256 also for negative deltas.
    const int step = delta >= 0 ? delta >> 8 : -((-delta + 255) >> 8);
    return static_cast<unsigned>(static_cast<int>(old) + step);
}

} // namespace Detail

// Shared fields of the iterators.
class CDIBIteratorBase
{
public:
    CDIBIteratorBase() = default;
    CDIBIteratorBase(void* data, int width, int height, int stride)
        : m_pData(data), m_nWidth(width), m_nHeight(height), m_nStride(stride)
    {
    }

    void* GetData() const { return m_pData; }
    void SetData(void* data) { m_pData = data; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

protected:
    void* m_pData = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nStride = 0;
};

// 8-bit grey: one byte per pixel, the row stride in bytes rounded up to 4.
class CDIB8MonoIterator : public CDIBIteratorBase
{
public:
    using Pixel = std::uint8_t;
    using PenValue = unsigned;
    static constexpr int kBitsPerPixel = 8;

    CDIB8MonoIterator() = default;
    CDIB8MonoIterator(void* data, int width, int height)
        : CDIBIteratorBase(data, width, height, ((8 * width + 31) >> 5) * 4)
    {
    }

    Pixel* Address(int x, int y) const
    {
        return static_cast<Pixel*>(m_pData) + static_cast<std::ptrdiff_t>(y) * m_nStride + x;
    }
    std::ptrdiff_t XStep() const { return 1; }
    std::ptrdiff_t YStep() const { return m_nStride; }

    static PenValue MakePen(const CColor& c) { return (c.red + 2u * c.green + c.blue) >> 2; }
    static void Write(Pixel* p, PenValue pen) { *p = static_cast<Pixel>(pen); }
    static void Blend(Pixel* p, PenValue pen, int weight)
    {
        *p = static_cast<Pixel>(Detail::BlendChannel(*p, pen, weight));
    }
    static CColor GetColor(const Pixel* p) { return CColor{*p, *p, *p}; }
    static void SetColor(Pixel* p, const CColor& c) { Write(p, MakePen(c)); }
};

// 16-bit: a little-endian word per pixel, bits 10-14 red, 5-9 green, 0-4
// blue, bit 15 written 0; rows hold an even number of pixels (the stride is
// counted in pixels).
class CDIB16BGRIterator : public CDIBIteratorBase
{
public:
    using Pixel = std::uint16_t;
    using PenValue = unsigned;
    static constexpr int kBitsPerPixel = 16;

    CDIB16BGRIterator() = default;
    CDIB16BGRIterator(void* data, int width, int height) : CDIBIteratorBase(data, width, height, width + (width & 1))
    {
    }

    Pixel* Address(int x, int y) const
    {
        return static_cast<Pixel*>(m_pData) + static_cast<std::ptrdiff_t>(y) * m_nStride + x;
    }
    std::ptrdiff_t XStep() const { return 1; }
    std::ptrdiff_t YStep() const { return m_nStride; }

    static PenValue MakePen(const CColor& c)
    {
        return ((c.red >> 3u) << 10) | ((c.green >> 3u) << 5) | (c.blue >> 3u);
    }
    static void Write(Pixel* p, PenValue pen) { *p = static_cast<Pixel>(pen & 0x7FFF); }
    static void Blend(Pixel* p, PenValue pen, int weight)
    {
        const unsigned old = *p;
        const unsigned r = Detail::BlendChannel((old >> 10) & 31, (pen >> 10) & 31, weight);
        const unsigned g = Detail::BlendChannel((old >> 5) & 31, (pen >> 5) & 31, weight);
        const unsigned b = Detail::BlendChannel(old & 31, pen & 31, weight);
        *p = static_cast<Pixel>((r << 10) | (g << 5) | b);
    }
    // The 5-bit fields as they are, not scaled up.
    static CColor GetColor(const Pixel* p)
    {
        return CColor{static_cast<std::uint8_t>((*p >> 10) & 31), static_cast<std::uint8_t>((*p >> 5) & 31),
                      static_cast<std::uint8_t>(*p & 31)};
    }
    static void SetColor(Pixel* p, const CColor& c) { Write(p, MakePen(c)); }
};

// 24-bit: bytes blue, green, red; the row stride in bytes rounded up to 4.
class CDIB24BGRIterator : public CDIBIteratorBase
{
public:
    using Pixel = std::uint8_t;
    using PenValue = unsigned; // 0xRRGGBB
    static constexpr int kBitsPerPixel = 24;

    CDIB24BGRIterator() = default;
    CDIB24BGRIterator(void* data, int width, int height)
        : CDIBIteratorBase(data, width, height, ((24 * width + 31) >> 5) * 4)
    {
    }

    Pixel* Address(int x, int y) const
    {
        return static_cast<Pixel*>(m_pData) + static_cast<std::ptrdiff_t>(y) * m_nStride + 3 * x;
    }
    std::ptrdiff_t XStep() const { return 3; }
    std::ptrdiff_t YStep() const { return m_nStride; }

    static PenValue MakePen(const CColor& c) { return (unsigned(c.red) << 16) | (unsigned(c.green) << 8) | c.blue; }
    static void Write(Pixel* p, PenValue pen)
    {
        p[0] = static_cast<Pixel>(pen);
        p[1] = static_cast<Pixel>(pen >> 8);
        p[2] = static_cast<Pixel>(pen >> 16);
    }
    static void Blend(Pixel* p, PenValue pen, int weight)
    {
        p[0] = static_cast<Pixel>(Detail::BlendChannel(p[0], pen & 0xFF, weight));
        p[1] = static_cast<Pixel>(Detail::BlendChannel(p[1], (pen >> 8) & 0xFF, weight));
        p[2] = static_cast<Pixel>(Detail::BlendChannel(p[2], (pen >> 16) & 0xFF, weight));
    }
    static CColor GetColor(const Pixel* p) { return CColor{p[2], p[1], p[0]}; }
    static void SetColor(Pixel* p, const CColor& c) { Write(p, MakePen(c)); }
};

// 32-bit: the word 0xAARRGGBB (bytes blue, green, red, alpha), rows of
// exactly the width. Written pixels are opaque.
class CDIB32BGRIterator : public CDIBIteratorBase
{
public:
    using Pixel = std::uint32_t;
    using PenValue = std::uint32_t;
    static constexpr int kBitsPerPixel = 32;

    CDIB32BGRIterator() = default;
    CDIB32BGRIterator(void* data, int width, int height) : CDIBIteratorBase(data, width, height, width) {}

    Pixel* Address(int x, int y) const
    {
        return static_cast<Pixel*>(m_pData) + static_cast<std::ptrdiff_t>(y) * m_nWidth + x;
    }
    std::ptrdiff_t XStep() const { return 1; }
    std::ptrdiff_t YStep() const { return m_nWidth; }

    static PenValue MakePen(const CColor& c)
    {
        return (255u << 24) | (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
    }
    static void Write(Pixel* p, PenValue pen) { *p = pen; }
    static void Blend(Pixel* p, PenValue pen, int weight)
    {
        const std::uint32_t old = *p;
        const unsigned r = Detail::BlendChannel((old >> 16) & 0xFF, (pen >> 16) & 0xFF, weight);
        const unsigned g = Detail::BlendChannel((old >> 8) & 0xFF, (pen >> 8) & 0xFF, weight);
        const unsigned b = Detail::BlendChannel(old & 0xFF, pen & 0xFF, weight);
        *p = (255u << 24) | (r << 16) | (g << 8) | b;
    }
    static CColor GetColor(const Pixel* p)
    {
        return CColor{static_cast<std::uint8_t>(*p >> 16), static_cast<std::uint8_t>(*p >> 8),
                      static_cast<std::uint8_t>(*p)};
    }
    static void SetColor(Pixel* p, const CColor& c) { Write(p, MakePen(c)); }
};

} // namespace Graphics
} // namespace Zarvo
