// The skin elements that show text: fixed texts, the texts of string
// objects (shown, or edited in a small dialog), the display text of a
// parameter, native text boxes that edit a string or a parameter, and
// tooltips that show a fixed text, a string or a parameter's value.

#include "Zarvo/DataModel/GUIWidgets/NativeParamWidgets.h"
#include "Zarvo/DataModel/GUIWidgets/NativeStringEditBox.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextWidget.h"
#include "Zarvo/DataModel/GUIWidgets/SkinTooltips.h"
#include "Zarvo/DataModel/GUIWidgets/StringViewers.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/GUI/Native/Tooltip.h"
#include "Zarvo/GUI/ResourcesManager.h"
#include "Zarvo/GUI/Widgets/TextEditBox.h"
#include "Zarvo/Graphics/TextDrawer.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"

#include <algorithm>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
namespace W = DataModel::GUIWidgets;

void CSkinUIElementsHandler::RegisterTextAndImageElements()
{
    const struct
    {
        const char* name;
        StartMember start;
    } widgets[] = {
        {"TEXT", &CSkinUIElementsHandler::OnText},
        {"TEXT_FIELD", &CSkinUIElementsHandler::OnTextField},
        {"PARAM_TEXT", &CSkinUIElementsHandler::OnParamText},
        {"TEXT_EDIT_BOX", &CSkinUIElementsHandler::OnTextEditBox},
        {"PARAM_TEXT_EDIT_BOX", &CSkinUIElementsHandler::OnParamTextEditBox},
        {"IMAGE_ACTION_BUTTON", &CSkinUIElementsHandler::OnImageActionButton},
        {"IMAGE", &CSkinUIElementsHandler::OnImage},
        {"IMAGE_GROUP_BOX", &CSkinUIElementsHandler::OnImageGroupBox},
    };
    for (const auto& widget : widgets)
    {
        RegisterStart(widget.name, widget.start);
        RegisterEnd(widget.name, &CSkinUIElementsHandler::EndWidgetElement);
    }
    // Tooltips push nothing: their ends have nothing to pop.
    RegisterStart("TOOLTIP", &CSkinUIElementsHandler::OnTooltip);
    RegisterStart("PARAM_TOOLTIP", &CSkinUIElementsHandler::OnParamTooltip);
}

ModelTypes::String& CSkinUIElementsHandler::GetFallbackString()
{
    return m_modelFactory.GetModel()->GetFallbackString();
}

// ---------------------------------------------------------------------------
// Light text widgets

bool CSkinUIElementsHandler::OnText(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    GUI::ILightWidget* widget = nullptr;
    Graphics::CTextDrawer* drawer = nullptr;
    bool empty = false;
    if (attributes.GetValue("string_id") != nullptr)
    {
        auto* viewer = new W::CGUIStringViewer(GetFallbackString(), true);
        ConnectConstString(viewer->GetViewer(), attributes);
        widget = viewer;
        drawer = &viewer->GetTextDrawer();
    }
    else
    {
        auto* text = new GUI::LightWidgets::CTextLightWidget(true);
        const char* value = attributes.GetValue("value");
        text->GetText().SetValue(value != nullptr ? value : "");
        empty = value == nullptr || *value == '\0';
        widget = text;
        drawer = &text->GetDrawer();
    }
    const bool format = ReadTextFormat(*drawer, attributes);
    Core::C2DSize size = ReadTextSize(*drawer, attributes);
    if (empty)
    {
        // A fixed empty text measures nothing, not a line's height: it is
        // only what "width" and "height" give, and never changes.
        size = Core::C2DSize(std::max(0, ReadSizeAttribute(attributes, "width", 0)),
                             std::max(0, ReadSizeAttribute(attributes, "height", 0)));
        drawer->SetAutoSize(false, false);
        drawer->SetSize(size);
    }
    const bool placed = PlaceWidget(widget, attributes, false, size, false, false, true);
    return format && placed;
}

bool CSkinUIElementsHandler::OnTextField(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* field = new W::CGUIStringEditableViewer(GetFallbackString(), true);
    ConnectString(field->GetControl(), attributes);
    const bool format = ReadTextFormat(field->GetTextDrawer(), attributes);
    const Core::C2DSize size = ReadTextSize(field->GetTextDrawer(), attributes);
    const bool placed = PlaceWidget(field, attributes, true, size, false, false, true);
    GetSkinData().AddCaptureSource(&field->GetControl());
    return format && placed;
}

bool CSkinUIElementsHandler::OnParamText(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* text = new W::CGUIParamTextWidget(GetFallbackParam());
    ConnectConstParam(text->GetTextViewer(), attributes);
    const bool format = ReadTextFormat(text->GetTextDrawer(), attributes);
    const bool valueFormat = m_modelFactory.ReadValueFormat(text->GetTextViewer().GetValueToText(), attributes);
    const Core::C2DSize size = ReadTextSize(text->GetTextDrawer(), attributes);
    // Without a width the cell follows the text as the value changes.
    const bool widthGiven = ReadSizeAttribute(attributes, "width", -1) != -1;
    const bool placed = PlaceWidget(text, attributes, false, size, false, false, widthGiven);
    return valueFormat && format && placed;
}

