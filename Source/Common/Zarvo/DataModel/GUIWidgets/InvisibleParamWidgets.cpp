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
    : CParamButtonBase(param)
{
    MakeZone(m_graphics);
    Start();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton()
{
    DisconnectGraphics();
}

// ---------------------------------------------------------------------------
// CGUIInvisibleParamToggleSwitch

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(
    TICaptureObject<float, Objects::IConstParamInfo>& param)
    : CParamToggleSwitchBase(param)
{
    MakeZone(m_graphics);
    Start();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch()
{
    Stop();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
