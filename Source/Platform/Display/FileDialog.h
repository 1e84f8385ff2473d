#pragma once

#include <string>
#include <vector>

// Modal open and save dialogs. The layer asks, in this order: the back end
// (the headless one answers with the answers a test queued), the desktop's
// dialog program (zenity, else kdialog, found on PATH and started without a
// shell), and with neither its own dialog window. While a program runs the
// run loop keeps pumping in the modal mode: the layer's windows draw and
// posted work runs, and input to the layer's windows is dropped.
//
// User-interface thread only.
namespace Platform::Display
{

class CWindow;

enum EFileDialogKind
{
    kFileDialogOpen = 0,
    kFileDialogSave = 1,
};

// One kind of file offered: its extension (without the dot) and the text
// that names it in the dialog's filter list, for example "Skin Files
// (*.xml)". Types with the same description form one filter.
struct FileDialogType
{
    std::string description;
    std::string extension;
};

struct FileDialogRequest
{
    EFileDialogKind kind = kFileDialogOpen;
    // Empty: the program's own title.
    std::string title;
    // Empty: every file is offered (no filter).
    std::vector<FileDialogType> types;
    // The folder to start in (normally with a trailing '/') and the file
    // name to start with; either may be empty.
    std::string folder;
    std::string fileName;
    // Save dialogs: ask before a chosen file that exists is replaced.
    bool confirmOverwrite = true;
    // The window the dialog belongs to (null for none): the layer's own
    // dialog is its child window, a program's dialog is attached to its
    // top-level.
    CWindow* owner = nullptr;
};

// Runs the dialog and returns when it is closed: true with the chosen path,
// false (path emptied) when it was cancelled.
bool RunFileDialog(const FileDialogRequest& request, std::string& path);

} // namespace Platform::Display
