#include "Zarvo/Audio/Plugin/GUI/SettingsDialog.h"

#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/Graphics/Cursor.h"

#include "Platform/Display/Window.h"
#include "Platform/Graphics/NativeObject.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace D = Platform::Display;

namespace
{

constexpr int kWorkingCursor = 11;

template <class Params> CSettingsParamInfos InfosOf(const Params& params)
{
    CSettingsParamInfos infos;
    for (int i = 0; i < params.GetCount(); ++i)
        infos.push_back(&params.GetAt(i).GetInfo());
    return infos;
}

// Cells of widgets at their own size.
GUI::CWidgetLayoutCell* MakeCell(GUI::IWidget& widget)
{
    auto* cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::kLayoutColumn);
    cell->UpdateSize();
    return cell;
}

// The "working" cursor while the content is built; the previous one (kept
// alive meanwhile) afterwards.
class CWorkingCursor
{
public:
    CWorkingCursor()
        : m_previous(static_cast<Platform::Graphics::CNativeCursor*>(GUI::GetCurrentCursor())),
          m_working(GUI::CCursor::CreateSystemCursor(kWorkingCursor))
    {
        if (m_previous != nullptr)
            Platform::Graphics::Retain(m_previous);
        GUI::SetCursor(m_working->GetNativeCursor());
    }
    ~CWorkingCursor()
    {
        GUI::SetCursor(m_previous);
        if (m_previous != nullptr)
            Platform::Graphics::Release(m_previous);
    }
    CWorkingCursor(const CWorkingCursor&) = delete;
    CWorkingCursor& operator=(const CWorkingCursor&) = delete;

private:
    Platform::Graphics::CNativeCursor* m_previous;
    std::unique_ptr<GUI::CCursor> m_working;
};

} // namespace

