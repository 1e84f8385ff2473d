#include "Zarvo/Audio/Plugin/GUI/SkinFileDialog.h"

#include "Platform/Display/Backend.h"
#include "Platform/Display/FileDialog.h"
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

const char kSkinFilesType[] = "Skin Files (*.xml)";
const char kSkinFilesExtension[] = "xml";

// Without an X display nothing can show a dialog: only the back end may
// answer (the layer's own dialog would wait for input that never comes).
bool AskBackendOnly(const char* title, const char* startPath, Core::CCharString& chosen)
{
    Platform::Display::FileDialogRequest request;
    request.kind = Platform::Display::kFileDialogOpen;
    request.title = title != nullptr ? title : "";
    request.types.push_back(Platform::Display::FileDialogType{kSkinFilesType, kSkinFilesExtension});
    if (startPath != nullptr)
    {
        const CoreUtilities::CFilePath path(startPath);
        std::unique_ptr<char[]> folder(path.GetFolder());
        std::unique_ptr<char[]> fileName(path.GetFileName());
        request.folder = folder ? folder.get() : "";
        request.fileName = fileName ? fileName.get() : "";
    }
    bool answered = false;
    std::string path;
    if (!Platform::Display::GetBackend().AnswerFileDialog(request, answered, path) || !answered)
        return false;
    chosen = path.c_str();
    return true;
}

} // namespace

bool RunSkinFileDialog(GUI::IWidget& parent, const char* title, const char* startPath, Core::CCharString& chosen)
{
    const bool useStart = startPath != nullptr && startPath[0] != '\0' && CoreUtilities::FileExists(startPath);
    if (!Platform::Display::X11::IsConnected())
        return AskBackendOnly(title, useStart ? startPath : nullptr, chosen);

    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle(title);
    dialog.AddFileType(kSkinFilesType, kSkinFilesExtension);
    if (useStart)
        dialog.SetDefaultPath(startPath);
    char* result = nullptr;
    const bool confirmed = dialog.Run(&parent, &result);
    if (confirmed && result != nullptr)
        chosen = result;
    delete[] result;
    return confirmed && chosen.GetLength() > 0;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
