#include "Zarvo/GUI/Native/KeyWindow.h"

namespace Zarvo
{
namespace GUI
{
namespace Native
{

bool IsInKeyWindow(const IObject& object)
{
    // Only the display back end's windows can be key; it is not linked into
    // this library, so no window answers true here yet.
    return object.GetParentWindow() != nullptr && false;
}

} // namespace Native
} // namespace GUI
} // namespace Zarvo
