// The commands that change the preset's and the global settings: the two
// settings dialogs, the reset of the preset's MIDI mappings and the guards
// that detach a preset from the global MIDI mappings when a skin control
// edits one.
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zarvo/Audio/Plugin/GUI/SettingsDialog.h"

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/AutomationSetting.h"
#include "Zarvo/Audio/Plugin/MIDICCMessage.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Bool.h"
#include "Zarvo/DataModel/CaptureText.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Platform/File/SaveErrors.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using Core::CCharString;

namespace
{

using CMIDICopies = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;
using CAutomationCopies = CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting>;

bool SameMappings(const IMIDICCSettings& a, const IMIDICCSettings& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
    {
        const IMIDICCSetting& x = a.GetAt(i);
        const IMIDICCSetting& y = b.GetAt(i);
        if (x.GetChannel() != y.GetChannel() || x.IsEnabled() != y.IsEnabled() || x.GetNumber() != y.GetNumber() ||
            x.GetCurve() != y.GetCurve() || x.GetMin() != y.GetMin() || x.GetMax() != y.GetMax())
            return false;
    }
    return true;
}

bool SameAutomation(const IAutomationSettings& a, const IAutomationSettings& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a.GetAt(i).IsEnabled() != b.GetAt(i).IsEnabled())
            return false;
    return true;
}

// Before a settings dialog shows: a global settings file that cannot be
// read is said, with what the global dialog's Ok does about it; something
// else in the file's place (a folder) is in the way, and only the user can
// move it.
void ShowFileProblem(void* parent, const IAudioPluginDefaultSettings& settings, const char* path)
{
    CCharString problem;
    if (!settings.GetFileProblem(problem))
        return;
    if (path == nullptr)
        path = "";
    struct stat status;
    if (stat(path, &status) == 0 && !S_ISREG(status.st_mode))
    {
        const std::string text =
            std::string("The global settings file \"") + path + "\" is in the way: it is " +
            (S_ISDIR(status.st_mode) ? "a folder" : "not a regular file") +
            ".\nPlease move it elsewhere; until then the global settings cannot be read or saved.";
        GUI::ShowWarningMessage(parent, text.c_str(), "Global Settings");
        return;
    }
    const std::string text = std::string("The global settings file \"") + (path != nullptr ? path : "") +
                             "\" could not be read: " + problem.GetString() +
                             ".\nIts settings are not used. Ok in Global Settings replaces it and keeps the "
                             "damaged file beside it.";
    GUI::ShowWarningMessage(parent, text.c_str(), "Global Settings");
}

} // namespace

// The working copies that one settings dialog edits; applied only when the
// user confirms.
struct CAudioPluginSkinGUI::SSettingsCopies
{
    CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> input;
    CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> output;
    CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting> automation;
    DataModel::CCaptureText skinPath;
    // The preset dialog's use-global flags.
    DataModel::CBool useGlobalSkin;
    DataModel::CBool useGlobalInput;
    DataModel::CBool useGlobalOutput;
    DataModel::CBool useGlobalAutomation;
    // The last control change received, refreshed by timers that also fire
    // while the dialog runs modally (MIDI learn shows it in the dialog).
    CModalTimerProvider timers;
    std::unique_ptr<CConstMIDICCMessageTimerProxy> lastMessage;
};

