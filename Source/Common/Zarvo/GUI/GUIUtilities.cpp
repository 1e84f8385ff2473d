#include "Zarvo/GUI/GUIUtilities.h"

namespace Zarvo
{
namespace GUI
{

Graphics::CColor GetSystemColor(int kind)
{
    switch (kind)
    {
    case 0:
        return Graphics::CColor{0, 0, 0};
    case 1:
    case 2:
        return Graphics::CColor{255, 255, 255};
    default:
        return Graphics::CColor{0, 0, 0};
    }
}

} // namespace GUI
} // namespace Zarvo
