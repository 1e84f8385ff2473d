// The bar drawer: which image each piece of a horizontal or vertical bar
// shows for a value, with margins and reversed, probed on pixels; which
// image the hit test asks; redraw requests only on changes; sizes; states
// without images.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/LinearBitmapDrawer.h"
#include "Zarvo/Graphics/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;

constexpr std::uint32_t kBackground = 0xFF2040A0u;
constexpr std::uint32_t kFilled = 0xFFE0A020u;
const Gr::CColor kBackgroundColour{0x20, 0x40, 0xA0};
const Gr::CColor kFilledColour{0xE0, 0xA0, 0x20};
const Gr::CColor kBlack{0, 0, 0};

// A drawer with flat background and filled images for state 0 of the given
// size, sized to them; state 1 has no images.
class LinearBitmapDrawerTest : public ::testing::Test
{
protected:
    void Fill(int width, int height)
    {
        background.reset(MakeFlatImage(kBackground, width, height));
        filled.reset(MakeFlatImage(kFilled, width, height));
        drawer.GetBackgroundCatalog().SetCount(2);
        drawer.GetFilledCatalog().SetCount(2);
        drawer.GetBackgroundCatalog().SetMaskedImage(0, *background, nullptr);
        drawer.GetFilledCatalog().SetMaskedImage(0, *filled, nullptr);
        drawer.UpdateSize();
    }

    // Which image shows at each pixel along the bar's axis: 'f' filled,
    // 'b' background, '.' nothing.
    std::string Draw(const Gr::ISimple2DRegion* clip = nullptr)
    {
        const C2DSize size = drawer.GetSize();
        CTestCanvas canvas(size.width, size.height);
        drawer.Draw(canvas.Surface(), clip);
        const int length = drawer.IsHorizontal() ? size.width : size.height;
        std::string shown;
        for (int i = 0; i < length; ++i)
        {
            const Gr::CColor pixel =
                drawer.IsHorizontal() ? canvas.Pixel(i, size.height / 2) : canvas.Pixel(size.width / 2, i);
            shown += pixel == kFilledColour ? 'f' : pixel == kBackgroundColour ? 'b' : pixel == kBlack ? '.' : '?';
        }
        return shown;
    }

    CMultiBitmapLinearDrawer drawer;
    std::unique_ptr<Gr::CSharedImage> background;
    std::unique_ptr<Gr::CSharedImage> filled;
};

std::string Pixels(int count, char what)
{
    return std::string(static_cast<std::size_t>(count), what);
}

TEST_F(LinearBitmapDrawerTest, AHorizontalBarShowsTheFilledImageUpToTheValueAndTheMarginsByTheEnds)
{
    struct SCase
    {
        float value;
        bool reversed;
        std::string expected;
    };
    const SCase cases[] = {
        {0.5f, false, Pixels(10, 'f') + Pixels(40, 'f') + Pixels(40, 'b') + Pixels(10, 'b')},
        {0.0f, false, Pixels(100, 'b')},
        {1.0f, false, Pixels(100, 'f')},
        // A reversed view shows 0.25 for a normalised value of 0.75: filled
        // from the end of the range.
        {0.25f, true, Pixels(30, 'b') + Pixels(70, 'f')},
        {0.0f, true, Pixels(100, 'f')},
        {1.0f, true, Pixels(100, 'b')},
        {0.999f, false, Pixels(90, 'f') + Pixels(10, 'b')},
    };
    Fill(100, 8);
    drawer.SetHorizontal(true);
    drawer.SetMarginBefore(10);
    drawer.SetMarginAfter(10);
    for (const SCase& c : cases)
    {
        drawer.SetValue(c.value);
        drawer.SetReversed(c.reversed);
        EXPECT_EQ(Draw(), c.expected) << c.value << (c.reversed ? " reversed" : "");
    }
}

TEST_F(LinearBitmapDrawerTest, AVerticalBarFillsFromTheBottomAndItsHitTestAsksTheImageOfThePart)
{
    Fill(6, 100);
    drawer.SetValue(0.3f);
    EXPECT_EQ(Draw(), Pixels(70, 'b') + Pixels(30, 'f'));

    drawer.SetMarginBefore(10); // bottom
    drawer.SetMarginAfter(20);  // top
    drawer.SetValue(0.5f);
    EXPECT_EQ(Draw(), Pixels(20, 'b') + Pixels(35, 'b') + Pixels(35, 'f') + Pixels(10, 'f'));

    // The filled image's mask takes the pointer everywhere, the
    // background's nowhere: the answer tells which one was asked.
    drawer.SetMarginBefore(0);
    drawer.SetMarginAfter(0);
    drawer.SetValue(0.3f);
    std::unique_ptr<Gr::CDIBBitmap> all(MakeMask(6, 100, [](int, int) { return true; }));
    std::unique_ptr<Gr::CDIBBitmap> none(MakeMask(6, 100, [](int, int) { return false; }));
    drawer.GetFilledCatalog().SetMaskedImage(0, *filled, all.get());
    drawer.GetBackgroundCatalog().SetMaskedImage(0, *background, none.get());
    EXPECT_TRUE(drawer.HitTest(C2DPoint(3, 80)));
    EXPECT_TRUE(drawer.HitTest(C2DPoint(3, 70)));
    EXPECT_FALSE(drawer.HitTest(C2DPoint(3, 69)));
    EXPECT_FALSE(drawer.HitTest(C2DPoint(3, 20)));

    // Horizontal: left of the value, measured on the background image.
    drawer.SetHorizontal(true);
    EXPECT_TRUE(drawer.HitTest(C2DPoint(1, 3)));
    EXPECT_FALSE(drawer.HitTest(C2DPoint(2, 3)));
}

