#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/Controls/Enable.h"
#include "Zarvo/DataModel/Controls/ParamTextViewer.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/ActionButton.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"

// A button that lists the positions of a parameter in a pop-up menu, each
// item showing the value of its position as text with the current one
// checked; choosing an item sets the parameter to that position. It clicks
// like an action button, its action being the menu. "d" or "D" and a right
// click reset the parameter to its default.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The menu of a parameter's positions, as the action of a button. It is
// always enabled. The menu runs modally inside Execute, and the time it is
// open is one edit gesture of the parameter, whether an item is chosen or
// the menu is dismissed.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable
{
public:
    // The parameter is not owned; the control follows it until connected to
    // another one.
    explicit CDropDownListButtonAction(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CDropDownListButtonAction() override;

    CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
    CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;

    // The widget whose native host shows the menu, at its top-right corner
    // (not owned).
    void SetWidget(GUI::ILightWidget& widget) { m_pWidget = &widget; }

    // Connect the parameter here; its positions count is the number of items.
    Controls::CParamControl& GetControl() { return m_control; }
    // The texts of the items: the value of each position in the parameter's
    // own description, formatted as this viewer's formatter says.
    Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }

    const Objects::IConstActionInfo& GetInfo() const override { return m_info; }
    // The most positions a menu lists. The menu is built item by item, so
    // the positions of a skin's integer range of millions would hold the
    // host for minutes: more positions show no menu.
    static constexpr int kMaxMenuPositions = 1024;

    // Shows the menu and sets the chosen position. Nothing without a native
    // host, without discrete positions or with more than kMaxMenuPositions.
    // A menu of one position sets position 0 when its item is chosen.
    void Execute() override;

private:
    Objects::CActionInfo m_info;
    // Holds a copy of the parameter's description and each position's
    // value in turn, so that the viewer gives each item's text.
    Objects::CCaptureParam m_itemParam;
    GUI::ILightWidget* m_pWidget = nullptr;
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_textViewer;
};

// The input of parameter menu buttons, in front of the action button's click
// logic: "d" and "D" (whatever the key code, so also with Shift or Caps
// Lock) reset the parameter without a gesture, a right click resets it in a
// gesture of its own. Every event goes on to the wrapped control, which opens
// the menu on a click or on Return.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // None is owned; both must outlive this control.
    CSkinParamDropDownUserControl(CActionButtonUserControl& wrapped, Controls::IParamControl& control);
    ~CSkinParamDropDownUserControl() override = default;

    CSkinParamDropDownUserControl(const CSkinParamDropDownUserControl&) = delete;
    CSkinParamDropDownUserControl& operator=(const CSkinParamDropDownUserControl&) = delete;

    void OnRightClick(const GUI::IMouseEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;

private:
    Controls::IParamControl* m_pControl;
};

// A parameter menu button on an action button class: the menu action is
// built first (held here), the button runs it, and the drop-down control
// takes the input. Button is CGUIImageActionButton or the invisible one.
template <class Button>
class TParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction>, public Button
{
public:
    // The parameter is not owned; see CDropDownListButtonAction.
    explicit TParamDropDownList(TICaptureObject<float, Objects::IConstParamInfo>& param)
        : Core::TRefHolder<CDropDownListButtonAction>(param), Button(this->GetHeld()),
          m_dropDownControl(Button::GetUserControl(), this->GetHeld().GetControl())
    {
        this->GetHeld().SetWidget(*this);
    }

    CDropDownListButtonAction& GetMenuAction() { return this->GetHeld(); }
    Controls::CParamControl& GetControl() { return this->GetHeld().GetControl(); }
    // The formatter of the items' texts.
    Objects::CParamDataToText& GetValueToText() { return this->GetHeld().GetTextViewer().GetValueToText(); }
    CSkinParamDropDownUserControl& GetDropDownControl() { return m_dropDownControl; }

    GUI::IMouseTarget& GetMouseTarget() override { return m_dropDownControl; }
    GUI::IKeyboardTarget& GetKeyboardTarget() override { return m_dropDownControl; }

private:
    CSkinParamDropDownUserControl m_dropDownControl;
};

// The menu button drawn with one image per state (GetButtonGraphics).
class CGUIImageParamDropDownList : public TParamDropDownList<CGUIImageActionButton>
{
public:
    using TParamDropDownList<CGUIImageActionButton>::TParamDropDownList;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
