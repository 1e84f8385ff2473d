// The skin elements whose widget shows or edits one parameter. Each builds
// its widget on the model's fallback parameter, queues the binding to
// "param_id", reads its own attributes and the shared readers, and places
// the widget.

#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"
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

} // namespace SkinEngine
} // namespace Zarvo
