#pragma once

#include "Zarvo/GUI/GUIObject.h"

namespace Zarvo
{
namespace GUI
{
namespace Native
{

// True when the object's window (GetParentWindow) is the key window, the one
// that receives the keyboard. An object without a window is never in it.
bool IsInKeyWindow(const IObject& object);

} // namespace Native
} // namespace GUI
} // namespace Zarvo
