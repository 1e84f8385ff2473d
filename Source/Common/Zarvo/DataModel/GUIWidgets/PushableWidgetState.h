#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Value.h"

// The state value of the widgets that show a pushed image: the light
// widget's own state (disabled, normal, focus, hover) with a pushed flag
// folded in. Its numbering is shared with the light widget's state, so that
// one image suffix always means one state.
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

namespace PushableWidget
{
enum EStateValue
{
    kDisabled = 0,
    kNormal = 1,
    kFocus = 2,
    kHover = 3,
    kPushed = 4,
};
// The number of states, and so of images per image set.
constexpr int kStateCount = 5;
} // namespace PushableWidget

// Disabled wins over everything, then pushed, then the pointer over the
// widget, then the focus. The widget owns the state object and outlives it;
// main thread only.
class CPushableWidgetState : public virtual Core::IUpdate, public Core::TValue<PushableWidget::EStateValue>
{
public:
    // Follows the widget's state; the owner calls Update once for the first
    // value (the value is normal until then).
    explicit CPushableWidgetState(GUI::ILightWidget& widget);
    ~CPushableWidgetState() override;

    CPushableWidgetState(const CPushableWidgetState&) = delete;
    CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;

    // Recomputes the value; listeners hear of it only when it changed.
    void Update() override;
    // Stores a changed flag and recomputes the value.
    void SetPushed(bool pushed);
    bool IsPushed() const { return m_bPushed; }

private:
    Core::TCommand<CPushableWidgetState> m_updateCommand;
    GUI::ILightWidget* m_pWidget;
    bool m_bPushed = false;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
