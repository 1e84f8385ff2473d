#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Platform/Display/RunLoop.h"
#include "Platform/Display/Window.h"
#include "Platform/Display/X11/X11.h"
#include "Platform/File/SaveErrors.h"
#include "Platform/Log/Log.h"
#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/AudioPluginModel.h"
#include "Zarvo/Audio/Plugin/GUI/SkinParsingReportBoxes.h"
#include "Zarvo/Audio/Plugin/GUI/SkinFileDialog.h"
#include "Zarvo/Audio/Plugin/PluginModelObjects.h"
#include "Zarvo/Core/Lock.h"
#include "Zarvo/CoreUtilities/FilePath.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <string>
#include <thread>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using Core::CCharString;
using Serialization::CMemDataObject;
using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

namespace
{

const char kSkinLoadFailed[] = "Could not load skin. Please choose a valid skin file.";
const char kLoadingGlobalSkin[] = "Loading global skin.";
const char kGlobalSkinFailed[] = "Could not load global skin. Loading factory default skin instead.";
const char kDefaultSkinFailed[] = "Could not load factory default skin. Please reinstall the software.";

// Takes over a new[] text answered by the settings.
CCharString TakeText(char* text)
{
    CCharString result(text);
    delete[] text;
    return result;
}

// Copies the skin state of a record "GUI" from one stream into another as
// "version" 2 and "state". An older record (no "version", or one below 2)
// holds the state's fields beside "version"; a record of version 2 or more
// whose "state" cannot be read keeps its version and gets no "state", which
// empties the saved state where it is read.
void CopyState(const IReadDataStream& from, IWriteDataStream& to)
{
    int version = 0;
    const bool hasVersion = from.ReadInt("version", version);
    SkinEngine::CSkinModel::CState state;
    if (hasVersion && version >= 2)
    {
        to.WriteInt("version", version);
        if (from.ReadObject("state", state))
            to.WriteObject("state", state);
        return;
    }
    state.DeSerialize(from);
    to.WriteInt("version", 2);
    to.WriteObject("state", state);
}

// Copies a whole record "GUI": "useDefault" and "skinFile" when present,
// then the skin state.
void CopyRecord(const IReadDataStream& from, IWriteDataStream& to)
{
    bool useDefault = true;
    if (from.ReadBool("useDefault", useDefault))
        to.WriteBool("useDefault", useDefault);
    char* skinFile = nullptr;
    if (from.ReadString("skinFile", skinFile))
        to.WriteString("skinFile", skinFile != nullptr ? skinFile : "");
    delete[] skinFile;
    CopyState(from, to);
}

// A snapshot request from another thread: done once the editor's thread
// kept the record (or dropped the request).
struct SSnapshotRequest
{
    std::mutex lock;
    std::condition_variable signal;
    bool done = false;

    void Finish()
    {
        std::lock_guard<std::mutex> guard(lock);
        done = true;
        signal.notify_all();
    }
    void WaitUntil(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock<std::mutex> guard(lock);
        signal.wait_until(guard, deadline, [this] { return done; });
    }
};

} // namespace

CAudioPluginSkinGUI::CBusyScope::CBusyScope(CAudioPluginSkinGUI& editor)
    : m_editor(editor), m_lock(editor.m_guiLock), m_pCommands(editor.m_connections.GetCommandListener())
{
    ++m_editor.m_busyDepth;
    if (m_pCommands != nullptr)
        m_pCommands->BeginCommand();
}

CAudioPluginSkinGUI::CBusyScope::~CBusyScope()
{
    m_editor.RefreshSkinShown();
    if (m_editor.m_busyDepth > 1)
    {
        --m_editor.m_busyDepth;
        if (m_pCommands != nullptr)
            m_pCommands->EndCommand();
        return;
    }
    // Still busy: a record that runs the chain of fallbacks queues what
    // arrives meanwhile, for this loop. An operation that a view's code ran
    // (a skin button's action) leaves them for the loop's next turn: the
    // view's code goes on after it.
    if (m_editor.MayApplyRecordsNow())
        m_editor.ApplyQueuedRecords();
    else if (m_editor.HasQueuedRecords())
        m_editor.PostApplyQueued();
    m_editor.m_busyDepth = 0;
    m_editor.KeepLastRecord(false);
    m_editor.RefreshSkinShown();
    if (m_pCommands != nullptr)
        m_pCommands->EndCommand();
}

CAudioPluginSkinGUI::CCommandScope::CCommandScope(CAudioPluginSkinGUI& editor) : CBusyScope(editor)
{
    editor.TakeStateAsCurrent();
}

bool CAudioPluginSkinGUI::CCommandHistory::CanRedo() const
{
    Serialization::IHistoryManager* history = History();
    return history != nullptr && history->CanRedo();
}

bool CAudioPluginSkinGUI::CCommandHistory::CanUndo() const
{
    Serialization::IHistoryManager* history = History();
    return history != nullptr && history->CanUndo();
}

void CAudioPluginSkinGUI::CCommandHistory::Redo()
{
    if (Serialization::IHistoryManager* history = History())
    {
        CCommandScope command(m_editor);
        history->Redo();
    }
}

void CAudioPluginSkinGUI::CCommandHistory::Undo()
{
    if (Serialization::IHistoryManager* history = History())
    {
        CCommandScope command(m_editor);
        history->Undo();
    }
}

void CAudioPluginSkinGUI::CCommandHistory::SaveState()
{
    if (Serialization::IHistoryManager* history = History())
        history->SaveState();
}

