#pragma once

#include "Zarvo/Graphics/DrawSurface.h"

namespace Zarvo
{
namespace GUI
{

// A colour of the system's palette: kind 0 text, kinds 1 and 2 the text
// background; any other kind black.
Graphics::CColor GetSystemColor(int kind);

} // namespace GUI
} // namespace Zarvo
