// The native surface on bitmap and window contexts, the surface factories,
// and fills and images on the layouts the native context cannot draw itself.

#include "GraphicsTestSupport.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/DIBSurface.h"
#include "Zarvo/Graphics/Image.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"

#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::Graphics;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace PG = Platform::Graphics;

namespace
{

constexpr int kSize = 16;
using ZarvoTest::kBlue;
using ZarvoTest::kRed;

// A native surface that records the lines its outline and polyline
// operations draw through the virtual interface.
class CRecordingSurface : public CDrawSurface
{
public:
    using CDrawSurface::CDrawSurface;
    void DrawLine(const C2DPoint& from, const C2DPoint& to) override
    {
        lines.push_back({from, to});
        CDrawSurface::DrawLine(from, to);
    }
    std::vector<std::pair<C2DPoint, C2DPoint>> lines;
};

// A 32-bit target of either kind: a bitmap context, or a window context over
// a picture the test holds. Pixels are read from memory in both cases.
class NativeSurfaceTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        m_window.assign(kSize * kSize, 0);
        m_pContext = GetParam() ? PG::CreateWindowContext(m_window.data(), kSize, kSize, 4 * kSize)
                                : PG::CreateBitmapContext(kSize, kSize, 32);
        ASSERT_NE(m_pContext, nullptr);
        PG::Retain(m_pContext);
        m_pSurface.reset(new CRecordingSurface(m_pContext));
    }
    void TearDown() override
    {
        m_pSurface.reset();
        EXPECT_EQ(PG::GetRetainCount(m_pContext), 1);
        PG::Release(m_pContext);
    }

    std::uint32_t At(int x, int y) const
    {
        const std::uint32_t* pixels =
            GetParam() ? m_window.data() : static_cast<const std::uint32_t*>(PG::GetBitmapData(m_pContext));
        return pixels[y * kSize + x];
    }
    int CountPainted() const
    {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                count += At(x, y) != 0 ? 1 : 0;
        return count;
    }

    std::vector<std::uint32_t> m_window;
    PG::CNativeContext* m_pContext = nullptr;
    std::unique_ptr<CRecordingSurface> m_pSurface;
};

// A 4 x 2 image whose pixels all differ.
std::unique_ptr<CSharedImage> MakeImage()
{
    const std::uint32_t pixels[8] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u,
                                     0xFF000005u, 0xFF000006u, 0xFF000007u, 0xFF000008u};
    return std::make_unique<CSharedImage>(PG::CreateImage(pixels, 4, 2, 16));
}

TEST_P(NativeSurfaceTest, FillCoversExactlyTheRectangle)
{
    m_pSurface->SetFillColor(kRed);
    m_pSurface->FillRectangle(C2DRectangle(0, 0, 4, 3));
    EXPECT_EQ(CountPainted(), 12);
    EXPECT_EQ(At(3, 2), 0xFFFF0000u);
    EXPECT_EQ(At(4, 2), 0u);
    EXPECT_EQ(At(3, 3), 0u);
}

TEST_P(NativeSurfaceTest, OutlinesAndPolylinesGoThroughDrawLine)
{
    using CLine = std::pair<C2DPoint, C2DPoint>;
    m_pSurface->DrawRectangle(C2DRectangle(10, 10, 1, 1));
    const C2DPoint p(10, 10);
    EXPECT_EQ(m_pSurface->lines, (std::vector<CLine>{{p, p}, {p, p}, {p, p}, {p, p}}));

    m_pSurface->lines.clear();
    m_pSurface->DrawRectangle(C2DRectangle(10, 10, 0, 5));
    const C2DPoint one[] = {{1, 1}};
    m_pSurface->DrawPolyline(one, 1);
    EXPECT_TRUE(m_pSurface->lines.empty());

    const C2DPoint three[] = {{1, 1}, {5, 1}, {5, 5}};
    m_pSurface->DrawPolyline(three, 3);
    EXPECT_EQ(m_pSurface->lines, (std::vector<CLine>{{three[0], three[1]}, {three[1], three[2]}}));

    m_pSurface->SetPenColor(kBlue);
    m_pSurface->DrawLine(C2DPoint(0, 8), C2DPoint(15, 8));
    EXPECT_EQ(At(7, 8), 0xFF0000FFu); // one pixel wide, on the pixel centres
    EXPECT_EQ(At(7, 7), 0u);
    EXPECT_EQ(At(7, 9), 0u);
}

