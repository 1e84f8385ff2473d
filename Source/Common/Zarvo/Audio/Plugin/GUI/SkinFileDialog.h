#pragma once

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace GUI
{
class IWidget;
}
namespace Audio
{
namespace Plugin
{

// Asks the user for a skin file: an open dialog with the title, the type
// "Skin Files (*.xml)" and, when the file exists, the start path. True with
// the chosen path. A dialog that cannot be shown (the display layer has no
// X display) counts as cancelled at once, unless the display layer's back
// end answers the request itself (the headless back end with an answer a
// test queued). User-interface thread only.
bool RunSkinFileDialog(GUI::IWidget& parent, const char* title, const char* startPath, Core::CCharString& chosen);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