void CAudioPluginSkinGUI::CCommandHistory::UpdateCurrent()
{
    if (Serialization::IHistoryManager* history = History())
        history->UpdateCurrent();
}

void CAudioPluginSkinGUI::CCommandHistory::Clear()
{
    if (Serialization::IHistoryManager* history = History())
        history->Clear();
}

Core::IEventProvider& CAudioPluginSkinGUI::CCommandHistory::GetRedoChangedEvent()
{
    Serialization::IHistoryManager* history = History();
    return history != nullptr ? history->GetRedoChangedEvent() : m_noEvent;
}

Core::IEventProvider& CAudioPluginSkinGUI::CCommandHistory::GetUndoChangedEvent()
{
    Serialization::IHistoryManager* history = History();
    return history != nullptr ? history->GetUndoChangedEvent() : m_noEvent;
}

CAudioPluginSkinGUI::CAudioPluginSkinGUI(const Core::C2DSize& factorySize)
    : m_factorySize(factorySize), m_sizeFollower(&CAudioPluginSkinGUI::OnSkinSizeChanged, this),
      m_sizeNotifier(&CAudioPluginSkinGUI::NotifySizeChanged, this),
      m_stateForwarder(&Core::CEventProvider::Notify, &m_stateChangedEvent),
      m_menuAction(&m_stateInvoker, this, &CAudioPluginSkinGUI::OpenMenu),
      m_loadPresetAction(&m_stateInvoker, this, &CAudioPluginSkinGUI::LoadPresetFile),
      m_savePresetAction(this, &CAudioPluginSkinGUI::SavePresetFile),
      m_aboutAction(this, &CAudioPluginSkinGUI::DisplayAbout),
      m_manualAction(this, &CAudioPluginSkinGUI::OpenManual),
      m_webSiteAction(this, &CAudioPluginSkinGUI::OpenWebsite),
      m_resetMIDIAction(this, &CAudioPluginSkinGUI::ResetPresetMIDISettings),
      m_MIDIInputGuard(&CAudioPluginSkinGUI::OnMIDIInputChanged, this),
      m_MIDIOutputGuard(&CAudioPluginSkinGUI::OnMIDIOutputChanged, this), m_pLastRecord(new CMemDataObject())
{
    char* dataFolder = nullptr;
    GetPluginDataPath(dataFolder);
    m_dataFolder = TakeText(dataFolder);
    m_loadPresetAction.GetEditableInfo().SetName("Load Preset...");
    m_savePresetAction.GetEditableInfo().SetName("Save Preset...");
    m_manualAction.GetEditableInfo().SetName("User Manual");
    m_webSiteAction.GetEditableInfo().SetName("Check for Updates");
    m_aboutAction.GetEditableInfo().SetName("About");
    // The record of an editor that never showed a skin.
    SerializeState(*m_pLastRecord);
    m_lastSkinPath = m_skinPath;
    AcquireSkinParsingReportBoxes();
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    // Record work posted and not yet run finds the editor gone; work that
    // runs on the editor's thread meanwhile ends first.
    {
        std::unique_lock<std::mutex> lock(m_life->mutex);
        m_life->alive = false;
        if (!IsEditorThread() && m_life->running > 0)
        {
            // The work may be a box that waits for the user's answer on the
            // editor's thread: a wait this long is told in the log. It goes
            // on after that, as the work uses the editor until it ends.
            const auto bound = std::chrono::milliseconds(kEditorEndWaitMs);
            if (!m_life->ended.wait_for(lock, bound, [this] { return m_life->running == 0; }))
            {
                Platform::Log::WriteLine("The editor's end waits for its work on the editor's thread, which still "
                                         "runs (a box waiting for an answer?)");
                m_life->ended.wait(lock, [this] { return m_life->running == 0; });
            }
        }
    }
    if (m_pSkinWindow)
    {
        m_pSkinWindow->GetStateChangedEvent().RemoveListener(&m_stateForwarder);
        m_pSkinWindow->GetSizeChangedProvider().RemoveListener(&m_sizeFollower);
    }
    if (m_pIsolation)
        m_pIsolation->DestroyNative();
    SetConnections(nullptr);
    if (m_pSkinWindow)
        m_pSkinWindow->SetContextMenuCommand(nullptr);
    // Work posted by other threads goes unrun; its waiters are released.
    m_stateInvoker.CancelAll();
    ReleaseSkinParsingReportBoxes();
}

// ---------------------------------------------------------------------------
// Connections and the window's life

SkinEngine::CGUISkinWindow& CAudioPluginSkinGUI::SkinWindow() const
{
    if (m_pSkinWindow)
        return *m_pSkinWindow;
    auto& self = const_cast<CAudioPluginSkinGUI&>(*this);
    m_pSkinWindow.reset(new SkinEngine::CGUISkinWindow());
    m_pSkinWindow->GetStateChangedEvent().AddListener(&self.m_stateForwarder);
    m_pSkinWindow->SetContextMenuCommand(&self.m_menuAction);
    self.ConnectSkinWindow();
    if (m_pPendingState)
    {
        std::unique_ptr<CMemDataObject> pending = std::move(self.m_pPendingState);
        m_pSkinWindow->DeSerialize(*pending);
    }
    return *m_pSkinWindow;
}

