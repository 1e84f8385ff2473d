#include "Zarvo/DataModel/GUIWidgets/StringViewers.h"

#include "Zarvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIStringViewer::CGUIStringViewer(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string,
                                   bool transparent)
    : m_viewer(string), m_drawer(&m_viewer)
{
    m_drawer.SetTransparent(transparent);
    ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer()
{
    DisconnectGraphics();
}

CGUIStringEditableViewer::CGUIStringEditableViewer(TICaptureObject<const char*, Objects::IConstStringInfo>& string,
                                                   bool transparent)
    : m_control(string), m_drawer(&m_control), m_mouseEvents(*this, &CLightWidget::GetMouseTarget())
{
    m_drawer.SetTransparent(transparent);
    SetHitTestEnabled(true);
    ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer()
{
    // The dialog edits through the control: it goes first.
    m_mouseEvents.CloseDialog();
    DisconnectGraphics();
}

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(CGUIStringEditableViewer& widget, GUI::IMouseTarget* next)
    : GUI::CMouseTarget(next), m_pWidget(&widget)
{
}

CGUIStringEditableViewer::CMouseEvents::~CMouseEvents()
{
    CloseDialog();
}

void CGUIStringEditableViewer::CMouseEvents::CloseDialog()
{
    CGUISysStringFineEditDialog* dialog = m_pDialog;
    m_pDialog = nullptr;
    delete dialog;
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event)
{
    CloseDialog();
    m_pDialog = new CGUISysStringFineEditDialog(m_pWidget->GetControl());
    m_pDialog->Show(*m_pWidget, GUI::ToHostCoordinates(*m_pWidget, event.GetPosition()));
    GUI::CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    Controls::CStringControl& control = m_pWidget->GetControl();
    control.StartCapture();
    control.SetValue(control.GetInfo().GetDefault());
    control.StopCapture();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
