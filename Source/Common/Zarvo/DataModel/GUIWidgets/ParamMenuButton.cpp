#include "Zarvo/DataModel/GUIWidgets/ParamMenuButton.h"

#include "Zarvo/DataModel/GUIWidgets/WidgetInput.h"
#include "Zarvo/GUI/Native/PopupMenu.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// ---------------------------------------------------------------------------
// CDropDownListButtonAction

CDropDownListButtonAction::CDropDownListButtonAction(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : Core::CEnable(true), m_control(param), m_textViewer(m_itemParam)
{
}

CDropDownListButtonAction::~CDropDownListButtonAction() = default;

void CDropDownListButtonAction::Execute()
{
    GUI::IWidget* host = m_pWidget != nullptr ? m_pWidget->GetNativeHost() : nullptr;
    if (host == nullptr)
        return;
    // Booleans and integers list their own positions (or fewer, when the
    // skin asks); a continuous parameter only those that the skin gives.
    const int count = m_control.GetPositionsCount();
    if (count <= 0 || count > kMaxMenuPositions)
        return;

    m_itemParam.GetEditableInfo().CopyFrom(m_control.GetEditedParam().GetInfo());
    GUI::CPopupMenu menu;
    // One position makes no division: its only item stands for position 0.
    const float steps = static_cast<float>(count - 1);
    const auto position = [steps](int index)
    { return index == 0 ? 0.0f : static_cast<float>(index) / steps; };
    for (int i = 0; i < count; ++i)
    {
        m_itemParam.SetValue(m_control.PositionToValue(position(i)));
        auto* item = new Objects::CAction(nullptr, 0);
        item->GetEditableInfo().SetName(m_textViewer.GetValue());
        menu.AddItem(item, true);
    }
    // The nearest position; none when the value lies outside the range shown.
    const float nearest = m_control.GetDisplayedValue() * steps + 0.5f;
    if (nearest >= 0.0f && nearest < static_cast<float>(count))
        menu.CheckItem(static_cast<int>(nearest), true);

    m_control.StartCapture();
    Core::C2DPoint corner = m_pWidget->GetAbsolutePosition();
    corner.x += m_pWidget->GetSize().width;
    GUI::Native::ConvertPointToWindow(*host, corner);
    const int chosen = menu.Popup(host, corner);
    if (chosen >= 0)
        m_control.SetNormalizedValue(position(chosen));
    m_control.StopCapture();
}

// ---------------------------------------------------------------------------
// CSkinParamDropDownUserControl

namespace
{
bool IsResetKey(const GUI::IKeyEvent& event)
{
    return event.GetCharacter() == 'd' || event.GetCharacter() == 'D';
}
} // namespace

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(CActionButtonUserControl& wrapped,
                                                             Controls::IParamControl& control)
    : GUI::CMouseTarget(&wrapped), GUI::CKeyboardTarget(&wrapped), m_pControl(&control)
{
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event)
{
    GUI::CMouseTarget::OnRightClick(event);
    ResetToDefaultInGesture(*m_pControl);
}

bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsResetKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsResetKey(event))
        m_pControl->ResetToDefault();
    GUI::CKeyboardTarget::OnKeyDown(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