GUI::CIsolationWidget& CAudioPluginSkinGUI::Isolation()
{
    if (!m_pIsolation)
        m_pIsolation.reset(new GUI::CIsolationWidget());
    return *m_pIsolation;
}

// The skin window follows the connections: their history manager takes its
// snapshots, and the plug-in model's changes count as its own.
void CAudioPluginSkinGUI::ConnectSkinWindow()
{
    m_pSkinWindow->SetHistoryManager(m_connections.GetHistoryManager());
    if (IAudioPluginModel* model = m_connections.GetPluginModel())
    {
        model->GetPersistentChangedEvent().AddListener(&m_pSkinWindow->GetStateChangedPoster());
        model->GetTrackedChangedEvent().AddListener(&m_pSkinWindow->GetMarkChangedCommand());
    }
}

void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections)
{
    CBusyScope busy(*this);
    IAudioPluginModel* model = m_connections.GetPluginModel();
    if (model != nullptr && m_pSkinWindow)
    {
        model->GetPersistentChangedEvent().RemoveListener(&m_pSkinWindow->GetStateChangedPoster());
        model->GetTrackedChangedEvent().RemoveListener(&m_pSkinWindow->GetMarkChangedCommand());
    }
    DestroyViews();
    m_pUndoAction.reset();
    m_pRedoAction.reset();

    if (connections != nullptr)
        m_connections.CopyFrom(*connections);
    else
        m_connections.Clear();
    Serialization::IHistoryManager* history = m_connections.GetHistoryManager();
    if (m_pSkinWindow)
        ConnectSkinWindow();
    if (history != nullptr)
    {
        System::IThreadInvoker* invoker = &m_stateInvoker;
        Serialization::IHistoryManager* commands = &m_commandHistory;
        m_pUndoAction.reset(new CHistoryAction(invoker, commands, &Serialization::IHistoryManager::Undo,
                                               &Serialization::IHistoryManager::CanUndo,
                                               &Serialization::IHistoryManager::GetUndoChangedEvent));
        m_pUndoAction->GetEditableInfo().SetName("Undo");
        m_pRedoAction.reset(new CHistoryAction(invoker, commands, &Serialization::IHistoryManager::Redo,
                                               &Serialization::IHistoryManager::CanRedo,
                                               &Serialization::IHistoryManager::GetRedoChangedEvent));
        m_pRedoAction->GetEditableInfo().SetName("Redo");
    }
    if (m_connections.GetDefaultSettings() != nullptr)
        m_skinPath = GetGlobalSkinFile();
}

bool CAudioPluginSkinGUI::Open(void* parentView)
{
    if (parentView == nullptr)
        return false;
    CBusyScope busy(*this);
    m_editorThread.store(std::this_thread::get_id());
    m_stateInvoker.SetThread(std::this_thread::get_id());
    // Shown in a window of the host, or built before any window shows it
    // (the early build of the host's size request): then no box and no
    // dialog can show, nor anyone answer them.
    const bool inWindow = GUI::IsViewInWindow(parentView);
    if (Isolation().HasNativeHandle() && SkinWindow().HasNativeHandle())
    {
        // Another parent for the views made already: no second parse.
        GUI::IWidget* parent = GUI::GetWidgetOfView(parentView);
        if (parent == nullptr)
            return false;
        Isolation().SetParent(*parent);
        Isolation().SetPosition(Core::C2DPoint(0, 0));
        Isolation().SetSize(SkinWindow().GetSize());
        SkinWindow().SetOpacity(SkinWindow().GetOpacity());
        if (!inWindow)
            return true;
        // What the early build met, reported now that a window shows it.
        GUI::ShowKeptMessages(GetNativeHandle(), m_keptMessages);
        // A chain that the early build left for this open goes on from the
        // skin that failed, over the skin that stood in for the size.
        if (m_bChainPending)
        {
            RunFallbacks(false, m_viewsGeneration);
            Isolation().SetSize(SkinWindow().GetSize());
            Isolation().BringToFront();
            if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager())
                history->UpdateCurrent();
        }
        return true;
    }
    // A view left from an open whose skin did not load goes first.
    DestroyViews();
    m_keptMessages.clear();
    Isolation().SetPosition(Core::C2DPoint(0, 0));
    Isolation().SetVisible(false);
    if (!Isolation().CreateInNativeView(parentView))
        return false;
    SkinWindow().GetSizeChangedProvider().AddListener(&m_sizeFollower);
    if (inWindow)
    {
        // Behind the chain's boxes, should the skin fail, the editor's area
        // shows the plain background at the editor's size, not an empty
        // black window.
        TakeFactorySizeIfNone();
        Isolation().SetSize(SkinWindow().GetSize());
        Isolation().KeepBackdrop(false);
        Isolation().SetVisible(true);
    }
    {
        std::unique_ptr<GUI::CMessageKeeper> keeper;
        if (!inWindow)
            keeper.reset(new GUI::CMessageKeeper(m_keptMessages));
        LoadSkinWithFallbacks();
    }
    Isolation().SetSize(SkinWindow().GetSize());
    Isolation().BringToFront();
    if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager())
        history->UpdateCurrent();
    return true;
}

void CAudioPluginSkinGUI::Close()
{
    CBusyScope busy(*this);
    DestroyViews();
    // An editor closed before any window showed it reports nothing.
    m_keptMessages.clear();
}

