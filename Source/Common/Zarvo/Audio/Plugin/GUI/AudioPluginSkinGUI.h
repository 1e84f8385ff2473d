#pragma once

#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Lock.h"
#include "Zarvo/DataModel/Objects/ActionWrapper.h"
#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/Native/ThreadInvoker.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/SkinEngine/UI/SkinWindow.h"
#include "Zarvo/System/CriticalSection.h"

#include <atomic>
#include <condition_variable>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The plug-in's editor: one skin window inside one isolation widget (the one
// view given to the host). The skin is the global one (the global settings'
// skin file) or the preset's own; it is loaded when the editor opens, with
// a chain of fallbacks (another file chosen by the user, the global skin,
// the factory default skin) and message boxes on the way. Before a skin is
// built, the plug-in's objects and the editor's actions that the skin
// refers to are published into its model ("dsp.input0", "Undo", ...).
//
// The editor's record in the plug-in state ("GUI"): "useDefault", the
// preset's "skinFile" when it has its own (relative to the data folder when
// the file lies inside it), then the skin window's "version" and "state".
//
// Threads: everything runs on the editor's thread (the thread that opens
// the editor), but Serialize and DeSerialize, which may come from any
// thread. What the editor's thread does to the editor (opening, closing,
// the commands, a record applied) runs busy, under the GUI lock; such an
// operation may run modal loops. On the editor's thread the record is read
// and written at once. From another thread: while no skin is shown and no
// operation runs, at once under the GUI lock; otherwise DeSerialize queues
// a copy of the record, which the editor's thread applies at its next pump
// or when the operation that runs has ended (so that the operation does not
// overwrite it), and Serialize writes the last saved record (with the
// queued records over it) after asking the editor's thread for a fresh one
// when a skin is shown and nothing is queued, waiting at most
// kStateRequestTimeoutMs. That wait happens once per request of the host
// (CStateRequestScope), and never for a request that may not wait; the
// host adapter has it made (PrepareStateRequest) before it takes its
// program lock, so that no holder of that lock waits for the editor's
// thread, which may itself wait for the lock to change the plug-in state.
// Neither holds the GUI lock while waiting.

class CAudioPluginSkinGUI : public IPluginGUI
{
public:
    // How long a request from another thread waits for the editor's thread.
    static constexpr int kStateRequestTimeoutMs = 1000;
    // How long the editor's end on another thread waits for record work
    // that runs on the editor's thread before it says so in the log.
    static constexpr int kEditorEndWaitMs = 2000;

    // `factorySize`: the editor's size while no skin ever gave it one (a
    // first open where every fallback failed), the product's default
    // editor size.
    explicit CAudioPluginSkinGUI(const Core::C2DSize& factorySize = Core::C2DSize());
    ~CAudioPluginSkinGUI() override;

    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;

    // --- IPluginGUI ---
    // The skin refreshes on its own timers and the host's idle pumps the run
    // loop; records that arrived while a widget's modal run was open (a
    // pop-up menu) are applied here.
    void OnIdle() override;
    void SetConnections(const IPluginGUIConnections* connections) override;
    // Null answers false. With the views made already they only move into
    // the new parent; otherwise they are made there and the skin is loaded
    // with its fallbacks (true also when nothing loaded).
    bool Open(void* parentView) override;
    void Close() override;
    void SetVisible(bool visible) override;
    void SetRect(int left, int top, int right, int bottom) override;
    void Redraw() override;
    // The skin window's size (its last known one while nothing is shown,
    // the factory size where no skin ever gave one).
    void GetSize(int& width, int& height) const override;
    const char* GetText() const override { return ""; }
    void* GetNativeHandle() override { return m_pIsolation ? m_pIsolation->GetNativeHandle() : nullptr; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChangedEvent; }
    Core::IEventProvider& GetStateChangedEvent() override { return m_stateChangedEvent; }
    // 1 while no skin window exists.
    float GetOpacity() const override { return m_pSkinWindow ? m_pSkinWindow->GetOpacity() : 1.0f; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return SkinWindow().GetOpacityChangedEvent(); }
    // From another thread, while a skin is shown: asks the editor's thread
    // to keep its record and waits for it as Serialize would, once per
    // request; nothing on the editor's thread.
    void PrepareStateRequest() override;
    // How many requests of other threads asked the editor's thread to keep
    // its record (counted once the ask is posted), and how many of those the
    // editor's thread answered by running it: the two match after any turn
    // of the run loop that began once the asks were counted.
    struct SRecordAsks
    {
        uint64_t asked = 0;
        uint64_t answered = 0;
    };
    SRecordAsks GetRecordAsks() const { return SRecordAsks{m_recordAsked.load(), m_recordAnswered.load()}; }

