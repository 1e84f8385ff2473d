#pragma once

#include "Zarvo/Containers/NamedAttributes.h"

namespace Zarvo
{
namespace Graphics
{

// A gradient between two colours, interpolated in hue, saturation and value
// rather than in red, green and blue, so that a gradient between two
// saturated colours runs through the hues between them.
//
// Each end is held as a hue in sectors of the colour hexagon (0 red, 1
// yellow, 2 green, 3 cyan, 4 blue, 5 magenta; 0 to less than 6), a
// saturation (0 to 1) and a value (the brightest channel, 0 to 255). The
// three are interpolated each on its own and linearly: the hue does not wrap
// around, so magenta (5) to yellow (1) passes through blue, cyan and green.
// A new gradient runs from black to white.
class CHSVGradient
{
public:
    using CColor = Containers::CColor;

    CHSVGradient() = default;

    void SetStartColor(const CColor& color);
    void SetEndColor(const CColor& color);

    // The colour at a fraction, 0 giving the start colour and 1 the end
    // colour, as red, green and blue from 0 to 1. A fraction outside 0..1 is
    // limited to it; NaN counts as 0.
    void ColorAt(float fraction, float rgb[3]) const;
    // The same colour in bytes, each channel truncated.
    void ColorBytesAt(float fraction, CColor& color) const;

private:
    struct SHSV
    {
        float hue;
        float saturation;
        float value;
    };

    static SHSV ToHSV(const CColor& color);
    // Interpolates at the limited fraction and converts to red, green and
    // blue on the scale of `unit` (1/255 for 0..1, 1 for bytes).
    void Interpolate(float fraction, float unit, float rgb[3]) const;

    SHSV m_start = {0.0f, 0.0f, 0.0f};
    SHSV m_end = {0.0f, 0.0f, 255.0f};
};

} // namespace Graphics
} // namespace Zarvo