void CAudioPluginSkinGUI::DestroyViews()
{
    // A chain of fallbacks under way (its box or dialog is up) ends.
    ++m_viewsGeneration;
    if (m_pIsolation)
    {
        m_pIsolation->DestroyNative();
        m_pIsolation->DropBackdrop();
    }
    if (!m_pSkinWindow)
        return;
    m_pSkinWindow->GetSizeChangedProvider().RemoveListener(&m_sizeFollower);
    // The skin window's view went with the isolation view; one left over
    // (an isolation view that never was) goes on its own. Its values stay in
    // its saved state, which the busy scope keeps in the record.
    m_pSkinWindow->DestroyNative();
}

void CAudioPluginSkinGUI::RefreshSkinShown()
{
    m_bSkinShown.store(IsSkinWindowShown());
}

void CAudioPluginSkinGUI::SetVisible(bool visible)
{
    // Without a skin shown (every fallback failed) the isolation view alone
    // shows the editor: its plain background.
    const bool shown = IsSkinWindowShown() ? m_pSkinWindow->IsShown() : Isolation().IsShown();
    if (visible != shown)
        Isolation().SetVisible(visible);
}

void CAudioPluginSkinGUI::SetRect(int left, int top, int right, int bottom)
{
    const Core::C2DSize size(right - left, bottom - top);
    Isolation().SetPosition(Core::C2DPoint(static_cast<float>(left), static_cast<float>(top)));
    Isolation().SetSize(size);
    SkinWindow().SetSize(size);
}

void CAudioPluginSkinGUI::Redraw()
{
    if (m_pIsolation)
        m_pIsolation->InvalidateAll();
}

void CAudioPluginSkinGUI::GetSize(int& width, int& height) const
{
    const Core::C2DSize size = m_pSkinWindow ? m_pSkinWindow->GetSize() : Core::C2DSize(0, 0);
    width = static_cast<int>(size.width);
    height = static_cast<int>(size.height);
}

void CAudioPluginSkinGUI::OnSkinSizeChanged()
{
    if (!IsSkinWindowShown())
        return;
    Isolation().SetSize(SkinWindow().GetSize());
    // After the event that changed the size has been handled.
    SkinWindow().GetThreadInvoker().InvokeAsync(&m_sizeNotifier, false);
}

void CAudioPluginSkinGUI::NotifySizeChanged()
{
    m_sizeChangedEvent.Notify();
}

