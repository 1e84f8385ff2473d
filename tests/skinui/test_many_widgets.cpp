// Skins of many widgets: a few bytes of REPEATs that place thousands of
// texts are built, laid out and shown whole, each widget placed a bounded
// number of times.
#include "SkinWindowTestSupport.h"

#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"

using namespace SkinUITest;

namespace
{

using ManyWidgets = SkinWindowTest;

// 128 rows of 32 TEXTs, each row ended by a test widget that counts how
// often the layout places it: 4,096 texts from a skin of about 150 bytes
// (bench_widget_placing builds 16,384).
TEST_F(ManyWidgets, RepeatedTextsAreAllPlacedAndEachRowIsPlacedABoundedNumberOfTimes)
{
    constexpr int kRows = 128;
    constexpr int kColumns = 32;
    const std::string body = "<REPEAT count=\"" + std::to_string(kRows) +
                             "\"><ROW spacing=\"0\" margin=\"0\"><REPEAT count=\"" + std::to_string(kColumns) +
                             "\"><TEXT value=\"x\"/></REPEAT><TEST_WIDGET width=\"1\" height=\"1\"/></ROW></REPEAT>";
    ASSERT_TRUE(Open(body));

    size_t texts = 0;
    for (G::ILightWidget* widget : LightWidgets())
        texts += dynamic_cast<G::LightWidgets::CTextLightWidget*>(widget) != nullptr ? 1 : 0;
    EXPECT_EQ(texts, static_cast<size_t>(kRows * kColumns));
    ASSERT_EQ(made.widgets.size(), static_cast<size_t>(kRows));
    // Laid out once the skin is built, not once per widget added: a row's
    // last widget, placed after all the texts before it, is placed once or
    // twice (the skin's size settled).
    for (CTestWidget* widget : made.widgets)
        EXPECT_LE(widget->placements, 2);
    // The rows follow one another, the texts of a row side by side.
    EXPECT_GT(made.widgets.back()->GetPosition().y, made.widgets.front()->GetPosition().y);
    EXPECT_GT(made.widgets.front()->GetPosition().x, 0);
    // Shown: the window paints the skin in one pass.
    window->DisplayIfNeeded();
    EXPECT_FALSE(window->NeedsDisplay());
}

} // namespace