TEST_P(NativeSurfaceTest, OriginAndClipBoxFollowTranslationAndClip)
{
    m_pSurface->Translate(C2DPoint(5, 7));
    m_pSurface->Translate(C2DPoint(1, 1));
    EXPECT_EQ(m_pSurface->GetOrigin(), C2DPoint(6, 8));
    EXPECT_EQ(m_pSurface->GetClipBox(), C2DRectangle(-6, -8, kSize, kSize));

    m_pSurface->SaveState();
    m_pSurface->ClipToRectangle(C2DRectangle(1, 1, 3, 2));
    EXPECT_EQ(m_pSurface->GetClipBox(), C2DRectangle(1, 1, 3, 2));
    m_pSurface->ClipToRectangle(C2DRectangle(2, 0, 40, 40)); // reaching past the target
    EXPECT_EQ(m_pSurface->GetClipBox(), C2DRectangle(2, 1, 2, 2));
    m_pSurface->RestoreState();
    EXPECT_EQ(m_pSurface->GetClipBox(), C2DRectangle(-6, -8, kSize, kSize));

    m_pSurface->Translate(C2DPoint(-7, -10));
    EXPECT_EQ(m_pSurface->GetOrigin(), C2DPoint(-1, -2));

    m_pSurface->ClipToRectangle(C2DRectangle(100, 100, 5, 5));
    const C2DRectangle none = m_pSurface->GetClipBox();
    EXPECT_TRUE(none.width == 0 || none.height == 0);
}

TEST_P(NativeSurfaceTest, SurplusRestoreKeepsThePenAndTheContextDrawing)
{
    m_pSurface->SetPenColor(kBlue);
    m_pSurface->RestoreState();
    m_pSurface->RestoreState();
    m_pSurface->SetFillColor(kRed);
    m_pSurface->FillRectangle(C2DRectangle(0, 0, 1, 1));
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);

    m_pSurface->SaveState();
    m_pSurface->SetPenColor(kRed);
    m_pSurface->Translate(C2DPoint(3, 3));
    m_pSurface->RestoreState();
    m_pSurface->DrawLine(C2DPoint(0, 4), C2DPoint(3, 4));
    EXPECT_EQ(At(1, 4), 0xFF0000FFu);
}

TEST_P(NativeSurfaceTest, ImagesAreCopiedFromTheirSourcePoint)
{
    auto image = MakeImage();
    m_pSurface->DrawImage(*image, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(4, 2));
    EXPECT_EQ(At(0, 0), 0xFF000001u);
    EXPECT_EQ(At(3, 1), 0xFF000008u);

    // One column to the right; the part of the source outside the image
    // paints nothing (no stretching).
    m_pSurface->DrawImage(*image, C2DPoint(1, 0), C2DPoint(0, 4), C2DSize(4, 2));
    EXPECT_EQ(At(0, 4), 0xFF000002u);
    EXPECT_EQ(At(2, 5), 0xFF000008u);
    EXPECT_EQ(At(3, 4), 0u);

    // Constant alpha: half of the image over black, the state as before.
    m_pSurface->SetPenColor(kBlue);
    std::uint32_t white = 0xFFFFFFFFu;
    CSharedImage whiteImage(PG::CreateImage(&white, 1, 1, 4));
    m_pSurface->DrawImageAlpha(whiteImage, C2DPoint(0, 0), C2DPoint(8, 8), C2DSize(1, 1), 128);
    const std::uint32_t half = At(8, 8);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 1);
    m_pSurface->DrawImage(whiteImage, C2DPoint(0, 0), C2DPoint(9, 8), C2DSize(1, 1));
    EXPECT_EQ(At(9, 8), 0xFFFFFFFFu);
    m_pSurface->DrawLine(C2DPoint(0, 12), C2DPoint(15, 12));
    EXPECT_EQ(At(12, 12), 0xFF0000FFu); // the pen survived
}