// ---------------------------------------------------------------------------
// Native text boxes

bool CSkinUIElementsHandler::ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase* box,
                                                   const IConstNamedAttributes& attributes)
{
    box->SetTextColor(GetCurrentTextColor());
    const CColor background = CNamedAttributes::GetColor(attributes, "background_color", box->GetBackgroundColor());
    box->SetBackgroundColor(background);
    const CColor edit = CNamedAttributes::GetColor(attributes, "background_color", box->GetBackgroundEditColor());
    box->SetBackgroundEditColor(CNamedAttributes::GetColor(attributes, "background_edit_color", edit));
    box->SetBordered(!CNamedAttributes::IsValue(attributes, "show_edges", "false"));
    box->SetFont(GetCurrentFont());
    box->SetChangeOnType(CNamedAttributes::IsValue(attributes, "change_on_type", "true"));
    const bool common = ReadCommonWidgetAttributes(*box, attributes);
    const Core::C2DSize size(ReadSizeAttribute(attributes, "width", 100), ReadSizeAttribute(attributes, "height", 20));
    box->SetSize(size);
    const bool placed = PlaceSystemWidget(box, attributes, size, false, false, true);
    return common && placed;
}

bool CSkinUIElementsHandler::OnTextEditBox(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new W::CGUISysStringEditBox(GetFallbackString());
    ConnectString(box->GetControl(), attributes);
    const bool read = ReadEditBoxAttributes(box, attributes);
    GetSkinData().AddCaptureSource(&box->GetControl());
    return read;
}

bool CSkinUIElementsHandler::OnParamTextEditBox(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new W::CGUISysParamTextEditBox(GetFallbackParam());
    ConnectParam(box->GetControl(), attributes);
    const bool valueFormat = m_modelFactory.ReadValueFormat(box->GetControl().GetValueToText(), attributes);
    const bool read = ReadEditBoxAttributes(box, attributes);
    GetSkinData().AddCaptureSource(&box->GetControl());
    return read && valueFormat;
}

// ---------------------------------------------------------------------------
// Tooltips

void CSkinUIElementsHandler::ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip,
                                                   const IConstNamedAttributes& attributes)
{
    tooltip.SetBackgroundColor(
        CNamedAttributes::GetColor(attributes, "background_color", tooltip.GetBackgroundColor()));
    tooltip.SetTextColor(CNamedAttributes::GetColor(attributes, "text_color", tooltip.GetTextColor()));
    tooltip.SetDelay(CNamedAttributes::GetInt(attributes, "delay_ms", -1));
    tooltip.SetShowTime(CNamedAttributes::GetInt(attributes, "show_time_ms", -1));
    tooltip.SetShowOnClick(CNamedAttributes::IsValue(attributes, "show_on_click", "true"));
    // The platform's default font, not the inherited one.
    Graphics::CSharedFont font(GUI::CResourcesManager::GetFontManager(), Graphics::CFont::GetDefaultFont());
    ReadFontAttributes(font, attributes);
    tooltip.SetFont(font);
}

bool CSkinUIElementsHandler::OnTooltip(const IConstNamedAttributes& attributes)
{
    const bool balloon = CNamedAttributes::IsValue(attributes, "tip_style", "balloon");
    GUI::Widgets::CTooltipBase* tooltip = nullptr;
    if (attributes.GetValue("string_id") != nullptr)
    {
        auto* stringTooltip = new W::CGUISysStringTooltip(GetFallbackString(), balloon);
        ConnectConstString(stringTooltip->GetViewer(), attributes);
        tooltip = stringTooltip;
    }
    else
    {
        auto* plain = new GUI::Widgets::CTooltip(balloon);
        plain->SetText(attributes.GetValue("text"));
        tooltip = plain;
    }
    GetSkinData().AddTooltip(tooltip);
    ReadTooltipAttributes(*tooltip, attributes);
    AddWindowOpenCommand(tooltip);
    return true;
}

bool CSkinUIElementsHandler::OnParamTooltip(const IConstNamedAttributes& attributes)
{
    const bool balloon = CNamedAttributes::IsValue(attributes, "tip_style", "balloon");
    auto* tooltip = new W::CGUISysParamTooltip(GetFallbackParam(), balloon);
    ConnectConstParam(tooltip->GetViewer(), attributes);
    GetSkinData().AddTooltip(tooltip);
    ReadTooltipAttributes(*tooltip, attributes);
    const bool valueFormat = m_modelFactory.ReadValueFormat(tooltip->GetViewer().GetValueToText(), attributes);
    AddWindowOpenCommand(tooltip);
    return valueFormat;
}

} // namespace SkinEngine
} // namespace Zarvo
