#pragma once

#include "Zarvo/DataModel/Controls/StringViewer.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/TextDrawer.h"

// Light widgets that show the text of a string object: one that only shows
// it, and one whose click opens a small dialog in which the user edits the
// string. The drawer follows the string: it redraws, and sizes itself in the
// directions its owner left automatic. Texts are UTF-8.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysStringFineEditDialog;

// Shows the string's text; takes the pointer like any light widget.
class CGUIStringViewer : public GUI::CLightWidget
{
public:
    // The string is not owned; the viewer follows it until connected to
    // another one. A transparent viewer draws no background; otherwise the
    // drawer's own colours hold until its owner sets them.
    CGUIStringViewer(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string, bool transparent);
    ~CGUIStringViewer() override;

    Controls::CStringViewer& GetViewer() { return m_viewer; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }

    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CStringViewer m_viewer;
    Graphics::CTextDrawer m_drawer;
};

// Shows a writable string's text. A completed left click opens the string's
// fine-edit dialog at the click (one dialog at a time: a new click deletes
// the one before); a right button press puts the string back to its
// default text in one gesture.
class CGUIStringEditableViewer : public GUI::CLightWidget
{
public:
    // The string is not owned; the control edits and follows it until
    // connected to another one.
    CGUIStringEditableViewer(TICaptureObject<const char*, Objects::IConstStringInfo>& string, bool transparent);
    ~CGUIStringEditableViewer() override;

    Controls::CStringControl& GetControl() { return m_control; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }
    // The dialog of the last click, or null; it stays allocated after it
    // closed itself, until the next click or the widget's end.
    CGUISysStringFineEditDialog* GetDialog() const { return m_mouseEvents.GetDialog(); }

    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseTarget() override { return m_mouseEvents; }

    // The widget's mouse logic; every event goes on to the widget's default
    // target.
    class CMouseEvents : public GUI::CMouseTarget
    {
    public:
        CMouseEvents(CGUIStringEditableViewer& widget, GUI::IMouseTarget* next);
        // Deletes the open dialog.
        ~CMouseEvents() override;
        CMouseEvents(const CMouseEvents&) = delete;
        CMouseEvents& operator=(const CMouseEvents&) = delete;

        void OnLeftClick(const GUI::IMouseEvent& event) override;
        void OnRightButtonDown(const GUI::IMouseEvent& event) override;

        CGUISysStringFineEditDialog* GetDialog() const { return m_pDialog; }
        // Deletes the open dialog, if any.
        void CloseDialog();

    private:
        CGUIStringEditableViewer* m_pWidget;
        CGUISysStringFineEditDialog* m_pDialog = nullptr;
    };

private:
    Controls::CStringControl m_control;
    Graphics::CTextDrawer m_drawer;
    CMouseEvents m_mouseEvents;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
