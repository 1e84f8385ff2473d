#include "Zarvo/SkinEngine/UI/SkinWindow.h"

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/ResourcesManager.h"
#include "Zarvo/Graphics/Graphics2D.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/DynamicObject.h"

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

// The period of the queue of work posted to the GUI thread.
const int kQueuePeriodMs = 50;
// The host window's alpha for an opacity: 0 stays faintly visible.
float HostAlpha(float opacity)
{
    return (220.0f * opacity + 35.5f) / 255.0f;
}

} // namespace

CGUISkinWindow::CGUISkinWindow()
    : GUI::CCustomWidget(0), GUI::CWidgetEventsTarget(GUI::CWidget::GetEventsTarget()),
      GUI::CMouseTarget(&GUI::CWidget::GetMouseTarget()), m_statePoster(&CGUISkinWindow::PostStateChanged, this),
      m_markChanged(&CGUISkinWindow::MarkChanged, this), m_clearChanged(&CGUISkinWindow::ClearChanged, this),
      m_gestureEnded(&CGUISkinWindow::OnGestureEnded, this), m_threadedTimer(&GetThreadInvoker(), false),
      m_timerSerializer(&GetTimerProvider()),
      m_invokerSerializer(&GetThreadInvoker(), &m_timerSerializer, kQueuePeriodMs),
      m_skinData(&m_timerSerializer, &m_invokerSerializer, &m_log), m_parser(&m_log),
      m_factory(&m_log, &m_parser, this, &GUI::CResourcesManager::GetInstance())
{
    m_skinData.GetCaptureStartedEvent().AddListener(&m_clearChanged);
    m_skinData.GetCaptureEndedEvent().AddListener(&m_gestureEnded);
}

CGUISkinWindow::~CGUISkinWindow()
{
    m_skinData.GetCaptureStartedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_clearChanged));
    m_skinData.GetCaptureEndedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_gestureEnded));
    Release();
    delete m_pSizeTarget;
    m_pSizeTarget = nullptr;
    GUI::CResourcesManager::GetInstance().ReleaseResources(false);
    // Nothing may tick into the members while they go.
    m_timerSerializer.SetEnabled(false);
    m_threadedTimer.SetEnabled(false);
}

bool CGUISkinWindow::CreateForSkinFile(GUI::IWidget* parent, const char* path, bool visible)
{
    m_skinFile = path != nullptr ? path : "";
    SetVisible(visible);
    return Create(parent);
}

ISkinModelExposure* CGUISkinWindow::PreParseSkin(const char* path)
{
    const bool parsed = m_factory.PreParse(path);
    const bool clean = parsed && m_log.GetCodeCount(0) == 0;
    if (m_bShowLog)
        ShowReport();
    m_log.Clear();
    return clean ? &m_skinData.GetSkinModel().GetObjectFilter() : nullptr;
}

void CGUISkinWindow::ShowReport()
{
    ShowSkinParsingReport(m_log, static_cast<GUI::IWidget*>(this), m_bShowWarnings, m_bShowInfo);
}

// ---------------------------------------------------------------------------
// The view's life

bool CGUISkinWindow::OnCreate(const GUI::IWindowCreateEvent& event)
{
    m_fOpacity = 1.0f;
    bool result = GUI::CWidgetEventsTarget::OnCreate(event);
    if (result)
    {
        // The period of the queue of posted work, for the skin to read and
        // change.
        auto* queue = new Runtime::CDynamicObject();
        queue->AddInterface(
            new Core::TOwnership<Core::IRefreshTime>(static_cast<Core::IRefreshTime*>(&m_invokerSerializer), 0),
            Runtime::IID_IRefreshTime);
        m_skinData.GetSkinModel().GetAllObjects().Add("model_thread", queue, 1);

        const bool parsed = m_factory.Parse(m_skinFile.GetString());
        const unsigned errors = m_log.GetCodeCount(0);
        if (m_bShowLog)
            ShowReport();
        const Core::C2DSize size = GetSize();
        if (size.width == 0 || size.height == 0)
            SetSize(Core::C2DSize(20, 20));
        result = parsed && errors == 0;
        if (result)
        {
            GUI::CResourcesManager::GetInstance().ReleaseResources(false);
            CSkinModel& model = m_skinData.GetModel();
            model.ApplyState(m_savedState);
            model.GetPersistentChangedEvent().AddListener(&m_statePoster);
            model.GetTrackedChangedEvent().AddListener(&m_markChanged);
            m_log.Clear();
            m_invokerSerializer.Start();
            if (m_skinData.GetRefreshMode() != 0)
                m_threadedTimer.SetEnabled(true);
            ApplyOpacityToHost();
            m_bLoaded = true;
            m_loadedEvent.Notify();
        }
        else
        {
            m_log.Clear();
        }
    }
    m_parser.ResetElementHandlers();
    m_parser.ClearFileCache();
    m_factory.Reset();
    return result;
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event)
{
    if (HasNativeHandle() && m_bLoaded)
        m_skinData.GetModel().GetState(m_savedState);
    GUI::CWidgetEventsTarget::OnDestroy(event);
    Release();
}

