#include "Platform/Graphics/Font.h"

#include "Platform/Graphics/CairoObjects.h"
#include "Platform/File/RegularFile.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace Platform::Graphics
{

namespace
{

class CPangoFont final : public CNativeFont
{
public:
    explicit CPangoFont(PangoFontDescription* desc) : description(desc) {}
    ~CPangoFont() override { pango_font_description_free(description); }

    PangoFontDescription* description;
};

const CPangoFont* Cast(const CNativeFont* font)
{
    return static_cast<const CPangoFont*>(font);
}

// The layer's own font map and the context that measures with it. Both live
// until the library is unloaded.
struct CTextSystem
{
    CTextSystem()
    {
        // Pango's classes stay registered with GObject, which is never
        // unloaded; Pango itself must then stay too, or a library that
        // links this layer, unloaded and loaded again by a host, registers
        // them a second time and gets no font map. Pinned as they are loaded.
        for (const char* library : {"libpango-1.0.so.0", "libpangoft2-1.0.so.0", "libpangocairo-1.0.so.0"})
            dlopen(library, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        fontMap = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72.0);
        measuring = pango_font_map_create_context(fontMap);
        ApplyFontOptions(measuring, true);
    }
    ~CTextSystem()
    {
        g_object_unref(measuring);
        g_object_unref(fontMap);
    }

    // Metrics are not hinted, so that a line measures the same whatever the
    // transform it is drawn with; glyph outlines are not hinted either.
    static void ApplyFontOptions(PangoContext* context, bool antialias)
    {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }

    PangoFontMap* fontMap;
    PangoContext* measuring;
};

CTextSystem& TextSystem()
{
    static CTextSystem system;
    return system;
}

// A one-line layout of the text in the font; the caller unrefs it.
PangoLayout* MakeLayout(PangoContext* context, const CPangoFont* font, const char* text, bool underline)
{
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_font_description(layout, font->description);
    pango_layout_set_text(layout, text, -1);
    if (underline)
    {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    return layout;
}

// A layout of a block of text: every paragraph, wrapped between words at
// the wrap width when it is above 0, its lines aligned (0 left, 1 centre,
// 2 right). The caller unrefs it.
PangoLayout* MakeBlockLayout(PangoContext* context, const CPangoFont* font, const char* text, bool underline,
                             double wrapWidth, int align)
{
    PangoLayout* layout = MakeLayout(context, font, text, underline);
    pango_layout_set_single_paragraph_mode(layout, FALSE);
    if (wrapWidth > 0.0)
    {
        // Far beyond any cell: Pango's width is an int of 1/1024 pixels.
        const double held = std::min(wrapWidth, 1.0e6);
        pango_layout_set_width(layout, static_cast<int>(held * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    }
    pango_layout_set_alignment(layout, align == 0   ? PANGO_ALIGN_LEFT
                                       : align == 2 ? PANGO_ALIGN_RIGHT
                                                    : PANGO_ALIGN_CENTER);
    return layout;
}

void ReadMetrics(PangoLayout* layout, CTextMetrics& metrics, PangoRectangle& ink, PangoRectangle& logical)
{
    pango_layout_get_extents(layout, &ink, &logical);
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    metrics.width = static_cast<double>(logical.width) / PANGO_SCALE;
    metrics.ascent = baseline;
    metrics.descent = static_cast<double>(logical.height) / PANGO_SCALE - baseline;
    metrics.inkHeight = static_cast<double>(ink.height) / PANGO_SCALE;
}

// Paints the layout with its top-left at (x, boxTop) and its first line's
// baseline at y: the first line alone or the whole block, in the context's
// stroke colour, over the area its boxes and its ink can touch (with a pixel
// to spare for antialiasing).
void PaintLayout(Detail::CCairoContext* c, PangoContext* pango, PangoLayout* layout, const PangoRectangle& ink,
                 const PangoRectangle& logical, double x, double y, double boxTop, bool firstLineOnly)
{
    const double left = std::min(logical.x, ink.x) / double(PANGO_SCALE);
    const double top = std::min(logical.y, ink.y) / double(PANGO_SCALE);
    const double right = std::max(logical.x + logical.width, ink.x + ink.width) / double(PANGO_SCALE);
    const double bottom = std::max(logical.y + logical.height, ink.y + ink.height) / double(PANGO_SCALE);
    double x1, y1, x2, y2;
    Detail::GetDeviceBounds(c, x + left - 1.0, boxTop + top - 1.0, right - left + 2.0, bottom - top + 2.0, x1, y1,
                            x2, y2);

    const double* colour = c->state.stroke;
    const double alpha = c->state.alpha;
    Detail::PaintArea(c, x1, y1, x2, y2,
                      [&](cairo_t* cr)
                      {
                          pango_cairo_update_context(cr, pango);
                          pango_layout_context_changed(layout);
                          cairo_set_source_rgba(cr, colour[0], colour[1], colour[2], colour[3] * alpha);
                          cairo_new_path(cr);
                          cairo_move_to(cr, x, y);
                          if (firstLineOnly)
                              pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
                          else
                              pango_cairo_show_layout(cr, layout);
                      });
}

std::set<std::string>& AddedFontFiles()
{
    static std::set<std::string> files;
    return files;
}

// The families that fontconfig gives for family names that no installed
// font has, looked up once per name. Pango finds the font of such a name
// only after fontconfig has compared every installed font with it, anew for
// every size and style (milliseconds each); a font made with the substitute
// fontconfig chose instead shares Pango's fonts of that family. Names of
// installed families are kept as they are. Emptied when a font file adds
// families; past kMaxKnownFamilies names it starts again.
class CFamilyNames
{
public:
    static constexpr size_t kMaxKnownFamilies = 4096;

    std::string Resolve(const char* family)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto found = m_known.find(family);
            if (found != m_known.end())
                return found->second.empty() ? std::string(family) : found->second;
        }
        m_lookups.fetch_add(1, std::memory_order_relaxed);
        std::string substitute;
        FcPattern* pattern = FcPatternCreate();
        if (pattern != nullptr)
        {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* matched = nullptr;
            if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
                !IsFamilyOf(match, family))
                substitute = reinterpret_cast<const char*>(matched);
            if (match != nullptr)
                FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_known.size() >= kMaxKnownFamilies)
            m_known.clear();
        m_known.emplace(family, substitute);
        return substitute.empty() ? std::string(family) : substitute;
    }

    size_t GetLookupCount() const { return m_lookups.load(std::memory_order_relaxed); }

    void Forget()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_known.clear();
    }

private:
    // The name in lower case without blanks.
    static std::string Folded(const char* name)
    {
        std::string folded;
        for (; *name != '\0'; ++name)
        {
            if (*name != ' ')
                folded += static_cast<char>(std::tolower(static_cast<unsigned char>(*name)));
        }
        return folded;
    }

    // Whether one of the matched font's family names is the name asked
    // (fontconfig compares family names ignoring case and blanks).
    static bool IsFamilyOf(FcPattern* match, const char* family)
    {
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        {
            if (Folded(reinterpret_cast<const char*>(name)) == Folded(family))
                return true;
        }
        return false;
    }

    std::atomic<size_t> m_lookups{0};
    std::mutex m_lock;
    // Name asked -> the substitute's family, empty for an installed family.
    std::unordered_map<std::string, std::string> m_known;
};

CFamilyNames& FamilyNames()
{
    static CFamilyNames names;
    return names;
}

} // namespace

