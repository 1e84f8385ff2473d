#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"

#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Controls/TextField.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

// ---------------------------------------------------------------------------
// CFineEditDialogBase

CFineEditDialogBase::CFineEditDialogBase()
    : m_eventsTarget(*this, GUI::CWindow::GetEventsTarget()),
      m_closeOnBlurCommand(&CFineEditDialogBase::OnWindowFocusChanged, this),
      m_closeCommand(&CFineEditDialogBase::PostClose, this)
{
}

CFineEditDialogBase::~CFineEditDialogBase()
{
    // The derived dialog closed the panel while its text box still lived;
    // this only catches a panel left open.
    DestroyNative();
}

void CFineEditDialogBase::Show(GUI::ILightWidget& widget, const C2DPoint& point)
{
    GUI::IWidget* host = widget.GetNativeHost();
    if (host == nullptr)
        return;
    SetVisible(false);
    if (!Create(host))
        return;
    SetPosition(point);
    BringToFront();
    SetVisible(true);
}

CFineEditDialogBase::CPanelFace::CPanelFace() : GUI::CCustomWidget(0), m_colour(GUI::GetSystemColor(1), true)
{
}

void CFineEditDialogBase::FitTextBox(GUI::Widgets::CTextEditBoxBase& textBox)
{
    // The box keeps its default width unless its text needs more: the whole
    // number shows, with room for the caret.
    auto* view = static_cast<Platform::Display::CView*>(textBox.GetNativeHandle());
    if (view == nullptr)
        return;
    namespace Controls = Platform::Display::Controls;
    const char* text = Controls::GetTextFieldString(view);
    const C2DSize size = textBox.GetSize();
    const int inner = Controls::GetTextFieldTextRect(view).width;
    const int needed = Controls::MeasureLabel(Controls::GetControlFont(), text) + (size.width - inner) + 2;
    if (needed > size.width)
        textBox.SetSize(C2DSize(needed, size.height));
}

bool CFineEditDialogBase::CreateNative(void* parentWindow)
{
    return CreatePanel(parentWindow);
}

Layout::ILayoutCell* CFineEditDialogBase::MakeCell(GUI::IWidget& widget)
{
    auto* cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::kLayoutRow);
    cell->UpdateSize();
    return cell;
}

bool CFineEditDialogBase::CEventsTarget::OnCreate(const GUI::IWindowCreateEvent& event)
{
    return m_pDialog->OnPanelCreate(event);
}

void CFineEditDialogBase::CEventsTarget::OnDestroy(const GUI::IEvent& event)
{
    m_pDialog->OnPanelDestroy(event);
}

bool CFineEditDialogBase::OnPanelCreate(const GUI::IWindowCreateEvent& event)
{
    // The whole time the dialog is open is one gesture.
    StartOwnerCapture();
    SetCloseOnEscape(true);
    const bool accepted = m_eventsTarget.CWidgetEventsTarget::OnCreate(event);
    // Nothing that the build does to the focus may close the dialog.
    Unsubscribe();
    SetTitle(GetOwnerName());

    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr || !m_face.Create(content))
        return false;
    // The panel's client area follows the face, which the row sizes.
    SetContentWidget(&m_face, false);
    GUI::CWidgetLayoutCell row(m_face, 0, 0, 2, Layout::kLayoutRow);
    row.SetAutoWidth(true);
    row.SetAutoHeight(true);
    if (!BuildContent(m_face, row))
        return false;
    row.Layout(C2DPoint(0, 0));

    if (m_pTextBox != nullptr)
        m_pTextBox->SetFocus(true);
    Subscribe();
    return accepted;
}

void CFineEditDialogBase::OnPanelDestroy(const GUI::IEvent& event)
{
    Unsubscribe();
    m_eventsTarget.CWidgetEventsTarget::OnDestroy(event);
    StopOwnerCapture();
}

void CFineEditDialogBase::Subscribe()
{
    if (m_bSubscribed)
        return;
    m_bSubscribed = true;
    if (m_pTextBox != nullptr)
    {
        m_pTextBox->GetFocusChangedProvider().AddListener(&m_closeCommand);
        m_pTextBox->GetReturnEvent().AddListener(&m_closeCommand);
    }
    GetFocusChangedProvider().AddListener(&m_closeOnBlurCommand);
}

void CFineEditDialogBase::Unsubscribe()
{
    if (!m_bSubscribed)
        return;
    m_bSubscribed = false;
    if (m_pTextBox != nullptr)
    {
        m_pTextBox->GetFocusChangedProvider().RemoveListener(&m_closeCommand);
        m_pTextBox->GetReturnEvent().RemoveListener(&m_closeCommand);
    }
    GetFocusChangedProvider().RemoveListener(&m_closeOnBlurCommand);
}

