// The skin elements whose widget drives two or more parameters from the
// mouse: the scratch pad, the image joystick, the XY pad and the zoom
// selector. Each axis is optional and bound by its own prefixed "param_id";
// every axis reads its control attributes with its prefix. Without "width"
// and "height" the widget has no size of its own and fills its cell.

#include "Zarvo/DataModel/GUIWidgets/Joystick.h"
#include "Zarvo/DataModel/GUIWidgets/ScratchPad.h"
#include "Zarvo/DataModel/GUIWidgets/XYPad.h"
#include "Zarvo/DataModel/GUIWidgets/ZoomSelector.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"
#include "Zarvo/SkinEngine/UI/SkinUIStateImages.h"

#include <algorithm>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
using DataModel::Controls::CParamControl;
namespace W = DataModel::GUIWidgets;

namespace
{

// 2^31 as a float: no upper limit worth naming.
const float kUnboundedPixels = 2147483648.0f;

bool HasParamId(const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    return attributes.GetValue(PrefixedName(prefix, "param_id").GetString()) != nullptr;
}

// Binds the control to the axis' parameter when its identifier is given;
// answers whether it was.
bool ConnectAxis(CSkinUIElementsHandler& handler, CParamControl& control,
                 const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    if (!HasParamId(attributes, prefix))
        return false;
    handler.ConnectParam(control, attributes, prefix);
    return true;
}

// "<element>, not connected to any parameter <axes>" as a warning.
void WarnNotConnected(CSkinUIElementsHandler& handler, const char* axes)
{
    Core::CCharString text(handler.GetParser().GetCurrentElementName());
    text.Append(", not connected to any parameter ", false);
    text.Append(axes, false);
    handler.Log(1, text.GetString());
}

// A given "width" and "height", else none: the widget then follows its cell
// in that direction. A negative size counts as 0.
bool PlacePad(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
              const Containers::IConstNamedAttributes& attributes)
{
    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    widget->GetGraphics().SetSize(size);
    return handler.PlaceWidget(widget, attributes, true, size, width == -1, height == -1, true);
}

// An axis' attribute prefix and its control.
struct CAxis
{
    const char* prefix;
    CParamControl& control;
};

// One axis of the scratch pad's pixel ranges, as the pad sets and reads it.
struct CPixelRangeAxis
{
    const char* prefix;
    void (W::CParamPadWidget::*set)(int);
    int (W::CParamPadWidget::*get)() const;
};

const CPixelRangeAxis kPixelRangeAxes[] = {
    {"x_", &W::CParamPadWidget::SetXPixelRange, &W::CParamPadWidget::GetXPixelRange},
    {"y_", &W::CParamPadWidget::SetYPixelRange, &W::CParamPadWidget::GetYPixelRange},
    {"z_", &W::CParamPadWidget::SetZPixelRange, &W::CParamPadWidget::GetZPixelRange},
};

} // namespace

