#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"

#include "Zarvo/GUI/GUIUtilities.h"

namespace Zarvo
{
namespace GUI
{
namespace LightWidgets
{

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics, bool owned)
    : m_graphics(graphics, owned ? 1 : 0)
{
    ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget()
{
    DisconnectGraphics();
}

Graphics::I2DGraphics& CGraphicsLightWidget::GetGraphics()
{
    return *m_graphics.Get();
}

CBitmapLightWidget::CBitmapLightWidget()
{
    ConnectGraphics();
}

CBitmapLightWidget::~CBitmapLightWidget()
{
    DisconnectGraphics();
}

Graphics::I2DGraphics& CBitmapLightWidget::GetGraphics()
{
    return m_imageGraphics;
}

CTextLightWidget::CTextLightWidget(bool transparent) : m_text(""), m_drawer(&m_text)
{
    m_drawer.SetTransparent(transparent);
    m_drawer.SetBackgroundColor(GetSystemColor(2));
    m_drawer.SetTextColor(GetSystemColor(0));
    ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget()
{
    DisconnectGraphics();
}

Graphics::I2DGraphics& CTextLightWidget::GetGraphics()
{
    return m_drawer;
}

} // namespace LightWidgets
} // namespace GUI
} // namespace Zarvo
