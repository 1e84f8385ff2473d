// The pictures of one skin's load take at most CSkinParser::kImagePixelBudget
// pixels decoded: past it the picture at hand and the rest are not decoded,
// with one error naming the file. A picture that the skin uses again is
// decoded once and counted once; the next load has a budget of its own.

#include "SkinWindowTestSupport.h"

#include "PngBombSupport.h"

#include "Platform/Graphics/Image.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

using namespace SkinUITest;

namespace
{

using G::LightWidgets::CBitmapLightWidget;

using ImageBudgetTest = SkinWindowTest;

// `names` as IMAGEs of 2 x 2 in one row.
std::string Images(const std::vector<std::string>& names)
{
    std::string body = "<ROW>";
    for (const std::string& name : names)
        body += "<IMAGE image=\"" + name + "\" width=\"2\" height=\"2\"/>";
    return body + "</ROW>";
}

TEST_F(ImageBudgetTest, ThePicturesOfOneSkinTakeAtMostTheBudgetAndAPictureUsedAgainCostsNothing)
{
    static_assert(CSkinParser::kImagePixelBudget == 4 * 4096ull * 4096,
                  "the skin below is sized for four pictures of 4096 x 4096");
    // A few kilobytes each, 16 M pixels decoded: within the limit of one
    // picture, four of them fill the budget of a skin.
    const std::vector<std::uint8_t> picture = ZarvoTest::MakePngBomb(4096, 4096);
    ASSERT_FALSE(picture.empty());
    for (int i = 0; i < 6; ++i)
        folder.Write("p" + std::to_string(i) + ".png", picture);

    CRecordingReports reports;
    const int opens = Platform::Graphics::GetImageFileOpenCount();
    EXPECT_FALSE(
        Open(Images({"p0.png", "p1.png", "p0.png", "p2.png", "p3.png", "p4.png", "p5.png", "p1.png"})));
    // p0 to p3 decoded once each, p4 read to its header and refused, p5 not
    // read at all.
    EXPECT_EQ(Platform::Graphics::GetImageFileOpenCount() - opens, 5);
    EXPECT_EQ(reports.texts, std::vector<std::string>{
                                 "There were errors while parsing the skin:\n- error: Picture limit reached: "
                                 "the pictures of one skin take more than 67108864 pixels decoded; 'p4.png' "
                                 "and the rest are not shown\n- error: Fatal error: skin parsing failed"});

    // The next skin's load has a budget of its own, and the picture refused
    // above is no failure of its file.
    skin = std::make_unique<CGUISkinWindow>();
    reports.texts.clear();
    EXPECT_TRUE(Open(Images({"p4.png"})));
    EXPECT_TRUE(reports.texts.empty()) << reports.texts.front();
    EXPECT_EQ(Find<CBitmapLightWidget>(0)->GetImageGraphics().GetImageSize(), C2DSize(4096, 4096));
}

} // namespace
