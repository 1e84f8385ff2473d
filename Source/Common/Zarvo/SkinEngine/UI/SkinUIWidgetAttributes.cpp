// The readers that every widget element shares: font attributes, placement
// in the widget tree and the layout, the common widget attributes with the
// widget properties they publish, cursors, pen styles, text formats, images
// with their masks, and LOAD_FONT.

#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/ResourcesManager.h"
#include "Zarvo/Graphics/Cursor.h"
#include "Zarvo/Graphics/GraphicResources.h"
#include "Zarvo/Graphics/TextDrawer.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"
#include "Zarvo/SkinEngine/UI/SkinUIStateImages.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;

namespace
{

// A font number: the text must start with an integer. With '%' it scales
// the current value (current x number / 100); with '+' or '-' it adds the
// signed number to it; otherwise it is the value.
struct CRelativeNumber
{
    bool valid = false;
    bool percent = false;
    bool relative = false;
    long number = 0;
};

CRelativeNumber ReadRelativeNumber(const char* text)
{
    CRelativeNumber result;
    if (text == nullptr)
        return result;
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(text, &end, 10);
    if (end == text)
        return result;
    // Far beyond any font size: held where the arithmetic below cannot
    // overflow.
    number = std::max(-1000000L, std::min(1000000L, number));
    result.valid = true;
    result.number = number;
    result.percent = std::strchr(text, '%') != nullptr;
    result.relative = !result.percent && (std::strchr(text, '+') != nullptr || std::strchr(text, '-') != nullptr);
    return result;
}

int ApplyRelative(const CRelativeNumber& value, int current)
{
    if (value.percent)
        return static_cast<int>(static_cast<long long>(current) * value.number / 100);
    if (value.relative)
        return static_cast<int>(current + value.number);
    return static_cast<int>(value.number);
}

// 0..1 from "opacity": a text holding '%' is a percentage (default 100),
// otherwise a number (default 1).
float ReadOpacity(const Containers::IConstNamedAttributes& attributes)
{
    const char* text = attributes.GetValue("opacity");
    const float value = std::strchr(text, '%') != nullptr ? ReadFloatAttribute(attributes, "opacity", 100.0f) * 0.01f
                                                           : ReadFloatAttribute(attributes, "opacity", 1.0f);
    return std::max(0.0f, std::min(1.0f, value));
}

bool HasText(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetValue(name);
    return text != nullptr && *text != '\0';
}

struct CSystemCursorName
{
    const char* name;
    int kind;
};

const CSystemCursorName kSystemCursors[] = {
    {"normal", 0},     {"hand", 1},         {"cross", 2},          {"wait", 3},  {"up", 4},
    {"size", 5},       {"size_h", 6},       {"size_v", 7},         {"size_up_left", 8},
    {"size_up_right", 9}, {"no", 10},       {"working", 11},       {"Ibeam", 12}, {"open_hand", 13},
};

CFileNameParts WithSuffixes(const CFileNameParts& parts, std::initializer_list<const char*> suffixes)
{
    CFileNameParts result;
    result.SetSize(parts.GetCount() + static_cast<int>(suffixes.size()), false);
    int i = 0;
    for (; i < parts.GetCount(); ++i)
        result[i] = parts[i];
    for (const char* suffix : suffixes)
        result[i++] = suffix;
    return result;
}

// A new[] text of the parser, freed on leaving.
struct CParserText
{
    explicit CParserText(char* text) : text(text) {}
    ~CParserText() { delete[] text; }
    CParserText(const CParserText&) = delete;
    CParserText& operator=(const CParserText&) = delete;
    char* text;
};

} // namespace

// ---------------------------------------------------------------------------
// Fonts