void CSkinUIElementsHandler::RegisterPadElements()
{
    RegisterStart("XYZ_PARAM_SCRATCH_PAD", &CSkinUIElementsHandler::OnXYZParamScratchPad);
    RegisterEnd("XYZ_PARAM_SCRATCH_PAD", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("XYZ_IMAGE_PARAM_JOYSTICK", &CSkinUIElementsHandler::OnXYZImageParamJoystick);
    RegisterEnd("XYZ_IMAGE_PARAM_JOYSTICK", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("XY_PARAM_PAD", &CSkinUIElementsHandler::OnXYParamPad);
    RegisterEnd("XY_PARAM_PAD", &CSkinUIElementsHandler::EndWidgetElement);
    RegisterStart("XY_ZOOM_SELECT_PAD", &CSkinUIElementsHandler::OnXYZoomSelectPad);
    RegisterEnd("XY_ZOOM_SELECT_PAD", &CSkinUIElementsHandler::EndWidgetElement);
}

bool CSkinUIElementsHandler::OnXYParamPad(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* pad = new W::CGUIParamMouseCoordinates(GetFallbackParam(), GetFallbackParam());
    const bool x = ConnectAxis(*this, pad->GetXControl(), attributes, "x_");
    const bool y = ConnectAxis(*this, pad->GetYControl(), attributes, "y_");
    if (!x && !y)
        WarnNotConnected(*this, "(x or y)");
    const bool xControl = ReadParamControlAttributes(pad->GetXControl(), attributes, "x_");
    const bool yControl = ReadParamControlAttributes(pad->GetYControl(), attributes, "y_");
    const bool placed = PlacePad(*this, pad, attributes);
    return xControl && yControl && placed;
}

bool CSkinUIElementsHandler::OnXYZoomSelectPad(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    ModelTypes::Param& fallback = GetFallbackParam();
    auto* selector = new W::CGUIXYZoomSelector(fallback, fallback, fallback, fallback, fallback, fallback);
    const CAxis axes[] = {{"x_", selector->GetXControl()},
                          {"y_", selector->GetYControl()},
                          {"x_zoom_", selector->GetXZoomControl()},
                          {"y_zoom_", selector->GetYZoomControl()},
                          {"x_offset_", selector->GetXOffsetControl()},
                          {"y_offset_", selector->GetYOffsetControl()}};
    // No warning: a selector may drive only the view's zoom.
    for (const CAxis& axis : axes)
        ConnectAxis(*this, axis.control, attributes, axis.prefix);
    selector->GetSelectorGraphics().GetRectangleGraphics().SetColor(
        CNamedAttributes::GetColor(attributes, "color", CColor{255, 255, 255}));
    bool result = true;
    for (const CAxis& axis : axes)
        result = ReadParamControlAttributes(axis.control, attributes, axis.prefix) && result;
    return PlacePad(*this, selector, attributes) && result;
}

bool CSkinUIElementsHandler::OnXYZImageParamJoystick(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    ModelTypes::Param& fallback = GetFallbackParam();
    auto* joystick = new W::CGUIImageParamJoystick(fallback, fallback, fallback);
    const CAxis axes[] = {
        {"x_", joystick->GetXControl()}, {"y_", joystick->GetYControl()}, {"z_", joystick->GetZControl()}};
    bool connected = false;
    bool enabled = true;
    for (const CAxis& axis : axes)
    {
        if (ConnectAxis(*this, axis.control, attributes, axis.prefix))
        {
            connected = true;
            enabled = m_modelFactory.ReadEnabledAttribute(axis.control, attributes, axis.prefix) && enabled;
            continue;
        }
        // An axis without a parameter takes no input at all.
        if (&axis.control == &joystick->GetZControl())
            joystick->EnableZ(false);
        axis.control.SetEnabled(false);
    }
    if (!connected)
        WarnNotConnected(*this, "(x, y or z)");
    const bool x = ReadParamControlAttributes(joystick->GetXControl(), attributes, "x_");
    const bool y = ReadParamControlAttributes(joystick->GetYControl(), attributes, "y_");
    const bool z = ReadParamControlAttributes(joystick->GetZControl(), attributes, "z_");

    W::CImageJoystickGraphics& graphics = joystick->GetJoystickGraphics();
    SetStateImages(*this, graphics, attributes, "thumb_image", nullptr, 5);
    graphics.SetHMargin(CNamedAttributes::GetInt(attributes, "h_margin", graphics.GetHMargin()));
    graphics.SetVMargin(CNamedAttributes::GetInt(attributes, "v_margin", graphics.GetVMargin()));
    const bool placed = PlacePad(*this, joystick, attributes);
    return x && enabled && y && z && placed;
}

bool CSkinUIElementsHandler::OnXYZParamScratchPad(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    ModelTypes::Param& fallback = GetFallbackParam();
    auto* pad = new W::CParamScratchPad(fallback, fallback, fallback);
    const bool x = ConnectAxis(*this, pad->GetXControl(), attributes, "x_");
    const bool y = ConnectAxis(*this, pad->GetYControl(), attributes, "y_");
    const bool z = ConnectAxis(*this, pad->GetZControl(), attributes, "z_");
    if (!z)
        pad->EnableZ(false);
    if (!x && !y && !z)
        WarnNotConnected(*this, "(x, y or z)");
    bool result = ReadParamControlAttributes(pad->GetXControl(), attributes, "x_");
    result = ReadParamControlAttributes(pad->GetYControl(), attributes, "y_") && result;
    result = ReadParamControlAttributes(pad->GetZControl(), attributes, "z_") && result;

    // Each axis' range is published whether or not the axis has a parameter.
    const char* id = GetElementId(attributes);
    W::CParamScratchPad* owner = pad;
    for (const CPixelRangeAxis& axis : kPixelRangeAxes)
    {
        const int range =
            CNamedAttributes::GetInt(attributes, PrefixedName(axis.prefix, "pixel_range").GetString(), -1);
        if (range != -1)
            (pad->*axis.set)(range);
        if (id == nullptr)
            continue;
        const CPropertyDescription description{kIntegerType, nullptr, 0.0f, kUnboundedPixels,
                                               static_cast<float>((pad->*axis.get)())};
        result = PublishProperty(*this, id, PrefixedName(axis.prefix, "pixel_range").GetString(), description,
                                 [owner, &axis]
                                 {
                                     return std::make_unique<CPadPixelRangeWrapper>(owner, axis.get, axis.set,
                                                                                    nullptr, nullptr, nullptr,
                                                                                    nullptr, nullptr);
                                 }) &&
                 result;
    }
    return PlacePad(*this, pad, attributes) && result;
}

} // namespace SkinEngine
} // namespace Zarvo