void CGUISkinWindow::Release()
{
    m_threadedTimer.SetEnabled(false);
    m_invokerSerializer.Stop();
    m_invokerSerializer.Clear();
    CSkinModel& model = m_skinData.GetModel();
    model.GetPersistentChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_statePoster));
    model.GetTrackedChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_markChanged));
    m_skinData.Reset();
    m_invokerSerializer.Clear();
    if (m_bLoaded)
    {
        m_bLoaded = false;
        m_loadedEvent.Notify();
    }
}

void CGUISkinWindow::OnMovedToWindow(const GUI::IEvent& event)
{
    GUI::CWidgetEventsTarget::OnMovedToWindow(event);
    SetOpacity(m_fOpacity);
}

void CGUISkinWindow::OnSize(const GUI::ISizeEvent& event)
{
    GUI::CWidgetEventsTarget::OnSize(event);
    if (m_pSizeTarget != nullptr)
        m_pSizeTarget->SetSize(GetSize());
}

// ---------------------------------------------------------------------------
// Settings

void CGUISkinWindow::SetRefreshPriority(int priority)
{
    if (priority == m_skinData.GetRefreshMode())
        return;
    m_skinData.SetRefreshMode(priority);
    m_timerSerializer.SetEnabled(false);
    if (priority == 1 || priority == 2)
        m_timerSerializer.SetTimerProvider(&m_threadedTimer);
    else
        m_timerSerializer.SetTimerProvider(&GetTimerProvider());
    m_timerSerializer.SetEnabled(true);
}

void CGUISkinWindow::SetSizeTarget(Graphics::I2DGraphics* graphics)
{
    if (graphics == m_pSizeTarget)
        return;
    delete m_pSizeTarget;
    m_pSizeTarget = graphics;
    if (m_pSizeTarget != nullptr)
        m_pSizeTarget->SetSize(GetSize());
    InvalidateAll();
}

void CGUISkinWindow::SetOpacity(float opacity)
{
    const float previous = m_fOpacity;
    m_fOpacity = opacity;
    if (GetParentWindow() == nullptr)
        return;
    ApplyOpacityToHost();
    if (opacity != previous)
        m_opacityChangedEvent.Notify();
}

float CGUISkinWindow::GetOpacity() const
{
    GUI::NativeWindowHandle window = GetParentWindow();
    if (window != nullptr && GUI::IsWindowOpaque(window))
        return 1.0f;
    return m_fOpacity;
}

void CGUISkinWindow::ApplyOpacityToHost()
{
    if (GUI::NativeWindowHandle window = GetParentWindow())
        GUI::SetWindowOpacity(window, HostAlpha(m_fOpacity));
}

// ---------------------------------------------------------------------------
// State changes and undo snapshots

void CGUISkinWindow::PostStateChanged()
{
    if (!HasNativeHandle())
        return;
    GetThreadInvoker().InvokeAsync(new Core::TCommand<CGUISkinWindow>(&CGUISkinWindow::RaiseStateChanged, this),
                                   true);
}

void CGUISkinWindow::RaiseStateChanged()
{
    m_stateChangedEvent.Notify();
}

void CGUISkinWindow::MarkChanged()
{
    m_bChangedDuringGesture = true;
}

void CGUISkinWindow::ClearChanged()
{
    m_bChangedDuringGesture = false;
}

void CGUISkinWindow::OnGestureEnded()
{
    if (!m_bChangedDuringGesture)
        return;
    m_bChangedDuringGesture = false;
    if (m_pHistoryManager != nullptr)
        m_pHistoryManager->SaveState();
}

// ---------------------------------------------------------------------------
// Mouse

void CGUISkinWindow::OnLeftClick(const GUI::IMouseEvent& event)
{
    // Control held: the context menu, as a right click.
    if (event.IsModifierDown(GUI::kModifierControl) && m_pContextMenuCommand != nullptr)
    {
        m_pContextMenuCommand->Execute();
        return;
    }
    GUI::CMouseTarget::OnLeftClick(event);
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent& event)
{
    if (m_pContextMenuCommand != nullptr)
    {
        m_pContextMenuCommand->Execute();
        return;
    }
    GUI::CMouseTarget::OnRightClick(event);
}

// ---------------------------------------------------------------------------
// Saved state

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (HasNativeHandle() && m_bLoaded)
        m_skinData.GetModel().GetState(m_savedState);
    const int version = 2;
    stream.WriteInt("version", version);
    stream.WriteObject("state", m_savedState);
    return true;
}

bool CGUISkinWindow::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    const bool read = stream.ReadInt("version", version);
    if (version <= 1)
    {
        m_savedState.DeSerialize(stream);
    }
    else if (!stream.ReadObject("state", m_savedState))
    {
        m_savedState.Clear();
    }
    // Loading a state is no edit: no undo snapshot for it.
    CSkinModel& model = m_skinData.GetModel();
    model.GetTrackedChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_markChanged));
    model.ApplyState(m_savedState);
    if (m_bLoaded)
        model.GetTrackedChangedEvent().AddListener(&m_markChanged);
    return read;
}

} // namespace SkinEngine
} // namespace Zarvo
