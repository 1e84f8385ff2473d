#pragma once

#include "Platform/Display/Geometry.h"

#include <cstdint>

namespace Platform::Graphics
{
class CNativeContext;
class CNativeFont;
} // namespace Platform::Graphics

// The one plain look of the controls that the layer draws itself (buttons,
// check boxes, lists, text fields, tabs, scroll bars): flat faces with a
// one-pixel border, the user-interface font, and a small set of colours that
// every control shares, so that a pressed, checked, selected or focused
// control shows in a known colour.
namespace Platform::Display::Controls
{

// Colours, 0xAARRGGBB, not premultiplied.
enum ELookColour : uint32_t
{
    kColourFace = 0xFFE6E6E6,         // a control's face
    kColourFacePressed = 0xFFB4C8E6,  // a button held down, a tab or item under the pointer
    kColourFaceChecked = 0xFF5A82C8,  // a checked box, a pushed-on button, the selected tab
    kColourBorder = 0xFF8C8C8C,       // every border
    kColourFocus = 0xFF3C78DC,        // the ring of the control with the keyboard focus
    kColourDefaultBorder = 0xFF2850A0, // the border of the window's default button
    kColourText = 0xFF141414,
    kColourTextDisabled = 0xFF969696,
    kColourTextBackground = 0xFFFFFFFF, // text fields and lists
    kColourSelection = 0xFFA0C0F0,      // selected text, the chosen list item
    kColourCaret = 0xFF000000,
    kColourScrollTrack = 0xFFF0F0F0,
    kColourScrollThumb = 0xFFA0A0A0,
};

// The user-interface font shared by every control (not retained for the
// caller); made on first use, released when the library goes.
Graphics::CNativeFont* GetControlFont();

void FillRect(Graphics::CNativeContext* context, const SRect& rect, uint32_t colour);
// A one-pixel frame just inside the rectangle.
void FrameRect(Graphics::CNativeContext* context, const SRect& rect, uint32_t colour, int width = 1);

enum EAlign
{
    kAlignLeft = 0,
    kAlignCentre = 1,
    kAlignRight = 2,
};

// One line of UTF-8 text, vertically centred in the rectangle and clipped
// to it; null or invalid text draws nothing. Answers the width drawn.
int DrawLabel(Graphics::CNativeContext* context, Graphics::CNativeFont* font, const char* text, const SRect& rect,
              uint32_t colour, EAlign align = kAlignLeft);
// The width of the text in the font, rounded up; 0 for null.
int MeasureLabel(Graphics::CNativeFont* font, const char* text);

} // namespace Platform::Display::Controls
