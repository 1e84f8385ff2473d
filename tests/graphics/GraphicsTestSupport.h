#pragma once

// Bitmaps of the four pixel layouts for the drawing tests: the context, its
// software surface, byte-level views of its pixels, and plain colours.

#include "Zarvo/Graphics/DIBSurface.h"

#include "Platform/Graphics/Context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ZarvoTest
{

namespace PG = Platform::Graphics;

using CPixelSet = std::set<std::pair<int, int>>;

const Zarvo::Graphics::CColor kRed = {255, 0, 0};
const Zarvo::Graphics::CColor kBlue = {0, 0, 255};
const Zarvo::Graphics::CColor kWhite = {255, 255, 255};

template <class TIterator> std::size_t BytesPerPixel()
{
    return TIterator::kBitsPerPixel == 24 ? 3 : TIterator::kBitsPerPixel / 8;
}

// A bitmap context of one layout with the surface that CreateBitmapSurface
// makes for it. The test keeps its own reference of the context.
template <class TIterator> class TCanvas
{
public:
    TCanvas(int width, int height)
        : m_pContext(PG::CreateBitmapContext(width, height, TIterator::kBitsPerPixel)),
          m_iterator(PG::GetBitmapData(m_pContext), width, height), m_nWidth(width), m_nHeight(height)
    {
        PG::Retain(m_pContext);
        m_pSurface.reset(Zarvo::Graphics::CreateBitmapSurface(m_pContext));
    }
    ~TCanvas()
    {
        m_pSurface.reset();
        PG::Release(m_pContext);
    }

    Zarvo::Graphics::IAdaptedDrawSurface& Surface() { return *m_pSurface; }
    PG::CNativeContext* Context() { return m_pContext; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    const std::uint8_t* PixelBytes(int x, int y) const
    {
        return reinterpret_cast<const std::uint8_t*>(m_iterator.Address(x, y));
    }
    std::vector<std::uint8_t> Pixel(int x, int y) const
    {
        const std::uint8_t* p = PixelBytes(x, y);
        return std::vector<std::uint8_t>(p, p + BytesPerPixel<TIterator>());
    }
    Zarvo::Graphics::CColor Color(int x, int y) const { return TIterator::GetColor(m_iterator.Address(x, y)); }

    // Every pixel as bytes, for comparing before and after.
    std::vector<std::vector<std::uint8_t>> Snapshot() const
    {
        std::vector<std::vector<std::uint8_t>> result;
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                result.push_back(Pixel(x, y));
        return result;
    }
    CPixelSet ChangedSince(const std::vector<std::vector<std::uint8_t>>& before) const
    {
        CPixelSet changed;
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                if (Pixel(x, y) != before[static_cast<std::size_t>(y) * m_nWidth + x])
                    changed.insert({x, y});
        return changed;
    }

    // The bytes that writing the colour, or blending it with a weight into
    // an all-zero pixel, gives in this layout.
    static std::vector<std::uint8_t> Written(const Zarvo::Graphics::CColor& color)
    {
        typename TIterator::Pixel pixel[3] = {};
        TIterator::Write(pixel, TIterator::MakePen(color));
        const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(pixel);
        return std::vector<std::uint8_t>(p, p + BytesPerPixel<TIterator>());
    }
    static std::vector<std::uint8_t> BlendedIntoZero(const Zarvo::Graphics::CColor& color, int weight)
    {
        typename TIterator::Pixel pixel[3] = {};
        TIterator::Blend(pixel, TIterator::MakePen(color), weight);
        const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(pixel);
        return std::vector<std::uint8_t>(p, p + BytesPerPixel<TIterator>());
    }

private:
    PG::CNativeContext* m_pContext;
    TIterator m_iterator;
    int m_nWidth;
    int m_nHeight;
    std::unique_ptr<Zarvo::Graphics::IAdaptedDrawSurface> m_pSurface;
};

using CAllIterators = ::testing::Types<Zarvo::Graphics::CDIB8MonoIterator, Zarvo::Graphics::CDIB16BGRIterator,
                                       Zarvo::Graphics::CDIB24BGRIterator, Zarvo::Graphics::CDIB32BGRIterator>;

} // namespace ZarvoTest
