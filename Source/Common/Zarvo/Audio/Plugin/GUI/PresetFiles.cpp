// Preset files: the whole plug-in state of the current preset in a file of
// its own (root "Preset", extension "preset"), saved and loaded from the
// editor.
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Platform/File/SaveErrors.h"
#include "Platform/Log/Log.h"
#include "Zarvo/Audio/Plugin/GUI/SkinFileDialog.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/Serialization/XmlDataObject.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

const char kPresetRoot[] = "Preset";
const char kPresetType[] = "Presets Files (*.preset)";
const char kPresetExtension[] = "preset";
const char kHiddenPresetName[] =
    "Could not save preset file. A name that begins with a dot makes a hidden file, "
    "which \"Load Preset...\" does not list. Please choose another name.";

SEditorFileDialog PresetDialog(bool save)
{
    SEditorFileDialog dialog;
    dialog.save = save;
    dialog.title = save ? "Save Preset As" : "Load Preset";
    dialog.typeDescription = kPresetType;
    dialog.typeExtension = kPresetExtension;
    if (save)
        dialog.defaultExtension = kPresetExtension;
    return dialog;
}

// A file whose name begins with a dot is hidden: the file dialogs (the
// desktop's and the layer's own) do not list it, so the preset would look
// lost.
bool IsHiddenFile(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return (slash != nullptr ? slash[1] : path[0]) == '.';
}

} // namespace

void CAudioPluginSkinGUI::SavePresetFile()
{
    Serialization::ISerializable* state = m_connections.GetPluginState();
    if (state == nullptr)
        return;
    CBusyScope busy(*this);
    SEditorFileDialog dialog = PresetDialog(true);
    Core::CCharString path;
    Core::CCharString refused;
    for (;;)
    {
        if (!RunEditorFileDialog(SkinWindow(), dialog, path))
            return;
        if (!IsHiddenFile(path.GetString()))
            break;
        // Refused with its reason; the dialog comes back at that name, as
        // after a file the user would not replace.
        GUI::ShowErrorMessage(GetNativeHandle(), kHiddenPresetName, "Save Preset Error");
        refused = path;
        dialog.startPath = refused.GetString();
    }
    Serialization::CXmlDataObject document(kPresetRoot);
    // Written all or nothing: a file that was there stays whole when the
    // write fails (a full disk, a folder gone, a failing device).
    const bool recorded = state->Serialize(document);
    int error = 0;
    if (recorded)
        document.SaveFile(path.GetString(), &error);
    if (recorded && error == 0)
        return;
    Platform::Log::WriteSaveFailure("the preset", path.GetString(), recorded ? error : EINVAL);
    // The box says why (a preset the user protected stays as it was: the
    // writer refuses to replace a write-protected file).
    const std::string text = std::string("Could not save preset file. ") +
                             (recorded ? Platform::Files::DescribeSaveError(error)
                                       : std::string("The preset's state could not be recorded."));
    GUI::ShowErrorMessage(GetNativeHandle(), text.c_str(), "Save Preset Error");
}

void CAudioPluginSkinGUI::LoadPresetFile()
{
    Serialization::ISerializable* state = m_connections.GetPluginState();
    // Posted: the editor may have closed since.
    if (state == nullptr || !IsSkinWindowShown())
        return;
    CCommandScope command(*this);
    Core::CCharString path;
    if (!RunEditorFileDialog(SkinWindow(), PresetDialog(false), path))
        return;
    // What the host changed while the dialog was up is the host's.
    TakeStateAsCurrent();
    Serialization::CXmlDataObject document(kPresetRoot);
    // Reading the state may switch the editor to the preset's skin.
    if (!document.LoadFile(path.GetString()) || !state->DeSerialize(document))
        GUI::ShowErrorMessage(GetNativeHandle(), "Could not load preset file. Invalid preset file.",
                              "Load Preset Error");
    SaveUndoState();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
