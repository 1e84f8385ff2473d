#include "Zarvo/DataModel/GUIWidgets/LinearMeter.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : m_viewer(param), m_graphics(m_viewer, GetStateValue())
{
    m_graphics.RefreshState();
    m_graphics.RefreshValue();
    SetHitTestEnabled(false);
    ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
