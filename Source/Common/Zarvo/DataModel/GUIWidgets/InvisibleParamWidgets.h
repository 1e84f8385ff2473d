#pragma once

#include "Zarvo/DataModel/GUIWidgets/ActionButton.h"
#include "Zarvo/DataModel/GUIWidgets/ImageParamButton.h"
#include "Zarvo/DataModel/GUIWidgets/ParamMenuButton.h"
#include "Zarvo/DataModel/GUIWidgets/ToggleSwitch.h"
#include "Zarvo/Graphics/PlainDrawers.h"

// Buttons, switches and menu buttons that draw nothing: clickable zones that
// a skin lays over its own background picture. Each behaves as its image
// counterpart; what lies behind shows through, and the zone takes the
// pointer inside its size only, the right and bottom edges excluded. Their
// state still follows hover, focus and pushes, although nothing shows it.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The action button as a zone.
class CGUIInvisibleActionButton : public CActionButtonBase
{
public:
    // The action is not owned; see CActionButtonBase.
    explicit CGUIInvisibleActionButton(Objects::IConstAction& action);
    ~CGUIInvisibleActionButton() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Graphics::C2DEmptyGraphics m_graphics;
};

// The parameter button as a zone. Having no film strip, it steps through
// the parameter's own positions (2 for a boolean, one per integer) or those
// that the skin gives; a real parameter without a positions count never
// steps.
class CGUIInvisibleParamButton : public CParamButtonBase
{
public:
    // The parameter is not owned; see CParamButtonBase.
    explicit CGUIInvisibleParamButton(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIInvisibleParamButton() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Graphics::C2DEmptyGraphics m_graphics;
};

// The momentary switch as a zone: position 1 while held, 0 once let go.
class CGUIInvisibleParamToggleSwitch : public CParamToggleSwitchBase
{
public:
    // The parameter is not owned; see CParamToggleSwitchBase.
    explicit CGUIInvisibleParamToggleSwitch(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIInvisibleParamToggleSwitch() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Graphics::C2DEmptyGraphics m_graphics;
};

// The parameter menu button as a zone; the menu opens at the zone's
// top-right corner.
class CGUIInvisibleParamDropDownList : public TParamDropDownList<CGUIInvisibleActionButton>
{
public:
    using TParamDropDownList<CGUIInvisibleActionButton>::TParamDropDownList;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