DataModel::Objects::IConstAction* CAudioPluginSkinGUI::GetAction(const char* name)
{
    struct SEntry
    {
        const char* name;
        DataModel::Objects::IConstAction* action;
        bool available;
    };
    const bool hasState = m_connections.GetPluginState() != nullptr;
    const SEntry entries[] = {
        {"OpenMenu", &m_menuAction, true},
        {"DisplayAbout", &m_aboutAction, true},
        {"OpenManual", &m_manualAction, true},
        {"OpenWebsite", &m_webSiteAction, true},
        {"Undo", m_pUndoAction.get(), m_pUndoAction != nullptr},
        {"Redo", m_pRedoAction.get(), m_pRedoAction != nullptr},
        {"LoadPreset", &m_loadPresetAction, hasState},
        {"SavePreset", &m_savePresetAction, hasState},
        {"ResetPresetMIDISettings", &m_resetMIDIAction, true},
    };
    for (const SEntry& entry : entries)
        if (name != nullptr && std::strcmp(entry.name, name) == 0)
            return entry.available ? entry.action : nullptr;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Skin loading

CCharString CAudioPluginSkinGUI::GetGlobalSkinFile() const
{
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    if (settings == nullptr)
        return CCharString();
    char* file = nullptr;
    settings->GetSkinFile(file);
    return TakeText(file);
}

bool CAudioPluginSkinGUI::LoadSkin()
{
    // The pre-parse reports before the skin window's views exist: its boxes
    // belong to the editor's window.
    GUI::CMessageOwnerScope owner(GetNativeHandle());
    // The skin shown goes; its values stay in the skin window's saved state.
    // Until a skin loads, the editor's area keeps a still picture of it (the
    // boxes and dialogs of the chain show over it), or a plain background
    // where no skin was shown before.
    if (IsSkinWindowShown())
    {
        Isolation().KeepBackdrop(true);
        m_pSkinWindow->DestroyNative();
    }
    else if (!Isolation().HasBackdrop())
    {
        Isolation().KeepBackdrop(false);
    }
    // From here on no skin is shown, whatever the outcome.
    RefreshSkinShown();
    const unsigned views = m_viewsGeneration;
    SkinEngine::ISkinModelExposure* filter = SkinWindow().PreParseSkin(m_skinPath.GetString());
    // The editor closed while the pre-parse's report was up: nothing more.
    if (filter == nullptr || ViewsGone(views))
        return false;

    std::vector<SkinEngine::ISkinModel*> models;
    if (IAudioPluginModel* pluginModel = m_connections.GetPluginModel())
    {
        if (SkinEngine::ISkinModel* model = pluginModel->GetModel())
            models.push_back(model);
        if (SkinEngine::ISkinModel* model = pluginModel->GetSharedModel())
            models.push_back(model);
    }
    static const char* const kActionNames[] = {"OpenMenu", "DisplayAbout", "OpenManual",
                                               "OpenWebsite", "Undo", "Redo",
                                               "LoadPreset", "SavePreset", "ResetPresetMIDISettings"};
    std::vector<std::pair<const char*, DataModel::Objects::IConstAction*>> actions;
    for (const char* name : kActionNames)
    {
        DataModel::Objects::IConstAction* action = GetAction(name);
        if (action != nullptr && filter->IsExposed(name))
            actions.emplace_back(name, action);
    }

    SkinEngine::CSkinModel& skinModel = SkinWindow().GetSkinModel();
    ExposePluginObjects(m_connections, skinModel, filter, &SkinWindow().GetStateChangedPoster(),
                        &SkinWindow().GetMarkChangedCommand(), &m_MIDIInputGuard, &m_MIDIOutputGuard);
    for (const auto& entry : actions)
        skinModel.AddAction(entry.first, *entry.second, false);
    for (SkinEngine::ISkinModel* model : models)
        ExposeModelObjects(skinModel, *model, filter);

    const bool loaded = SkinWindow().CreateForSkinFile(&Isolation(), m_skinPath.GetString(), true);
    if (loaded)
        Isolation().DropBackdrop();
    RefreshSkinShown();
    return loaded;
}

bool CAudioPluginSkinGUI::ChooseSkinFile()
{
    // No one to answer a dialog before a window of the host shows the
    // editor: the chain goes on with its next fallback.
    if (GUI::CMessageKeeper::IsKeeping())
        return false;
    const CCharString startPath = m_skinPath;
    const unsigned views = m_viewsGeneration;
    for (;;)
    {
        CCharString chosen;
        const char* title = m_bUseDefaultSkin ? "Choose global skin" : "Choose skin for current preset";
        if (!RunSkinFileDialog(Isolation(), title, startPath.GetString(), chosen) || ViewsGone(views))
            return false;
        m_skinPath = chosen;
        if (LoadSkin())
        {
            // The skin the user chose is the editor's record's now, whether
            // a snapshot follows or not.
            TellStateChanged();
            return true;
        }
        if (ViewsGone(views))
            return false;
        GUI::ShowErrorMessage(GetNativeHandle(), kSkinLoadFailed, "Error");
        if (ViewsGone(views))
            return false;
    }
}

bool CAudioPluginSkinGUI::LoadSkinWithFallbacks()
{
    BeginChain();
    if (m_skinPath.GetLength() == 0 || m_bUseDefaultSkin)
    {
        if (m_connections.GetDefaultSettings() != nullptr)
            m_skinPath = GetFreshGlobalSkinFile();
        m_bUseDefaultSkin = true;
    }
    const unsigned views = m_viewsGeneration;
    return RunFallbacks(LoadSkin(), views);
}

bool CAudioPluginSkinGUI::SwitchSkin()
{
    // An editor not yet in a window of the host (the early build of the
    // host's size request) keeps its boxes for the open, as Open does; what
    // it kept for the skin it replaces goes.
    std::unique_ptr<GUI::CMessageKeeper> keeper;
    if (!GUI::IsViewInWindow(GetNativeHandle()))
    {
        m_keptMessages.clear();
        keeper.reset(new GUI::CMessageKeeper(m_keptMessages));
    }
    BeginChain();
    const unsigned views = m_viewsGeneration;
    return RunFallbacks(LoadSkin(), views);
}

void CAudioPluginSkinGUI::BeginChain()
{
    m_chainStartPath = m_skinPath;
    m_bChainStartUseDefault = m_bUseDefaultSkin;
}

bool CAudioPluginSkinGUI::EndChainWithoutSkin()
{
    m_skinPath = m_chainStartPath;
    m_bUseDefaultSkin = m_bChainStartUseDefault;
    return false;
}

CCharString CAudioPluginSkinGUI::GetFreshGlobalSkinFile() const
{
    // Another process may have chosen another global skin since this one
    // read the file.
    if (IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings())
        settings->Reload();
    return GetGlobalSkinFile();
}

bool CAudioPluginSkinGUI::RunFallbacks(bool loaded, unsigned views)
{
    // The editor closed (its views gone) since the chain began: it ends
    // there, with no further box, dialog or load, and nothing stored.
    if (ViewsGone(views))
        return EndChainWithoutSkin();
    // The one place that leaves the chain for the open and ends it: nothing
    // written and no fallback taken on the user's behalf while no one can
    // answer; any skin that loaded ends a chain left pending.
    const bool keeping = GUI::CMessageKeeper::IsKeeping();
    if (!loaded && keeping)
    {
        m_bChainPending = true;
        if (ShowProvisionalSkin())
            return true;
        TakeFactorySizeIfNone();
        return false;
    }
    m_bChainPending = false;
    // Only a skin that the user chose, or one that stands in for the global
    // skin that failed, becomes the global skin: a chain that shows the
    // global skin it read stores nothing (another host may have chosen
    // another one since).
    bool store = false;
    bool chosen = false;
    void* parent = GetNativeHandle();
    if (!loaded)
    {
        GUI::ShowErrorMessage(parent, kSkinLoadFailed, "Error");
        if (ViewsGone(views))
            return EndChainWithoutSkin();
        loaded = ChooseSkinFile();
        if (ViewsGone(views))
            return EndChainWithoutSkin();
        store = loaded && m_bUseDefaultSkin;
        chosen = store;
    }
    if (!loaded && !m_bUseDefaultSkin)
    {
        m_bUseDefaultSkin = true;
        GUI::ShowInformationMessage(parent, kLoadingGlobalSkin, "Information");
        if (ViewsGone(views))
            return EndChainWithoutSkin();
        m_skinPath = GetFreshGlobalSkinFile();
        loaded = LoadSkin();
        if (ViewsGone(views))
            return EndChainWithoutSkin();
        if (!loaded)
            GUI::ShowErrorMessage(parent, kGlobalSkinFailed, "Error");
        if (ViewsGone(views))
            return EndChainWithoutSkin();
    }
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    if (!loaded)
    {
        if (settings != nullptr)
        {
            char* file = nullptr;
            settings->GetDefaultSkinFile(file);
            m_skinPath = TakeText(file);
        }
        m_bUseDefaultSkin = m_skinPath != GetGlobalSkinFile();
        loaded = LoadSkin();
        if (ViewsGone(views))
            return EndChainWithoutSkin();
        if (!loaded)
        {
            GUI::ShowErrorMessage(parent, kDefaultSkinFailed, "Error");
            if (ViewsGone(views))
                return EndChainWithoutSkin();
            // No skin to come: the picture of the one that went gives way
            // to the plain background.
            Isolation().KeepBackdrop(false);
            TakeFactorySizeIfNone();
            return EndChainWithoutSkin();
        }
        store = m_bUseDefaultSkin;
    }
    if (store)
        StoreGlobalSkin(chosen);
    return true;
}

bool CAudioPluginSkinGUI::ShowProvisionalSkin()
{
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    if (settings == nullptr)
        return false;
    // The skin path and the use of the global skin keep what the preset
    // asks for: the record written meanwhile is the preset's.
    const CCharString wanted = m_skinPath;
    char* file = nullptr;
    settings->GetDefaultSkinFile(file);
    m_skinPath = TakeText(file);
    const bool loaded = m_skinPath != wanted && LoadSkin();
    m_skinPath = wanted;
    return loaded;
}

void CAudioPluginSkinGUI::TakeFactorySizeIfNone()
{
    const Core::C2DSize size = SkinWindow().GetSize();
    if (size.width <= 0 || size.height <= 0)
        SkinWindow().SetSize(m_factorySize);
}

void CAudioPluginSkinGUI::StoreGlobalSkin(bool chosenByUser)
{
    // A failure goes to the log (the settings write the line); a global
    // settings file that cannot be read is not written over.
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    if (settings == nullptr)
        return;
    settings->SetSkinFile(m_skinPath.GetString());
    int error = 0;
    if (settings->Save(&error) || !chosenByUser)
        return;
    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    const char* file = paths != nullptr ? paths->GetGlobalSettingsPath() : nullptr;
    const std::string text = std::string("The chosen skin is used, but it could not be saved as the global skin in \"") +
                             (file != nullptr ? file : "") + "\".\n" + Platform::Files::DescribeSaveError(error);
    GUI::ShowErrorMessage(GetNativeHandle(), text.c_str(), "Global Settings Error");
}

// ---------------------------------------------------------------------------
// The record "GUI"

CCharString CAudioPluginSkinGUI::GetStoredSkinPath() const
{
    return StoredPathOf(m_skinPath);
}

CCharString CAudioPluginSkinGUI::StoredPathOf(const CCharString& skinPath) const
{
    CoreUtilities::CFilePath path(skinPath.GetString());
    if (m_dataFolder.GetLength() > 0 && path.MakeRelative(m_dataFolder.GetString()))
        return path;
    return skinPath;
}

CCharString CAudioPluginSkinGUI::AbsolutePathOf(const char* storedPath) const
{
    CoreUtilities::CFilePath path(storedPath);
    if (m_dataFolder.GetLength() > 0)
        path.MakeAbsolute(m_dataFolder.GetString());
    return path;
}

void CAudioPluginSkinGUI::SerializeState(IWriteDataStream& stream) const
{
    stream.WriteBool("useDefault", m_bUseDefaultSkin);
    if (!m_bUseDefaultSkin)
        stream.WriteString("skinFile", GetStoredSkinPath().GetString());
    if (m_pSkinWindow)
    {
        m_pSkinWindow->Serialize(stream);
        return;
    }
    // No skin window yet: what was read for it, or an empty state.
    if (m_pPendingState)
    {
        CopyRecord(*m_pPendingState, stream);
        return;
    }
    const SkinEngine::CSkinModel::CState empty;
    stream.WriteInt("version", 2);
    stream.WriteObject("state", empty);
}

void CAudioPluginSkinGUI::DeSerializeState(const IReadDataStream& stream)
{
    const CCharString previousPath = m_skinPath;
    const bool previousDefault = m_bUseDefaultSkin;

    bool useDefault = m_bUseDefaultSkin;
    const bool hasUseDefault = stream.ReadBool("useDefault", useDefault);
    // Whether the record names the skin path (the global skin's, or a file).
    bool pathRead = false;
    if (hasUseDefault)
        m_bUseDefaultSkin = useDefault;
    if (m_bUseDefaultSkin)
    {
        if (m_connections.GetDefaultSettings() != nullptr)
        {
            m_skinPath = GetGlobalSkinFile();
            pathRead = hasUseDefault;
        }
    }
    else
    {
        char* file = nullptr;
        if (stream.ReadString("skinFile", file) && file != nullptr)
        {
            m_skinPath = AbsolutePathOf(file);
            pathRead = true;
        }
        delete[] file;
    }
    // A chain of fallbacks under way (one of its boxes is up, maybe for an
    // editor closed meanwhile) that ends without a skin puts back only what
    // it changed itself: what this record chose stays.
    if (hasUseDefault)
        m_bChainStartUseDefault = m_bUseDefaultSkin;
    if (pathRead)
        m_chainStartPath = m_skinPath;

    // Another skin for the editor shown: one that fails takes the chain of
    // fallbacks, so that the editor is never left empty.
    if (IsSkinWindowShown() && (m_bUseDefaultSkin != previousDefault || m_skinPath != previousPath))
    {
        SwitchSkin();
        FitIsolationToSkin();
    }
    if (m_pSkinWindow)
    {
        m_pSkinWindow->DeSerialize(stream);
    }
    else
    {
        // Kept for the skin window, made when it is needed.
        std::unique_ptr<CMemDataObject> pending(new CMemDataObject());
        CopyState(stream, *pending);
        m_pPendingState = std::move(pending);
    }
    RefreshSkinShown();
}

void CAudioPluginSkinGUI::KeepLastRecord(bool dequeue)
{
    std::unique_ptr<CMemDataObject> record(new CMemDataObject());
    SerializeState(*record);
    std::lock_guard<std::mutex> guard(m_recordMutex);
    m_pLastRecord = std::move(record);
    m_lastSkinPath = m_skinPath;
    if (dequeue && !m_queuedRecords.empty())
        m_queuedRecords.pop_front();
}

void CAudioPluginSkinGUI::ApplyQueuedRecords()
{
    for (;;)
    {
        // The record stays queued (and so in what other threads read) until
        // the record it leaves is kept; only the holder of the GUI lock
        // removes records, so the front stays put meanwhile.
        const CMemDataObject* record = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_recordMutex);
            if (m_queuedRecords.empty())
                return;
            record = m_queuedRecords.front().get();
        }
        DeSerializeState(*record);
        KeepLastRecord(true);
    }
}

