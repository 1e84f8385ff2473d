#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/UI/SkinUI.h"

#include <vector>

namespace Zarvo
{
namespace SkinEngine
{

// The skin data behind ISkinUI: owns the skin's model and keeps what the
// builder made for the skin so that it is disconnected and destroyed
// together (see ISkinUI). GUI thread only; null entries are skipped.
class CGUISkinData : public virtual ISkinUI
{
public:
    // The model is built on the three arguments (none is owned).
    CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                 Core::IMessageLog* log);
    // Reset, then the members.
    ~CGUISkinData() override;

    CGUISkinData(const CGUISkinData&) = delete;
    CGUISkinData& operator=(const CGUISkinData&) = delete;

    // --- IConstCapture: the skin-wide gesture ---
    Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStarted; }
    Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEnded; }
    bool IsCapturing() const override { return m_nGestures > 0; }

    // --- ISkinUI ---
    void AddFontFile(const char* path) override;
    void AddNativeWidget(GUI::IWidget* widget) override;
    void AddLightWidget(GUI::ILightWidget* widget) override;
    void AddTooltip(GUI::IChildCreate* tooltip) override;
    void AddLayoutCell(Layout::ILayoutCell* cell) override;
    void AddTableRow(Layout::ITableLayoutRow* row) override;
    void AddDisconnectCommand(Core::ICommand* command) override;
    void AddCaptureSource(Core::IConstCapture* source) override;
    void RemoveCaptureSource(Core::IConstCapture* source) override;
    void AddChildSkinUI(ISkinUI* child) override;
    void RemoveChildSkinUI(ISkinUI* child) override;
    int GetRefreshMode() const override { return m_nRefreshMode; }
    void SetRefreshMode(int mode) override { m_nRefreshMode = mode; }
    ISkinModel& GetSkinModel() override { return m_model; }
    // In this order: the layout cells, last first, are marked not attached;
    // the model disconnects its objects; the layout cells, last first, are
    // detached from their parents; the light widgets, last first, are removed from
    // their parents; the disconnect commands run once each, in order, and
    // are deleted. Widgets, rows, fonts and capture sources stay.
    void DisconnectAll() override;
    void Disconnect() override { DisconnectAll(); }
    void CancelPendingOpens(ISkinWidgetOpenList& list) override;

    CSkinModel& GetModel() { return m_model; }
    // The tooltips kept, in the order they were added.
    const std::vector<GUI::IChildCreate*>& GetTooltips() const { return m_tooltips; }
    const CSkinModel& GetModel() const { return m_model; }

    // Lets go of everything, in this order: capture sources and child skin
    // data are unhooked and the gesture count drops to 0 silently;
    // DisconnectAll; the tooltips are deleted, last first; the model is
    // cleared (the published properties go before what they point into);
    // layout cells are deleted, table rows removed, native widgets deleted
    // and light widgets deleted, each last first; font files unloaded. The refresh mode stays.
    void Reset();

private:
    void BeginGesture();
    void EndGesture();

    CSkinModel m_model;
    int m_nRefreshMode = 0;
    std::vector<GUI::IWidget*> m_nativeWidgets;
    std::vector<GUI::ILightWidget*> m_lightWidgets;
    std::vector<GUI::IChildCreate*> m_tooltips;
    std::vector<Layout::ILayoutCell*> m_layoutCells;
    std::vector<Layout::ITableLayoutRow*> m_tableRows;
    std::vector<Core::CCharString> m_fontFiles;
    std::vector<Core::IConstCapture*> m_captureSources;
    std::vector<ISkinUI*> m_children;
    std::vector<Core::ICommand*> m_disconnectCommands;
    int m_nGestures = 0;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureEnded;
    Core::TCommand<CGUISkinData> m_beginGestureCommand;
    Core::TCommand<CGUISkinData> m_endGestureCommand;
};

} // namespace SkinEngine
} // namespace Zarvo
