#pragma once

#include "Zarvo/Audio/Plugin/GUI/AutomationPane.h"
#include "Zarvo/Audio/Plugin/GUI/MIDICCPane.h"
#include "Zarvo/Audio/Plugin/GUI/SkinPane.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/GUI/Native/NativeWindow.h"
#include "Zarvo/GUI/Native/TimerProvider.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"
#include "Zarvo/GUI/Widgets/Button.h"
#include "Zarvo/GUI/Widgets/TabWidget.h"

#include <memory>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The modal window in which the user edits the plug-in's settings, in the
// tabs "Skin", "MIDI Input" (only with input mappings), "MIDI Output" and
// "Automation Output" (both only with output mappings), over an "Ok" and a
// "Cancel" button. It edits the caller's working copies in place and only
// reports whether "Ok" closed it; "Cancel", the close box and Escape do not.
// "Ok" is the window's default button: Return clicks it whatever control has
// the focus.
//
// How a caller runs it:
//   CPluginSettingsDialog dialog(...working copies and flags...);
//   dialog.SetVisible(false);
//   dialog.Create(editorWidget);            // builds the content
//   dialog.SetTitle("Current Preset Settings");
//   GUI::CWindow::Center(dialog);
//   dialog.SetVisible(true);
//   if (dialog.RunModal()) ...apply the copies...;
// and destroys the dialog before the copies. The last-message object must
// publish on this thread while the modal run goes on: a proxy ticked by a
// CModalTimerProvider does.
class CPluginSettingsDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget
{
public:
    // Nothing is copied or owned: every argument outlives the dialog. A null
    // flag shows no use-global box for its pane (the global settings dialog
    // passes four).
    CPluginSettingsDialog(IConstMIDICCMessage& lastMessage, DataModel::CCaptureText& skinPath,
                          const ICaptureParams& inputParams, IMIDICCSettings& inputSettings,
                          const IConstCaptureParams& outputParams, IMIDICCSettings& outputSettings,
                          IAutomationSettings& automationSettings, DataModel::CBool* useGlobalSkin,
                          DataModel::CBool* useGlobalInput, DataModel::CBool* useGlobalOutput,
                          DataModel::CBool* useGlobalAutomation);
    ~CPluginSettingsDialog() override;

    CPluginSettingsDialog(const CPluginSettingsDialog&) = delete;
    CPluginSettingsDialog& operator=(const CPluginSettingsDialog&) = delete;

    // A titled, closable window, neither resizable nor minimisable, over
    // the parent window.
    bool CreateNative(void* parentWindow) override;
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }

    // Runs the window modally until it closes; true when "Ok" closed it.
    // False at once without a native window.
    bool RunModal();

    // The window was made: builds the tabs, the panes and the buttons.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    // The window goes: the tabs are removed.
    void OnDestroy(const GUI::IEvent& event) override;

    // The buttons' commands: the result, then the window closes (after the
    // click has been handled). "Ok" first ends the edit of the focused text
    // box, so that what was typed is kept.
    void OnOk();
    void OnCancel();

    GUI::Widgets::CTabWidget& GetTabWidget() { return m_tabWidget; }
    CSkinSettingsPane& GetSkinPane() { return m_skinPane; }
    CMIDICCSettingsPane& GetMIDIInputPane() { return m_inputPane; }
    CMIDICCSettingsPane& GetMIDIOutputPane() { return m_outputPane; }
    CAutomationSettingsPane& GetAutomationPane() { return m_automationPane; }
    GUI::Widgets::CButton& GetOkButton() { return m_okButton; }
    GUI::Widgets::CButton& GetCancelButton() { return m_cancelButton; }

private:
    void Close();

    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_okCommand;
    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_cancelCommand;
    CSettingsParamInfos m_inputInfos;
    CSettingsParamInfos m_outputInfos;
    IMIDICCSettings* m_pInputSettings;
    IMIDICCSettings* m_pOutputSettings;
    GUI::Widgets::CTabWidget m_tabWidget;
    CSkinSettingsPane m_skinPane;
    CMIDICCSettingsPane m_inputPane;
    CMIDICCSettingsPane m_outputPane;
    CAutomationSettingsPane m_automationPane;
    GUI::Widgets::CButton m_okButton;
    GUI::Widgets::CButton m_cancelButton;
    std::unique_ptr<GUI::CWidgetLayoutCell> m_layout;
    bool m_bResult = false;
};

// Timers that also fire while a modal window runs (the settings dialog):
// a last-message proxy ticked by it lets "Learn" follow received messages
// during the dialog's modal run. The skin's own refresh timers keep the
// ordinary kind.
class CModalTimerProvider : public System::ITimerProvider
{
public:
    CModalTimerProvider() = default;
    void StartTimer(int periodMs, Core::ICommand* command) override;
    void StopTimer(Core::ICommand*& command, bool destroy) override;

private:
    GUI::COSXTimerProvider m_timers;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