void CAudioPluginSkinGUI::ApplyQueuedAndKeep()
{
    // An operation of no work: its end applies and keeps.
    CBusyScope busy(*this);
}

bool CAudioPluginSkinGUI::MayApplyRecordsNow() const
{
    namespace D = Platform::Display;
    const D::CRunLoop& loop = D::CRunLoop::Get();
    // Another thread has no view on its stack, and the loop's state is not
    // its to read.
    if (!loop.IsLoopThread())
        return true;
    const int depth = loop.GetPumpDepth();
    if (depth == 0)
        return true;
    return m_recordWorkDepth > 0 && depth == 1 && loop.GetCurrentMode() != D::kRunModeModal &&
           !D::CWindow::IsDispatchingInput();
}

void CAudioPluginSkinGUI::ApplyQueuedWhenSafe()
{
    const Core::CAutoLock lock(m_guiLock);
    if (m_busyDepth != 0)
        return;
    if (MayApplyRecordsNow())
    {
        ApplyQueuedAndKeep();
        return;
    }
    // Keeping the record changes nothing that is shown.
    if (!HasQueuedRecords())
        KeepLastRecord(false);
}

bool CAudioPluginSkinGUI::PostRecordWork(std::function<void(CAudioPluginSkinGUI&)> work)
{
    // Without the editor's thread (never opened) the next call that takes
    // the GUI lock does the work, or the first open.
    if (!m_stateInvoker.IsBound())
        return false;
    Platform::Display::CRunLoop::Get().Post([life = m_life, work = std::move(work)] {
        {
            std::lock_guard<std::mutex> lock(life->mutex);
            if (!life->alive)
                return;
            ++life->running;
        }
        // Counted and told to the editor whatever way the work ends.
        struct SRunning
        {
            explicit SRunning(SLife& life) : life(life) { ++life.editor.m_recordWorkDepth; }
            ~SRunning()
            {
                --life.editor.m_recordWorkDepth;
                std::lock_guard<std::mutex> lock(life.mutex);
                --life.running;
                life.ended.notify_all();
            }
            SLife& life;
        } running(*life);
        work(life->editor);
    });
    return true;
}

