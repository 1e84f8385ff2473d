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
    // Save dialogs: the extension (without the dot) that a chosen file name
    // gets unless it ends in it already (AddDefaultExtension), before the
    // question whether an existing file is replaced. Empty: none.
    std::string defaultExtension;
    // The window the dialog belongs to (null for none): the layer's own
    // dialog is its child window, a program's dialog is attached to its
    // top-level.
    CWindow* owner = nullptr;
};

// Runs the dialog and returns when it is closed: true with the chosen path,
// false (path emptied) when it was cancelled. A save dialog's chosen name
// gets the default extension; when that names a file that exists and that
// no dialog asked about, the user is asked (AskToReplaceFile), and a No
// brings the dialog back at that name.
bool RunFileDialog(const FileDialogRequest& request, std::string& path);

// As RunFileDialog, but only the back end may answer (for a process with no
// display, where a dialog of the layer would wait for input that never
// comes): without an answer of the back end the dialog counts as cancelled.
bool AnswerFileDialogFromBackend(const FileDialogRequest& request, std::string& path);

// The path with "." and the extension after its file name, unless the name
// ends in them already (letters compared without regard to case, as the
// layer's dialog lists files). Any other dot counts for nothing: "Bass v1.2"
// and ".hidden" get the extension, "MINE.PRESET" does not. A path without a
// file name (empty, or ending in '/') and an empty extension leave the path
// as it is.
std::string AddDefaultExtension(const std::string& path, const std::string& extension);

// Asks whether the file at the path, which exists, may be replaced: a
// question box (Controls/MessageBoxWindow.h) with "Replace" as its default
// button and "Cancel", a dialog of `owner` when that window still exists.
// A back end that deals with message boxes itself (the headless one records
// them) answers no: nothing is replaced unasked. True to replace.
bool AskToReplaceFile(const std::string& path, CWindow* owner);

} // namespace Platform::Display
