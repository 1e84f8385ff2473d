#pragma once

// The look of the factory skin: the editor's geometry, the colours and the
// film strips' sizes. The skin file places its widgets on the panels drawn
// here, so a change of geometry goes with a change of Skins/default.xml.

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
