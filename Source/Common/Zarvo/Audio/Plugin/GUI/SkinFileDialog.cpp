#include "Zarvo/Audio/Plugin/GUI/SkinFileDialog.h"

#include "Platform/Display/FileDialog.h"
#include "Platform/Display/View.h"
#include "Zarvo/GUI/GUIObject.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Platform/Display/X11/X11.h"
#include "Zarvo/CoreUtilities/FilePath.h"
#include "Zarvo/GUI/Native/FileDialog.h"

#include <memory>
#include <string>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

bool HasText(const char* text)
{
    return text != nullptr && text[0] != '\0';
}

// Without an X display nothing can show a dialog: only the back end may
// answer (the layer's own dialog would wait for input that never comes).
bool AskBackendOnly(GUI::IWidget& parent, const SEditorFileDialog& dialog, const char* startPath,
                    Core::CCharString& chosen)
{
    Platform::Display::FileDialogRequest request;
    // The dialog belongs to the window that shows the parent.
    auto* view =
        static_cast<Platform::Display::CView*>(GUI::Native::AsNSView(parent.GetNativeHandle()));
    request.owner = view != nullptr ? view->GetWindow() : nullptr;
    request.kind = dialog.save ? Platform::Display::kFileDialogSave : Platform::Display::kFileDialogOpen;
    request.title = HasText(dialog.title) ? dialog.title : "";
    if (HasText(dialog.typeExtension))
        request.types.push_back(Platform::Display::FileDialogType{
            HasText(dialog.typeDescription) ? dialog.typeDescription : "", dialog.typeExtension});
    if (startPath != nullptr)
    {
        const CoreUtilities::CFilePath path(startPath);
        std::unique_ptr<char[]> folder(path.GetFolder());
        std::unique_ptr<char[]> fileName(path.GetFileName());
        request.folder = folder ? folder.get() : "";
        request.fileName = fileName ? fileName.get() : "";
    }
    // As the layer's dialog does: the default extension after a name that
    // does not end in it, and the question before an existing file is replaced.
    if (dialog.save && HasText(dialog.defaultExtension))
        request.defaultExtension = dialog.defaultExtension;
    std::string path;
    if (!Platform::Display::AnswerFileDialogFromBackend(request, path))
        return false;
    chosen = path.c_str();
    return true;
}

} // namespace

bool RunEditorFileDialog(GUI::IWidget& parent, const SEditorFileDialog& dialog, Core::CCharString& chosen)
{
    const char* startPath = dialog.startPath;
    if (!HasText(startPath) || (!dialog.save && !CoreUtilities::FileExists(startPath)))
        startPath = nullptr;
    if (!Platform::Display::X11::IsConnected())
        return AskBackendOnly(parent, dialog, startPath, chosen);

    std::unique_ptr<GUI::Dialogs::CFileDialog> panel;
    if (dialog.save)
        panel.reset(new GUI::Dialogs::CFileSaveDialog());
    else
        panel.reset(new GUI::Dialogs::CFileOpenDialog());
    panel->SetTitle(dialog.title);
    panel->AddFileType(dialog.typeDescription, dialog.typeExtension);
    if (startPath != nullptr)
        panel->SetDefaultPath(startPath);
    if (HasText(dialog.defaultExtension))
        panel->SetDefaultExtension(dialog.defaultExtension);
    char* result = nullptr;
    const bool confirmed = panel->Run(&parent, &result);
    if (confirmed && result != nullptr)
        chosen = result;
    delete[] result;
    return confirmed && chosen.GetLength() > 0;
}

bool RunSkinFileDialog(GUI::IWidget& parent, const char* title, const char* startPath, Core::CCharString& chosen)
{
    SEditorFileDialog dialog;
    dialog.title = title;
    dialog.typeDescription = "Skin Files (*.xml)";
    dialog.typeExtension = "xml";
    dialog.startPath = startPath;
    return RunEditorFileDialog(parent, dialog, chosen);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