    // --- The record "GUI" ---
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // The record's work itself, on the editor's thread.
    void SerializeState(Serialization::IWriteDataStream& stream) const;
    void DeSerializeState(const Serialization::IReadDataStream& stream);

    // --- Skin loading ---
    // Loads the skin path into the skin window, no fallback.
    bool LoadSkin();
    // Asks the user for a skin file until one loads or the user cancels.
    bool ChooseSkinFile();
    // The whole chain: the skin (or the global skin), a file the user
    // chooses, the global skin, the factory default skin.
    bool LoadSkinWithFallbacks();
    // Another skin path (or choice of the global skin) for the editor shown:
    // loaded as it is, with the chain after the first step when it fails.
    bool SwitchSkin();

    // --- Editor commands ---
    // The pop-up menu at the pointer over the skin window: factory presets,
    // the skin choice, undo and redo, preset files, settings, the manual,
    // the web pages and the about box. Nothing while no skin is shown (a
    // request posted before the editor closed).
    void OpenMenu();
    // Preset files: the whole plug-in state under the root "Preset" (only
    // with a plug-in state). Loading runs after the event that asked for it
    // and takes an undo snapshot, failed or not.
    void LoadPresetFile();
    void SavePresetFile();
    // Applies the factory preset of the index and takes an undo snapshot;
    // nothing for an index out of range.
    void ApplyFactoryPreset(int index);
    // Back to the global skin (nothing when it is shown already).
    void UseGlobalSkin();
    // Asks for a skin file that becomes the preset's own skin.
    void SetPresetSkin();
    // The about box, modal, over the skin window.
    void DisplayAbout();
    // The about box's title and text.
    Core::CCharString GetAboutTitle() const;
    Core::CCharString GetAboutText() const;
    // The manual ("manual.pdf" in the data folder) and the maker's web
    // pages, handed to the desktop's opener; failures are not reported.
    void OpenManual();
    void OpenWebsite();
    void OpenSkinsWebsite();
    // The product page and the skins page: the maker's web address (the
    // product information's comment) and "/?plugin" or "/Skins/?plugin";
    // empty without product information.
    Core::CCharString GetWebPage(const char* path) const;
    // The preset's settings and the global settings in the settings dialog.
    void EditPresetSettings();
    void EditGlobalSettings();
    // The global MIDI mappings become the preset's, which then follows them.
    void ResetPresetMIDISettings();

    bool IsUsingDefaultSkin() const { return m_bUseDefaultSkin; }
    const char* GetSkinPath() const { return m_skinPath.GetString(); }
    const char* GetDataFolder() const { return m_dataFolder.GetString(); }
    // The skin window, made on first use.
    SkinEngine::CGUISkinWindow& GetSkinWindow() { return SkinWindow(); }
    GUI::CIsolationWidget& GetIsolationWidget() { return Isolation(); }
    // The actions that a skin reaches by name (null for undo and redo
    // without a history manager).
    DataModel::Objects::IConstAction* GetAction(const char* name);

private:
    // What the editor's thread does to the editor (Open, Close,
    // SetConnections, the commands, a record applied) runs marked busy,
    // under the GUI lock. A record that another thread hands over meanwhile
    // (a modal box or dialog pumps the run loop) waits in the queue, and the
    // record that other threads read is the one kept before: the outermost
    // scope, once the work is done, applies the queued records in their
    // order and keeps the record as the editor then holds it. Each scope is
    // a command for the connections' command listener (the one connected
    // as it began), so that the host hears what the operation changed once,
    // as its outermost scope ends.
    class CBusyScope
    {
    public:
        explicit CBusyScope(CAudioPluginSkinGUI& editor);
        ~CBusyScope();
        CBusyScope(const CBusyScope&) = delete;
        CBusyScope& operator=(const CBusyScope&) = delete;

    private:
        CAudioPluginSkinGUI& m_editor;
        Core::CAutoLock m_lock;
        ICommandListener* const m_pCommands;
    };

