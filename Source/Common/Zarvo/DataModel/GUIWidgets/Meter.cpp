#include "Zarvo/DataModel/GUIWidgets/Meter.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// ---------------------------------------------------------------------------
// CGUIImageParamMeter

CGUIImageParamMeter::CGUIImageParamMeter(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : m_viewer(param), m_state(*this), m_graphics(m_viewer, m_state)
{
    m_state.Update();
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
