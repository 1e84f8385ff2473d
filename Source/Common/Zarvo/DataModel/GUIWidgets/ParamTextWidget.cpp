#include "Zarvo/DataModel/GUIWidgets/ParamTextWidget.h"

#include "Zarvo/GUI/GUIUtilities.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIParamTextWidget::CGUIParamTextWidget(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : m_viewer(param), m_drawer(&m_viewer)
{
    m_drawer.SetBackgroundColor(GUI::GetSystemColor(2));
    m_drawer.SetTextColor(GUI::GetSystemColor(0));
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