    // A command that the user runs (a menu item, a dialog, a factory
    // preset, a preset file, undo and redo): busy, and first the undo
    // history's current step takes the state as it is now, with what the
    // host changed on its own since (automation, a program, a chunk). The
    // command's snapshot then compares with the state the command found: a
    // command that changes nothing adds no step and tells the host nothing,
    // and an undo after it takes back the user's own last change.
    class CCommandScope : public CBusyScope
    {
    public:
        explicit CCommandScope(CAudioPluginSkinGUI& editor);
    };
    // The undo history as the editor's Undo and Redo actions reach it: an
    // undo or a redo runs as a command of the editor, so that the editor's
    // record it restores holds (applied, not queued) before the host is
    // told, as the command ends. The rest goes straight to the history of
    // the connections.
    class CCommandHistory : public Serialization::IHistoryManager
    {
    public:
        explicit CCommandHistory(CAudioPluginSkinGUI& editor) : m_editor(editor) {}
        bool CanRedo() const override;
        bool CanUndo() const override;
        void Redo() override;
        void Undo() override;
        void SaveState() override;
        void UpdateCurrent() override;
        void Clear() override;
        Core::IEventProvider& GetRedoChangedEvent() override;
        Core::IEventProvider& GetUndoChangedEvent() override;

    private:
        Serialization::IHistoryManager* History() const { return m_editor.m_connections.GetHistoryManager(); }

        CAudioPluginSkinGUI& m_editor;
        // Raised never: the events while no history is connected.
        Core::CEventProvider m_noEvent;
    };