namespace
{

// Sets what the font attributes ask; true when they ask a size.
bool ApplyFontAttributes(Graphics::IFontDescription& font, const Containers::IConstNamedAttributes& attributes)
{
    if (const char* face = attributes.GetValue("font_face"))
        font.SetFaceName(face);
    const CRelativeNumber size = ReadRelativeNumber(attributes.GetValue("font_size"));
    if (size.valid)
    {
        int newSize = ApplyRelative(size, font.GetSize());
        int newWidth = 0;
        if (size.percent)
            newWidth = ApplyRelative(size, font.GetWidth());
        if (size.relative && newSize <= 0)
            newSize = 0;
        font.SetSize(newSize);
        font.SetWidth(newWidth);
    }
    const CRelativeNumber height = ReadRelativeNumber(attributes.GetValue("font_height"));
    if (height.valid)
        font.SetSize(ApplyRelative(height, font.GetSize()));
    const CRelativeNumber width = ReadRelativeNumber(attributes.GetValue("font_width"));
    if (width.valid)
        font.SetWidth(ApplyRelative(width, font.GetWidth()));
    if (CNamedAttributes::IsValue(attributes, "font_weight", "bold"))
        font.SetWeight(700);
    else if (CNamedAttributes::IsValue(attributes, "font_weight", "normal"))
        font.SetWeight(400);
    if (CNamedAttributes::IsValue(attributes, "text_decoration", "underline"))
        font.SetUnderline(true);
    else if (CNamedAttributes::IsValue(attributes, "text_decoration", "none"))
        font.SetUnderline(false);
    if (CNamedAttributes::IsValue(attributes, "font_style", "italic"))
        font.SetItalic(true);
    else if (CNamedAttributes::IsValue(attributes, "font_style", "normal"))
        font.SetItalic(false);
    static const struct
    {
        const char* name;
        int quality;
    } kQualities[] = {{"cleartype", 2}, {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}};
    for (const auto& quality : kQualities)
    {
        if (CNamedAttributes::IsValue(attributes, "font_quality", quality.name))
            font.SetQuality(quality.quality);
    }
    if (attributes.GetValue("font_escapement") != nullptr)
        font.SetAngle(ReadFloatAttribute(attributes, "font_escapement", 0.0f));
    return size.valid || height.valid;
}

// Every field of one description set on another, each setter raising the
// changed event only when its value changes.
void CopyFontFields(const Graphics::IFontDescription& from, Graphics::IFontDescription& to)
{
    to.SetFaceName(from.GetFaceName());
    to.SetWidth(from.GetWidth());
    to.SetSize(from.GetSize());
    to.SetQuality(from.GetQuality());
    to.SetWeight(from.GetWeight());
    to.SetItalic(from.IsItalic());
    to.SetUnderline(from.IsUnderline());
    to.SetStyleFlag(from.GetStyleFlag());
    to.SetAngle(from.GetAngle());
}

// One text per native font: the fields that FontDescriptionsEqual compares.
std::string FontKey(const Graphics::IFontDescription& font)
{
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "|%d|%d|%d|%a", font.GetSize(), font.GetWeight(),
                  font.IsItalic() ? 1 : 0, static_cast<double>(font.GetAngle()));
    return std::string(font.GetFaceName()) + numbers;
}

} // namespace

void CSkinUIElementsHandler::ReadFontAttributes(Graphics::IFontDescription& font,
                                                const IConstNamedAttributes& attributes) const
{
    // A font the skin has not asked before spends the load's font budget;
    // refused, the element keeps the font it inherits.
    Graphics::CFontDescription asked;
    CopyFontFields(font, asked);
    const bool sizeAsked = ApplyFontAttributes(asked, attributes);
    if (!Graphics::FontDescriptionsEqual(asked, font) && !m_pParser->SpendFont(FontKey(asked)))
        return;
    CopyFontFields(asked, font);
    // Fonts are made only at sizes from 1 to kMaxFontPixelSize pixels: the
    // skin is told when the size it asks for is not what it gets.
    const int pixels = font.GetSize();
    if (sizeAsked && (pixels < 0 || pixels > Graphics::kMaxFontPixelSize))
    {
        Core::CCharString message("Font size ");
        message.Append(std::to_string(pixels).c_str(), false);
        message.Append(pixels < 0 ? " is below 1 pixel: the text is not drawn"
                                  : " is beyond the largest font size: drawn at ",
                       false);
        if (pixels > 0)
            message.Append(std::to_string(Graphics::kMaxFontPixelSize).c_str(), false);
        Log(1, message.GetString());
    }
}

bool CSkinUIElementsHandler::OnLoadFont(const IConstNamedAttributes& attributes)
{
    CParserText path(m_pParser->GetFileAttributeVariant(attributes, "file", nullptr, nullptr));
    if (path.text == nullptr)
    {
        Log(0, "Cannot load font. \"file\" attribute missing.");
        return false;
    }
    Graphics::UnloadFontFile(path.text);
    const bool loaded = Graphics::LoadFontFile(path.text);
    m_pSkinData->AddFontFile(path.text);
    if (loaded)
        return true;
    Core::CCharString message("Could not load font ");
    message.Append(path.text, false);
    Log(0, message.GetString());
    return false;
}

