#pragma once

#include "Zarvo/DataModel/Controls/ParamTextViewer.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/TextDrawer.h"

// The text of a parameter's value as a light widget that only draws: it
// never changes the parameter, and it lets the pointer through to what lies
// beneath unless hit testing is turned on again.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIParamTextWidget : public GUI::CLightWidget
{
public:
    // The parameter is not owned; the viewer follows it until connected to
    // another one. The text is drawn in the platform's text colour on its
    // text background, sized to the text.
    explicit CGUIParamTextWidget(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIParamTextWidget() override;

    // The viewer's formatter sets the template, number format, unit prefixes
    // and significant digits; its connection rebinds the widget.
    Controls::CParamTextViewer& GetTextViewer() { return m_viewer; }
    // Font, colours, transparency, format and automatic size.
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CParamTextViewer m_viewer;
    Graphics::CTextDrawer m_drawer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
