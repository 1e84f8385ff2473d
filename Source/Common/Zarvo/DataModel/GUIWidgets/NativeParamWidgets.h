#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/Controls/ParamTextViewer.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/GUI/Widgets/Button.h"
#include "Zarvo/GUI/Widgets/DropDownList.h"
#include "Zarvo/GUI/Widgets/TextEditBox.h"

// Parameters on the platform's own controls: a check box ticked while the
// parameter stands above the middle of its view, a drop-down list whose
// selected item follows the parameter's position, and a text box that shows
// the parameter's text and sets it from a typed number. Each user action is
// one edit gesture of the parameter. The parameters are not owned.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase
{
public:
    // Tells the widget of a click, after the box toggled.
    class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler
    {
    public:
        explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& widget) : m_pWidget(&widget) {}
        void OnClick() override;

    private:
        CGUISysParamCheckBox* m_pWidget;
    };

    explicit CGUISysParamCheckBox(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUISysParamCheckBox() override;

    Controls::CParamControl& GetControl() { return m_control; }
    GUI::IButtonEventsHandler* GetEventsHandler() override { return &m_handler; }

    // Ticks the box exactly when the position is above 0.5, then redraws.
    void InvalidateAll() override;

private:
    // Sets position 1 when the box is now ticked, else 0, in one gesture.
    void OnClick();

    Controls::CParamControl m_control;
    CGUISysParamCheckBoxEventsHandler m_handler;
    Core::TCommand<CGUISysParamCheckBox> m_refreshCommand;
};

// The owner adds the items once the list exists, then calls InvalidateAll
// to select the item of the current position.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase
{
public:
    // Tells the widget of the user's choice: start, item, end.
    class CGUISysParamDropDownListEventsHandler : public IDropDownListEventsHandler
    {
    public:
        explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& widget) : m_pWidget(&widget) {}
        void OnSelectionStart() override;
        void OnSelectionChanged(int index) override;
        void OnSelectionEnd() override;

    private:
        CGUISysParamDropDownList* m_pWidget;
    };

    explicit CGUISysParamDropDownList(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUISysParamDropDownList() override;

    Controls::CParamControl& GetControl() { return m_control; }
    IDropDownListEventsHandler* GetEventsHandler() override { return &m_handler; }

    // Of n items, selects item round((n - 1) * position), then redraws;
    // without items nothing is selected.
    void InvalidateAll() override;

private:
    friend class CGUISysParamDropDownListEventsHandler;
    // Item i of n sets position i / (n - 1), and ends the gesture; the one
    // item of a single-item list sets position 0; no item sets nothing.
    void OnItemChosen(int index);

    Controls::CParamControl m_control;
    CGUISysParamDropDownListEventsHandler m_handler;
    Core::TCommand<CGUISysParamDropDownList> m_refreshCommand;
};

// Shows the parameter's text ("{text_value} {unit}" unless reformatted
// through the control's formatter). Typing begins the parameter's gesture;
// the end of the edit (Return, loss of focus) sets the leading number of the
// text, bounded to the range, and ends the gesture; a text without a number
// sets nothing and the box shows the value's text again. Change-on-type is
// off at first; turned on, every change of the text is set as well.
class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl, 0>,
                                public GUI::Widgets::CTextEditBoxBase
{
public:
    explicit CGUISysParamTextEditBox(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUISysParamTextEditBox() override;

    Controls::CParamTextControl& GetControl() { return GetHeld(); }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
