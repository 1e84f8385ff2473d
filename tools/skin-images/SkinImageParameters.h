#pragma once

// The look of the factory skin: the editor's geometry, the colours and the
// film strips' sizes. The skin file places its widgets on the panels drawn
// here, so a change of geometry goes with a change of Skins/default.xml.

#include <cmath>

namespace SkinImages
{

struct CRgb
{
    double r, g, b;
};

// 0xRRGGBB as cairo's 0..1 components.
constexpr CRgb Rgb(unsigned value)
{
    return CRgb{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

// The editor.
constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kHeaderHeight = 48;
constexpr int kMargin = 20;

// The panel that the response curve fills: left, top, width and height.
constexpr int kCurveLeft = kMargin;
constexpr int kCurveTop = 60;
constexpr int kCurveWidth = kWidth - 2 * kMargin;
constexpr int kCurveHeight = 180;

// The response graph inside that panel, where the skin puts its curve graph
// and grid (CURVE_GRAPH and CURVE_GRID with x_scale="log"): left, top, width
// and height. The frequency lines and their labels are drawn here, on the
// curve's own x axis: the response curves' frequency axis runs from 20 Hz to
// 22 kHz (the equaliser's curve descriptions), logarithmic from left to
// right. The width keeps every line's column clear of a half pixel, so that
// the view's float arithmetic and ours round alike.
constexpr int kGraphLeft = kCurveLeft + 44;
constexpr int kGraphTop = kCurveTop + 20;
constexpr int kGraphWidth = 527;
constexpr int kGraphHeight = 137;
constexpr double kMinFrequency = 20.0;
constexpr double kMaxFrequency = 22000.0;
// The frequencies with a line and a label (in Hz).
constexpr double kGridFrequencies[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};

// The column of the editor that shows a frequency: the curve graph draws
// column c of its W columns at the position c / (W - 1) of its x axis, and a
// logarithmic axis puts f at log(f / min) / log(max / min); rounded as the
// views round, trunc(a + 0.5).
inline int FrequencyColumn(double frequency)
{
    const double position = std::log(frequency / kMinFrequency) / std::log(kMaxFrequency / kMinFrequency);
    return kGraphLeft + static_cast<int>(position * (kGraphWidth - 1) + 0.5);
}

// The labels: the skin's font at the size of its dB scale and of its other
// small texts (font_size="12", which the editor draws 9 pixels high: a
// skin's sizes are pixels of 4/3 of the device's), and where the rows of
// frequency labels and the dB unit stand (the top of their text).
constexpr const char* kLabelFont = "DejaVu Sans";
constexpr double kLabelFontPixels = 9.0;
constexpr int kFrequencyLabelTop = kGraphTop + kGraphHeight + 5;
constexpr int kUnitLabelTop = kCurveTop + 1;
// "Hz" stands this far after the last frequency's label.
constexpr int kUnitGap = 6;
// The dB scale's labels end at this column (the right edge of the skin's
// CURVE_YSCALE); the dB unit ends there too.
constexpr int kDbScaleRight = kGraphLeft - 5;

// The knob panel below it, one column per parameter.
constexpr int kKnobPanelTop = kCurveTop + kCurveHeight + 12;
constexpr int kKnobPanelHeight = kHeight - kKnobPanelTop - 12;
constexpr int kKnobColumns = 6;

// The knob: square frames stacked top to bottom, one per position.
constexpr int kKnobSize = 56;
constexpr int kKnobFrames = 81;
constexpr double kKnobSweepDegrees = 270.0;
constexpr double kKnobBodyRadius = 18.0;
constexpr double kKnobTrackRadius = 24.5;
constexpr double kKnobTrackWidth = 3.0;
// The pointer's tip: a flat disc at this distance from the centre.
constexpr double kPointerTipDistance = 12.5;
constexpr double kPointerTipRadius = 3.0;

// The bypass button (two frames stacked: off, on) and the menu button.
constexpr int kBypassWidth = 40;
constexpr int kBypassHeight = 24;
constexpr int kMenuWidth = 40;
constexpr int kMenuHeight = 24;

// Colours.
constexpr CRgb kBackground = Rgb(0x16191D);
constexpr CRgb kHeader = Rgb(0x1F2329);
constexpr CRgb kHeaderLine = Rgb(0x2C323A);
constexpr CRgb kPanel = Rgb(0x1B1F24);
constexpr CRgb kPanelEdge = Rgb(0x2A3038);
constexpr CRgb kCurvePanel = Rgb(0x0F1215);
constexpr CRgb kColumnLine = Rgb(0x252A31);
// The grid lines and labels of the response graph, as the skin's CURVE_GRID
// and CURVE_YSCALE draw theirs.
constexpr CRgb kGridLine = Rgb(0x1E252C);
constexpr CRgb kGridLabel = Rgb(0x6E7882);

constexpr CRgb kKnobBody = Rgb(0x39414B);
constexpr CRgb kKnobBodyEdge = Rgb(0x4A535E);
constexpr CRgb kKnobTrack = Rgb(0x2A3038);
constexpr CRgb kAccent = Rgb(0xF0A030);
constexpr CRgb kAccentHover = Rgb(0xFFBC50);
constexpr CRgb kAccentPushed = Rgb(0xFFD27A);
constexpr CRgb kDisabled = Rgb(0x5E666F);
constexpr CRgb kFocusRing = Rgb(0x5A8FD0);

constexpr CRgb kButtonFace = Rgb(0x2A3038);
constexpr CRgb kButtonFaceHover = Rgb(0x333A44);
constexpr CRgb kButtonFacePushed = Rgb(0x222830);
constexpr CRgb kButtonEdge = Rgb(0x3C444F);
constexpr CRgb kButtonIcon = Rgb(0xB8C0C8);
constexpr CRgb kBypassOnFace = Rgb(0xC8502C);
constexpr CRgb kBypassOnFaceHover = Rgb(0xD8603A);
constexpr CRgb kBypassOnIcon = Rgb(0xFFF0E8);

} // namespace SkinImages
