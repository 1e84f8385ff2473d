#include "Zarvo/DataModel/GUIWidgets/NativeParamWidgets.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// ---------------------------------------------------------------------------
// Check box

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClick()
{
    m_pWidget->OnClick();
}

CGUISysParamCheckBox::CGUISysParamCheckBox(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : m_control(param), m_handler(*this), m_refreshCommand(&CGUISysParamCheckBox::InvalidateAll, this)
{
    m_control.GetChangedEvent().AddListener(&m_refreshCommand);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox()
{
    m_control.GetChangedEvent().RemoveListener(&m_refreshCommand);
}

void CGUISysParamCheckBox::InvalidateAll()
{
    const bool ticked = m_control.GetDisplayedValue() > 0.5f;
    if (IsChecked() != ticked)
        SetChecked(ticked);
    CCheckBoxBase::InvalidateAll();
}

void CGUISysParamCheckBox::OnClick()
{
    m_control.StartCapture();
    m_control.SetNormalizedValue(IsChecked() ? 1.0f : 0.0f);
    m_control.StopCapture();
}

// ---------------------------------------------------------------------------
// Drop-down list

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionStart()
{
    m_pWidget->m_control.StartCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int index)
{
    m_pWidget->OnItemChosen(index);
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEnd()
{
    m_pWidget->m_control.StopCapture();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : m_control(param), m_handler(*this), m_refreshCommand(&CGUISysParamDropDownList::InvalidateAll, this)
{
    m_control.GetChangedEvent().AddListener(&m_refreshCommand);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList()
{
    m_control.GetChangedEvent().RemoveListener(&m_refreshCommand);
}

void CGUISysParamDropDownList::InvalidateAll()
{
    const int count = GetItemCount();
    if (count > 0)
        SelectItem(static_cast<int>(static_cast<float>(count - 1) * m_control.GetDisplayedValue() + 0.5f));
    CDropDownListWidgetBase::InvalidateAll();
}

void CGUISysParamDropDownList::OnItemChosen(int index)
{
    const int count = GetItemCount();
    if (count > 0)
    {
        // One item has no span to divide: it stands for the start.
        const float position =
            count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
        m_control.SetNormalizedValue(position);
    }
    m_control.StopCapture();
}

// ---------------------------------------------------------------------------
// Text box

CGUISysParamTextEditBox::CGUISysParamTextEditBox(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : Core::TRefHolder<Controls::CParamTextControl, 0>(param), GUI::Widgets::CTextEditBoxBase(&GetHeld())
{
    SetChangeOnType(false);
}

CGUISysParamTextEditBox::~CGUISysParamTextEditBox() = default;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
