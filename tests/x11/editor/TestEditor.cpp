#include "TestEditor.h"

#include "Platform/Display/Controls/MenuWindow.h"
#include "Platform/Display/Display.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"

#include <algorithm>
#include <cstdio>

namespace TestEditor
{

namespace G = Zarvo::GUI;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DSize;

namespace
{

Zarvo::Graphics::CColor Colour(unsigned rgb)
{
    return Zarvo::Graphics::CColor{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb)};
}

} // namespace

// ---------------------------------------------------------------------------
// CDragControl

CDragControl::CDragControl()
    : G::LightWidgets::CGraphicsLightWidget(new Zarvo::Graphics::CColorDrawer(Colour(SLayout::kControlColour), true),
                                            true)
{
}

CDragControl::~CDragControl()
{
    if (m_dragging && m_pControl != nullptr)
        m_pControl->StopCapture();
}

void CDragControl::OnLeftButtonDown(const G::IMouseEvent& event)
{
    if (m_pControl == nullptr || m_dragging)
        return;
    m_dragging = true;
    m_startY = event.GetPosition().y;
    m_startValue = m_pControl->GetDisplayedValue();
    m_pControl->StartCapture();
}

void CDragControl::OnMouseMove(const G::IMouseEvent& event)
{
    if (!m_dragging || m_pControl == nullptr)
        return;
    // Up raises the value.
    const float moved = (m_startY - event.GetPosition().y) / static_cast<float>(SLayout::kDragRange);
    m_pControl->SetNormalizedValue(std::clamp(m_startValue + moved, 0.0f, 1.0f));
}

void CDragControl::OnLeftButtonUp(const G::IMouseEvent&)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_pControl != nullptr)
        m_pControl->StopCapture();
}

// ---------------------------------------------------------------------------
// CPanel

CPanel::CPanel(CEditor& editor) : G::CCustomWidget(0), m_editor(editor), m_background(Colour(SLayout::kPanelColour), true)
{
}

void CPanel::SetSize(const C2DSize& size)
{
    m_background.SetSize(size);
    G::CCustomWidget::SetSize(size);
}

void CPanel::OnRightButtonDown(const G::IMouseEvent&)
{
    m_editor.ShowMenu();
}

// ---------------------------------------------------------------------------
// CEditor

CEditor::CEditor()
    : m_panel(*this), m_lightRoot(new Zarvo::Graphics::CColorDrawer(Colour(SLayout::kAdapterColour), true), true),
      m_adapter(&m_lightRoot, false), m_text("Brannel"), m_textBox(&m_text)
{
    m_isolation.SetPosition(C2DPoint(0, 0));
    m_isolation.SetSize(C2DSize(m_width, m_height));
    m_panel.SetPosition(C2DPoint(0, 0));
    m_panel.SetSize(C2DSize(m_width, m_height));

    m_lightRoot.SetSize(C2DSize(SLayout::kAdapterSize, SLayout::kAdapterSize));
    m_control.SetSize(C2DSize(SLayout::kControlSize, SLayout::kControlSize));
    m_control.SetPosition(C2DPoint(SLayout::kControlX, SLayout::kControlY));
    m_lightRoot.AddChild(m_control, false);
    m_adapter.SetPosition(C2DPoint(SLayout::kAdapterX, SLayout::kAdapterY));

    m_textBox.SetPosition(C2DPoint(SLayout::kTextX, SLayout::kTextY));
    m_textBox.SetSize(C2DSize(SLayout::kTextWidth, SLayout::kTextHeight));
}

CEditor::~CEditor()
{
    m_control.Bind(nullptr);
    m_paramControl.reset();
    m_isolation.DestroyNative();
    m_lightRoot.RemoveChild(m_control);
}

void CEditor::SetConnections(const Zarvo::Audio::Plugin::IPluginGUIConnections* connections)
{
    m_control.Bind(nullptr);
    m_paramControl.reset();
    Zarvo::Audio::Plugin::ICaptureParams* params = connections != nullptr ? connections->GetInputParams() : nullptr;
    if (params == nullptr || params->GetCount() <= 2)
        return;
    m_paramControl = std::make_unique<Zarvo::DataModel::Controls::CParamControl>(params->GetAt(2));
    m_control.Bind(m_paramControl.get());
}

bool CEditor::MakeViews(void* parentView)
{
    if (!m_isolation.CreateInNativeView(parentView))
        return false;
    return m_panel.Create(&m_isolation) && m_adapter.Create(&m_panel) && m_textBox.Create(&m_panel);
}

bool CEditor::Open(void* parentView)
{
    if (parentView == nullptr)
        return false;
    if (m_isolation.GetNativeHandle() == nullptr)
        return MakeViews(parentView);
    G::IWidget* parent = G::GetWidgetOfView(parentView);
    if (parent == nullptr)
        return false;
    m_isolation.SetParent(*parent);
    m_isolation.SetPosition(C2DPoint(0, 0));
    return true;
}

void CEditor::Close()
{
    m_isolation.DestroyNative();
}

void CEditor::SetVisible(bool visible)
{
    m_isolation.SetVisible(visible);
}

void CEditor::SetRect(int left, int top, int right, int bottom)
{
    const int width = std::max(right - left, 1);
    const int height = std::max(bottom - top, 1);
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    m_isolation.SetSize(C2DSize(width, height));
    m_panel.SetSize(C2DSize(width, height));
    m_sizeChanged.Notify();
}

void CEditor::Redraw()
{
    m_isolation.InvalidateAll();
}

void CEditor::GetSize(int& width, int& height) const
{
    width = m_width;
    height = m_height;
}

void CEditor::ShowMenu()
{
    namespace Controls = Platform::Display::Controls;
    Controls::CMenu menu;
    menu.AddItem("Reset Value");
    menu.AddItem("Select Text");
    Controls::CMenuWindow window(menu, nullptr);
    window.PlaceAt(Platform::Display::GetPointerLocation());
    const int chosen = window.Track(-1);
    if (chosen >= 0)
        m_lastMenuChoice = chosen;
    if (chosen == 0 && m_paramControl != nullptr)
        m_paramControl->ResetToDefault();
    else if (chosen == 1)
        m_textBox.SelectAll();
}

} // namespace TestEditor