void CFineEditDialogBase::PostClose()
{
    // Cancelled with the rest of the panel's pending work when the panel or
    // the dialog goes first.
    GetThreadInvoker().InvokeAsync(new Core::TCommand<CFineEditDialogBase>(&CFineEditDialogBase::Close, this), true);
}

void CFineEditDialogBase::OnWindowFocusChanged()
{
    if (!HasFocus())
        PostClose();
}

void CFineEditDialogBase::Close()
{
    DestroyNative();
}

// ---------------------------------------------------------------------------
// CGUISysParamFineEditDialog

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& owner)
    : m_textBox(owner.GetEditedParam()), m_unitLabel(owner.GetEditedParam()), m_labelHost(&m_unitLabel, false),
      m_rebindCommand(&CGUISysParamFineEditDialog::Rebind, this), m_pOwner(&owner)
{
    SetTextBox(m_textBox);
    m_pOwner->GetParamInfoChangedEvent().AddListener(&m_rebindCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
    DestroyNative();
    m_pOwner->GetParamInfoChangedEvent().RemoveListener(&m_rebindCommand);
}

void CGUISysParamFineEditDialog::Open(CGUISysParamFineEditDialog*& dialog, Controls::IParamControl& owner,
                                      GUI::ILightWidget& widget, const C2DPoint& point)
{
    delete dialog;
    dialog = nullptr;
    dialog = new CGUISysParamFineEditDialog(owner);
    dialog->Show(widget, point);
}

void CGUISysParamFineEditDialog::StartOwnerCapture()
{
    m_pOwner->StartCapture();
}

void CGUISysParamFineEditDialog::StopOwnerCapture()
{
    m_pOwner->StopCapture();
}

const char* CGUISysParamFineEditDialog::GetOwnerName() const
{
    return m_pOwner->GetEditedParam().GetObjectInfo().GetName();
}

void CGUISysParamFineEditDialog::ApplyNumberFormat()
{
    // Every decimal of a real value; none for the others.
    const bool real = m_pOwner->GetEditedParam().GetInfo().GetType() == 2;
    m_textBox.GetControl().GetValueToText().SetNumberFormat(real ? "%f" : "%.0f");
}

bool CGUISysParamFineEditDialog::BuildContent(GUI::IWidget& content, Layout::IGroupLayoutCell& row)
{
    m_unitLabel.GetTextDrawer().SetTransparent(true);
    if (!m_textBox.Create(&content))
        return false;
    m_textBox.GetControl().GetValueToText().SetTextTemplate("{value}");
    ApplyNumberFormat();
    FitTextBox(m_textBox);
    m_textBox.SelectAll();

    m_unitLabel.GetTextViewer().GetValueToText().SetTextTemplate("{unit}");
    m_unitLabel.GetTextDrawer().SetAutoSize(true, true);
    // Drawn straight over the panel's face, which shows around the text.
    m_labelHost.SetOffscreenType(GUI::IWidgetBase::kOffscreenCard);
    if (!m_labelHost.Create(&content))
        return false;

    row.AddCell(MakeCell(m_textBox), Layout::CLayoutOptions(), 1);
    row.AddCell(MakeCell(m_labelHost), Layout::CLayoutOptions(), 1);
    return true;
}

void CGUISysParamFineEditDialog::Rebind()
{
    m_unitLabel.GetTextViewer().Connect(m_pOwner->GetEditedParam());
    m_textBox.GetControl().Connect(m_pOwner->GetEditedParam());
    ApplyNumberFormat();
}

// ---------------------------------------------------------------------------
// CGUISysStringFineEditDialog

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Controls::CStringControl& owner)
    : m_textBox(owner), m_pOwner(&owner)
{
    SetTextBox(m_textBox);
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
    DestroyNative();
}

void CGUISysStringFineEditDialog::StartOwnerCapture()
{
    m_pOwner->StartCapture();
}

void CGUISysStringFineEditDialog::StopOwnerCapture()
{
    m_pOwner->StopCapture();
}

const char* CGUISysStringFineEditDialog::GetOwnerName() const
{
    return m_pOwner->GetObjectInfo().GetName();
}

bool CGUISysStringFineEditDialog::BuildContent(GUI::IWidget& content, Layout::IGroupLayoutCell& row)
{
    if (!m_textBox.Create(&content))
        return false;
    FitTextBox(m_textBox);
    m_textBox.SelectAll();
    row.AddCell(MakeCell(m_textBox), Layout::CLayoutOptions(), 1);
    return true;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
