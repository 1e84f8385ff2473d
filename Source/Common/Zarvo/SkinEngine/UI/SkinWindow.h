#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/Serialization/HistoryManager.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"
#include "Zarvo/SkinEngine/UI/GUISkinData.h"
#include "Zarvo/SkinEngine/UI/SkinUI.h"
#include "Zarvo/SkinEngine/UI/SkinUIFactory.h"
#include "Zarvo/System/ThreadInvokerSerializer.h"
#include "Zarvo/System/ThreadedTimer.h"
#include "Zarvo/System/TimerSerializer.h"

#include <memory>

namespace Zarvo
{
namespace SkinEngine
{

// The native widget that hosts one loaded skin. The skin file is parsed each
// time the widget's view is created and everything built from it is released
// each time the view is destroyed; the persistent values of the skin model
// survive in between as the saved state (written and read with Serialize and
// DeSerialize: "version" 2 and the object "state").
//
// While a skin is loaded the window runs its periodic work on one timer
// serializer (the widget's run-loop timers, or a timer thread for the
// "normal" and "high" refresh priorities) and the work posted to the GUI
// thread on one queue drained every 50 ms ("model_thread" in the skin model
// changes that period). A skin-wide gesture that changed a history-relevant
// object ends in one undo snapshot of the history manager. Right click, or
// Control + left click, runs the context-menu command.
//
// GUI thread only.
class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       public GUI::CWidgetEventsTarget,
                       public GUI::CMouseTarget
{
public:
    CGUISkinWindow();
    ~CGUISkinWindow() override;

    CGUISkinWindow(const CGUISkinWindow&) = delete;
    CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;

    // Stores the file, sets the visibility and creates the view inside the
    // parent, which parses the skin; answers the creation's answer (false
    // when the skin did not load).
    bool CreateForSkinFile(GUI::IWidget* parent, const char* path, bool visible);
    // The pre-parse of the file: the skin model's object filter (what the
    // skin refers to) when the pass succeeded without an error entry, else
    // null. Shows the parse report when the log is shown.
    ISkinModelExposure* PreParseSkin(const char* path);

    // --- Saved state ---
    // "version" 2 and "state"; the skin model's state is captured first when
    // the view exists.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // "version" 1 or less: the state's fields beside "version"; from 2 on the
    // object "state" (an unreadable one empties the saved state). The state
    // is then applied without counting as an edit. Answers whether
    // "version" was read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const CSkinModel::CState& GetSavedState() const { return m_savedState; }

    // --- ISkinWindow and the texts the SKIN element fills ---
    void SetAuthor(const char* text) override { m_author = text; }
    void SetComment(const char* text) override { m_comment = text; }
    void SetName(const char* text) override { m_name = text; }
    void SetLanguageVersion(const char* text) override { m_languageVersion = text; }
    void SetEngineVersion(const char* text) override { m_engineVersion = text; }
    const char* GetAuthor() const { return m_author.GetString(); }
    const char* GetComment() const { return m_comment.GetString(); }
    const char* GetName() const { return m_name.GetString(); }
    const char* GetLanguageVersion() const { return m_languageVersion.GetString(); }
    const char* GetEngineVersion() const { return m_engineVersion.GetString(); }
    // Unchanged modes do nothing; otherwise the timer serializer moves to
    // the timer thread (1, 2) or the widget's run-loop timers (others).
    void SetRefreshPriority(int priority) override;
    ISkinUI& GetSkinUI() override { return m_skinData; }
    void SetShowInfo(bool show) override { m_bShowInfo = show; }
    void SetShowWarnings(bool show) override { m_bShowWarnings = show; }
    void SetShowLog(bool show) { m_bShowLog = show; }
    // The window draws it as its background at its own size; takes it over.
    void SetSizeTarget(Graphics::I2DGraphics* graphics) override;
    // Stores the value; inside a host window that window's alpha becomes
    // (220 x + 35.5) / 255, and a change raises the opacity-changed event.
    void SetOpacity(float opacity) override;
    // 1 inside a fully opaque host window, else the stored value.
    float GetOpacity() const override;
    Core::IEventProvider& GetOpacityChangedEvent() { return m_opacityChangedEvent; }
    bool IsLoaded() const override { return m_bLoaded; }
    Core::IEventProvider& GetLoadedEvent() override { return m_loadedEvent; }
    // Raised on the GUI thread after a persistent object changed.
    Core::IEventProvider& GetStateChangedEvent() { return m_stateChangedEvent; }

    // --- What the owner connects ---
    void SetHistoryManager(Serialization::IHistoryManager* manager) { m_pHistoryManager = manager; }
    void SetContextMenuCommand(Core::ICommand* command) { m_pContextMenuCommand = command; }
    // Posts the state-changed notification (subscribe it to what counts as
    // a state change).
    Core::ICommand& GetStateChangedPoster() { return m_statePoster; }
    // Marks a history-relevant change of the running gesture (subscribe it
    // to what counts as an edit).
    Core::ICommand& GetMarkChangedCommand() { return m_markChanged; }
    CSkinModel& GetSkinModel() { return m_skinData.GetModel(); }
    CoreUtilities::CMemMessageLog& GetMessageLog() { return m_log; }

    // --- CWidget ---
    bool DoCreate(GUI::IWidget* parent) override { return CreateInParent(parent); }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    GUI::IMouseTarget& GetMouseTarget() override { return *this; }
    Graphics::I2DGraphics* GetGraphics() override { return m_pSizeTarget; }

    // --- Events seen first ---
    // Parses the skin and, when it loaded without error, starts it.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    void OnMovedToWindow(const GUI::IEvent& event) override;
    void OnSize(const GUI::ISizeEvent& event) override;
    void OnLeftClick(const GUI::IMouseEvent& event) override;
    void OnRightClick(const GUI::IMouseEvent& event) override;

private:
    // The release sequence of a view's end (also run by the destructor).
    void Release();
    void PostStateChanged();
    void RaiseStateChanged();
    void MarkChanged();
    void ClearChanged();
    void OnGestureEnded();
    void ApplyOpacityToHost();
    void ShowReport();

    CoreUtilities::CMemMessageLog m_log;
    Graphics::I2DGraphics* m_pSizeTarget = nullptr;
    Core::TCommand<CGUISkinWindow> m_statePoster;
    Core::TCommand<CGUISkinWindow> m_markChanged;
    Core::TCommand<CGUISkinWindow> m_clearChanged;
    Core::TCommand<CGUISkinWindow> m_gestureEnded;
    bool m_bChangedDuringGesture = false;
    Core::CCharString m_author;
    Core::CCharString m_name;
    Core::CCharString m_comment;
    Core::CCharString m_languageVersion;
    Core::CCharString m_engineVersion;
    Core::CCharString m_skinFile;
    bool m_bShowWarnings = true;
    bool m_bShowInfo = false;
    bool m_bShowLog = true;
    bool m_bLoaded = false;
    Core::CEventProvider m_loadedEvent;
    Core::CEventProvider m_stateChangedEvent;
    Core::CEventProvider m_opacityChangedEvent;
    System::CThreadedTimer m_threadedTimer;
    System::CTimerSerializer m_timerSerializer;
    System::CThreadInvokerSerializer m_invokerSerializer;
    CGUISkinData m_skinData;
    CSkinParser m_parser;
    CSkinUIFactory m_factory;
    float m_fOpacity = 1.0f;
    Serialization::IHistoryManager* m_pHistoryManager = nullptr;
    Core::ICommand* m_pContextMenuCommand = nullptr;
    // Captured from the model by Serialize, which is const.
    mutable CSkinModel::CState m_savedState;
};

} // namespace SkinEngine
} // namespace Zarvo