// ---------------------------------------------------------------------------
// Placement

bool CSkinUIElementsHandler::PlaceWidget(GUI::ILightWidget* widget, const IConstNamedAttributes& attributes,
                                         bool mouseSensitive, const Core::C2DSize& size, bool autoWidth,
                                         bool autoHeight, bool useSize)
{
    if (mouseSensitive)
        widget->SetHitTestEnabled(!CNamedAttributes::IsValue(attributes, "mouse_sensitive", "false"));
    else
        widget->SetHitTestEnabled(CNamedAttributes::IsValue(attributes, "mouse_sensitive", "true"));

    GUI::ILightWidget* parent = GetCurrentWidgetParent().light;
    if (parent == nullptr || !m_state.lightMode || CNamedAttributes::IsValue(attributes, "system_widget", "true"))
    {
        auto* host = new GUI::CLightWidgetAdapter(widget, true);
        m_pSkinData->AddNativeWidget(host);
        const bool read = ReadCommonWidgetAttributes(*host, attributes);
        const bool placed = PlaceNativeWidget(host, widget, attributes, size, autoWidth, autoHeight, useSize);
        return read && placed;
    }
    const bool read = ReadCommonLightWidgetAttributes(*widget, attributes);
    GUI::CLightWidgetLayoutCell* cell =
        CreateLightWidgetCell(*widget, attributes, size, autoWidth, autoHeight, useSize);
    parent->AddChild(*widget, true);
    m_pSkinData->AddLightWidget(widget);
    CWidgetPair pair;
    pair.light = widget;
    PushWidgetParent(pair);
    return cell != nullptr && read;
}

bool CSkinUIElementsHandler::PlaceNativeWidget(GUI::ICreatableWidget* widget, GUI::ILightWidget* hostedLight,
                                               const IConstNamedAttributes& attributes, const Core::C2DSize& size,
                                               bool autoWidth, bool autoHeight, bool useSize)
{
    GUI::CWidgetLayoutCell* cell = CreateNativeWidgetCell(*widget, attributes, size, autoWidth, autoHeight, useSize);
    // The cell places the view relative to the light widget whose native
    // host the view lies in.
    if (cell != nullptr)
        cell->SetWidget(GetCurrentWidgetParent().light);
    AddWidgetOpenCommand(widget);
    CWidgetPair pair;
    pair.native = widget;
    pair.light = hostedLight;
    PushWidgetParent(pair);
    return cell != nullptr;
}

bool CSkinUIElementsHandler::PlaceSystemWidget(GUI::ICreatableWidget* widget, const IConstNamedAttributes& attributes,
                                               const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                               bool useSize)
{
    const bool placed = PlaceNativeWidget(widget, nullptr, attributes, size, autoWidth, autoHeight, useSize);
    m_pSkinData->AddNativeWidget(widget);
    return placed;
}

// ---------------------------------------------------------------------------
// Common widget attributes

namespace
{

// The attributes both variants read in the same way before their own.
void ReadCursorAndVisibility(CSkinUIElementsHandler& handler, GUI::IWidgetBase& widget,
                             const Containers::IConstNamedAttributes& attributes)
{
    if (GUI::CCursor* cursor = handler.ReadCursor(attributes))
    {
        widget.SetCursor(cursor);
        delete cursor;
    }
    if (attributes.GetValue("visible") != nullptr)
        widget.SetVisible(!CNamedAttributes::IsValue(attributes, "visible", "false"));
    if (attributes.GetValue("auto_focus") != nullptr)
        widget.SetAutoFocus(!CNamedAttributes::IsValue(attributes, "auto_focus", "false"));
}

// "<id>.mouse_over", "<id>.focus" and "<id>.opacity", in that order; a
// refusal ends the group.
bool PublishWidgetProperties(CSkinUIElementsHandler& handler, GUI::IWidgetBase& widget,
                             const Containers::IConstNamedAttributes& attributes)
{
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    GUI::IWidgetBase* owner = &widget;
    return PublishProperty(handler, id, "mouse_over", CPropertyDescription{kBooleanType, nullptr, 0.0f, 1.0f, 0.0f},
                           [owner]
                           {
                               return std::make_unique<CMouseOverWrapper>(owner, &GUI::IWidgetBase::IsMouseOver,
                                                                          &owner->GetMouseOverChangedProvider(),
                                                                          nullptr, nullptr);
                           }) &&
           PublishProperty(handler, id, "focus", CPropertyDescription{kBooleanType, nullptr, 0.0f, 1.0f, 0.0f},
                           [owner]
                           {
                               return std::make_unique<CFocusWrapper>(
                                   owner, &GUI::IObject::HasFocus, &GUI::IObject::SetFocus, nullptr, nullptr,
                                   &owner->GetFocusChangedProvider(), nullptr, nullptr);
                           }) &&
           PublishProperty(handler, id, "opacity",
                           CPropertyDescription{kRealType, nullptr, 0.0f, 1.0f, widget.GetOpacity()},
                           [owner]
                           {
                               return std::make_unique<COpacityWrapper>(
                                   owner, &GUI::IObject::GetOpacity, &GUI::IObject::SetOpacity, nullptr, nullptr,
                                   &owner->GetOpacityChangedProvider(), nullptr, nullptr);
                           });
}

} // namespace

