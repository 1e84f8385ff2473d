#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Value.h"

// The state value of the display-only widgets: enabled or not, numbered as
// the light widget's own state.
namespace Zarvo
{
namespace GUI
{
class ILightWidget;
}

namespace DataModel
{
namespace GUIWidgets
{

namespace InactiveWidget
{
enum EStateValue
{
    kDisabled = 0,
    kNormal = 1,
};
} // namespace InactiveWidget

// Follows the widget's state, keeping only whether it is enabled. The widget
// owns the state object and outlives it; main thread only.
class CInactiveWidgetState : public Core::TValue<InactiveWidget::EStateValue>, public virtual Core::IUpdate
{
public:
    // Normal until the owner's first Update.
    explicit CInactiveWidgetState(GUI::ILightWidget& widget);
    ~CInactiveWidgetState() override;

    CInactiveWidgetState(const CInactiveWidgetState&) = delete;
    CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;

    // Normal when the widget is enabled, else disabled.
    void Update() override;

private:
    Core::TCommand<CInactiveWidgetState> m_updateCommand;
    GUI::ILightWidget* m_pWidget;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
