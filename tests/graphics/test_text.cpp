// Text on drawing surfaces and the text drawer. Metrics and ink positions are
// compared with each other, never with the glyph pixels of one font version.

#include "Zarvo/Core/Value.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"
#include "Zarvo/Graphics/TextDrawer.h"

#include "Platform/Graphics/Font.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PngFixtures.h"

#include <cmath>

namespace
{

using namespace Zarvo;
using namespace Zarvo::Graphics;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using ZarvoTest::PixelWord;
namespace PG = Platform::Graphics;

CFont MakeFont(int size, float angle = 0.0f, int quality = 1)
{
    CFontDescription description;
    description.SetFaceName("DejaVu Sans");
    description.SetSize(size);
    description.SetAngle(angle);
    description.SetQuality(quality);
    return CFont(description);
}

struct CInk
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN; // inclusive
    int count = 0;
    bool Empty() const { return count == 0; }
};

// The pixels of a 32-bit bitmap that differ from the background word.
CInk InkOf(const IBitmap& bitmap, std::uint32_t background)
{
    CInk ink;
    const C2DSize size = bitmap.GetSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (PixelWord(bitmap, x, y) != background)
            {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

// A 32-bit bitmap with its surface, white pen, font set.
struct CTextCanvas
{
    CTextCanvas(int width, int height, const IFont& font) : bitmap(C2DSize(width, height), 32)
    {
        surface.reset(bitmap.GetDrawSurface());
        surface->SetFont(font);
        surface->SetPenColor(CColor{255, 255, 255});
    }
    CDIBBitmap bitmap;
    std::unique_ptr<IDrawSurface> surface;
};

PG::CTextMetrics MetricsOf(IFont& font, const char* text)
{
    PG::CTextMetrics metrics;
    PG::MeasureTextLine(font.GetNativeFont(), text, metrics);
    return metrics;
}

TEST(SurfaceText, OpaqueDrawTextFillsExactlyTheLineBoxWithTheBaselineAtAscent)
{
    CFont font = MakeFont(20);
    const PG::CTextMetrics metrics = MetricsOf(font, "Hxg");
    const int boxWidth = static_cast<int>(std::ceil(metrics.width));
    const int boxHeight = static_cast<int>(std::ceil(metrics.ascent + metrics.descent));
    EXPECT_EQ(MeasureTextWithFont("Hxg", CTextFormat(), 0, &font, nullptr), C2DSize(boxWidth, boxHeight));

    // Fill and pen alike: only the box changes, and all of it.
    CTextCanvas fill(120, 60, font);
    fill.surface->SetTextMode(false);
    fill.surface->SetFillColor(CColor{255, 255, 255});
    fill.surface->DrawText("Hxg", C2DPoint(7, 9));
    const CInk box = InkOf(fill.bitmap, 0u);
    EXPECT_EQ(box.left, 7);
    EXPECT_EQ(box.top, 9);
    EXPECT_EQ(box.right, 7 + boxWidth - 1);
    EXPECT_EQ(box.bottom, 9 + boxHeight - 1);
    EXPECT_EQ(box.count, boxWidth * boxHeight);

    // "H" sits on the baseline.
    CTextCanvas glyph(120, 60, font);
    glyph.surface->DrawText("H", C2DPoint(7, 9));
    const CInk h = InkOf(glyph.bitmap, 0u);
    ASSERT_FALSE(h.Empty());
    const double baseline = 9 + metrics.ascent;
    EXPECT_NEAR(h.bottom + 1, baseline, 1.0);
    EXPECT_GE(h.left, 7);
    EXPECT_LT(h.right, 7 + boxWidth);
    EXPECT_GE(h.top, 9);
}

TEST(SurfaceText, AlignmentPlacesTheLineInTheRectangle)
{
    CFont font = MakeFont(16);
    const PG::CTextMetrics metrics = MetricsOf(font, "Hello");
    const C2DRectangle rect(10, 5, 150, 50);
    auto inkFor = [&](int vertical, int horizontal)
    {
        CTextCanvas canvas(200, 70, font);
        CTextFormat format;
        format.verticalAlign = vertical;
        format.horizontalAlign = horizontal;
        canvas.surface->DrawTextInRect("Hello", rect, format);
        return InkOf(canvas.bitmap, 0u);
    };
    const CInk topLeft = inkFor(0, 0);
    const CInk centred = inkFor(1, 1);
    const CInk bottomRight = inkFor(2, 2);
    ASSERT_FALSE(topLeft.Empty());
    const double spareX = rect.width - metrics.width;
    const double spareY = rect.height - metrics.ascent - metrics.descent;
    EXPECT_NEAR(centred.left - topLeft.left, spareX / 2, 1.0);
    EXPECT_NEAR(centred.top - topLeft.top, spareY / 2, 1.0);
    EXPECT_NEAR(bottomRight.right - topLeft.right, spareX, 1.0);
    EXPECT_NEAR(bottomRight.bottom - topLeft.bottom, spareY, 1.0);
    for (const CInk& ink : {topLeft, centred, bottomRight})
    {
        EXPECT_GE(ink.left, rect.x);
        EXPECT_GE(ink.top, rect.y);
        EXPECT_LT(ink.right, rect.x + rect.width);
        EXPECT_LT(ink.bottom, rect.y + rect.height);
    }
}

TEST(SurfaceText, RotationGeometryFindsTheBoxWhoseTurnedOutlineIsTheRectangle)
{
    const CTextRotation quarter = ComputeTextRotation(90.0f, 20, 100, 0.0);
    EXPECT_NEAR(quarter.boxWidth, 100.0, 1e-4);
    EXPECT_NEAR(quarter.boxHeight, 20.0, 1e-4);
    EXPECT_NEAR(quarter.translateX, 0.0, 1e-4);
    EXPECT_NEAR(quarter.translateY, 100.0, 1e-4);
    EXPECT_NEAR(quarter.radians, -M_PI / 2, 1e-6);

    const CTextRotation none = ComputeTextRotation(0.0f, 20, 100, 7.0);
    EXPECT_EQ(none.boxWidth, 20.0);
    EXPECT_EQ(none.boxHeight, 100.0);
    EXPECT_EQ(none.radians, 0.0);

    const CTextRotation half = ComputeTextRotation(180.0f, 80, 30, 0.0);
    EXPECT_NEAR(half.boxWidth, 80.0, 1e-4);
    EXPECT_NEAR(half.boxHeight, 30.0, 1e-4);
    EXPECT_NEAR(half.translateX, 80.0, 1e-4);
    EXPECT_NEAR(half.translateY, 30.0, 1e-4);

    // Near 45 degrees the ink height stands in for the box height.
    const CTextRotation diagonal = ComputeTextRotation(45.0f, 100, 100, 12.0);
    EXPECT_EQ(diagonal.boxHeight, 12.0);
    EXPECT_NEAR(diagonal.boxWidth, 100.0 * std::sqrt(2.0) - 12.0, 1e-3);
}

// Turned into the fourth quadrant (270 to 360 degrees, also written as a
// negative angle): the box's top-left corner sits on the rectangle's top
// edge, W - boxWidth x |cos| from its left.
TEST(SurfaceText, RotationGeometryInTheFourthQuadrant)
{
    const double half = 0.5;
    const double root = std::sqrt(3.0) / 2.0;
    struct CCase
    {
        float angle;
        double c, s;
    };
    for (const CCase& k : {CCase{300.0f, half, root}, CCase{-30.0f, root, half}, CCase{330.0f, root, half}})
    {
        SCOPED_TRACE(k.angle);
        const CTextRotation r = ComputeTextRotation(k.angle, 100, 80, 0.0);
        const double boxWidth = (k.c * 100.0 - k.s * 80.0) / (k.c * k.c - k.s * k.s);
        const double boxHeight = (k.c * 80.0 - k.s * 100.0) / (k.c * k.c - k.s * k.s);
        EXPECT_NEAR(r.boxWidth, boxWidth, 1e-3);
        EXPECT_NEAR(r.boxHeight, boxHeight, 1e-3);
        EXPECT_NEAR(r.translateX, 100.0 - boxWidth * k.c, 1e-3);
        EXPECT_NEAR(r.translateY, 0.0, 1e-6);
        EXPECT_NEAR(r.radians, -static_cast<double>(k.angle) * M_PI / 180.0, 1e-5);
    }
}

// An underlined font draws a line under the text, in both ways of drawing
// a line of text: ink below the baseline where "H" alone has none.
TEST(SurfaceText, AnUnderlinedFontDrawsALineBelowTheBaseline)
{
    CFont plain = MakeFont(20);
    CFontDescription description;
    description.SetFaceName("DejaVu Sans");
    description.SetSize(20);
    description.SetQuality(1);
    description.SetUnderline(true);
    CFont underlined(description);
    const PG::CTextMetrics metrics = MetricsOf(plain, "HH");
    const double baseline = 9 + metrics.ascent;
    for (const bool inRect : {false, true})
    {
        SCOPED_TRACE(inRect ? "DrawTextInRect" : "DrawText");
        auto bottomOf = [&](const CFont& font)
        {
            CTextCanvas canvas(120, 60, font);
            if (inRect)
                canvas.surface->DrawTextInRect("HH", C2DRectangle(7, 9, 100, 40), CTextFormat());
            else
                canvas.surface->DrawText("HH", C2DPoint(7, 9));
            return InkOf(canvas.bitmap, 0u);
        };
        const CInk without = bottomOf(plain);
        const CInk with = bottomOf(underlined);
        ASSERT_FALSE(without.Empty());
        if (!inRect)
            EXPECT_LE(without.bottom + 1, baseline + 1.0);
        EXPECT_GT(with.bottom, without.bottom) << "the underline lies below the glyphs";
        EXPECT_GT(with.count, without.count);
    }
}

// A surface whose unrotated text is always 40 x 10.
class CFixedTextSurface : public CDrawSurface
{
public:
    CFixedTextSurface() : CDrawSurface(nullptr) {}
    C2DSize MeasureTextUnrotated(const char*) override { return C2DSize(40, 10); }
};

TEST(SurfaceText, MeasureTextTurnsTheBoxWithTheFontAngle)
{
    struct CCase
    {
        float angle;
        C2DSize size;
    };
    for (const CCase& c : {CCase{0.0f, C2DSize(40, 10)}, CCase{90.0f, C2DSize(10, 40)},
                           CCase{180.0f, C2DSize(40, 10)}, CCase{-90.0f, C2DSize(10, 40)}})
    {
        CFixedTextSurface surface;
        surface.SetFont(MakeFont(12, c.angle));
        EXPECT_EQ(surface.MeasureText("x"), c.size) << c.angle;
    }
}

TEST(SurfaceText, RotatedTextStaysInsideItsRectangle)
{
    for (float angle : {90.0f, 270.0f, 180.0f, 30.0f})
    {
        SCOPED_TRACE(angle);
        CFont font = MakeFont(14, angle);
        CTextCanvas canvas(160, 160, font);
        const C2DRectangle rect(30, 20, 20, 100);
        const C2DRectangle wide(20, 40, 120, 70);
        const C2DRectangle& target = (angle == 90.0f || angle == 270.0f) ? rect : wide;
        canvas.surface->DrawTextInRect("Tall", target, CTextFormat());
        const CInk ink = InkOf(canvas.bitmap, 0u);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, target.x);
        EXPECT_GE(ink.top, target.y);
        EXPECT_LT(ink.right, target.x + target.width);
        EXPECT_LT(ink.bottom, target.y + target.height);
        if (angle == 90.0f || angle == 270.0f)
        {
            EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left); // runs along the height
        }
    }
}