CNativeFont* CreateFont(const char* family, double size, bool bold, bool italic)
{
    if (family == nullptr || !std::isfinite(size) || !(size > 0.0) || !g_utf8_validate(family, -1, nullptr))
        return nullptr;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, FamilyNames().Resolve(family).c_str());
    pango_font_description_set_absolute_size(description, std::min(size, kMaxFontSize) * PANGO_SCALE);
    pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return new CPangoFont(description);
}

size_t GetFamilyLookupCount()
{
    return FamilyNames().GetLookupCount();
}

CNativeFont* CreateDefaultFont()
{
    return CreateFont("Sans", 13.0, false, false);
}

bool DescribeFont(const CNativeFont* font, CFontFace& face)
{
    face = CFontFace();
    if (font == nullptr)
        return false;
    const PangoFontDescription* requested = Cast(font)->description;
    const double size = static_cast<double>(pango_font_description_get_size(requested)) / PANGO_SCALE;
    face.size = size;
    face.bold = pango_font_description_get_weight(requested) >= PANGO_WEIGHT_BOLD;
    face.italic = pango_font_description_get_style(requested) != PANGO_STYLE_NORMAL;
    if (const char* family = pango_font_description_get_family(requested))
        face.family = family;

    CTextSystem& system = TextSystem();
    PangoFont* chosen = pango_font_map_load_font(system.fontMap, system.measuring, requested);
    if (chosen == nullptr)
        return true;
    PangoFontDescription* actual = pango_font_describe(chosen);
    if (const char* family = pango_font_description_get_family(actual))
        face.family = family;
    face.bold = pango_font_description_get_weight(actual) >= PANGO_WEIGHT_BOLD;
    face.italic = pango_font_description_get_style(actual) != PANGO_STYLE_NORMAL;
    pango_font_description_free(actual);
    g_object_unref(chosen);
    return true;
}

