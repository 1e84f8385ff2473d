#include "Zarvo/Graphics/HSVGradient.h"

namespace Zarvo
{
namespace Graphics
{

namespace
{

// 1/255 in single precision: the scale from byte units to 0..1.
constexpr float kByteToUnit = 0.003921569f;

} // namespace

void CHSVGradient::SetStartColor(const CColor& color)
{
    m_start = ToHSV(color);
}

void CHSVGradient::SetEndColor(const CColor& color)
{
    m_end = ToHSV(color);
}

void CHSVGradient::ColorAt(float fraction, float rgb[3]) const
{
    Interpolate(fraction, kByteToUnit, rgb);
}

void CHSVGradient::ColorBytesAt(float fraction, CColor& color) const
{
    float rgb[3];
    Interpolate(fraction, 1.0f, rgb);
    // The channels lie in 0..255 up to rounding; truncate through int so that
    // a rounding error just below 0 gives 0, not a wrapped byte.
    std::uint8_t bytes[3];
    for (int channel = 0; channel < 3; ++channel)
    {
        int truncated = static_cast<int>(rgb[channel]);
        if (truncated < 0)
            truncated = 0;
        else if (truncated > 255)
            truncated = 255;
        bytes[channel] = static_cast<std::uint8_t>(truncated);
    }
    color = {bytes[0], bytes[1], bytes[2]};
}

// Hexagonal hue from the integer differences of the channels, divided in
// float. The tests run red, green, blue, so a tie for the largest channel
// counts as the first of them.
CHSVGradient::SHSV CHSVGradient::ToHSV(const CColor& color)
{
    const int r = color.red;
    const int g = color.green;
    const int b = color.blue;
    int max = r > g ? r : g;
    max = b > max ? b : max;
    int min = r < g ? r : g;
    min = b < min ? b : min;
    if (max == 0)
        return {0.0f, 0.0f, 0.0f};

    const int delta = max - min;
    const float value = static_cast<float>(max);
    const float saturation = static_cast<float>(delta) / static_cast<float>(max);
    if (delta == 0)
        return {0.0f, saturation, value};

    const float fDelta = static_cast<float>(delta);
    float hue;
    if (max == r)
        hue = static_cast<float>(g - b) / fDelta;
    else if (max == g)
        hue = static_cast<float>(b - r) / fDelta + 2.0f;
    else
        hue = static_cast<float>(r - g) / fDelta + 4.0f;
    if (hue < 0.0f)
        hue += 6.0f;
    return {hue, saturation, value};
}

void CHSVGradient::Interpolate(float fraction, float unit, float rgb[3]) const
{
    // The sector is taken from the hue's integer part, so the fraction must
    // keep the hue between the two ends.
    float t = fraction;
    if (!(t > 0.0f))
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;

    const float hue = m_start.hue + (m_end.hue - m_start.hue) * t;
    const float saturation = m_start.saturation + (m_end.saturation - m_start.saturation) * t;
    const float v = (m_start.value + (m_end.value - m_start.value) * t) * unit;

    if (saturation == 0.0f)
    {
        rgb[0] = rgb[1] = rgb[2] = v;
        return;
    }

    const float p = (1.0f - saturation) * v;
    const float q = v - p;
    int sector = static_cast<int>(hue);
    if (sector < 0)
        sector = 0;
    else if (sector > 5)
        sector = 5;
    switch (sector)
    {
    case 0:
        rgb[0] = v;
        rgb[1] = q * hue + p;
        rgb[2] = p;
        break;
    case 1:
        rgb[0] = q * (2.0f - hue) + p;
        rgb[1] = v;
        rgb[2] = p;
        break;
    case 2:
        rgb[0] = p;
        rgb[1] = v;
        rgb[2] = q * (hue - 2.0f) + p;
        break;
    case 3:
        rgb[0] = p;
        rgb[1] = q * (4.0f - hue) + p;
        rgb[2] = v;
        break;
    case 4:
        rgb[0] = q * (hue - 4.0f) + p;
        rgb[1] = p;
        rgb[2] = v;
        break;
    default:
        rgb[0] = v;
        rgb[1] = p;
        rgb[2] = q * (6.0f - hue) + p;
        break;
    }
}

} // namespace Graphics
} // namespace Zarvo