TEST(SurfaceText, QualityThreeDrawsWithoutAntialiasing)
{
    CFont smooth = MakeFont(15);
    CFont sharp = MakeFont(15, 0.0f, 3);
    auto partial = [](const IFont& font)
    {
        CTextCanvas canvas(120, 40, font);
        canvas.surface->DrawText("Wave 0.5 dB", C2DPoint(2, 2));
        int count = 0, inked = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
            {
                const std::uint32_t w = PixelWord(canvas.bitmap, x, y);
                inked += w != 0u;
                count += w != 0u && w != 0xFFFFFFFFu;
            }
        EXPECT_GT(inked, 0);
        return count;
    };
    EXPECT_GT(partial(smooth), 0);
    EXPECT_EQ(partial(sharp), 0);
}

TEST(SurfaceText, InvalidTextDrawsAndMeasuresNothing)
{
    CFont font = MakeFont(16);
    CTextCanvas canvas(100, 40, font);
    canvas.surface->SetTextMode(false);
    canvas.surface->SetFillColor(CColor{9, 9, 9});
    CTextFormat multiLine;
    multiLine.flags = 0;
    const char* invalid = "ab\xC3\x28z";
    canvas.surface->DrawText(invalid, C2DPoint(0, 0));
    canvas.surface->DrawText(nullptr, C2DPoint(0, 0));
    canvas.surface->DrawTextInRect(invalid, C2DRectangle(0, 0, 100, 40), CTextFormat());
    canvas.surface->DrawTextInRect(invalid, C2DRectangle(0, 0, 100, 40), multiLine);
    canvas.surface->DrawTextInRect(nullptr, C2DRectangle(0, 0, 100, 40), multiLine);
    EXPECT_TRUE(InkOf(canvas.bitmap, 0u).Empty());
    EXPECT_EQ(canvas.surface->MeasureText(invalid), C2DSize(0, 0));
    EXPECT_EQ(canvas.surface->MeasureText(nullptr), C2DSize(0, 0));
    EXPECT_EQ(canvas.surface->MeasureText(invalid, multiLine, 100), C2DSize(0, 0));
    EXPECT_NE(canvas.surface->MeasureText("fine"), C2DSize(0, 0));
}