bool AddFontFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    std::set<std::string>& added = AddedFontFiles();
    if (added.count(path) != 0)
        return true;
    // FreeType opens the file itself, blocking: a pipe or a device is
    // refused before it is handed over.
    if (Platform::Files::CheckRegularFile(path) != Platform::Files::EOpenResult::kOpened)
        return false;
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path)))
        return false;
    added.insert(path);
    FamilyNames().Forget();
    // The font map keeps what fontconfig told it; it must look again.
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(TextSystem().fontMap));
    return true;
}

bool IsValidUTF8(const char* text)
{
    return text != nullptr && g_utf8_validate(text, -1, nullptr);
}

bool MeasureTextLine(const CNativeFont* font, const char* text, CTextMetrics& metrics)
{
    metrics = CTextMetrics();
    if (font == nullptr || !IsValidUTF8(text))
        return false;
    PangoLayout* layout = MakeLayout(TextSystem().measuring, Cast(font), text, false);
    PangoRectangle ink, logical;
    ReadMetrics(layout, metrics, ink, logical);
    g_object_unref(layout);
    return true;
}

namespace
{

// The set-up that drawn text shares: on a drawable context, with a Pango
// context of the layer's font map and the font options, makeLayout(pango)
// makes the layout and paint(c, pango, layout) paints it. Nothing for a
// null context or font, for text that is empty or not UTF-8, or for a
// context that cannot be drawn on.
template <class TMakeLayout, class TPaint>
void DrawLayout(CNativeContext* context, const CNativeFont* font, const char* text, bool antialias,
                TMakeLayout makeLayout, TPaint paint)
{
    Detail::CCairoContext* c = Detail::Cast(context);
    if (c == nullptr || font == nullptr || !IsValidUTF8(text) || *text == '\0')
        return;
    c->Recover();
    if (!c->IsDrawable())
        return;
    PangoContext* pango = pango_font_map_create_context(TextSystem().fontMap);
    CTextSystem::ApplyFontOptions(pango, antialias);
    PangoLayout* layout = makeLayout(pango);
    paint(c, pango, layout);
    g_object_unref(layout);
    g_object_unref(pango);
}

} // namespace

void DrawTextLine(CNativeContext* context, const CNativeFont* font, const char* text, bool underline,
                  bool antialias, double x, double y)
{
    DrawLayout(
        context, font, text, antialias,
        [&](PangoContext* pango) { return MakeLayout(pango, Cast(font), text, underline); },
        [&](Detail::CCairoContext* c, PangoContext* pango, PangoLayout* layout)
        {
            CTextMetrics metrics;
            PangoRectangle ink, logical;
            ReadMetrics(layout, metrics, ink, logical);
            // The line's boxes start at its top, the ascent above the baseline.
            PaintLayout(c, pango, layout, ink, logical, x, y, y - metrics.ascent, true);
        });
}

bool MeasureTextBlock(const CNativeFont* font, const char* text, double wrapWidth, double& width, double& height)
{
    width = height = 0.0;
    if (font == nullptr || !IsValidUTF8(text))
        return false;
    PangoLayout* layout = MakeBlockLayout(TextSystem().measuring, Cast(font), text, false, wrapWidth, 0);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    width = static_cast<double>(logical.width) / PANGO_SCALE;
    height = static_cast<double>(logical.height) / PANGO_SCALE;
    g_object_unref(layout);
    return true;
}

void DrawTextBlock(CNativeContext* context, const CNativeFont* font, const char* text, bool underline,
                   bool antialias, double x, double y, double wrapWidth, int align)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    DrawLayout(
        context, font, text, antialias,
        [&](PangoContext* pango) { return MakeBlockLayout(pango, Cast(font), text, underline, wrapWidth, align); },
        [&](Detail::CCairoContext* c, PangoContext* pango, PangoLayout* layout)
        {
            PangoRectangle ink, logical;
            pango_layout_get_extents(layout, &ink, &logical);
            PaintLayout(c, pango, layout, ink, logical, x, y, y, false);
        });
}

} // namespace Platform::Graphics
