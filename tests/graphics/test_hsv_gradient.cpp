// HSV gradient: colour conversion, linear interpolation of hue, saturation
// and value, byte and float output, and fractions outside 0..1.

#include <gtest/gtest.h>

#include "Zarvo/Graphics/HSVGradient.h"

#include <limits>
#include <string>
#include <vector>

using Zarvo::Graphics::CHSVGradient;
using CColor = CHSVGradient::CColor;

namespace
{

const CColor kHsvBlack = {0, 0, 0};
const CColor kHsvWhite = {255, 255, 255};
const CColor kHsvRed = {255, 0, 0};
const CColor kHsvYellow = {255, 255, 0};
const CColor kHsvGreen = {0, 255, 0};
const CColor kHsvCyan = {0, 255, 255};
const CColor kHsvBlue = {0, 0, 255};
const CColor kHsvMagenta = {255, 0, 255};

std::string Text(const CColor& c)
{
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

CHSVGradient Gradient(const CColor& start, const CColor& end)
{
    CHSVGradient gradient;
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    return gradient;
}

CColor BytesAt(const CHSVGradient& gradient, float fraction)
{
    CColor color = {1, 2, 3};
    gradient.ColorBytesAt(fraction, color);
    return color;
}

struct SCase
{
    const char* name;
    CColor start;
    CColor end;
    float fraction;
    CColor expected;
};

void ExpectBytes(const std::vector<SCase>& cases)
{
    for (const SCase& c : cases)
    {
        const CHSVGradient gradient = Gradient(c.start, c.end);
        EXPECT_EQ(Text(BytesAt(gradient, c.fraction)), Text(c.expected)) << c.name << " at " << c.fraction;
    }
}

} // namespace

TEST(HSVGradient, ANewGradientRunsFromBlackToWhite)
{
    const CHSVGradient gradient;
    struct SGrey
    {
        float fraction;
        int byte;
        float unit;
    };
    // 127.5 and 63.75 truncate.
    const std::vector<SGrey> cases = {{0.0f, 0, 0.0f}, {0.25f, 63, 0.25f}, {0.5f, 127, 0.5f}, {1.0f, 255, 1.0f}};
    for (const SGrey& c : cases)
    {
        const CColor bytes = BytesAt(gradient, c.fraction);
        EXPECT_EQ(Text(bytes), Text({std::uint8_t(c.byte), std::uint8_t(c.byte), std::uint8_t(c.byte)}))
            << c.fraction;
        float rgb[3] = {-1.0f, -1.0f, -1.0f};
        gradient.ColorAt(c.fraction, rgb);
        for (float channel : rgb)
            EXPECT_NEAR(channel, c.unit, 1e-6f) << c.fraction;
    }
}

TEST(HSVGradient, HueSaturationAndValueAreInterpolatedEachOnItsOwn)
{
    ExpectBytes({
        {"red to blue passes green", kHsvRed, kHsvBlue, 0.5f, kHsvGreen},
        {"red to blue at a quarter", kHsvRed, kHsvBlue, 0.25f, kHsvYellow},
        {"black to red: hue stays 0", kHsvBlack, kHsvRed, 0.5f, {127, 63, 63}},
        {"white to red: white has hue 0", kHsvWhite, kHsvRed, 0.5f, {255, 127, 127}},
        {"magenta to yellow does not wrap", kHsvMagenta, kHsvYellow, 0.5f, kHsvCyan},
        {"magenta to yellow passes blue", kHsvMagenta, kHsvYellow, 0.25f, kHsvBlue},
        {"yellow to magenta passes green", kHsvYellow, kHsvMagenta, 0.25f, kHsvGreen},
        {"green to red passes yellow", kHsvGreen, kHsvRed, 0.5f, kHsvYellow},
        {"a colour inside sector 2", {0, 200, 100}, {0, 200, 100}, 0.7f, {0, 200, 100}},
    });
}

TEST(HSVGradient, EndsGiveTheirColoursBack)
{
    // Every sector of the hexagon and colours with a third channel between
    // the other two survive the round trip at both ends.
    const std::vector<CColor> colors = {kHsvRed,           kHsvYellow,         kHsvGreen,         kHsvCyan,
                                        kHsvBlue,          kHsvMagenta,        kHsvWhite,         kHsvBlack,
                                        {200, 120, 40}, {40, 200, 120},  {120, 40, 200}, {128, 128, 128},
                                        {255, 254, 0},  {1, 0, 0},       {0, 0, 1},      {254, 0, 255}};
    for (const CColor& color : colors)
    {
        const CHSVGradient gradient = Gradient(color, kHsvBlack);
        const CColor atStart = BytesAt(gradient, 0.0f);
        // Rounding in float may only lose the last unit of a channel.
        EXPECT_NEAR(atStart.red, color.red, 1) << Text(color);
        EXPECT_NEAR(atStart.green, color.green, 1) << Text(color);
        EXPECT_NEAR(atStart.blue, color.blue, 1) << Text(color);
        const CColor atEnd = BytesAt(Gradient(kHsvBlack, color), 1.0f);
        EXPECT_EQ(Text(atEnd), Text(atStart)) << Text(color);
    }
}

TEST(HSVGradient, TiesForTheLargestChannelCountAsTheEarlierChannel)
{
    // The hue of a tie shows through the gradient towards a colour of known
    // hue. Red-green ties are yellow (1), red-blue ties magenta (5, after
    // adding 6 to -1), green-blue ties cyan (3); a grey has hue 0 and
    // saturation 0, so only the other end's hue and saturation show.
    ExpectBytes({
        {"red-green tie to blue: hue 2.5", kHsvYellow, kHsvBlue, 0.5f, {0, 255, 127}},
        {"red-blue tie to red: hue 2.5", kHsvMagenta, kHsvRed, 0.5f, {0, 255, 127}},
        {"red-blue tie, dim, to red", {128, 0, 128}, kHsvRed, 0.5f, {0, 191, 95}},
        {"green-blue tie to red: hue 1.5", kHsvCyan, kHsvRed, 0.5f, {127, 255, 0}},
        {"green-blue tie to blue: hue 3.5", kHsvCyan, kHsvBlue, 0.5f, {0, 127, 255}},
        {"grey to blue: hue 2", {100, 100, 100}, kHsvBlue, 0.5f, {88, 177, 88}},
    });
}

TEST(HSVGradient, FloatOutputIsOnTheScaleZeroToOne)
{
    struct SFloatCase
    {
        const char* name;
        CColor start;
        CColor end;
        float fraction;
        float expected[3];
    };
    // Grey 100 to magenta at 0.6: hue 3, saturation 0.6, value 193.
    const float v = 193.0f / 255.0f;
    const std::vector<SFloatCase> cases = {
        {"black to red", kHsvBlack, kHsvRed, 0.5f, {0.5f, 0.25f, 0.25f}},
        {"red to blue: hue 1.2", kHsvRed, kHsvBlue, 0.3f, {0.8f, 1.0f, 0.0f}},
        {"white to red", kHsvWhite, kHsvRed, 0.8f, {1.0f, 0.2f, 0.2f}},
        {"grey to magenta", {100, 100, 100}, kHsvMagenta, 0.6f, {0.4f * v, v, v}},
        {"a grey", kHsvBlack, {51, 51, 51}, 1.0f, {0.2f, 0.2f, 0.2f}},
    };
    for (const SFloatCase& c : cases)
    {
        float rgb[3] = {-1.0f, -1.0f, -1.0f};
        Gradient(c.start, c.end).ColorAt(c.fraction, rgb);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(rgb[i], c.expected[i], 1e-5f) << c.name << " channel " << i;
    }
}

TEST(HSVGradient, ByteOutputTruncates)
{
    // Black to red at t: value 255 t, saturation t; red = 255 t, green and
    // blue (1 - t) 255 t.
    ExpectBytes({
        {"0.999 of a unit", kHsvBlack, kHsvRed, 0.9999f / 255.0f, {0, 0, 0}},
        {"1.5 units", kHsvBlack, kHsvRed, 1.5f / 255.0f, {1, 1, 1}},
        {"just under 1", kHsvBlack, kHsvRed, 0.999f, {254, 0, 0}},
        {"0.3", kHsvBlack, kHsvRed, 0.3f, {76, 53, 53}},
    });
}

TEST(HSVGradient, FractionsOutsideZeroToOneAreLimited)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Magenta (hue 5) to yellow (hue 1): unlimited, a fraction past either
    // end would read a hue outside the hexagon.
    ExpectBytes({
        {"below 0", kHsvMagenta, kHsvYellow, -0.5f, kHsvMagenta},
        {"minus infinity", kHsvMagenta, kHsvYellow, -inf, kHsvMagenta},
        {"NaN counts as 0", kHsvMagenta, kHsvYellow, nan, kHsvMagenta},
        {"above 1", kHsvMagenta, kHsvYellow, 1.5f, kHsvYellow},
        {"infinity", kHsvMagenta, kHsvYellow, inf, kHsvYellow},
        {"NaN on the default", kHsvBlack, kHsvWhite, nan, kHsvBlack},
        {"above 1 on the default", kHsvBlack, kHsvWhite, 2.0f, kHsvWhite},
    });
    const CHSVGradient gradient = Gradient(kHsvRed, kHsvBlue);
    for (float fraction : {-1.0f, 2.0f, nan})
    {
        float rgb[3];
        gradient.ColorAt(fraction, rgb);
        for (float channel : rgb)
        {
            EXPECT_GE(channel, 0.0f) << fraction;
            EXPECT_LE(channel, 1.0f + 1e-6f) << fraction;
        }
    }
}
