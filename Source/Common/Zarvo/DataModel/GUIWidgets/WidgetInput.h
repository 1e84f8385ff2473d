#pragma once

#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/GUI/Events.h"

// Input rules shared by the editing widgets.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The four arrows, Page Up and Page Down: the keys that step a knob and
// push a button.
bool IsArrowOrPageKey(const GUI::IKeyEvent& event);
// Return, the arrows and the page keys: the keys that push buttons and hold
// switches.
bool IsPushKey(const GUI::IKeyEvent& event);
// A reset to the default as an edit gesture of its own.
void ResetToDefaultInGesture(Controls::IParamControl& control);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