// The rows of the bitmap holding ink, as runs: one run per line of text.
int InkRuns(const IBitmap& bitmap)
{
    int runs = 0;
    bool previous = false;
    const C2DSize size = bitmap.GetSize();
    for (int y = 0; y < size.height; ++y)
    {
        bool inked = false;
        for (int x = 0; x < size.width && !inked; ++x)
            inked = PixelWord(bitmap, x, y) != 0u;
        runs += inked && !previous;
        previous = inked;
    }
    return runs;
}

// Without the single-line flag text runs over several lines: broken at line
// breaks, wrapped between words at the rectangle's width with word break,
// aligned and clipped to the rectangle; measured the same way.
TEST(SurfaceText, MultiLineTextWrapsBreaksAlignsAndClips)
{
    CFont font = MakeFont(14);
    const int lineHeight = MeasureTextWithFont("Ag", CTextFormat(), 0, &font, nullptr).height;
    const char* words = "Gain of the low band in decibels";
    CTextFormat wrapping;
    wrapping.flags = CTextFormat::kWordBreak;
    CTextFormat breaking;
    breaking.flags = 0;

    // Word break: several lines inside the rectangle, no line wider than it.
    {
        CTextCanvas canvas(200, 120, font);
        const C2DRectangle rect(20, 10, 120, 100);
        canvas.surface->DrawTextInRect(words, rect, wrapping);
        const CInk ink = InkOf(canvas.bitmap, 0u);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(InkRuns(canvas.bitmap), 2);
        EXPECT_GE(ink.left, rect.x);
        EXPECT_LT(ink.right, rect.x + rect.width);
        const C2DSize measured = canvas.surface->MeasureText(words, wrapping, 120);
        EXPECT_LE(measured.width, 120);
        EXPECT_GE(measured.height, canvas.surface->MeasureText("Ag\nAg", breaking, 0).height);
        // Centred vertically: as much room above as below, within a pixel
        // or two of the line box.
        EXPECT_NEAR(ink.top - rect.y, rect.y + rect.height - 1 - ink.bottom, lineHeight / 2 + 2);
        // Without a width to wrap at, one line per paragraph.
        EXPECT_EQ(canvas.surface->MeasureText(words, wrapping, 0).height, lineHeight);
    }
    // No word break: only the line breaks break lines.
    {
        CTextCanvas canvas(300, 80, font);
        canvas.surface->DrawTextInRect("Low\nHigh band\r\nMid", C2DRectangle(0, 0, 300, 80), breaking);
        EXPECT_EQ(InkRuns(canvas.bitmap), 3);
        const int threeLines = canvas.surface->MeasureText("Ag\nAg\nAg", breaking, 0).height;
        EXPECT_GT(threeLines, canvas.surface->MeasureText("Ag\nAg", breaking, 0).height);
        EXPECT_EQ(canvas.surface->MeasureText("Low\nHigh band\r\nMid", breaking, 40).height, threeLines);
        EXPECT_EQ(canvas.surface->MeasureText(words, breaking, 40).height, lineHeight);
    }
    // Alignment: left lines start at the rectangle's left, right lines end
    // at its right; top and bottom blocks touch their edges.
    for (int align : {0, 2})
    {
        SCOPED_TRACE(align);
        CTextCanvas canvas(200, 100, font);
        CTextFormat format = wrapping;
        format.horizontalAlign = align;
        format.verticalAlign = align;
        const C2DRectangle rect(10, 10, 150, 80);
        canvas.surface->DrawTextInRect("Low\nHigh shelf", rect, format);
        const CInk ink = InkOf(canvas.bitmap, 0u);
        ASSERT_FALSE(ink.Empty());
        if (align == 0)
        {
            EXPECT_LE(ink.left - rect.x, 3);
            EXPECT_LE(ink.top - rect.y, lineHeight / 2);
        }
        else
        {
            EXPECT_LE(rect.x + rect.width - 1 - ink.right, 3);
            EXPECT_LE(rect.y + rect.height - 1 - ink.bottom, lineHeight / 2);
        }
    }
    // Clipped to the rectangle.
    {
        CTextCanvas canvas(200, 100, font);
        const C2DRectangle rect(30, 30, 50, 20);
        canvas.surface->DrawTextInRect("Supercalifragilistic words\nand more\nand more", rect, breaking);
        const CInk ink = InkOf(canvas.bitmap, 0u);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, rect.x);
        EXPECT_GE(ink.top, rect.y);
        EXPECT_LT(ink.right, rect.x + rect.width);
        EXPECT_LT(ink.bottom, rect.y + rect.height);
    }
}