    void OnSkinSizeChanged();
    void NotifySizeChanged();
    // A mapping published into the skin was changed: while a gesture of the
    // skin runs, the preset stops following the global mappings.
    void OnMIDIInputChanged();
    void OnMIDIOutputChanged();
    // Runs the settings dialog over the working copies; true when the user
    // confirmed. Preset dialog: with the four use-global flags; global
    // dialog: without them.
    struct SSettingsCopies;
    bool RunSettingsDialog(SSettingsCopies& copies, bool presetDialog);
    // After a skin was loaded by a command: the isolation view follows the
    // skin window's size.
    void FitIsolationToSkin();
    // An undo snapshot, when a history manager is connected.
    void SaveUndoState();
    // The undo history's current step takes the state as it is now (when a
    // history manager is connected): as a command begins, and where a
    // command's modal run (a dialog, a box) has ended before the command
    // changes anything, so that what the host changed meanwhile (its
    // automation goes on under a dialog) counts as the host's, not as the
    // command's.
    void TakeStateAsCurrent();
    // Tells the command listener, when one is connected, that the editor's
    // record changed without an undo snapshot.
    void TellStateChanged();
    // Destroys the views; the skin window keeps its saved state.
    void DestroyViews();
    // The skin path as the record writes it: relative to the data folder
    // when the file lies inside it.
    Core::CCharString GetStoredSkinPath() const;
    // The global skin file of the default settings (empty without them).
    Core::CCharString GetGlobalSkinFile() const;
    // The same from the global settings file as it is now.
    Core::CCharString GetFreshGlobalSkinFile() const;
    // The chain of fallbacks after the skin path was tried (`loaded` tells
    // how that went). The one owner of the pending chain: it leaves the
    // chain for the open when no one can answer, and any call that finds a
    // skin loaded, or runs the chain, ends it. Stores the global skin only
    // when the user chose one or a skin stands in for the global skin that
    // failed.
    // `views`: the views' generation when the chain began; a close since
    // (the views destroyed) ends the chain. A chain that ends without a skin
    // (every fallback failed, or the editor closed) leaves the skin choice as
    // it was when the chain began (BeginChain) and stores nothing.
    bool RunFallbacks(bool loaded, unsigned views);
    // Notes the skin choice as a chain of fallbacks begins, before the chain
    // touches it.
    void BeginChain();
    // Puts back the skin choice that BeginChain noted; false, the answer of a
    // chain that ends without a skin.
    bool EndChainWithoutSkin();
    bool ViewsGone(unsigned generation) const { return m_viewsGeneration != generation; }
    // Where no one can answer a box or a dialog (the early build of the
    // host's size request), a skin that fails leaves the rest of the chain
    // for the open in a window of the host: meanwhile the factory default
    // skin is shown, for the size and behind the chain's boxes, without
    // becoming the preset's or the global choice.
    bool ShowProvisionalSkin();
    // Where no skin ever gave the skin window a size, it takes the factory
    // size, so that the host gives the plain background its room.
    void TakeFactorySizeIfNone();
    // Stores the skin shown as the global skin. A failure goes to the log;
    // for a skin the user chose it is also shown in a box with its reason
    // (the choice is used until the host quits), while the factory default
    // that stands in for a failed global skin was asked for by no one.
    void StoreGlobalSkin(bool chosenByUser);
    // The form of a skin path in the record, and back.
    Core::CCharString StoredPathOf(const Core::CCharString& skinPath) const;
    Core::CCharString AbsolutePathOf(const char* storedPath) const;
    // Keeps the record as it is now for Serialize from other threads; with
    // `dequeue`, the queued record that was applied to get there goes in
    // the same step.
    void KeepLastRecord(bool dequeue);
    // Applies the queued records in their order (GUI lock held, busy).
    void ApplyQueuedRecords();
    // Applies the queued records and keeps the record (GUI lock held, not
    // busy).
    void ApplyQueuedAndKeep();
    // Whether queued records may be applied now. Applying may switch the
    // skin and delete its views, so never while the code of a view may wait
    // on the stack: that is while the run loop runs anything but the
    // editor's own record work at its top level (a view's input handling,
    // timer or posted work, a modal run that a view started). It holds for
    // a call from outside the loop (a host's request), for the editor's own
    // record work run by the loop's top-level pump, and on another thread
    // (one that took the GUI lock while no skin is shown, which has no view
    // on its stack). The one test every decision on queued records makes.
    bool MayApplyRecordsNow() const;
    // From the run loop: applies the queued records and keeps the record,
    // unless an operation of the editor runs or MayApplyRecordsNow says no (the
    // records then wait for the operation's end, the loop's next turn or the
    // host's next idle).
    void ApplyQueuedWhenSafe();
    // Has the editor's thread do the work at its next turn, unless the
    // editor has ended by then (dropped unrun, the work is destroyed); false
    // while the editor's thread is not known. Posted on the run loop, not
    // through the state invoker: that one holds its own lock while a command
    // runs, and an operation's modal run, under the GUI lock, runs its
    // commands, so work that takes the GUI lock would take the two locks in
    // both orders.
    bool PostRecordWork(std::function<void(CAudioPluginSkinGUI&)> work);
    // Has the editor's thread apply the queued records at its next turn.
    void PostApplyQueued();
    // Queues a copy of the record for the editor's thread.
    void QueueRecord(const Serialization::IReadDataStream& stream);
    // Applies a record at once (editor's thread, or GUI lock held while no
    // skin is shown), after the records queued before it.
    void ApplyRecordNow(const Serialization::IReadDataStream& stream);
    // The last saved record with the queued records over it.
    void WriteLastRecord(Serialization::IWriteDataStream& stream) const;
    bool HasQueuedRecords() const;
    bool IsBusy() const { return m_busyDepth.load() > 0; }
    // Whether the caller may do the record's work at once.
    bool IsEditorThread() const;
    // What one request of the host on another thread may wait for the
    // editor's thread: one wait per request, up to kStateRequestTimeoutMs,
    // none for a request that may not wait (the audio thread's, or one that
    // waited already). A request that waited says so as it ends.
    struct SRequestWait
    {
        SRequestWait();
        ~SRequestWait();
        SRequestWait(const SRequestWait&) = delete;
        SRequestWait& operator=(const SRequestWait&) = delete;
        const bool mayWait;
        const std::chrono::steady_clock::time_point deadline;
        bool waited = false;
    };
    // From another thread, a skin shown: unless an operation runs or
    // records are queued, has the editor's thread keep its record at its
    // next turn and waits for that until the request's deadline.
    void AwaitKeptRecord(SRequestWait& wait) const;
    // From another thread: takes the GUI lock while no skin is shown and no
    // operation runs, trying until the request's deadline; false (lock not
    // held) otherwise.
    bool TryLockWhileNoSkin(SRequestWait& wait) const;
    void RefreshSkinShown();
    SkinEngine::CGUISkinWindow& SkinWindow() const;
    GUI::CIsolationWidget& Isolation();
    void ConnectSkinWindow();
    bool IsSkinWindowShown() const { return m_pSkinWindow && m_pSkinWindow->HasNativeHandle(); }

