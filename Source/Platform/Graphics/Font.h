#pragma once

#include "Platform/Graphics/NativeObject.h"

#include <cstddef>
#include <string>

// Native fonts and single-line text, over Pango with fontconfig.
//
// A native font is a font description: a family name, an absolute size in
// device units (one unit is one pixel), bold and italic. The layer keeps a
// font map of its own at 72 units per inch, so that a size in points equals
// the size in pixels; the process's default font map, which the host may
// configure, is never touched.
//
// Text is one line of UTF-8; text that is not valid UTF-8 is refused rather
// than shown with replacement characters.
namespace Platform::Graphics
{

class CNativeContext;

class CNativeFont : public CNativeObject
{
public:
    ENativeObjectKind GetNativeKind() const final { return ENativeObjectKind::kFont; }

protected:
    CNativeFont() = default;
    ~CNativeFont() override = default;
};

// The largest font size (device units) a font is made with: far larger
// sizes make FreeType fail, which leaves the context that draws the text in
// error, and overflow Pango's fixed-point sizes.
constexpr double kMaxFontSize = 2000.0;

// A font of the family at the size (device units); a size above
// kMaxFontSize is held to it. Null for a null family or a size that is not
// positive and finite. A family that no installed font
// has still gives a font: fontconfig substitutes one.
CNativeFont* CreateFont(const char* family, double size, bool bold, bool italic);
// How many family names fontconfig has been asked about since the process
// started: a family is looked up once, then remembered (a name that no
// installed font has stands for the family fontconfig substitutes).
size_t GetFamilyLookupCount();
// The user-interface font: fontconfig's "Sans" at 13 units.
CNativeFont* CreateDefaultFont();

// What a native font turns out to be once fontconfig has chosen the font
// file: the family of that file, the size in device units, bold (weight 700
// or more) and italic (italic or oblique).
struct CFontFace
{
    std::string family;
    double size = 0.0;
    bool bold = false;
    bool italic = false;
};
// False for null.
bool DescribeFont(const CNativeFont* font, CFontFace& face);

// Makes the faces of a font file available to every font made afterwards,
// for the whole process (fontconfig has one configuration). True when the
// file holds a font; a path already added answers true without adding it
// again.
bool AddFontFile(const char* path);

bool IsValidUTF8(const char* text);

// The metrics of one line of text: the typographic width, the ascent (top of
// the line box to the baseline), the descent (baseline to the bottom of the
// line box) and the height of the ink.
struct CTextMetrics
{
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    double inkHeight = 0.0;
};
// False, with zero metrics, for a null font, a null text or invalid UTF-8.
bool MeasureTextLine(const CNativeFont* font, const char* text, CTextMetrics& metrics);

// Draws one line of text in the context's stroke colour with the left end
// of its baseline at (x, y) in user coordinates, under the context's
// transform and clip. Underline draws a line under the text; antialias false
// gives only fully covered or untouched pixels.
void DrawTextLine(CNativeContext* context, const CNativeFont* font, const char* text, bool underline,
                  bool antialias, double x, double y);

// A block of text: lines broken at each line break ("\n", "\r\n" or "\r")
// and, with a wrap width above 0, wherever a line would run past that width,
// between words (a word longer than the width runs past it). Its size
// is the widest line by the height of all lines; false, with a zero size,
// for a null font, a null text or invalid UTF-8.
bool MeasureTextBlock(const CNativeFont* font, const char* text, double wrapWidth, double& width, double& height);

// Draws a block of text (see MeasureTextBlock) in the context's stroke colour
// with its top-left corner at (x, y), each line aligned inside the box width
// wide (0 left, 1 centre, 2 right); with a wrap width above 0 that width is
// the box's, otherwise the widest line's.
void DrawTextBlock(CNativeContext* context, const CNativeFont* font, const char* text, bool underline,
                   bool antialias, double x, double y, double wrapWidth, int align);

} // namespace Platform::Graphics