// Fonts are made at no more than kMaxFontPixelSize pixels: a huge font draws
// its text and leaves the surface drawing; an angle that is not finite counts
// as 0 for drawing and measuring.
TEST(SurfaceText, HugeFontsAndNonFiniteAnglesLeaveTheSurfaceDrawing)
{
    CFont huge = MakeFont(100000);
    PG::CFontFace face;
    ASSERT_TRUE(PG::DescribeFont(huge.GetNativeFont(), face));
    EXPECT_EQ(face.size, kMaxFontPixelSize * 0.75);
    CFont largest = MakeFont(kMaxFontPixelSize);
    EXPECT_EQ(MetricsOf(huge, "W").width, MetricsOf(largest, "W").width);
    for (int bits : {32, 8})
    {
        SCOPED_TRACE(bits);
        CDIBBitmap bitmap(C2DSize(60, 60), bits);
        std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
        surface->SetFont(huge);
        surface->SetPenColor(CColor{255, 255, 255});
        surface->DrawText("W", C2DPoint(-1000, -2100));
        surface->SetFillColor(CColor{255, 255, 255});
        surface->FillRectangle(C2DRectangle(58, 58, 2, 2));
        // 60 pixels wide: a row is 60 bytes at 8 bits, 240 at 32.
        auto lit = [&](int x, int y)
        {
            const auto* bytes = static_cast<const std::uint8_t*>(bitmap.GetData());
            return bits == 8 ? bytes[y * 60 + x] != 0 : PixelWord(bitmap, x, y) != 0u;
        };
        EXPECT_TRUE(lit(59, 59));
        EXPECT_FALSE(lit(0, 59));
    }

    const float inf = std::numeric_limits<float>::infinity();
    CFont upright = MakeFont(14);
    CTextCanvas reference(80, 40, upright);
    reference.surface->DrawTextInRect("Gain", C2DRectangle(0, 0, 80, 40), CTextFormat());
    const CInk expected = InkOf(reference.bitmap, 0u);
    ASSERT_FALSE(expected.Empty());
    for (float angle : {inf, -inf, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(angle);
        CFont font = MakeFont(14, angle);
        CTextCanvas canvas(80, 40, font);
        EXPECT_EQ(canvas.surface->MeasureText("Gain"), reference.surface->MeasureText("Gain"));
        canvas.surface->DrawTextInRect("Gain", C2DRectangle(0, 0, 80, 40), CTextFormat());
        const CInk ink = InkOf(canvas.bitmap, 0u);
        EXPECT_EQ(ink.count, expected.count);
        EXPECT_EQ(ink.left, expected.left);
        EXPECT_EQ(ink.top, expected.top);
        const CTextRotation rotation = ComputeTextRotation(angle, 80, 40, 10.0);
        EXPECT_EQ(rotation.radians, 0.0);
        EXPECT_EQ(rotation.boxWidth, 80.0);
    }
}

TEST(SurfaceText, TextWithoutAFontDrawsNothing)
{
    CDIBBitmap bitmap(C2DSize(40, 20), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetPenColor(CColor{255, 255, 255});
    surface->DrawText("x", C2DPoint(0, 0));
    surface->DrawTextInRect("x", C2DRectangle(0, 0, 40, 20), CTextFormat());
    EXPECT_TRUE(InkOf(bitmap, 0u).Empty());
}

TEST(SurfaceText, TextDrawsOnEightAndSixteenBitBitmaps)
{
    CFont font = MakeFont(18);
    const C2DSize box = MeasureTextWithFont("Gain", CTextFormat(), 0, &font, nullptr);
    for (int bits : {8, 16})
    {
        SCOPED_TRACE(bits);
        CDIBBitmap bitmap(C2DSize(100, 40), bits);
        std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
        surface->SetFont(font);
        surface->SetPenColor(CColor{255, 255, 255});
        surface->DrawText("Gain", C2DPoint(5, 3));
        std::unique_ptr<const IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        int inked = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const CColor c = access->GetPixel(C2DPoint(x, y));
                if (c.red != 0 || c.green != 0 || c.blue != 0)
                {
                    ++inked;
                    EXPECT_TRUE(x >= 5 && x < 5 + box.width && y >= 3 && y < 3 + box.height) << x << "," << y;
                }
            }
        EXPECT_GT(inked, 10);
    }
}

// Text drawer

class CSizeCounter : public Core::ICommand
{
public:
    explicit CSizeCounter(std::vector<std::string>& log) : m_log(log) {}
    void Execute() override { m_log.push_back("size"); }

private:
    std::vector<std::string>& m_log;
};

class CRedrawLogger : public Core::TIArgCommand<const C2DRectangle&>
{
public:
    explicit CRedrawLogger(std::vector<std::string>& log) : m_log(log) {}
    void Execute(const C2DRectangle&) override { m_log.push_back("redraw"); }

private:
    std::vector<std::string>& m_log;
};

class TextDrawer : public ::testing::Test
{
protected:
    void Watch(CTextDrawer& drawer)
    {
        drawer.GetSizeChangedProvider().AddListener(&m_size);
        drawer.GetRedrawRequestProvider().AddListener(&m_redraw);
    }
    void Unwatch(CTextDrawer& drawer)
    {
        drawer.GetSizeChangedProvider().RemoveListener(static_cast<Core::ICommand*>(&m_size));
        drawer.GetRedrawRequestProvider().RemoveListener(static_cast<Core::TIArgCommand<const C2DRectangle&>*>(&m_redraw));
    }

    Core::TValue<const char*> m_text{""};
    std::vector<std::string> m_log;
    CSizeCounter m_size{m_log};
    CRedrawLogger m_redraw{m_log};
};

TEST_F(TextDrawer, ANewDrawerTakesTheSizeOfTheEmptyTextInTheDefaultFont)
{
    CTextDrawer drawer(&m_text);
    EXPECT_EQ(drawer.GetSize(), MeasureTextWithFont("", CTextFormat(), 0, &CFont::GetDefaultFont(), nullptr));
    EXPECT_STREQ(drawer.GetFont().GetFaceName(), CFont::GetDefaultFont().GetFaceName());
    EXPECT_EQ(drawer.GetTextColor(), 0);
    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest(C2DPoint(0, 0)));
}