    bool m_bUseDefaultSkin = true;
    const Core::C2DSize m_factorySize;
    // The boxes of an editor built before any window of the host shows it
    // (the early build of the host's size request): no one could answer
    // them then; they show once the editor opens in the host's window, and
    // go with a close.
    std::vector<GUI::SKeptMessage> m_keptMessages;
    // The skin shown is the provisional one of ShowProvisionalSkin: the open
    // in a window of the host goes on with the chain from the skin that
    // failed (the kept boxes, then the next step), over the provisional skin.
    // Set and cleared by RunFallbacks alone.
    bool m_bChainPending = false;
    // The skin choice (skin path and use of the global skin) as the chain of
    // fallbacks under way, or pending, found it: a chain that ends without a
    // skin puts it back, so that the record keeps naming what the preset or
    // the user chose, not a fallback that failed. A record applied while the
    // chain runs (the host's chunk or program) replaces what it names here.
    Core::CCharString m_chainStartPath;
    bool m_bChainStartUseDefault = true;
    // Counts the destructions of the views (a close): a chain of fallbacks
    // that finds it changed has lost the editor it ran for.
    unsigned m_viewsGeneration = 0;
    Core::CCharString m_skinPath;
    Core::CCharString m_dataFolder;
    Core::TCommand<CAudioPluginSkinGUI> m_sizeFollower;
    Core::TCommand<CAudioPluginSkinGUI> m_sizeNotifier;
    Core::CEventProvider m_sizeChangedEvent;
    Core::CEventProvider m_stateChangedEvent;
    Core::TCommand<Core::CEventProvider> m_stateForwarder;
    // Made when the editor is first shown or its record first read with
    // values: a skin window sets up fonts (and the text layer its worker
    // threads), which a host that only scans the plug-in should not pay for.
    mutable std::unique_ptr<SkinEngine::CGUISkinWindow> m_pSkinWindow;
    // Made with the first view, like the skin window: a widget reaches the
    // display layer, which a scanned plug-in does not need.
    std::unique_ptr<GUI::CIsolationWidget> m_pIsolation;
    CGUIConnections m_connections;
    // Work posted to the editor's thread (bound when the editor opens): the
    // asynchronous actions and the record's hand-over between threads.
    mutable GUI::COSXThreadInvoker m_stateInvoker;
    DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_menuAction;
    DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_loadPresetAction;
    DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_savePresetAction;
    DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_aboutAction;
    DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_manualAction;
    DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_webSiteAction;
    DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_resetMIDIAction;
    Core::TCommand<CAudioPluginSkinGUI> m_MIDIInputGuard;
    Core::TCommand<CAudioPluginSkinGUI> m_MIDIOutputGuard;
    CCommandHistory m_commandHistory{*this};
    using CHistoryAction = DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager>;
    std::unique_ptr<CHistoryAction> m_pUndoAction;
    std::unique_ptr<CHistoryAction> m_pRedoAction;
    // The GUI lock. The editor's thread takes it both after the plug-in's
    // program lock (a host's request made on the editor's thread) and
    // before it (an operation that changes the plug-in state), which a lock
    // checker reports as an inversion; it cannot deadlock, because every
    // other thread that holds the program lock only tries the GUI lock
    // (TryLockWhileNoSkin), and no other thread waits for the program lock
    // while it holds the GUI lock. The threads suite of the editor tells
    // ThreadSanitizer so.
    mutable System::CCriticalSection m_guiLock;
    // What posted record work shares with the editor: whether the editor
    // still lives, and how many pieces of work run now (the editor's end on
    // another thread waits for them), under its mutex.
    struct SLife
    {
        explicit SLife(CAudioPluginSkinGUI& editor) : editor(editor) {}
        CAudioPluginSkinGUI& editor;
        std::mutex mutex;
        std::condition_variable ended;
        bool alive = true;
        int running = 0;
    };
    // The editor's own record work that the loop runs now (loop's thread
    // only).
    int m_recordWorkDepth = 0;
    const std::shared_ptr<SLife> m_life{std::make_shared<SLife>(*this)};

    // The hand-over of the record between threads.
    std::atomic<std::thread::id> m_editorThread{};
    // Whether the skin window has a view; written under the GUI lock.
    std::atomic<bool> m_bSkinShown{false};
    // Nesting of the editor's operations (changed under the GUI lock; read
    // by other threads as a hint).
    std::atomic<int> m_busyDepth{0};
    // GetRecordAsks' counts.
    mutable std::atomic<uint64_t> m_recordAsked{0};
    std::atomic<uint64_t> m_recordAnswered{0};
    // Guards the last saved record and the queued records.
    mutable std::mutex m_recordMutex;
    // The last saved record, written by SerializeState's form, and the skin
    // path when it was kept.
    std::unique_ptr<Serialization::CMemDataObject> m_pLastRecord;
    Core::CCharString m_lastSkinPath;
    // Records handed over by other threads, oldest first, not yet applied.
    std::deque<std::unique_ptr<Serialization::CMemDataObject>> m_queuedRecords;
    // "version" and "state" read while no skin window existed, handed to it
    // when it is made (editor's thread, or under the GUI lock).
    std::unique_ptr<Serialization::CMemDataObject> m_pPendingState;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
