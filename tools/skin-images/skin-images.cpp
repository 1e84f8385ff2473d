// Draws every image of the factory skin with cairo and writes them as PNG
// files into each folder given on the command line:
//
//   skin-images <folder>...
//
// background.png   the editor's face: header, response panel with its
//                  frequency grid and labels, knob panel
// knob.png         the knob's film strip (frames stacked top to bottom)
// bypass.png       the bypass button: off above, on below
// menu.png         the menu button
// and for each widget image its state images "<name>_disabled.png",
// "<name>_hover.png", "<name>_focus.png" and "<name>_pushed.png".
//
// Nothing depends on the time or the machine beyond cairo, Pango and the
// font that fontconfig finds for the labels, so the same program writes the
// same bytes on machines with the same fonts.

#include "SkinImageParameters.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace SkinImages;

constexpr double kPi = 3.14159265358979323846;

void SetColor(cairo_t* cr, const CRgb& color, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, kPi / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A panel: a flat face inside a one-pixel edge on whole pixels.
void Panel(cairo_t* cr, int x, int y, int width, int height, const CRgb& face)
{
    RoundedRectangle(cr, x + 0.5, y + 0.5, width - 1, height - 1, 4);
    SetColor(cr, face);
    cairo_fill_preserve(cr);
    SetColor(cr, kPanelEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

bool Write(cairo_surface_t* surface, const std::vector<std::string>& folders, const std::string& name)
{
    cairo_surface_flush(surface);
    for (const std::string& folder : folders)
    {
        const std::string path = folder + "/" + name;
        if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        {
            std::fprintf(stderr, "skin-images: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

// Draws into a new surface of the size and writes it; `draw` gets a context
// on a cleared (transparent) surface.
bool Render(cairo_format_t format, int width, int height, const std::vector<std::string>& folders,
            const std::string& name, const std::function<void(cairo_t*)>& draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && Write(surface, folders, name);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

enum class EAnchor
{
    kLeft,
    kCentre,
    kRight
};

// A label in the skin's font, its top at y and its left edge, centre or
// right edge at x; answers its right edge. Text is drawn as the editor draws
// its own: grey anti-aliasing, no hinting, so that these labels look like
// the dB scale's.
int DrawLabel(cairo_t* cr, const char* text, int x, int y, EAnchor anchor)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);

    PangoFontDescription* font = pango_font_description_from_string(kLabelFont);
    pango_font_description_set_absolute_size(font, kLabelFontPixels * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text, -1);

    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    int left = x;
    if (anchor == EAnchor::kCentre)
        left = x - logical.width / 2;
    else if (anchor == EAnchor::kRight)
        left = x - logical.width;
    SetColor(cr, kGridLabel);
    cairo_move_to(cr, left, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return left + logical.width;
}

// A frequency's label: whole hertz below 1 kHz, kilohertz written "k" above.
std::string FrequencyLabel(double frequency)
{
    char text[16];
    if (frequency < 1000.0)
        std::snprintf(text, sizeof text, "%g", frequency);
    else
        std::snprintf(text, sizeof text, "%gk", frequency / 1000.0);
    return text;
}

// The response graph's frequency axis: a line at each frequency of the grid
// down the graph's height, in the column where the curve shows that
// frequency, its label centred below it, and the unit after the last; the
// unit of the dB scale (whose lines and labels the skin draws) above it.
void DrawResponseGrid(cairo_t* cr)
{
    SetColor(cr, kGridLine);
    for (double frequency : kGridFrequencies)
    {
        cairo_rectangle(cr, FrequencyColumn(frequency), kGraphTop, 1, kGraphHeight);
        cairo_fill(cr);
    }
    int right = 0;
    for (double frequency : kGridFrequencies)
        right = DrawLabel(cr, FrequencyLabel(frequency).c_str(), FrequencyColumn(frequency), kFrequencyLabelTop,
                          EAnchor::kCentre);
    DrawLabel(cr, "Hz", right + kUnitGap, kFrequencyLabelTop, EAnchor::kLeft);
    DrawLabel(cr, "dB", kDbScaleRight, kUnitLabelTop, EAnchor::kRight);
}

void DrawBackground(cairo_t* cr)
{
    SetColor(cr, kBackground);
    cairo_paint(cr);

    // The header and its bottom line.
    SetColor(cr, kHeader);
    cairo_rectangle(cr, 0, 0, kWidth, kHeaderHeight);
    cairo_fill(cr);
    SetColor(cr, kHeaderLine);
    cairo_rectangle(cr, 0, kHeaderHeight - 1, kWidth, 1);
    cairo_fill(cr);

    // The response panel with the frequency grid: the curve, the dB lines
    // and the dB labels are drawn over it.
    Panel(cr, kCurveLeft, kCurveTop, kCurveWidth, kCurveHeight, kCurvePanel);
    DrawResponseGrid(cr);

    // The knob panel with a faint line between the columns.
    Panel(cr, kMargin, kKnobPanelTop, kWidth - 2 * kMargin, kKnobPanelHeight, kPanel);
    const int column = (kWidth - 2 * kMargin) / kKnobColumns;
    SetColor(cr, kColumnLine);
    for (int i = 1; i < kKnobColumns; ++i)
    {
        cairo_rectangle(cr, kMargin + i * column, kKnobPanelTop + 14, 1, kKnobPanelHeight - 28);
        cairo_fill(cr);
    }
}

// A knob's look in one state.
struct CKnobLook
{
    CRgb accent;
    CRgb body;
    bool focusRing;
};

// One frame at (0, top): the track, the value arc from the start of the
// sweep to the position, the body and the pointer ending in its flat tip.
void DrawKnobFrame(cairo_t* cr, double top, double position, const CKnobLook& look)
{
    const double centre = kKnobSize / 2.0;
    const double cy = top + centre;
    // Angles in cairo's sense (clockwise from the positive x axis); the
    // sweep is centred on straight up.
    const double start = -kPi / 2 - kKnobSweepDegrees / 2 * kPi / 180;
    const double sweep = kKnobSweepDegrees * kPi / 180;
    const double angle = start + sweep * position;

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, kKnobTrackWidth);
    SetColor(cr, kKnobTrack);
    cairo_new_path(cr);
    cairo_arc(cr, centre, cy, kKnobTrackRadius, start, start + sweep);
    cairo_stroke(cr);
    if (position > 0)
    {
        SetColor(cr, look.accent);
        cairo_new_path(cr);
        cairo_arc(cr, centre, cy, kKnobTrackRadius, start, angle);
        cairo_stroke(cr);
    }

    if (look.focusRing)
    {
        SetColor(cr, kFocusRing);
        cairo_set_line_width(cr, 1.5);
        cairo_new_path(cr);
        cairo_arc(cr, centre, cy, kKnobBodyRadius + 2.5, 0, 2 * kPi);
        cairo_stroke(cr);
    }

    cairo_new_path(cr);
    cairo_arc(cr, centre, cy, kKnobBodyRadius, 0, 2 * kPi);
    SetColor(cr, look.body);
    cairo_fill_preserve(cr);
    SetColor(cr, kKnobBodyEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The pointer: a short line from near the centre to the tip.
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);
    SetColor(cr, look.accent);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, centre + dx * 4, cy + dy * 4);
    cairo_line_to(cr, centre + dx * kPointerTipDistance, cy + dy * kPointerTipDistance);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, centre + dx * kPointerTipDistance, cy + dy * kPointerTipDistance, kPointerTipRadius, 0, 2 * kPi);
    cairo_fill(cr);
}

void DrawKnobStrip(cairo_t* cr, const CKnobLook& look)
{
    for (int frame = 0; frame < kKnobFrames; ++frame)
        DrawKnobFrame(cr, frame * kKnobSize, static_cast<double>(frame) / (kKnobFrames - 1), look);
}

// A button's face: a rounded flat face and its edge.
void DrawButtonFace(cairo_t* cr, double top, int width, int height, const CRgb& face, const CRgb& edge)
{
    RoundedRectangle(cr, 0.5, top + 0.5, width - 1, height - 1, 4);
    SetColor(cr, face);
    cairo_fill_preserve(cr);
    SetColor(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The power sign, centred in a face of the bypass button's size.
void DrawPowerIcon(cairo_t* cr, double top, const CRgb& color)
{
    const double cx = kBypassWidth / 2.0;
    const double cy = top + kBypassHeight / 2.0 + 0.5;
    SetColor(cr, color);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 6.5, -kPi / 2 + 0.75, -kPi / 2 - 0.75 + 2 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - 9);
    cairo_line_to(cr, cx, cy - 2);
    cairo_stroke(cr);
}

// A button state: the faces of its off and on frames and their icons.
struct CButtonLook
{
    CRgb offFace;
    CRgb onFace;
    CRgb offIcon;
    CRgb onIcon;
    CRgb edge;
};

void DrawBypass(cairo_t* cr, const CButtonLook& look)
{
    DrawButtonFace(cr, 0, kBypassWidth, kBypassHeight, look.offFace, look.edge);
    DrawPowerIcon(cr, 0, look.offIcon);
    DrawButtonFace(cr, kBypassHeight, kBypassWidth, kBypassHeight, look.onFace, look.edge);
    DrawPowerIcon(cr, kBypassHeight, look.onIcon);
}

// Three bars, centred.
void DrawMenu(cairo_t* cr, const CRgb& face, const CRgb& icon, const CRgb& edge)
{
    DrawButtonFace(cr, 0, kMenuWidth, kMenuHeight, face, edge);
    SetColor(cr, icon);
    const int barWidth = 16;
    const int left = (kMenuWidth - barWidth) / 2;
    for (int i = 0; i < 3; ++i)
    {
        cairo_rectangle(cr, left, kMenuHeight / 2 - 6 + i * 5, barWidth, 2);
        cairo_fill(cr);
    }
}

} // namespace

// Leak checking when the tool is built with the sanitizers: fontconfig, which
// Pango uses to find the labels' font, keeps a few allocations of its own to
// the end; they are not ours. Its code keeps no frame pointers, so stacks are
// unwound the slow way for the suppression to see its frames. Without a
// sanitizer these hooks are never called.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Under ThreadSanitizer: Pango starts fontconfig's loading on a worker thread
// and hands its results over through GLib's synchronisation, which the
// checker does not see (the system's libraries are not built for it).
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "called_from_lib:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: skin-images <folder>...\n");
        return 2;
    }
    const std::vector<std::string> folders(argv + 1, argv + argc);

    bool ok = Render(CAIRO_FORMAT_RGB24, kWidth, kHeight, folders, "background.png", DrawBackground);

    // Normal, disabled, hover, focus and pushed.
    const struct
    {
        const char* suffix;
        CKnobLook knob;
        CButtonLook button;
    } states[] = {
        {"", {kAccent, kKnobBody, false},
         {kButtonFace, kBypassOnFace, kButtonIcon, kBypassOnIcon, kButtonEdge}},
        {"_disabled", {kDisabled, kKnobTrack, false},
         {kButtonFacePushed, kButtonFacePushed, kDisabled, kDisabled, kButtonEdge}},
        {"_hover", {kAccentHover, kKnobBody, false},
         {kButtonFaceHover, kBypassOnFaceHover, kButtonIcon, kBypassOnIcon, kButtonEdge}},
        {"_focus", {kAccentHover, kKnobBody, true},
         {kButtonFaceHover, kBypassOnFaceHover, kButtonIcon, kBypassOnIcon, kFocusRing}},
        {"_pushed", {kAccentPushed, kKnobBody, true},
         {kButtonFacePushed, kBypassOnFace, kButtonIcon, kBypassOnIcon, kButtonEdge}},
    };
    for (const auto& state : states)
    {
        const std::string suffix = state.suffix;
        ok = Render(CAIRO_FORMAT_ARGB32, kKnobSize, kKnobSize * kKnobFrames, folders, "knob" + suffix + ".png",
                    [&](cairo_t* cr) { DrawKnobStrip(cr, state.knob); }) &&
             ok;
        ok = Render(CAIRO_FORMAT_ARGB32, kBypassWidth, 2 * kBypassHeight, folders, "bypass" + suffix + ".png",
                    [&](cairo_t* cr) { DrawBypass(cr, state.button); }) &&
             ok;
        ok = Render(CAIRO_FORMAT_ARGB32, kMenuWidth, kMenuHeight, folders, "menu" + suffix + ".png",
                    [&](cairo_t* cr) {
                        DrawMenu(cr, state.button.offFace, state.button.offIcon, state.button.edge);
                    }) &&
             ok;
    }
    return ok ? 0 : 1;
}
