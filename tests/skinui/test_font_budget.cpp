// The fonts that one skin's load asks are at most CSkinParser::kFontBudget
// (a font is a face, a size, a weight, italic and an angle): past it the
// element at hand and every later one asking a new font keep the font they
// inherit, with one error naming the element; a font asked again costs
// nothing, and the next parse has a budget of its own.

#include "SkinUITestSupport.h"

#include "Zarvo/SkinEngine/Parser/SkinParser.h"

#include <algorithm>
#include <string>

using namespace SkinUITest;

namespace
{

using FontBudgetTest = SkinFixture;

constexpr int kBudget = static_cast<int>(CSkinParser::kFontBudget);

// `count` TEST_WIDGETs in one ROW whose own font is 9 pixels of "Inherited";
// the i-th asks what `font(i)` gives.
template <class Font> std::string Widgets(int count, Font font)
{
    std::string body = R"(<ROW font_face="Inherited" font_size="9">)";
    for (int i = 0; i < count; ++i)
        body += "<TEST_WIDGET " + font(i) + "/>";
    return body + "</ROW>";
}

std::string Size(int i)
{
    return "font_size=\"" + std::to_string(20 + i) + "\"";
}

std::string Face(int i)
{
    return "font_face=\"Face " + std::to_string(i) + "\"";
}

TEST_F(FontBudgetTest, FontsPastTheBudgetAreRefusedWithOneErrorAndTheElementKeepsItsInheritedFont)
{
    static_assert(CSkinParser::kFontBudget == 64, "the cases below count the ROW's font as the first");
    const std::string limit =
        "Font limit reached: the elements of one skin ask more than 64 fonts (faces and sizes); 'TEST_WIDGET' "
        "and the rest keep the font they inherit (skin";
    struct Case
    {
        const char* name;
        std::string body;
        bool refused;
    };
    const Case cases[] = {
        // The ROW's font and 63 sizes of it fill the budget.
        {"sizes within", Widgets(kBudget - 1, Size), false},
        {"sizes past", Widgets(kBudget + 10, Size), true},
        {"faces past", Widgets(kBudget + 10, Face), true},
        // The same 63 sizes asked again and again cost nothing more.
        {"sizes again", Widgets(5 * (kBudget - 1), [](int i) { return Size(i % (kBudget - 1)); }), false},
        // Underline, quality and width make no font of their own.
        {"styles", Widgets(200,
                           [](int i)
                           {
                               return std::string(i % 2 ? R"(text_decoration="underline")"
                                                        : R"(text_decoration="none")") +
                                      (i % 3 ? R"( font_quality="no_anti_alias")" : R"( font_width="3")");
                           }),
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (&c != cases)
        {
            TearDown();
            SetUp();
            made.widgets.clear();
            made.connections.clear();
        }
        const std::string path = folder.WriteSkin(c.body);
        OpenSkinWindow();
        EXPECT_EQ(ParseWithTestWidget(path), !c.refused);
        const std::vector<std::string> errors = Messages(0);
        if (c.refused)
        {
            // One error, though ten more fonts were asked after it.
            const auto isLimit = [&limit](const std::string& error) { return error.rfind(limit, 0) == 0; };
            ASSERT_FALSE(errors.empty());
            EXPECT_TRUE(isLimit(errors.front())) << errors.front();
            EXPECT_EQ(std::count_if(errors.begin(), errors.end(), isLimit), 1);
            // The 63 widgets within have their sizes or faces; the rest
            // keep the ROW's 9 pixels.
            ASSERT_EQ(made.widgets.size(), static_cast<size_t>(kBudget + 10));
            if (std::string(c.name) == "sizes past")
            {
                for (int i = 0; i < kBudget + 10; ++i)
                    EXPECT_EQ(made.widgets[static_cast<size_t>(i)]->fontSize, i < kBudget - 1 ? 20 + i : 9) << i;
            }
        }
        else
            EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

// A font asked before the budget ran out is still given afterwards, and the
// next parse starts with a budget of its own.
TEST_F(FontBudgetTest, AKnownFontIsGivenPastTheBudgetAndTheNextParseHasItsOwn)
{
    // Sizes 20 to 84 of "Inherited" and then 20 again: 83 and 84 are past
    // the budget.
    const std::string body = Widgets(kBudget + 2, [](int i) { return Size(i <= kBudget ? i : 0); });
    const std::string path = folder.WriteSkin(body);
    OpenSkinWindow();
    EXPECT_FALSE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), static_cast<size_t>(kBudget + 2));
    EXPECT_EQ(made.widgets[kBudget - 1]->fontSize, 9);
    EXPECT_EQ(made.widgets.back()->fontSize, 20);

    TearDown();
    SetUp();
    made.widgets.clear();
    const std::string other = folder.WriteSkin(Widgets(kBudget - 1, Face));
    OpenSkinWindow();
    EXPECT_TRUE(ParseWithTestWidget(other));
}

} // namespace