CPluginSettingsDialog::CPluginSettingsDialog(IConstMIDICCMessage& lastMessage, DataModel::CCaptureText& skinPath,
                                             const ICaptureParams& inputParams, IMIDICCSettings& inputSettings,
                                             const IConstCaptureParams& outputParams, IMIDICCSettings& outputSettings,
                                             IAutomationSettings& automationSettings, DataModel::CBool* useGlobalSkin,
                                             DataModel::CBool* useGlobalInput, DataModel::CBool* useGlobalOutput,
                                             DataModel::CBool* useGlobalAutomation)
    : GUI::CWidgetEventsTarget(GUI::CWindow::GetEventsTarget()), m_inputInfos(InfosOf(inputParams)),
      m_outputInfos(InfosOf(outputParams)), m_pInputSettings(&inputSettings), m_pOutputSettings(&outputSettings),
      m_skinPane(skinPath, useGlobalSkin), m_inputPane(lastMessage, m_inputInfos, inputSettings, useGlobalInput),
      m_outputPane(lastMessage, m_outputInfos, outputSettings, useGlobalOutput),
      m_automationPane(m_outputInfos, automationSettings, useGlobalAutomation)
{
    m_outputPane.SetOutput(true);
    SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog()
{
    if (m_okCommand)
        m_okButton.GetClickEvent().RemoveListener(m_okCommand.get());
    if (m_cancelCommand)
        m_cancelButton.GetClickEvent().RemoveListener(m_cancelCommand.get());
    m_okCommand.reset();
    m_cancelCommand.reset();
    m_layout.reset();
    // The window goes before its widgets: its views leave them first.
    DestroyNative();
}

bool CPluginSettingsDialog::CreateNative(void* parentWindow)
{
    if (!CreateWindowOfClass(parentWindow, D::kWindowTitled | D::kWindowClosable))
        return false;
    D::CWindow* window = GetLayerWindow();
    window->SetFlags(window->GetFlags() | D::kWindowMiniaturizeButtonHidden | D::kWindowZoomButtonHidden);
    return true;
}

bool CPluginSettingsDialog::RunModal()
{
    m_bResult = false;
    if (!HasNativeHandle())
        return false;
    GUI::CWindow::RunModal();
    return m_bResult;
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
    CWorkingCursor working;
    const bool accepted = GUI::CWidgetEventsTarget::OnCreate(event);
    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;

    m_layout.reset();
    auto* column = new GUI::CWidgetLayoutCell(*content, 4, 4, 4, Layout::kLayoutColumn);
    m_layout.reset(column);
    column->SetAutoWidth(true);
    column->SetAutoHeight(true);

    m_tabWidget.Create(content);
    const Core::C2DSize paneSize(665, 510);
    const Core::C2DPoint panePosition(5, 24);
    auto addPane = [&](CSettingsPane& pane, const char* label) {
        pane.SetSize(paneSize);
        pane.SetPosition(panePosition);
        if (pane.Create(&m_tabWidget))
            m_tabWidget.AddTab(&pane, label);
    };
    addPane(m_skinPane, "Skin");
    if (m_pInputSettings->GetCount() > 0)
        addPane(m_inputPane, "MIDI Input");
    // Both output tabs depend on the output mappings only.
    if (m_pOutputSettings->GetCount() > 0)
    {
        addPane(m_outputPane, "MIDI Output");
        addPane(m_automationPane, "Automation Output");
    }
    m_tabWidget.SetSize(Core::C2DSize(680, 540));
    auto* tabCell = new GUI::CWidgetLayoutCell(m_tabWidget, 0, 0, 0, Layout::kLayoutColumn);
    tabCell->UpdateSize();
    column->AddCell(tabCell, Layout::CLayoutOptions(), 1);

    m_okButton.Create(content);
    m_okButton.SetTitle("Ok");
    m_cancelButton.Create(content);
    m_cancelButton.SetTitle("Cancel");
    auto* row = new Layout::CGroupLayoutCell(0, 0, 2, 2, 5, Layout::kLayoutRow);
    row->AddCell(MakeCell(m_okButton), Layout::CLayoutOptions(), 1);
    row->AddCell(MakeCell(m_cancelButton), Layout::CLayoutOptions(), 1);
    Layout::CLayoutOptions right;
    right.hAlign = Core::Align::kHAlignRight;
    column->AddCell(row, right, 1);

    column->UpdateSize();
    column->Place(Core::C2DPoint(0, 0));
    // Return is "Ok" whatever control has the focus; Escape is "Cancel".
    GetDefaultButtonManager().SetDefaultButton(&m_okButton);

    if (!m_okCommand)
    {
        m_okCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(&CPluginSettingsDialog::OnOk, this);
        m_okButton.GetClickEvent().AddListener(m_okCommand.get());
    }
    if (!m_cancelCommand)
    {
        m_cancelCommand =
            std::make_unique<Core::TCommand<CPluginSettingsDialog>>(&CPluginSettingsDialog::OnCancel, this);
        m_cancelButton.GetClickEvent().AddListener(m_cancelCommand.get());
    }
    return accepted;
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event)
{
    m_tabWidget.RemoveAllTabs();
    GUI::CWidgetEventsTarget::OnDestroy(event);
}

void CPluginSettingsDialog::OnOk()
{
    // The focused text box ends its edit and writes what it shows.
    if (D::CWindow* window = GetLayerWindow())
        window->MakeFirstResponder(nullptr);
    m_bResult = true;
    Close();
}

void CPluginSettingsDialog::OnCancel()
{
    m_bResult = false;
    Close();
}

void CPluginSettingsDialog::Close()
{
    // Posted: the window and its buttons go once the click is handled. The
    // invoker's pending work is cancelled with the window.
    GetThreadInvoker().InvokeAsync(new Core::TCommand<CPluginSettingsDialog>(&CPluginSettingsDialog::DestroyNative, this),
                                   true);
}

void CModalTimerProvider::StartTimer(int periodMs, Core::ICommand* command)
{
    m_timers.StartTimer(periodMs, command, Platform::Display::kTimerModal);
}

void CModalTimerProvider::StopTimer(Core::ICommand*& command, bool destroy)
{
    m_timers.StopTimer(command, destroy);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
