// The skin elements whose widget shows or edits one parameter. Each builds
// its widget on the model's fallback parameter, queues the binding to
// "param_id", reads its own attributes and the shared readers, and places
// the widget.

#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextControl.h"
#include "Zarvo/Graphics/TextDrawer.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"
#include "Zarvo/SkinEngine/UI/SkinUIStateImages.h"

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
namespace W = DataModel::GUIWidgets;

namespace
{

bool IsHorizontal(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return CNamedAttributes::IsValue(attributes, name, "horizontal");
}

// Frames side by side for "horizontal", else stacked (the graphics'
// default).
int ImageOrientation(const Containers::IConstNamedAttributes& attributes)
{
    return IsHorizontal(attributes, "image_orientation") ? 0 : 1;
}

} // namespace

void CSkinUIElementsHandler::RegisterParamElements()
{
    RegisterStart("IMAGE_PARAM_KNOB", &CSkinUIElementsHandler::OnImageParamKnob);
    RegisterEnd("IMAGE_PARAM_KNOB", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("PARAM_TEXT_CONTROL", &CSkinUIElementsHandler::OnParamTextControl);
    RegisterEnd("PARAM_TEXT_CONTROL", &CSkinUIElementsHandler::EndWidgetElement);
}

ModelTypes::Param& CSkinUIElementsHandler::GetFallbackParam()
{
    return m_modelFactory.GetModel()->GetFallbackParam();
}

bool CSkinUIElementsHandler::OnImageParamKnob(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* knob = new W::CGUIImageParamKnob(GetFallbackParam());
    ConnectParam(knob->GetControl(), attributes);
    W::CParamKnobGraphics& graphics = knob->GetKnobGraphics();
    graphics.SetImagesCount(CNamedAttributes::GetInt(attributes, "images_count", 2));
    const bool control = ReadParamControlAttributes(knob->GetControl(), attributes, nullptr);
    const int pixelRange = CNamedAttributes::GetInt(attributes, "pixel_range", -1);
    if (pixelRange != -1)
        knob->SetPixelRange(pixelRange);
    knob->SetHorizontal(IsHorizontal(attributes, "orientation"));
    graphics.SetImageOrientation(ImageOrientation(attributes));
    SetStateImages(*this, graphics, attributes, "image", nullptr, 5);
    graphics.UpdateSize();
    const bool placed = PlaceWidget(knob, attributes, true, graphics.GetSize(), false, false, true);
    return control && placed;
}

Core::C2DSize CSkinUIElementsHandler::ReadTextSize(Graphics::CTextDrawer& drawer,
                                                   const IConstNamedAttributes& attributes) const
{
    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    if (width == -1)
    {
        Graphics::CTextFormat format = drawer.GetTextFormat();
        format.flags &= static_cast<unsigned char>(~Graphics::CTextFormat::kWordBreak);
        drawer.SetTextFormat(format);
    }
    drawer.SetAutoSize(width == -1, height == -1);
    const Core::C2DSize measured = drawer.MeasureText(width == -1 ? 0 : width, nullptr);
    return Core::C2DSize(width != -1 ? width : measured.width, height != -1 ? height : measured.height);
}

bool CSkinUIElementsHandler::OnParamTextControl(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* control = new W::CGUIParamTextControl(GetFallbackParam(), true);
    ConnectParam(control->GetControl(), attributes);
    ConnectConstParam(control->GetTextViewer(), attributes);
    W::CTextControlGraphics& graphics = control->GetTextGraphics();
    const bool format = ReadTextFormat(graphics.GetTextDrawer(), attributes);
    const bool valueFormat = m_modelFactory.ReadValueFormat(control->GetTextViewer().GetValueToText(), attributes);
    const Core::C2DSize size = ReadTextSize(graphics.GetTextDrawer(), attributes);

    // The state colours chain: hover falls back to the normal colour, focus
    // to hover, pushed to focus.
    const CColor normal = GetCurrentTextColor();
    const CColor disabled = CNamedAttributes::GetColor(attributes, "text_color_disabled", normal);
    const CColor hover = CNamedAttributes::GetColor(attributes, "text_color_hover", normal);
    const CColor focus = CNamedAttributes::GetColor(attributes, "text_color_focus", hover);
    const CColor pushed = CNamedAttributes::GetColor(attributes, "text_color_pushed", focus);
    graphics.SetStateTextColor(W::PushableWidget::kNormal, normal);
    graphics.SetStateTextColor(W::PushableWidget::kDisabled, disabled);
    graphics.SetStateTextColor(W::PushableWidget::kHover, hover);
    graphics.SetStateTextColor(W::PushableWidget::kFocus, focus);
    graphics.SetStateTextColor(W::PushableWidget::kPushed, pushed);

    const int pixelRange = CNamedAttributes::GetInt(attributes, "pixel_range", -1);
    if (pixelRange != -1)
        control->SetPixelRange(pixelRange);
    control->SetHorizontal(IsHorizontal(attributes, "orientation"));
    const bool controlRead = ReadParamControlAttributes(control->GetControl(), attributes, nullptr);
    const bool widthGiven = ReadSizeAttribute(attributes, "width", -1) != -1;
    const bool placed = PlaceWidget(control, attributes, true, size, false, false, widthGiven);
    return format && valueFormat && controlRead && placed;
}

} // namespace SkinEngine
} // namespace Zarvo
