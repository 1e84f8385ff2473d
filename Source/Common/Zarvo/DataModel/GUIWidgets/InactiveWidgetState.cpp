#include "Zarvo/DataModel/GUIWidgets/InactiveWidgetState.h"

#include "Zarvo/GUI/LightWidget.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<InactiveWidget::EStateValue>(InactiveWidget::kNormal),
      m_updateCommand(&CInactiveWidgetState::Update, this), m_pWidget(&widget)
{
    m_pWidget->GetStateValue().GetValueChangedEvent().AddListener(&m_updateCommand);
}

CInactiveWidgetState::~CInactiveWidgetState()
{
    m_pWidget->GetStateValue().GetValueChangedEvent().RemoveListener(&m_updateCommand);
}

void CInactiveWidgetState::Update()
{
    SetValue(m_pWidget->IsEnabled() ? InactiveWidget::kNormal : InactiveWidget::kDisabled);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
