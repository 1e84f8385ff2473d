// The skin elements whose widget shows or edits one parameter. Each builds
// its widget on the model's fallback parameter, queues the binding to
// "param_id", reads its own attributes and the shared readers, and places
// the widget.

#include "Zarvo/DataModel/GUIWidgets/ImageParamButton.h"
#include "Zarvo/DataModel/GUIWidgets/InvisibleParamWidgets.h"
#include "Zarvo/DataModel/GUIWidgets/LinearMeter.h"
#include "Zarvo/DataModel/GUIWidgets/Meter.h"
#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zarvo/DataModel/GUIWidgets/ParamMenuButton.h"
#include "Zarvo/DataModel/GUIWidgets/ParamSlider.h"
#include "Zarvo/DataModel/GUIWidgets/PushableImageGraphics.h"
#include "Zarvo/DataModel/GUIWidgets/ToggleSwitch.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextControl.h"
#include "Zarvo/Graphics/TextDrawer.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"
#include "Zarvo/SkinEngine/UI/SkinUIStateImages.h"

#include <string>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
namespace W = DataModel::GUIWidgets;
using W::CMultiBitmapLinearDrawer;

namespace
{

bool IsHorizontal(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return CNamedAttributes::IsValue(attributes, name, "horizontal");
}

// The bar's and the thumb's state images of a slider (4 states) or a linear
// meter (2 states), their sizes, and the size of the whole, which "width"
// and "height" may override.
template <class Graphics>
Core::C2DSize SetUpBarAndThumb(CSkinUIElementsHandler& handler, Graphics& graphics,
                               const Containers::IConstNamedAttributes& attributes, int states)
{
    CCatalogSlots track(graphics.GetBar().GetBackgroundCatalog());
    CCatalogSlots selected(graphics.GetBar().GetFilledCatalog());
    CCatalogSlots thumb(graphics.GetThumb().GetCatalog());
    SetStateImages(handler, track, attributes, "image", nullptr, states);
    SetStateImages(handler, selected, attributes, "image", "_selected", states);
    SetStateImages(handler, thumb, attributes, "thumb_image", nullptr, states);
    graphics.GetBar().UpdateSize();
    graphics.GetThumb().UpdateSize();
    const Core::C2DSize natural = graphics.ComputeGeometry();
    graphics.SetSize(natural);
    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    if (width != -1 || height != -1)
        graphics.SetSize(Core::C2DSize(width != -1 ? width : natural.width, height != -1 ? height : natural.height));
    return graphics.GetSize();
}

void ReadBarMargins(CMultiBitmapLinearDrawer& bar, const Containers::IConstNamedAttributes& attributes)
{
    bar.SetMarginBefore(CNamedAttributes::GetInt(attributes, "margin_before", 0));
    bar.SetMarginAfter(CNamedAttributes::GetInt(attributes, "margin_after", 0));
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
    RegisterStart("IMAGE_PARAM_SLIDER", &CSkinUIElementsHandler::OnImageParamSlider);
    RegisterEnd("IMAGE_PARAM_SLIDER", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("IMAGE_PARAM_LINEAR_METER", &CSkinUIElementsHandler::OnImageParamLinearMeter);
    RegisterEnd("IMAGE_PARAM_LINEAR_METER", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("IMAGE_PARAM_METER", &CSkinUIElementsHandler::OnImageParamMeter);
    RegisterEnd("IMAGE_PARAM_METER", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("IMAGE_PARAM_BUTTON", &CSkinUIElementsHandler::OnImageParamButton);
    RegisterEnd("IMAGE_PARAM_BUTTON", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("IMAGE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::OnImageParamToggleSwitch);
    RegisterEnd("IMAGE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("IMAGE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::OnImageParamMenuButton);
    RegisterEnd("IMAGE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("INVISIBLE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::OnInvisibleParamMenuButton);
    RegisterEnd("INVISIBLE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("INVISIBLE_PARAM_BUTTON", &CSkinUIElementsHandler::OnInvisibleParamButton);
    RegisterEnd("INVISIBLE_PARAM_BUTTON", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("INVISIBLE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::OnInvisibleParamToggleSwitch);
    RegisterEnd("INVISIBLE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("INVISIBLE_ACTION_BUTTON", &CSkinUIElementsHandler::OnInvisibleActionButton);
    RegisterEnd("INVISIBLE_ACTION_BUTTON", &CSkinUIElementsHandler::EndWidgetElement);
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

bool CSkinUIElementsHandler::LoadStateImages(W::CPushableImageWidgetGraphics& graphics,
                                             const IConstNamedAttributes& attributes)
{
    SetStateImages(*this, graphics, attributes, "image", nullptr, 5);
    graphics.UpdateSize();
    return true;
}

bool CSkinUIElementsHandler::OnImageParamSlider(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* slider = new W::CSkinLinearParamSlider(GetFallbackParam());
    ConnectParam(slider->GetControl(), attributes);
    // Set also when -1: the positions the graphics follow. The control's own
    // count comes with the mapping below.
    slider->GetControl().SetPositionsCount(CNamedAttributes::GetInt(attributes, "positions_count", -1));
    slider->SetHorizontal(IsHorizontal(attributes, "orientation"));
    const bool control = ReadParamControlAttributes(slider->GetControl(), attributes, nullptr);
    W::CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
    ReadBarMargins(graphics.GetBar(), attributes);
    graphics.SetBarCenter(Core::C2DPoint(CNamedAttributes::GetInt(attributes, "h_center", -1),
                                         CNamedAttributes::GetInt(attributes, "v_center", -1)));
    graphics.SetThumbCenter(Core::C2DPoint(CNamedAttributes::GetInt(attributes, "thumb_h_center", -1),
                                           CNamedAttributes::GetInt(attributes, "thumb_v_center", -1)));
    const Core::C2DSize size = SetUpBarAndThumb(*this, graphics, attributes, 4);
    const int pixelRange = CNamedAttributes::GetInt(attributes, "pixel_range", -1);
    if (pixelRange != -1)
        slider->SetPixelRange(pixelRange);
    const bool placed = PlaceWidget(slider, attributes, true, size, false, false, true);
    return control && placed;
}

bool CSkinUIElementsHandler::OnImageParamLinearMeter(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* meter = new W::CGUIImageParamLinearMeter(GetFallbackParam());
    ConnectConstParam(meter->GetViewer(), attributes);
    W::CGUIImageParamLinearMeterGraphics& graphics = meter->GetMeterGraphics();
    graphics.GetBar().SetHorizontal(IsHorizontal(attributes, "orientation"));
    const bool viewer = ReadViewerAttributes(meter->GetViewer(), attributes);
    ReadBarMargins(graphics.GetBar(), attributes);
    const Core::C2DSize size = SetUpBarAndThumb(*this, graphics, attributes, 2);
    const bool placed = PlaceWidget(meter, attributes, false, size, false, false, true);
    return viewer && placed;
}

bool CSkinUIElementsHandler::OnImageParamMeter(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* meter = new W::CGUIImageParamMeter(GetFallbackParam());
    ConnectConstParam(meter->GetViewer(), attributes);
    W::CGUIImageParamMeterGraphics& graphics = meter->GetMeterGraphics();
    graphics.SetImagesCount(CNamedAttributes::GetInt(attributes, "images_count", 2));
    graphics.SetImageOrientation(ImageOrientation(attributes));
    const bool viewer = ReadViewerAttributes(meter->GetViewer(), attributes);
    SetStateImages(*this, graphics, attributes, "image", nullptr, 2);
    graphics.UpdateSize();
    const bool placed = PlaceWidget(meter, attributes, false, graphics.GetSize(), false, false, true);
    return viewer && placed;
}

bool CSkinUIElementsHandler::OnImageParamButton(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new W::CGUIImageParamButton(GetFallbackParam());
    ConnectParam(button->GetControl(), attributes);
    W::CParamKnobGraphics& graphics = button->GetButtonGraphics();
    graphics.SetImagesCount(CNamedAttributes::GetInt(attributes, "images_count", 2));
    graphics.SetImageOrientation(ImageOrientation(attributes));
    button->SetLoop(!CNamedAttributes::IsValue(attributes, "loop", "false"));
    const bool control = ReadParamControlAttributes(button->GetControl(), attributes, nullptr);
    SetStateImages(*this, graphics, attributes, "image", nullptr, 5);
    graphics.UpdateSize();
    const bool placed = PlaceWidget(button, attributes, true, graphics.GetSize(), false, false, true);
    return control && placed;
}

bool CSkinUIElementsHandler::OnImageParamToggleSwitch(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* toggle = new W::CGUIImageParamToggleSwitch(GetFallbackParam());
    const bool control = ReadParamControlAttributes(toggle->GetControl(), attributes, nullptr);
    ConnectParam(toggle->GetControl(), attributes);
    const bool images = LoadStateImages(toggle->GetSwitchGraphics(), attributes);
    const bool placed =
        PlaceWidget(toggle, attributes, true, toggle->GetSwitchGraphics().GetSize(), false, false, true);
    return images && control && placed;
}

bool CSkinUIElementsHandler::PlaceInvisibleWidget(GUI::ILightWidget* widget, const IConstNamedAttributes& attributes)
{
    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    const Core::C2DSize size(width > 0 ? width : 0, height > 0 ? height : 0);
    widget->SetSize(size);
    return PlaceWidget(widget, attributes, true, size, width == -1, height == -1, true);
}

namespace
{

// Runs at the linking step, right behind the menu button's binding, when the
// positions of the bound parameter are known: a button over more positions
// than a menu lists is built all the same but never shows its menu, and the
// skin is told so with a warning. The handler owns the link queue that holds
// this command; the widget outlives it, as it does the binding ahead of it.
class CMenuPositionsCheck : public virtual Core::TIReturnCommand<bool>
{
public:
    CMenuPositionsCheck(CSkinUIElementsHandler& handler, W::CDropDownListButtonAction& action,
                        const char* element, const char* paramId)
        : m_handler(handler), m_action(action), m_element(element), m_paramId(paramId)
    {
    }

    bool Execute() override
    {
        const int count = m_action.GetControl().GetPositionsCount();
        if (count > W::CDropDownListButtonAction::kMaxMenuPositions)
            m_handler.WarnAboveLimit(m_element.GetString(), m_paramId.GetString(),
                                     std::to_string(count) + " positions",
                                     "more than the " +
                                         std::to_string(W::CDropDownListButtonAction::kMaxMenuPositions) +
                                         " a menu lists, no menu is shown");
        return true;
    }

private:
    CSkinUIElementsHandler& m_handler;
    W::CDropDownListButtonAction& m_action;
    Core::CCharString m_element;
    Core::CCharString m_paramId;
};

// What the two menu buttons read before their size: the mapping, the texts
// of the items and the binding, with the check of its positions behind it.
template <class MenuButton>
bool ReadMenuButtonAttributes(CSkinUIElementsHandler& handler, MenuButton& button,
                              const Containers::IConstNamedAttributes& attributes)
{
    const bool control = handler.ReadParamControlAttributes(button.GetControl(), attributes, nullptr);
    const bool format = handler.GetModelFactory().ReadValueFormat(button.GetValueToText(), attributes);
    handler.ConnectParam(button.GetControl(), attributes);
    handler.GetModelFactory().AppendLinkCommand(
        new CMenuPositionsCheck(handler, button.GetMenuAction(), handler.GetParser().GetCurrentElementName(),
                                attributes.GetValue("param_id")));
    return control && format;
}

} // namespace

bool CSkinUIElementsHandler::OnImageParamMenuButton(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new W::CGUIImageParamDropDownList(GetFallbackParam());
    const bool read = ReadMenuButtonAttributes(*this, *button, attributes);
    const bool images = LoadStateImages(button->GetButtonGraphics(), attributes);
    const bool placed =
        PlaceWidget(button, attributes, true, button->GetButtonGraphics().GetSize(), false, false, true);
    return read && images && placed;
}

bool CSkinUIElementsHandler::OnInvisibleParamMenuButton(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new W::CGUIInvisibleParamDropDownList(GetFallbackParam());
    const bool read = ReadMenuButtonAttributes(*this, *button, attributes);
    return PlaceInvisibleWidget(button, attributes) && read;
}

bool CSkinUIElementsHandler::OnInvisibleParamButton(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new W::CGUIInvisibleParamButton(GetFallbackParam());
    ConnectParam(button->GetControl(), attributes);
    button->SetLoop(!CNamedAttributes::IsValue(attributes, "loop", "false"));
    const bool control = ReadParamControlAttributes(button->GetControl(), attributes, nullptr);
    return PlaceInvisibleWidget(button, attributes) && control;
}

bool CSkinUIElementsHandler::OnInvisibleParamToggleSwitch(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* toggle = new W::CGUIInvisibleParamToggleSwitch(GetFallbackParam());
    const bool control = ReadParamControlAttributes(toggle->GetControl(), attributes, nullptr);
    ConnectParam(toggle->GetControl(), attributes);
    return PlaceInvisibleWidget(toggle, attributes) && control;
}

bool CSkinUIElementsHandler::OnInvisibleActionButton(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new W::CGUIInvisibleActionButton(m_modelFactory.GetModel()->GetFallbackAction());
    ConnectAction(button->GetActionHolder(), attributes);
    return PlaceInvisibleWidget(button, attributes);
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