TEST_F(LinearBitmapDrawerTest, ABarShorterThanItsMarginsShowsOnlyTheMargins)
{
    Fill(20, 4);
    drawer.SetHorizontal(true);
    drawer.SetMarginBefore(12);
    drawer.SetMarginAfter(12);
    drawer.SetValue(0.5f);
    // The two margins overlap; the after margin is drawn last.
    EXPECT_EQ(Draw(), Pixels(8, 'f') + Pixels(12, 'b'));
}

TEST_F(LinearBitmapDrawerTest, DrawingPaintsOnlyInsideTheClip)
{
    Fill(100, 8);
    drawer.SetHorizontal(true);
    drawer.SetValue(0.5f);
    Gr::CSimple2DRegion clip(C2DRectangle(40, 0, 20, 8));
    EXPECT_EQ(Draw(&clip), Pixels(40, '.') + Pixels(10, 'f') + Pixels(10, 'b') + Pixels(40, '.'));
}

TEST_F(LinearBitmapDrawerTest, SettersRaiseOneRedrawRequestOnlyWhenTheyChangeSomething)
{
    struct SCounter : Zarvo::Core::TIArgCommand<const C2DRectangle&>
    {
        int count = 0;
        C2DRectangle last;
        void Execute(const C2DRectangle& rect) override
        {
            ++count;
            last = rect;
        }
    } counter;
    Fill(50, 8);
    drawer.GetRedrawRequestProvider().AddListener(&counter);
    const std::vector<std::function<void()>> setters = {
        [&] { drawer.SetValue(0.5f); },       [&] { drawer.SetStateIndex(1); },
        [&] { drawer.SetReversed(true); },    [&] { drawer.SetHorizontal(true); },
        [&] { drawer.SetMarginBefore(3); },   [&] { drawer.SetMarginAfter(4); },
    };
    for (std::size_t i = 0; i < setters.size(); ++i)
    {
        counter.count = 0;
        setters[i]();
        EXPECT_EQ(counter.count, 1) << "setter " << i;
        EXPECT_EQ(counter.last, C2DRectangle(0, 0, 50, 8)) << "setter " << i;
        setters[i]();
        EXPECT_EQ(counter.count, 1) << "setter " << i << " again";
    }
    counter.count = 0;
    drawer.SetValue(7.0f);
    drawer.SetValue(1.0f);
    EXPECT_EQ(counter.count, 1) << "a value beyond 1 is 1";
    EXPECT_FLOAT_EQ(drawer.GetValue(), 1.0f);
    drawer.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(drawer.GetValue(), 0.0f);
    drawer.GetRedrawRequestProvider().RemoveListener(&counter);
}

TEST_F(LinearBitmapDrawerTest, TheSizeIsTheLargestWidthAndHeightOfEveryImage)
{
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), C2DSize(0, 0)) << "no images";
    std::unique_ptr<Gr::CSharedImage> wide(MakeFlatImage(kBackground, 80, 5));
    std::unique_ptr<Gr::CSharedImage> tall(MakeFlatImage(kFilled, 10, 30));
    drawer.GetBackgroundCatalog().SetCount(4);
    drawer.GetFilledCatalog().SetCount(4);
    drawer.GetBackgroundCatalog().SetMaskedImage(0, *wide, nullptr);
    drawer.GetFilledCatalog().SetMaskedImage(3, *tall, nullptr);
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), C2DSize(80, 30));
}

TEST_F(LinearBitmapDrawerTest, AStateWithoutImagesDrawsNothingAndIsTransparent)
{
    Fill(100, 8);
    drawer.SetHorizontal(true);
    drawer.SetValue(0.5f);
    EXPECT_FALSE(drawer.IsTransparent());
    drawer.SetStateIndex(1);
    EXPECT_EQ(Draw(), Pixels(100, '.'));
    EXPECT_TRUE(drawer.IsTransparent());
    EXPECT_FALSE(drawer.HitTest(C2DPoint(10, 3)));

    // Either image drawn with a constant opacity lets what lies behind show.
    drawer.GetFilledCatalog().SetMaskedImage(1, *filled, nullptr);
    drawer.GetBackgroundCatalog().SetAlphaImage(1, *background, nullptr, 128);
    EXPECT_TRUE(drawer.IsTransparent());
    drawer.GetBackgroundCatalog().SetMaskedImage(1, *background, nullptr);
    EXPECT_FALSE(drawer.IsTransparent());
    drawer.GetFilledCatalog().SetAlphaImage(1, *filled, nullptr, 128);
    EXPECT_TRUE(drawer.IsTransparent()) << "the filled image alone";
}

} // namespace
