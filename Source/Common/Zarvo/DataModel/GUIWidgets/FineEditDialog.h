#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/Controls/StringViewer.h"
#include "Zarvo/DataModel/GUIWidgets/NativeParamWidgets.h"
#include "Zarvo/DataModel/GUIWidgets/NativeStringEditBox.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextWidget.h"
#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/Native/NativeWindow.h"
#include "Zarvo/Graphics/PlainDrawers.h"
#include "Zarvo/Layout/GroupLayoutCell.h"

// The small panels in which the user types the exact value of one object.
// The whole time a dialog is open is one edit gesture of its owner's object;
// the dialog closes itself when Return is pressed or its text box loses the
// focus, on Escape, and when the panel stops being the key window (a click
// outside it: the close runs after that click was handled). Closing ends the
// gesture. The opener owns the dialog object and deletes it; a closed dialog
// is not opened again.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// What both dialogs share: the panel, its events, its content row and its
// ways of closing. The derived dialog names its text box with SetTextBox in
// its constructor and closes the panel (DestroyNative) first thing in its
// destructor.
class CFineEditDialogBase : public GUI::CWindow
{
public:
    CFineEditDialogBase();
    ~CFineEditDialogBase() override;

    CFineEditDialogBase(const CFineEditDialogBase&) = delete;
    CFineEditDialogBase& operator=(const CFineEditDialogBase&) = delete;

    // Creates the hidden panel for the window that hosts the widget's tree,
    // moves it to the point (screen coordinates), brings it to the front and
    // shows it. Nothing is created when the widget's tree has no host.
    void Show(GUI::ILightWidget& widget, const Core::C2DPoint& point);

    // A utility panel above the host's window level, without parent window.
    bool CreateNative(void* parentWindow) override;
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return m_eventsTarget; }

protected:
    // The text box whose Return and loss of focus close the dialog.
    void SetTextBox(GUI::Widgets::CTextEditBoxBase& textBox) { m_pTextBox = &textBox; }

    virtual void StartOwnerCapture() = 0;
    virtual void StopOwnerCapture() = 0;
    virtual const char* GetOwnerName() const = 0;
    // Creates the widgets in the content widget and adds their cells to the
    // row, the text box first; false when something could not be made.
    virtual bool BuildContent(GUI::IWidget& content, Layout::IGroupLayoutCell& row) = 0;

    // Widens the box, when its text needs it, so that the text shows whole.
    static void FitTextBox(GUI::Widgets::CTextEditBoxBase& textBox);
    // The cell of a widget, at its own size.
    static Layout::ILayoutCell* MakeCell(GUI::IWidget& widget);

private:
    // The panel's content: a face in the platform's text background colour
    // under the row, whose size the panel's client area takes.
    class CPanelFace : public GUI::CCustomWidget
    {
    public:
        CPanelFace();
        Graphics::I2DGraphics* GetGraphics() override { return &m_colour; }

    private:
        Graphics::CColorDrawer m_colour;
    };

    // Forwards the panel's creation and destruction to the dialog.
    class CEventsTarget : public GUI::CWidgetEventsTarget
    {
    public:
        CEventsTarget(CFineEditDialogBase& dialog, GUI::IWidgetEventsTarget& target)
            : GUI::CWidgetEventsTarget(target), m_pDialog(&dialog)
        {
        }
        bool OnCreate(const GUI::IWindowCreateEvent& event) override;
        void OnDestroy(const GUI::IEvent& event) override;

    private:
        friend class CFineEditDialogBase;
        CFineEditDialogBase* m_pDialog;
    };

    // Starts the gesture and builds the content.
    bool OnPanelCreate(const GUI::IWindowCreateEvent& event);
    // Ends the gesture.
    void OnPanelDestroy(const GUI::IEvent& event);
    void Subscribe();
    void Unsubscribe();
    // The close of a Return, a focus change of the text box or the loss of
    // the key window: posted, so that it runs once the event that asked for
    // it has been handled.
    void PostClose();
    void OnWindowFocusChanged();
    void Close();

    CEventsTarget m_eventsTarget;
    CPanelFace m_face;
    GUI::Widgets::CTextEditBoxBase* m_pTextBox = nullptr;
    Core::TCommand<CFineEditDialogBase> m_closeOnBlurCommand;
    Core::TCommand<CFineEditDialogBase> m_closeCommand;
    bool m_bSubscribed = false;
};

// Edits a parameter as text: the bare number ("%f" for a real parameter, no
// decimals for the others) fully selected, beside the parameter's unit; the
// title is the parameter's name. It follows the owner when the owner is
// connected to another parameter.
class CGUISysParamFineEditDialog : public CFineEditDialogBase
{
public:
    // The owner is not owned and must outlive the dialog.
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& owner);
    ~CGUISysParamFineEditDialog() override;

    // Deletes the dialog held in `dialog`, then opens a new one on the owner
    // for the widget's host at the point (screen coordinates) and holds it
    // there.
    static void Open(CGUISysParamFineEditDialog*& dialog, Controls::IParamControl& owner,
                     GUI::ILightWidget& widget, const Core::C2DPoint& point);

    CGUISysParamTextEditBox& GetTextBox() { return m_textBox; }
    CGUIParamTextWidget& GetUnitLabel() { return m_unitLabel; }

protected:
    void StartOwnerCapture() override;
    void StopOwnerCapture() override;
    const char* GetOwnerName() const override;
    bool BuildContent(GUI::IWidget& content, Layout::IGroupLayoutCell& row) override;

private:
    void ApplyNumberFormat();
    void Rebind();

    CGUISysParamTextEditBox m_textBox;
    CGUIParamTextWidget m_unitLabel;
    GUI::CLightWidgetAdapter m_labelHost;
    Core::TCommand<CGUISysParamFineEditDialog> m_rebindCommand;
    Controls::IParamControl* m_pOwner;
};

// Edits a string: its text, written at every change; the title is the
// string's name.
class CGUISysStringFineEditDialog : public CFineEditDialogBase
{
public:
    // The owner is not owned and must outlive the dialog.
    explicit CGUISysStringFineEditDialog(Controls::CStringControl& owner);
    ~CGUISysStringFineEditDialog() override;

    CGUISysStringEditBox& GetTextBox() { return m_textBox; }

protected:
    void StartOwnerCapture() override;
    void StopOwnerCapture() override;
    const char* GetOwnerName() const override;
    bool BuildContent(GUI::IWidget& content, Layout::IGroupLayoutCell& row) override;

private:
    CGUISysStringEditBox m_textBox;
    Controls::CStringControl* m_pOwner;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