void CAudioPluginSkinGUI::EditPresetSettings()
{
    IMIDIController* controller = m_connections.GetMIDIController();
    if (controller == nullptr)
        return;
    CCommandScope command(*this);
    // The global settings the dialog may apply are those on disk now.
    if (IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings())
    {
        settings->Reload();
        const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
        if (IsSkinWindowShown())
            ShowFileProblem(GetNativeHandle(), *settings, paths != nullptr ? paths->GetGlobalSettingsPath() : "");
    }
    std::unique_ptr<SSettingsCopies> copies(new SSettingsCopies());
    copies->input.CopyFrom(controller->GetInputCCSettings());
    copies->output.CopyFrom(controller->GetOutputCCSettings());
    copies->automation.CopyFrom(controller->GetAutomationSettings());
    const auto flagOf = [](DataModel::IBool* flag) { return flag != nullptr && flag->GetValue(); };
    copies->useGlobalInput.SetValue(flagOf(m_connections.GetUseGlobalMIDIInput()));
    copies->useGlobalOutput.SetValue(flagOf(m_connections.GetUseGlobalMIDIOutput()));
    copies->useGlobalAutomation.SetValue(flagOf(m_connections.GetUseGlobalAutomation()));
    copies->useGlobalSkin.SetValue(m_bUseDefaultSkin);
    copies->skinPath.SetValue(m_skinPath.GetString());
    copies->lastMessage.reset(
        new CConstMIDICCMessageTimerProxy(&controller->GetLastMessage(), &copies->timers));

    if (!RunSettingsDialog(*copies, true))
        return;
    // The dialog changed only its copies: what changed meanwhile is the
    // host's.
    TakeStateAsCurrent();

    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    if (copies->useGlobalInput.GetValue() && settings != nullptr)
        settings->GetInputCCSettings(controller->GetInputCCSettings());
    else
        CopyMIDICCSettings(copies->input, controller->GetInputCCSettings());
    if (copies->useGlobalOutput.GetValue() && settings != nullptr)
        settings->GetOutputCCSettings(controller->GetOutputCCSettings());
    else
        CopyMIDICCSettings(copies->output, controller->GetOutputCCSettings());
    IAutomationSettings& automation = controller->GetAutomationSettings();
    if (copies->useGlobalAutomation.GetValue() && settings != nullptr)
    {
        settings->GetAutomationSettings(automation);
    }
    else
    {
        const int count = std::min(automation.GetCount(), copies->automation.GetCount());
        for (int i = 0; i < count; ++i)
            automation.GetAt(i).SetEnabled(copies->automation.GetAt(i).IsEnabled());
    }
    const auto setFlag = [](DataModel::IBool* flag, const DataModel::CBool& value) {
        if (flag != nullptr)
            flag->SetValue(value.GetValue());
    };
    setFlag(m_connections.GetUseGlobalMIDIInput(), copies->useGlobalInput);
    setFlag(m_connections.GetUseGlobalMIDIOutput(), copies->useGlobalOutput);
    setFlag(m_connections.GetUseGlobalAutomation(), copies->useGlobalAutomation);
    m_bUseDefaultSkin = copies->useGlobalSkin.GetValue();

    const CCharString newPath = m_bUseDefaultSkin ? GetGlobalSkinFile() : CCharString(copies->skinPath.GetValue());
    if (newPath != m_skinPath && IsSkinWindowShown())
    {
        m_skinPath = newPath;
        LoadSkinWithFallbacks();
        FitIsolationToSkin();
    }
    SaveUndoState();
    m_stateChangedEvent.Notify();
}

void CAudioPluginSkinGUI::EditGlobalSettings()
{
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    if (settings == nullptr)
        return;
    CCommandScope command(*this);
    // The dialog starts from the settings on disk now, which another
    // process may have saved since this one read them.
    settings->Reload();
    std::unique_ptr<SSettingsCopies> copies(new SSettingsCopies());
    const ICaptureParams* inputs = m_connections.GetInputParams();
    const IConstCaptureParams* outputs = m_connections.GetOutputParams();
    copies->input.GetVector().SetSize(inputs != nullptr ? inputs->GetCount() : 0, true);
    copies->output.GetVector().SetSize(outputs != nullptr ? outputs->GetCount() : 0, true);
    copies->automation.GetVector().SetSize(outputs != nullptr ? outputs->GetCount() : 0, true);
    settings->GetInputCCSettings(copies->input);
    settings->GetOutputCCSettings(copies->output);
    settings->GetAutomationSettings(copies->automation);
    copies->skinPath.SetValue(GetGlobalSkinFile().GetString());
    // What the dialog shows, to save only the items the user changes: an
    // item that another process saves while the dialog is open (and this
    // process reads meanwhile) keeps that process's value.
    CMIDICopies shownInput;
    CMIDICopies shownOutput;
    CAutomationCopies shownAutomation;
    shownInput.CopyFrom(copies->input);
    shownOutput.CopyFrom(copies->output);
    shownAutomation.CopyFrom(copies->automation);
    const CCharString shownSkin(copies->skinPath.GetValue());
    if (IMIDIController* controller = m_connections.GetMIDIController())
        copies->lastMessage.reset(
            new CConstMIDICCMessageTimerProxy(&controller->GetLastMessage(), &copies->timers));

    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    const char* file = paths != nullptr ? paths->GetGlobalSettingsPath() : "";
    if (IsSkinWindowShown())
        ShowFileProblem(GetNativeHandle(), *settings, file);
    if (!RunSettingsDialog(*copies, false))
        return;
    TakeStateAsCurrent();

    if (!SameMappings(copies->input, shownInput))
        settings->SetEditedInputCCSettings(copies->input, shownInput);
    if (!SameMappings(copies->output, shownOutput))
        settings->SetEditedOutputCCSettings(copies->output, shownOutput);
    if (!SameAutomation(copies->automation, shownAutomation))
        settings->SetEditedAutomationSettings(copies->automation, shownAutomation);
    if (shownSkin != CCharString(copies->skinPath.GetValue()))
        settings->SetSkinFile(copies->skinPath.GetValue());
    // The user's own Ok: a file that cannot be read is kept beside and
    // replaced (the save writes the failure to the log).
    int error = 0;
    CCharString keptCopy;
    if (!settings->SaveOverDamaged(&error, keptCopy))
    {
        const std::string text =
            "Could not save global settings file.\n" + Platform::Files::DescribeSaveError(error);
        GUI::ShowErrorMessage(GetNativeHandle(), text.c_str(), "Global Settings Error");
    }
    else if (keptCopy.GetLength() > 0)
    {
        const std::string text = std::string("The global settings file \"") + (file != nullptr ? file : "") +
                                 "\" could not be read; it was replaced, and the damaged file was kept as \"" +
                                 keptCopy.GetString() + "\".";
        GUI::ShowInformationMessage(GetNativeHandle(), text.c_str(), "Global Settings");
    }
    // The skin shown follows the global skin as it now is.
    const CCharString newGlobal = GetGlobalSkinFile();
    // A preset with its own skin keeps it.
    if (m_bUseDefaultSkin && newGlobal != m_skinPath && IsSkinWindowShown())
    {
        m_skinPath = newGlobal;
        LoadSkinWithFallbacks();
        FitIsolationToSkin();
        SaveUndoState();
    }
}