void CAudioPluginSkinGUI::PostApplyQueued()
{
    PostRecordWork([](CAudioPluginSkinGUI& editor) { editor.ApplyQueuedWhenSafe(); });
}

void CAudioPluginSkinGUI::QueueRecord(const IReadDataStream& stream)
{
    // Nothing queued refers to the caller's stream.
    std::unique_ptr<CMemDataObject> copy(new CMemDataObject());
    CopyRecord(stream, *copy);
    {
        std::lock_guard<std::mutex> guard(m_recordMutex);
        m_queuedRecords.push_back(std::move(copy));
    }
    PostApplyQueued();
}

void CAudioPluginSkinGUI::OnIdle()
{
    if (HasQueuedRecords() && !IsBusy())
        ApplyQueuedWhenSafe();
}

void CAudioPluginSkinGUI::ApplyRecordNow(const IReadDataStream& stream)
{
    CBusyScope busy(*this);
    // Records queued before this one go first; inside an operation of the
    // editor they wait for its end.
    if (m_busyDepth == 1)
        ApplyQueuedRecords();
    DeSerializeState(stream);
}

void CAudioPluginSkinGUI::WriteLastRecord(IWriteDataStream& stream) const
{
    std::lock_guard<std::mutex> guard(m_recordMutex);
    if (m_queuedRecords.empty())
    {
        CopyRecord(*m_pLastRecord, stream);
        return;
    }
    // The record as the editor will hold it once the queued records are
    // applied: their skin choice over the kept one, the newest one's state.
    bool useDefault = true;
    m_pLastRecord->ReadBool("useDefault", useDefault);
    // The skin path that "useDefault" false keeps; unknown after a record
    // that chose the global skin (the editor then takes the global file).
    CCharString path = m_lastSkinPath;
    bool pathKnown = true;
    for (const std::unique_ptr<CMemDataObject>& record : m_queuedRecords)
    {
        record->ReadBool("useDefault", useDefault);
        if (useDefault)
        {
            pathKnown = false;
            continue;
        }
        char* file = nullptr;
        if (record->ReadString("skinFile", file) && file != nullptr)
        {
            path = AbsolutePathOf(file);
            pathKnown = true;
        }
        delete[] file;
    }
    stream.WriteBool("useDefault", useDefault);
    if (!useDefault && pathKnown)
        stream.WriteString("skinFile", StoredPathOf(path).GetString());
    CopyState(*m_queuedRecords.back(), stream);
}

