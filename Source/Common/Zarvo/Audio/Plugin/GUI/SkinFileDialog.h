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

// One file dialog of the editor: an open or a save dialog with a title, one
// file type and, when the file exists (open) or is given (save), a start
// path. A save dialog appends "." and the default extension to a chosen
// name that does not end in them, before it asks whether an existing file is
// replaced.
struct SEditorFileDialog
{
    bool save = false;
    const char* title = nullptr;
    const char* typeDescription = nullptr;
    const char* typeExtension = nullptr;
    const char* startPath = nullptr;
    const char* defaultExtension = nullptr;
};

// Runs the dialog; true with the chosen path. A dialog that cannot be shown
// (the display layer has no X display) counts as cancelled at once, unless
// the display layer's back end answers the request itself (the headless
// back end with an answer a test queued). User-interface thread only.
bool RunEditorFileDialog(GUI::IWidget& parent, const SEditorFileDialog& dialog, Core::CCharString& chosen);

// Asks the user for a skin file: an open dialog with the title, the type
// "Skin Files (*.xml)" and, when the file exists, the start path.
bool RunSkinFileDialog(GUI::IWidget& parent, const char* title, const char* startPath, Core::CCharString& chosen);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