bool CAudioPluginSkinGUI::RunSettingsDialog(SSettingsCopies& copies, bool presetDialog)
{
    if (!IsSkinWindowShown())
        return false;
    // A plug-in without inputs or outputs shows empty tables; a global
    // dialog without a controller shows no learnt message.
    using DataModel::Objects::CCaptureParam;
    CoreUtilities::TCollection<CCaptureParam, ICaptureParam> noInputs(0);
    CoreUtilities::TCollection<CCaptureParam, IConstCaptureParam, IConstCaptureParams> noOutputs(0);
    CMIDICCMessage noMessage;
    ICaptureParams* inputs = m_connections.GetInputParams();
    const IConstCaptureParams* outputs = m_connections.GetOutputParams();
    IConstMIDICCMessage* message = &noMessage;
    if (copies.lastMessage)
        message = copies.lastMessage.get();
    // The dialog goes before the working copies it edits.
    CPluginSettingsDialog dialog(*message, copies.skinPath, inputs != nullptr ? *inputs : noInputs, copies.input,
                                 outputs != nullptr ? *outputs : noOutputs, copies.output, copies.automation,
                                 presetDialog ? &copies.useGlobalSkin : nullptr,
                                 presetDialog ? &copies.useGlobalInput : nullptr,
                                 presetDialog ? &copies.useGlobalOutput : nullptr,
                                 presetDialog ? &copies.useGlobalAutomation : nullptr);
    dialog.SetVisible(false);
    if (!dialog.Create(&SkinWindow()))
        return false;
    dialog.SetTitle(presetDialog ? "Current Preset Settings" : "Global Settings");
    GUI::CWindow::Center(dialog);
    dialog.SetVisible(true);
    return dialog.RunModal();
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    IMIDIController* controller = m_connections.GetMIDIController();
    DataModel::IBool* useGlobalInput = m_connections.GetUseGlobalMIDIInput();
    DataModel::IBool* useGlobalOutput = m_connections.GetUseGlobalMIDIOutput();
    if (settings == nullptr || controller == nullptr || useGlobalInput == nullptr || useGlobalOutput == nullptr)
        return;
    CCommandScope command(*this);
    settings->GetInputCCSettings(controller->GetInputCCSettings());
    settings->GetOutputCCSettings(controller->GetOutputCCSettings());
    useGlobalInput->SetValue(true);
    useGlobalOutput->SetValue(true);
    SaveUndoState();
}

void CAudioPluginSkinGUI::OnMIDIInputChanged()
{
    DataModel::IBool* flag = m_connections.GetUseGlobalMIDIInput();
    if (flag != nullptr && m_pSkinWindow && m_pSkinWindow->GetSkinUI().IsCapturing())
        flag->SetValue(false);
}

void CAudioPluginSkinGUI::OnMIDIOutputChanged()
{
    DataModel::IBool* flag = m_connections.GetUseGlobalMIDIOutput();
    if (flag != nullptr && m_pSkinWindow && m_pSkinWindow->GetSkinUI().IsCapturing())
        flag->SetValue(false);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
