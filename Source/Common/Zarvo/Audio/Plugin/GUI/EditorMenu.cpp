// The editor's pop-up menu and the skin commands behind its items.
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/AudioPluginPresets.h"
#include "Zarvo/CoreUtilities/FilePath.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/Native/PopupMenu.h"

#include <memory>
#include <vector>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using Core::CCharString;

namespace
{

using CEditorAction = DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI>;
using CPresetCommand = Core::TArgCommandWrapper<Core::TArgCommand<CAudioPluginSkinGUI, int>>;

std::unique_ptr<CEditorAction> MakeAction(CAudioPluginSkinGUI* editor, void (CAudioPluginSkinGUI::*member)(),
                                          const char* name)
{
    std::unique_ptr<CEditorAction> action(new CEditorAction(editor, member));
    action->GetEditableInfo().SetName(name);
    return action;
}

} // namespace

void CAudioPluginSkinGUI::OpenMenu()
{
    if (!IsSkinWindowShown())
        return;
    CBusyScope busy(*this);
    // The items that only the menu offers live as long as this call.
    std::unique_ptr<CEditorAction> moreSkins = MakeAction(this, &CAudioPluginSkinGUI::OpenSkinsWebsite,
                                                          "Get More Skins");
    std::unique_ptr<CEditorAction> presetSkin = MakeAction(this, &CAudioPluginSkinGUI::SetPresetSkin,
                                                           "Set Preset Skin...");
    std::unique_ptr<CEditorAction> globalSkin = MakeAction(this, &CAudioPluginSkinGUI::UseGlobalSkin,
                                                           "Use Global Skin");
    std::unique_ptr<CEditorAction> presetSettings = MakeAction(this, &CAudioPluginSkinGUI::EditPresetSettings,
                                                               "Preset Settings...");
    std::unique_ptr<CEditorAction> globalSettings = MakeAction(this, &CAudioPluginSkinGUI::EditGlobalSettings,
                                                               "Global Settings...");
    globalSkin->SetEnabled(!m_bUseDefaultSkin);
    std::unique_ptr<GUI::CMenu> presetsMenu;
    // Declared last: the menu goes before the sub-menu and the actions it
    // shows.
    GUI::CPopupMenu menu;

    IPresets* presets = m_connections.GetFactoryPresets();
    const bool hasPresets = presets != nullptr && presets->GetCount() > 0;
    if (hasPresets)
    {
        presetsMenu.reset(new GUI::CMenu("Factory Presets"));
        for (int i = 0; i < presets->GetCount(); ++i)
        {
            auto* action = new DataModel::Objects::CAction(
                new CPresetCommand(&CAudioPluginSkinGUI::ApplyFactoryPreset, this, i), 1);
            action->GetEditableInfo().SetName(presets->GetAt(i).GetName());
            presetsMenu->AddItem(action, true);
        }
        menu.AddSubMenu(presetsMenu.get(), false);
        menu.AddSeparator();
    }
    menu.AddItem(presetSkin.get(), false);
    menu.AddItem(globalSkin.get(), false);
    menu.AddSeparator();
    if (m_pUndoAction)
        menu.AddItem(m_pUndoAction.get(), false);
    if (m_pRedoAction)
        menu.AddItem(m_pRedoAction.get(), false);
    menu.AddSeparator();
    if (m_connections.GetPluginState() != nullptr)
    {
        menu.AddItem(&m_loadPresetAction, false);
        menu.AddItem(&m_savePresetAction, false);
    }
    menu.AddItem(presetSettings.get(), false);
    menu.AddItem(globalSettings.get(), false);
    menu.AddSeparator();
    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    if (paths != nullptr && CoreUtilities::FileExists(paths->GetManualPath()))
        menu.AddItem(&m_manualAction, false);
    menu.AddItem(&m_webSiteAction, false);
    menu.AddItem(moreSkins.get(), false);
    menu.AddItem(&m_aboutAction, false);
    menu.CheckItem(hasPresets ? 3 : 1, m_bUseDefaultSkin);

    // A chosen item's action has run (or, for the asynchronous ones, is
    // posted) when the menu returns.
    menu.Popup(&SkinWindow(), GUI::GetMouseLocation());
}

void CAudioPluginSkinGUI::ApplyFactoryPreset(int index)
{
    IPresets* presets = m_connections.GetFactoryPresets();
    if (presets == nullptr || index < 0 || index >= presets->GetCount())
        return;
    CCommandScope command(*this);
    presets->GetAt(index).Apply();
    SaveUndoState();
}

void CAudioPluginSkinGUI::UseGlobalSkin()
{
    if (m_bUseDefaultSkin)
        return;
    CCommandScope command(*this);
    const CCharString previous = m_skinPath;
    m_bUseDefaultSkin = true;
    if (m_connections.GetDefaultSettings() != nullptr)
        m_skinPath = GetGlobalSkinFile();
    // The preset's own skin was the global skin's file: nothing to load,
    // but the record follows the global skin now.
    if (m_skinPath == previous)
    {
        TellStateChanged();
        return;
    }
    // A global skin that fails takes the chain of fallbacks.
    SwitchSkin();
    FitIsolationToSkin();
    SaveUndoState();
}

void CAudioPluginSkinGUI::SetPresetSkin()
{
    CCommandScope command(*this);
    const CCharString previousPath = m_skinPath;
    const bool previousDefault = m_bUseDefaultSkin;
    const Core::C2DPoint position = SkinWindow().GetPosition();
    const unsigned views = m_viewsGeneration;
    // The choice as the command found it, for an editor closed while the
    // dialog or a box is up.
    BeginChain();
    m_bUseDefaultSkin = false;
    if (ChooseSkinFile())
    {
        m_bUseDefaultSkin = false;
        SkinWindow().SetPosition(position);
        FitIsolationToSkin();
        SaveUndoState();
        return;
    }
    // Closed meanwhile: the command puts back what it changed (not a chunk
    // or program that the host set since) and loads nothing.
    if (ViewsGone(views))
    {
        EndChainWithoutSkin();
        return;
    }
    // Cancelled at once: the skin shown becomes the preset's own.
    if (m_skinPath == previousPath)
    {
        if (previousDefault)
            TellStateChanged();
        return;
    }
    // A chosen file failed and took the skin shown with it: the previous
    // skin comes back (through the chain of fallbacks, should it fail now),
    // or the one that a chunk or program of the host chose meanwhile. The
    // choice is back as the command found it: what the host changed while
    // the dialog and the boxes were up is the host's.
    m_skinPath = m_chainStartPath;
    m_bUseDefaultSkin = m_bChainStartUseDefault;
    TakeStateAsCurrent();
    const bool loaded = SwitchSkin();
    FitIsolationToSkin();
    if (!loaded)
        return;
    SkinWindow().SetPosition(position);
    SaveUndoState();
}

void CAudioPluginSkinGUI::FitIsolationToSkin()
{
    if (IsSkinWindowShown())
        Isolation().SetSize(SkinWindow().GetSize());
}

void CAudioPluginSkinGUI::SaveUndoState()
{
    if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager())
        history->SaveState();
}

void CAudioPluginSkinGUI::TakeStateAsCurrent()
{
    if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager())
        history->UpdateCurrent();
}

void CAudioPluginSkinGUI::TellStateChanged()
{
    if (ICommandListener* commands = m_connections.GetCommandListener())
        commands->StateChanged();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
