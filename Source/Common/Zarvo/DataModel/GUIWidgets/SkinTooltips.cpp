#include "Zarvo/DataModel/GUIWidgets/SkinTooltips.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamTooltip::CGUISysParamTooltip(TIConstCaptureObject<float, Objects::IConstParamInfo>& param,
                                         bool balloon)
    : Core::TRefHolder<Controls::CParamTextViewer, 0>(param), GUI::Widgets::CTooltipBase(&GetHeld(), balloon)
{
}

CGUISysParamTooltip::~CGUISysParamTooltip() = default;

CGUISysStringTooltip::CGUISysStringTooltip(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string,
                                           bool balloon)
    : Core::TRefHolder<Controls::CStringViewer, 0>(string), GUI::Widgets::CTooltipBase(&GetHeld(), balloon)
{
}

CGUISysStringTooltip::~CGUISysStringTooltip() = default;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