bool CAudioPluginSkinGUI::HasQueuedRecords() const
{
    std::lock_guard<std::mutex> guard(m_recordMutex);
    return !m_queuedRecords.empty();
}

bool CAudioPluginSkinGUI::IsEditorThread() const
{
    return m_editorThread.load() == std::this_thread::get_id();
}

CAudioPluginSkinGUI::SRequestWait::SRequestWait()
    : mayWait(CStateRequestScope::MayWait()),
      deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(mayWait ? kStateRequestTimeoutMs : 0))
{
}

CAudioPluginSkinGUI::SRequestWait::~SRequestWait()
{
    if (waited)
        CStateRequestScope::NoteWaited();
}

bool CAudioPluginSkinGUI::TryLockWhileNoSkin(SRequestWait& wait) const
{
    for (;;)
    {
        // A skin shown, or an operation of the editor's thread (which holds
        // the lock, maybe for a modal loop): not here.
        if (m_bSkinShown.load() || m_busyDepth.load() > 0)
            return false;
        if (m_guiLock.TryLock())
        {
            // Checked again under the lock: a skin may have been shown since.
            if (!m_bSkinShown.load())
                return true;
            m_guiLock.Unlock();
            return false;
        }
        if (std::chrono::steady_clock::now() >= wait.deadline)
            return false;
        wait.waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool CAudioPluginSkinGUI::Serialize(IWriteDataStream& stream) const
{
    auto& self = const_cast<CAudioPluginSkinGUI&>(*this);
    if (IsEditorThread())
    {
        const Core::CAutoLock lock(m_guiLock);
        // A host's request (outside the loop and any operation) has the
        // records queued so far applied and the record kept first. Inside
        // the loop the caller is the editor's own code (an undo snapshot at
        // a gesture's end, maybe in a view's handler or timer), which gets
        // the state as it is shown: applying there could replace the view
        // under it.
        if (m_busyDepth == 0 && MayApplyRecordsNow())
            self.ApplyQueuedAndKeep();
        SerializeState(stream);
        return true;
    }
    SRequestWait wait;
    if (TryLockWhileNoSkin(wait))
    {
        self.ApplyQueuedAndKeep();
        SerializeState(stream);
        m_guiLock.Unlock();
        return true;
    }
    AwaitKeptRecord(wait);
    WriteLastRecord(stream);
    return true;
}

void CAudioPluginSkinGUI::PrepareStateRequest()
{
    if (IsEditorThread() || !m_bSkinShown.load())
        return;
    SRequestWait wait;
    AwaitKeptRecord(wait);
}

void CAudioPluginSkinGUI::AwaitKeptRecord(SRequestWait& wait) const
{
    auto& self = const_cast<CAudioPluginSkinGUI&>(*this);
    // A skin shown and nothing queued: the editor's thread keeps the record
    // at its next pump, and the last saved record is written once it did,
    // or at the bound. While an operation runs, the record kept before it
    // is the answer; queued records are what the editor will hold.
    if (wait.mayWait && !IsBusy() && !HasQueuedRecords())
    {
        auto request = std::make_shared<SSnapshotRequest>();
        // Run or dropped, the waiter goes on.
        struct SFinish
        {
            explicit SFinish(std::shared_ptr<SSnapshotRequest> request) : request(std::move(request)) {}
            ~SFinish() { request->Finish(); }
            std::shared_ptr<SSnapshotRequest> request;
        };
        auto finish = std::make_shared<SFinish>(request);
        const bool posted = self.PostRecordWork([finish](CAudioPluginSkinGUI& editor) {
            editor.ApplyQueuedWhenSafe();
            ++editor.m_recordAnswered;
        });
        if (posted)
        {
            ++m_recordAsked;
            finish.reset();
            request->WaitUntil(wait.deadline);
            wait.waited = true;
        }
    }
}

bool CAudioPluginSkinGUI::DeSerialize(const IReadDataStream& stream)
{
    if (IsEditorThread())
    {
        // Inside an operation of the editor the record applies at once (a
        // preset the operation loads); where a view's code may wait on the
        // stack (its input handler, timer or posted work, a modal run that it
        // started) it waits for the loop (it may replace the skin, and the
        // view with it).
        if (IsBusy() || MayApplyRecordsNow())
            ApplyRecordNow(stream);
        else
            QueueRecord(stream);
        return true;
    }
    SRequestWait wait;
    if (TryLockWhileNoSkin(wait))
    {
        ApplyRecordNow(stream);
        m_guiLock.Unlock();
        return true;
    }
    // Queued for the editor's thread, which applies it at its next pump, or
    // after the operation it runs.
    QueueRecord(stream);
    return true;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