bool CSkinUIElementsHandler::ReadCommonWidgetAttributes(GUI::IWidget& widget,
                                                        const IConstNamedAttributes& attributes)
{
    ReadCursorAndVisibility(*this, widget, attributes);
    int offscreenType = 2;
    if (CNamedAttributes::IsValue(attributes, "offscreen_type", "card"))
        offscreenType = 1;
    else if (CNamedAttributes::IsValue(attributes, "offscreen_type", "none"))
        offscreenType = 0;
    if (attributes.GetValue("anti_flicker") != nullptr &&
        !CNamedAttributes::IsValue(attributes, "anti_flicker", "true"))
        offscreenType = 0;
    if (attributes.GetValue("buffered") != nullptr && !CNamedAttributes::IsValue(attributes, "buffered", "true"))
        offscreenType = 0;
    widget.SetOffscreenType(offscreenType);
    if (m_pSkinData->GetRefreshMode() > 1)
        widget.SetImmediateRedraw(true);
    const bool enabled = m_modelFactory.ReadEnabledAttribute(widget, attributes, nullptr);
    if (HasText(attributes, "opacity"))
        widget.SetOpacity(ReadOpacity(attributes));
    const bool published = PublishWidgetProperties(*this, widget, attributes);
    return enabled && published;
}

bool CSkinUIElementsHandler::ReadCommonLightWidgetAttributes(GUI::ILightWidget& widget,
                                                             const IConstNamedAttributes& attributes)
{
    ReadCursorAndVisibility(*this, widget, attributes);
    const bool enabled = m_modelFactory.ReadEnabledAttribute(widget, attributes, nullptr);
    if (HasText(attributes, "opacity"))
        widget.SetOpacity(ReadOpacity(attributes));
    const char* cache = attributes.GetValue("buffered") != nullptr ? "buffered" : "anti_flicker";
    if (attributes.GetValue(cache) != nullptr)
        widget.SetBitmapCache(CNamedAttributes::IsValue(attributes, cache, "true"));
    const bool published = PublishWidgetProperties(*this, widget, attributes);
    return enabled && published;
}

GUI::CCursor* CSkinUIElementsHandler::ReadCursor(const IConstNamedAttributes& attributes)
{
    const char* text = attributes.GetValue("cursor");
    if (text == nullptr || *text == '\0')
        return nullptr;
    if (const char* system = std::strstr(text, "system::"))
    {
        const char* name = system + std::strlen("system::");
        for (const CSystemCursorName& entry : kSystemCursors)
        {
            if (std::strcmp(entry.name, name) == 0)
                return GUI::CCursor::CreateSystemCursor(entry.kind);
        }
        Core::CCharString message("'");
        message.Append(name, false);
        message.Append("': unknown system cursor. Using default cursor instead.", false);
        Log(1, message.GetString());
        return nullptr;
    }
    CParserText path(m_pParser->GetFileAttributeVariant(attributes, "cursor", nullptr, nullptr));
    GUI::CCursor* cursor = path.text != nullptr ? GUI::CCursor::CreateCursorFromFile(path.text) : nullptr;
    if (cursor == nullptr)
    {
        Core::CCharString message("'");
        message.Append(path.text != nullptr ? path.text : text, false);
        message.Append("': could not load cursor. Using default cursor instead.", false);
        Log(1, message.GetString());
    }
    return cursor;
}

