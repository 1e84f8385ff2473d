#include "Zarvo/GUI/Native/KeyWindow.h"

#include "Zarvo/GUI/Native/Utilities.h"

namespace Zarvo
{
namespace GUI
{
namespace Native
{

bool IsInKeyWindow(const IObject& object)
{
    // The object's window handle is the display layer's window.
    return IsKeyWindow(object.GetParentWindow());
}

} // namespace Native
} // namespace GUI
} // namespace Zarvo
