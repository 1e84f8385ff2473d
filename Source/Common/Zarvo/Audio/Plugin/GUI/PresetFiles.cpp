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

} // namespace

void CAudioPluginSkinGUI::SavePresetFile()
{
    Serialization::ISerializable* state = m_connections.GetPluginState();
    if (state == nullptr)
        return;
    CBusyScope busy(*this);
    Core::CCharString path;
    if (!RunEditorFileDialog(SkinWindow(), PresetDialog(true), path))
        return;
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
    CBusyScope busy(*this);
    Core::CCharString path;
    if (!RunEditorFileDialog(SkinWindow(), PresetDialog(false), path))
        return;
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
