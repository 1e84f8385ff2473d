#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/CaptureText.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/ImageDrawers.h"
#include "Zarvo/Graphics/TextDrawer.h"

// Light widgets that only draw: their size is their graphics' size and their
// user targets do nothing, yet their state follows the pointer and focus.

namespace Zarvo
{
namespace GUI
{
namespace LightWidgets
{

// Shows any graphics object; deletes it with itself when owned.
class CGraphicsLightWidget : public CLightWidget
{
public:
    CGraphicsLightWidget(Graphics::I2DGraphics* graphics, bool owned);
    ~CGraphicsLightWidget() override;

    Graphics::I2DGraphics& GetGraphics() override;
    using CLightWidget::GetGraphics;

private:
    Core::TOwnership<Graphics::I2DGraphics> m_graphics;
};

// Shows an image through the image graphics it contains.
class CBitmapLightWidget : public CLightWidget
{
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;

    Graphics::I2DGraphics& GetGraphics() override;
    using CLightWidget::GetGraphics;
    Graphics::CImageGraphics& GetImageGraphics() { return m_imageGraphics; }

private:
    Graphics::CImageGraphics m_imageGraphics;
};

// Shows a text value through a text drawer; both are the widget's own and
// reachable by its owner, who sets the text and configures the drawer.
class CTextLightWidget : public CLightWidget
{
public:
    // A transparent widget paints no background.
    explicit CTextLightWidget(bool transparent);
    ~CTextLightWidget() override;

    Graphics::I2DGraphics& GetGraphics() override;
    using CLightWidget::GetGraphics;
    DataModel::CCaptureText& GetText() { return m_text; }
    Graphics::CTextDrawer& GetDrawer() { return m_drawer; }

private:
    DataModel::CCaptureText m_text;
    Graphics::CTextDrawer m_drawer;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Zarvo
