#include "Zarvo/DataModel/GUIWidgets/InvisibleParamWidgets.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
// A zone is transparent, so that what lies behind is drawn, and takes the
// pointer inside its size.
void MakeZone(Graphics::C2DEmptyGraphics& graphics)
{
    graphics.SetTransparent(true);
    graphics.SetHitTestable(true);
}
} // namespace

// ---------------------------------------------------------------------------
// CGUIInvisibleActionButton

CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction& action)
    : CActionButtonBase(action)
{
    MakeZone(m_graphics);
    Start();
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton()
{
    DisconnectGraphics();
}

// ---------------------------------------------------------------------------
// CGUIInvisibleParamButton

CGUIInvisibleParamButton::CGUIInvisibleParamButton(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : m_control(param), m_state(*this),
      m_userControl(&CLightWidget::GetMouseTarget(), &CLightWidget::GetKeyboardTarget(), *this, m_control,
                    m_state)
{
    MakeZone(m_graphics);
    m_state.Update();
    SetAutoFocus(true);
    ConnectGraphics();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton()
{
    DisconnectGraphics();
}

// ---------------------------------------------------------------------------
// CGUIInvisibleParamToggleSwitch

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(
    TICaptureObject<float, Objects::IConstParamInfo>& param)
    : m_control(param), m_state(*this),
      m_userControl(&CLightWidget::GetMouseTarget(), &CLightWidget::GetKeyboardTarget(), *this, m_control,
                    m_state)
{
    MakeZone(m_graphics);
    m_state.Update();
    SetAutoFocus(true);
    m_control.SetPositionsCount(2);
    ConnectGraphics();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch()
{
    // A switch destroyed while held lets go of its parameter.
    m_userControl.SetPushed(false);
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
