#pragma once

#include "Zarvo/Core/CharString.h"

// Modal open and save dialogs over the display layer's file dialog. A
// caller makes one on the stack, sets its title, the file types offered, the
// start path and (for saving) a default extension, runs it and receives the
// chosen path or nothing.
//
// User-interface thread only.
namespace Zarvo
{
namespace GUI
{

class IWidget;

namespace Dialogs
{

class CFileDialog
{
public:
    CFileDialog();
    virtual ~CFileDialog();
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // UTF-8; null shows the dialog's own title.
    void SetTitle(const char* title);
    // A type offered: its description names the filter (for example "Skin
    // Files (*.xml)"), the extension is without the dot ("xml"). Types with
    // the same description form one filter. A null or empty extension adds
    // nothing. Without types every file is offered.
    void AddFileType(const char* description, const char* extension);
    // The file or folder to start at, normalised ('\' becomes '/', runs of
    // '/' become one); null starts nowhere in particular.
    void SetDefaultPath(const char* path);
    // Save dialogs: without the dot; a chosen file name that does not end in
    // it gets "." and the extension, before the question whether an existing
    // file is replaced (Platform/Display/FileDialog.h, AddDefaultExtension).
    void SetDefaultExtension(const char* extension);

    // Shows the dialog and returns when it is closed. `result` is set to null
    // first; when the user confirmed, it receives the chosen path as a new[]
    // buffer that the caller deletes with delete[], and true is returned. The
    // dialog is modal for the whole application and belongs to the window
    // that shows the parent widget (none for null or a widget in no window).
    bool Run(IWidget* parent, char** result);

protected:
    // The layer's request and the path chosen by the last run.
    struct CPanel;
    // Runs the panel with the start folder, file and types; true when the
    // user confirmed (the panel then holds the chosen path).
    virtual bool RunModal() = 0;
    bool RunPanel();

    // Made by the derived constructor, released by the derived destructor.
    CPanel* m_panel = nullptr;
    // The types offered, made on the first AddFileType; null while none was
    // added.
    struct CFileTypes;
    CFileTypes* m_fileTypes = nullptr;
    Core::CCharString m_startPath;
    Core::CCharString m_defaultExtension;
};

class CFileOpenDialog : public CFileDialog
{
public:
    CFileOpenDialog();
    ~CFileOpenDialog() override;

protected:
    bool RunModal() override;
};

// Asks before a chosen file that exists is replaced.
class CFileSaveDialog : public CFileDialog
{
public:
    CFileSaveDialog();
    ~CFileSaveDialog() override;

protected:
    bool RunModal() override;
};

} // namespace Dialogs
} // namespace GUI
} // namespace Zarvo