TEST_F(TextDrawer, ATextChangeRedrawsOnceThenResizesAtMostOnce)
{
    CTextDrawer drawer(&m_text);
    Watch(drawer);
    m_text.SetValue("-12.5 dB");
    EXPECT_EQ(m_log, (std::vector<std::string>{"redraw", "size"}));
    EXPECT_EQ(drawer.GetSize(), MeasureTextWithFont("-12.5 dB", CTextFormat(), 0, &drawer.GetFont(), nullptr));

    m_log.clear();
    static const char kSameWidth[] = "-12.5 dB"; // another pointer, the same measure
    m_text.SetValue(kSameWidth + 0);
    EXPECT_EQ(m_log, (std::vector<std::string>{"redraw"})) << "another text of the same measure: no resize";

    m_log.clear();
    drawer.SetTextColor(CColor{0, 0, 0});
    drawer.SetBackgroundColor(CColor{0, 0, 0});
    drawer.SetTransparent(false);
    EXPECT_TRUE(m_log.empty());
    drawer.SetTextColor(CColor{1, 2, 3});
    EXPECT_EQ(drawer.GetTextColor(), 1 | (2 << 8) | (3 << 16));
    drawer.SetTextFormat(drawer.GetTextFormat());
    EXPECT_EQ(m_log, (std::vector<std::string>{"redraw", "redraw"}));
    Unwatch(drawer);
}