TEST_P(NativeSurfaceTest, StretchedImageFillsTheDestination)
{
    const std::uint32_t pixels[2] = {0xFFFF0000u, 0xFF0000FFu};
    CSharedImage image(PG::CreateImage(pixels, 2, 1, 8));
    m_pSurface->DrawImageStretched(image, C2DRectangle(0, 0, 2, 1), C2DRectangle(0, 0, 8, 4));
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(7, 3), 0xFF0000FFu);
    EXPECT_EQ(At(8, 0), 0u);
    EXPECT_EQ(At(0, 4), 0u);
}

TEST_P(NativeSurfaceTest, BitmapsAreDrawnFromTheirCurrentPixels)
{
    for (int bits : {32, 8})
    {
        SCOPED_TRACE(bits);
        CDIBBitmap source(C2DSize(3, 3), bits);
        {
            std::unique_ptr<IDrawSurface> surface(source.GetDrawSurface());
            surface->SetFillColor(CColor{255, 255, 255});
            surface->FillRectangle(C2DRectangle(1, 1, 2, 2));
        }
        const std::uint32_t background = At(2, 0);
        m_pSurface->DrawBitmap(source, C2DPoint(1, 1), C2DPoint(0, 0), C2DSize(2, 2));
        EXPECT_EQ(At(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(At(1, 1), 0xFFFFFFFFu);
        EXPECT_EQ(At(2, 0), background);

        m_pSurface->DrawBitmapAlpha(source, C2DPoint(1, 1), C2DPoint(4, 0), C2DSize(1, 1), 64);
        EXPECT_NEAR(static_cast<int>(At(4, 0) & 0xFF), 64, 1);
        m_pSurface->DrawBitmapStretched(source, C2DRectangle(1, 1, 1, 1), C2DRectangle(6, 0, 2, 2));
        EXPECT_EQ(At(7, 1), 0xFFFFFFFFu);
        m_pSurface->SetFillColor(CColor{0, 0, 0});
        m_pSurface->FillRectangle(C2DRectangle(0, 0, kSize, kSize));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, NativeSurfaceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "WindowContext" : "BitmapContext"; });

TEST(SurfaceFactories, PickTheSurfaceForTheContext)
{
    PG::CNativeContext* bitmap = PG::CreateBitmapContext(4, 4, 32);
    std::unique_ptr<CBitmapSurface> software(CreateBitmapSurface(bitmap));
    EXPECT_NE(dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(software.get()), nullptr);
    ASSERT_NE(software->GetBitmap(), nullptr);
    EXPECT_EQ(software->GetBitmap()->GetNativeContext(), bitmap);
    EXPECT_EQ(software->GetBitmap()->GetSize(), C2DSize(4, 4));
    software.reset(); // releases the context

    std::vector<std::uint32_t> picture(4 * 4);
    PG::CNativeContext* window = PG::CreateWindowContext(picture.data(), 4, 4, 16);
    EXPECT_EQ(CreateBitmapSurface(window), nullptr);
    EXPECT_EQ(CreateDrawSurface(nullptr), nullptr);

    // A surface deleted after DetachContext leaves the context to its owner.
    IDrawSurface* surface = CreateDrawSurface(window);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(dynamic_cast<CBitmapSurface*>(surface), nullptr);
    EXPECT_EQ(surface->GetBitmap(), nullptr);
    EXPECT_EQ(dynamic_cast<IAdaptedDrawSurface*>(surface)->DetachContext(), window);
    delete surface;
    EXPECT_EQ(PG::GetRetainCount(window), 1);
    std::unique_ptr<IDrawSurface> again(CreateDrawSurface(window));
    again->SetFillColor(kRed);
    again->FillRectangle(C2DRectangle(0, 0, 1, 1));
    EXPECT_EQ(picture[0], 0xFFFF0000u);
    dynamic_cast<IAdaptedDrawSurface*>(again.get())->DetachContext();
    again.reset();
    PG::Release(window);
}

TEST(SurfaceFactories, NativeSurfaceViewsABitmapContextAsABitmap)
{
    PG::CNativeContext* context = PG::CreateBitmapContext(5, 3, 32);
    {
        CDrawSurface surface(context);
        IBitmap* view = surface.GetBitmap();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view, surface.GetBitmap());
        EXPECT_EQ(view->GetSize(), C2DSize(5, 3));
        EXPECT_EQ(view->GetData(), PG::GetBitmapData(context));
        EXPECT_EQ(surface.DetachContext(), context);
    }
    // The view borrowed the context: its pixels are still there.
    EXPECT_NE(PG::GetBitmapData(context), nullptr);
    EXPECT_EQ(PG::GetRetainCount(context), 1);
    PG::Release(context);
}

// 8- and 16-bit bitmaps are filled and drawn through a 32-bit copy of the
// area: the results are the pixel conversions of the layouts, and the bytes
// outside the clip stay as they were.
TEST(NarrowLayouts, FillsAndImagesGiveTheConvertedPixels)
{
    struct CCase
    {
        int bits;
        std::vector<std::uint8_t> fill;  // FillRectangle with (200, 100, 50)
        std::vector<std::uint8_t> image; // DrawImage of the pixel 0xFF102030
    };
    const CCase cases[] = {
        // grey (200 + 200 + 50) >> 2; (16 + 64 + 48) >> 2
        {8, {112}, {32}},
        // (25 << 10 | 12 << 5 | 6); (2 << 10 | 4 << 5 | 6)
        {16, {0x86, 0x65}, {0x86, 0x08}},
    };
    const std::uint32_t source = 0xFF102030u;
    CSharedImage image(PG::CreateImage(&source, 1, 1, 4));
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.bits);
        CDIBBitmap bitmap(C2DSize(6, 4), c.bits);
        const int stride = PG::GetBitmapRowStride(bitmap.GetNativeContext());
        unsigned char* pixels = static_cast<unsigned char*>(bitmap.GetPixels());
        std::memset(pixels, 0x11, static_cast<std::size_t>(stride) * 4);
        const std::vector<unsigned char> before(pixels, pixels + stride * 4);
        const std::size_t bytes = static_cast<std::size_t>(c.bits / 8);
        auto pixel = [&](int x, int y) { return std::vector<std::uint8_t>(pixels + y * stride + x * bytes,
                                                                           pixels + y * stride + (x + 1) * bytes); };
        {
            std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
            surface->ClipToRectangle(C2DRectangle(1, 1, 3, 2));
            surface->SetFillColor(CColor{200, 100, 50});
            surface->FillRectangle(C2DRectangle(0, 0, 6, 4));
            surface->DrawImage(image, C2DPoint(0, 0), C2DPoint(3, 2), C2DSize(1, 1));
        }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
            {
                const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
                if (x == 3 && y == 2)
                    EXPECT_EQ(pixel(x, y), c.image);
                else if (inside)
                    EXPECT_EQ(pixel(x, y), c.fill) << x << ", " << y;
                else
                    EXPECT_EQ(pixel(x, y), std::vector<std::uint8_t>(before.begin() + y * stride + x * bytes,
                                                                     before.begin() + y * stride + (x + 1) * bytes))
                        << x << ", " << y;
            }
    }
}

} // namespace
