#pragma once

// The test plug-in's editor: a small editor object made of the framework's
// widgets, in the arrangement a skinned editor has. An isolation widget is
// the one view placed in the parent; in it a panel (a custom widget) paints
// the background and opens a pop-up menu on a right click; on the panel a
// light-widget adapter hosts a tree with a drag control bound to input
// parameter 2, and a text box edits a text of the editor.

#include "EditorLayout.h"
#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureText.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/GUI/Widgets/TextEditBox.h"
#include "Zarvo/Graphics/PlainDrawers.h"

#include <memory>
#include <string>

namespace TestEditor
{

class CEditor;

// A light widget of one colour that edits a parameter by vertical drags:
// a press opens the control's gesture, every drag writes the value from the
// distance moved, the release ends the gesture.
class CDragControl : public Zarvo::GUI::LightWidgets::CGraphicsLightWidget, public Zarvo::GUI::IMouseTarget
{
public:
    CDragControl();
    ~CDragControl() override;

    void Bind(Zarvo::DataModel::Controls::IParamControl* control) { m_pControl = control; }
    Zarvo::GUI::IMouseTarget& GetMouseTarget() override { return *this; }

    void OnLeftButtonDown(const Zarvo::GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const Zarvo::GUI::IMouseEvent& event) override;
    void OnLeftClick(const Zarvo::GUI::IMouseEvent&) override {}
    void OnLeftDoubleClick(const Zarvo::GUI::IMouseEvent&) override {}
    void OnRightButtonDown(const Zarvo::GUI::IMouseEvent&) override {}
    void OnRightButtonUp(const Zarvo::GUI::IMouseEvent&) override {}
    void OnRightClick(const Zarvo::GUI::IMouseEvent&) override {}
    void OnRightDoubleClick(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseEnter(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseHover(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseInside(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseLeave(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseMove(const Zarvo::GUI::IMouseEvent& event) override;
    void OnMouseWheel(const Zarvo::GUI::IMouseWheelEvent&) override {}

private:
    Zarvo::DataModel::Controls::IParamControl* m_pControl = nullptr;
    bool m_dragging = false;
    float m_startY = 0.0f;
    float m_startValue = 0.0f;
};

// The panel: paints the background and shows the pop-up menu on a right
// press.
class CPanel : public Zarvo::GUI::CCustomWidget, public Zarvo::GUI::IMouseTarget
{
public:
    explicit CPanel(CEditor& editor);

    Zarvo::Graphics::I2DGraphics* GetGraphics() override { return &m_background; }
    Zarvo::GUI::IMouseTarget& GetMouseTarget() override { return *this; }
    void SetSize(const Zarvo::Core::C2DSize& size) override;

    void OnLeftButtonDown(const Zarvo::GUI::IMouseEvent&) override {}
    void OnLeftButtonUp(const Zarvo::GUI::IMouseEvent&) override {}
    void OnLeftClick(const Zarvo::GUI::IMouseEvent&) override {}
    void OnLeftDoubleClick(const Zarvo::GUI::IMouseEvent&) override {}
    void OnRightButtonDown(const Zarvo::GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const Zarvo::GUI::IMouseEvent&) override {}
    void OnRightClick(const Zarvo::GUI::IMouseEvent&) override {}
    // A second press soon after the first is a press as well.
    void OnRightDoubleClick(const Zarvo::GUI::IMouseEvent& event) override { OnRightButtonDown(event); }
    void OnMouseEnter(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseHover(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseInside(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseLeave(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseMove(const Zarvo::GUI::IMouseEvent&) override {}
    void OnMouseWheel(const Zarvo::GUI::IMouseWheelEvent&) override {}

private:
    CEditor& m_editor;
    Zarvo::Graphics::CColorDrawer m_background;
};

class CEditor : public Zarvo::Audio::Plugin::IPluginGUI
{
public:
    CEditor();
    ~CEditor() override;

    // IIdleListener: nothing to do, the widgets redraw from their own events.
    void OnIdle() override {}
    // No record of its own: the editor has no settings to keep.
    bool Serialize(Zarvo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream&) override { return true; }

    // Binds the drag control to input parameter 2 of the instance.
    void SetConnections(const Zarvo::Audio::Plugin::IPluginGUIConnections* connections) override;
    // The first call makes the views in the parent; later ones move them.
    bool Open(void* parentView) override;
    // Ends the views; the widgets stay for the next Open.
    void Close() override;
    void SetVisible(bool visible) override;
    // Takes the rectangle's size and raises the size-changed event.
    void SetRect(int left, int top, int right, int bottom) override;
    void Redraw() override;
    void GetSize(int& width, int& height) const override;
    const char* GetText() const override { return m_text.GetValue(); }
    void* GetNativeHandle() override { return m_isolation.GetNativeHandle(); }
    Zarvo::Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }
    Zarvo::Core::IEventProvider& GetStateChangedEvent() override { return m_stateChanged; }
    float GetOpacity() const override { return 1.0f; }
    Zarvo::Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChanged; }

    // The pop-up menu at the pointer: "Reset Value" resets the control's
    // parameter, "Select Text" selects the text box's text.
    void ShowMenu();
    // The last item chosen in the menu, -1 for none.
    int GetLastMenuChoice() const { return m_lastMenuChoice; }

private:
    bool MakeViews(void* parentView);

    int m_width = SLayout::kWidth;
    int m_height = SLayout::kHeight;
    Zarvo::GUI::CIsolationWidget m_isolation;
    CPanel m_panel;
    Zarvo::GUI::LightWidgets::CGraphicsLightWidget m_lightRoot;
    CDragControl m_control;
    Zarvo::GUI::CLightWidgetAdapter m_adapter;
    Zarvo::DataModel::CCaptureText m_text;
    Zarvo::GUI::Widgets::CTextEditBoxBase m_textBox;
    std::unique_ptr<Zarvo::DataModel::Controls::CParamControl> m_paramControl;
    Zarvo::Core::CEventProvider m_sizeChanged;
    Zarvo::Core::CEventProvider m_stateChanged;
    Zarvo::Core::CEventProvider m_opacityChanged;
    int m_lastMenuChoice = -1;
};

} // namespace TestEditor