TEST_F(TextDrawer, WithAutoWidthOffOnlyTheHeightFollowsTheText)
{
    CTextDrawer drawer(&m_text);
    drawer.SetAutoSize(false, true);
    drawer.SetSize(C2DSize(55, 3));
    CTextFormat wrapped;
    wrapped.flags = CTextFormat::kSingleLine | CTextFormat::kWordBreak;
    drawer.SetTextFormat(wrapped);
    m_text.SetValue("Low shelf");
    const C2DSize measured = MeasureTextWithFont("Low shelf", wrapped, 55, &drawer.GetFont(), nullptr);
    EXPECT_EQ(drawer.GetSize(), C2DSize(55, measured.height));

    drawer.SetAutoSize(false);
    drawer.SetSize(C2DSize(10, 10));
    m_text.SetValue("Something much longer");
    EXPECT_EQ(drawer.GetSize(), C2DSize(10, 10));
}

TEST_F(TextDrawer, AnOpaqueDrawerFillsItsRectangleAndATransparentOnePaintsOnlyText)
{
    m_text.SetValue("Peak");
    CTextDrawer drawer(&m_text);
    const C2DSize size = drawer.GetSize();
    ASSERT_GT(size.width, 0);

    // A new drawer: black text on black, over a white bitmap.
    CDIBBitmap bitmap(C2DSize(size.width, size.height), 32);
    {
        std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
        surface->SetFillColor(CColor{255, 255, 255});
        surface->FillRectangle(C2DRectangle(0, 0, size.width, size.height));
        drawer.Draw(*surface, nullptr);
    }
    EXPECT_TRUE(InkOf(bitmap, 0xFF000000u).Empty());

    drawer.SetBackgroundColor(CColor{0, 0, 255});
    drawer.SetTextColor(CColor{255, 255, 0});
    {
        std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
        drawer.Draw(*surface, nullptr);
    }
    EXPECT_EQ(PixelWord(bitmap, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelWord(bitmap, size.width - 1, size.height - 1), 0xFF0000FFu);
    EXPECT_FALSE(InkOf(bitmap, 0xFF0000FFu).Empty());

    drawer.SetTransparent(true);
    CDIBBitmap clear(C2DSize(size.width, size.height), 32);
    {
        std::unique_ptr<IDrawSurface> surface(clear.GetDrawSurface());
        drawer.Draw(*surface, nullptr);
    }
    const CInk ink = InkOf(clear, 0u);
    EXPECT_FALSE(ink.Empty());
    EXPECT_LT(ink.count, size.width * size.height / 2);
}

} // namespace
