#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"

#include "Zarvo/GUI/LightWidget.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<PushableWidget::EStateValue>(PushableWidget::kNormal),
      m_updateCommand(&CPushableWidgetState::Update, this), m_pWidget(&widget)
{
    m_pWidget->GetStateValue().GetValueChangedEvent().AddListener(&m_updateCommand);
}

CPushableWidgetState::~CPushableWidgetState()
{
    m_pWidget->GetStateValue().GetValueChangedEvent().RemoveListener(&m_updateCommand);
}

void CPushableWidgetState::Update()
{
    PushableWidget::EStateValue state = PushableWidget::kNormal;
    if (!m_pWidget->IsEnabled())
        state = PushableWidget::kDisabled;
    else if (m_bPushed)
        state = PushableWidget::kPushed;
    else if (m_pWidget->IsMouseOver())
        state = PushableWidget::kHover;
    else if (m_pWidget->HasFocus())
        state = PushableWidget::kFocus;
    SetValue(state);
}

void CPushableWidgetState::SetPushed(bool pushed)
{
    if (pushed == m_bPushed)
        return;
    m_bPushed = pushed;
    Update();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