int CSkinUIElementsHandler::ReadPenStyle(const IConstNamedAttributes& attributes, const char* name)
{
    static const char* const kStyles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
    for (int i = 0; i < 4; ++i)
    {
        if (CNamedAttributes::IsValue(attributes, name, kStyles[i]))
            return i + 1;
    }
    return 0;
}

bool CSkinUIElementsHandler::ReadTextFormat(Graphics::CTextDrawer& drawer,
                                            const IConstNamedAttributes& attributes) const
{
    drawer.SetFont(GetCurrentFont());
    drawer.SetTextColor(GetCurrentTextColor());
    drawer.SetTransparent(true);
    Graphics::CTextFormat format;
    format.flags = 0;
    if (!CNamedAttributes::IsValue(attributes, "multiline", "true"))
        format.flags |= Graphics::CTextFormat::kSingleLine;
    if (CNamedAttributes::IsValue(attributes, "word_break", "true"))
        format.flags |= Graphics::CTextFormat::kWordBreak;
    format.horizontalAlign = 1;
    if (CNamedAttributes::IsValue(attributes, "text_h_align", "left"))
        format.horizontalAlign = 0;
    else if (CNamedAttributes::IsValue(attributes, "text_h_align", "right"))
        format.horizontalAlign = 2;
    format.verticalAlign = 1;
    if (CNamedAttributes::IsValue(attributes, "text_v_align", "top"))
        format.verticalAlign = 0;
    else if (CNamedAttributes::IsValue(attributes, "text_v_align", "bottom"))
        format.verticalAlign = 2;
    drawer.SetTextFormat(format);
    return true;
}

// ---------------------------------------------------------------------------
// Images

namespace
{

// The pictures of a skin spend the budget of the parse that builds it (the
// skin's load, its collection items included).
class CParserImageBudget final : public Graphics::IImagePixelBudget
{
public:
    explicit CParserImageBudget(CSkinParser& parser) : m_parser(parser) {}
    bool TakePixels(unsigned long long pixels, const char* path) override
    {
        return m_parser.SpendImagePixels(pixels, path);
    }
    bool IsSpent() const override { return m_parser.AreImagePixelsSpent(); }

private:
    CSkinParser& m_parser;
};

} // namespace

CFileNameParts ImageParts(std::initializer_list<const char*> names)
{
    CFileNameParts parts;
    parts.SetSize(static_cast<int>(names.size()), false);
    int i = 0;
    for (const char* name : names)
        parts[i++] = name;
    return parts;
}

bool CSkinUIElementsHandler::LoadImageWithMasks(const IConstNamedAttributes& attributes,
                                                const CFileNameParts& parts, Graphics::ISharedImage*& image,
                                                Graphics::ISharedBitmap*& mouseMask)
{
    image = nullptr;
    mouseMask = nullptr;
    Graphics::CGraphicResourcesManager& cache = m_pResources != nullptr
                                                    ? m_pResources->GetGraphicResources()
                                                    : GUI::CResourcesManager::GetInstance().GetGraphicResources();
    CParserText imagePath(m_pParser->GetFileAttributeWithFallbacks(attributes, parts));
    // The masks are looked for only as files that exist: the fallback
    // look-up ends on the plain image, which would become its own mask.
    CParserText maskPath(m_pParser->FindExistingFileVariant(attributes, WithSuffixes(parts, {"_mask"})));
    CParserText mouseMaskPath(
        m_pParser->FindExistingFileVariant(attributes, WithSuffixes(parts, {"_mouse", "_mask"})));
    CParserImageBudget budget(*m_pParser);
    if (imagePath.text != nullptr)
        image = cache.GetMaskedImage(imagePath.text, maskPath.text, &budget);
    if (mouseMaskPath.text != nullptr)
        mouseMask = cache.GetMaskBitmap(mouseMaskPath.text, &budget);
    return maskPath.text != nullptr;
}

bool CSkinUIElementsHandler::LoadImage(const IConstNamedAttributes& attributes, const char* name,
                                       Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& mouseMask)
{
    return LoadImageWithMasks(attributes, ImageParts({name}), image, mouseMask);
}

} // namespace SkinEngine
} // namespace Zarvo
