#include "Zarvo/DataModel/GUIWidgets/WidgetInput.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

bool IsArrowOrPageKey(const GUI::IKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
    case GUI::kKeyPageDown:
        return true;
    default:
        return false;
    }
}

bool IsPushKey(const GUI::IKeyEvent& event)
{
    return event.GetKeyCode() == GUI::kKeyReturn || IsArrowOrPageKey(event);
}

void ResetToDefaultInGesture(Controls::IParamControl& control)
{
    control.StartCapture();
    control.ResetToDefault();
    control.StopCapture();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
