#include "Zarvo/Audio/Plugin/GUI/SettingsPane.h"

#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"
#include "Zarvo/Graphics/PlainDrawers.h"

#include <algorithm>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using DataModel::Objects::CParamInfo;

void BuildBooleanInfo(CParamInfo& info, const char* name)
{
    info.SetName(name != nullptr ? name : "");
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetDefault(0.0f);
    info.SetType(0);
}

CSettingsEnableWrapper* CreateEnableWrapper(Core::IEnable& object, const char* name)
{
    auto* wrapper = new CSettingsEnableWrapper(&object, &Core::IEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                                               nullptr, nullptr, nullptr, nullptr);
    BuildBooleanInfo(wrapper->m_info, name);
    return wrapper;
}

namespace
{

Graphics::IFont* MakeFont(int weight, bool italic)
{
    Graphics::IFont* font = Graphics::CFont::GetDefaultFont().Clone();
    font->SetSize(14);
    font->SetWeight(weight);
    font->SetItalic(italic);
    return font;
}

} // namespace

CSettingsPane::CSettingsPane(DataModel::CBool* useGlobal)
    : GUI::CWidgetEventsTarget(GUI::Widgets::CScrollablePane::GetEventsTarget()), m_pUseGlobal(useGlobal),
      m_content(new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(GUI::GetSystemColor(1), true),
                                                            true),
                true),
      m_bodyFont(MakeFont(400, false)), m_headerFont(MakeFont(700, false)), m_allFont(MakeFont(700, true))
{
    SetHorizontalLineScroll(5);
    SetVerticalLineScroll(20);
}

CSettingsPane::~CSettingsPane()
{
    // Only reached with content when a derived destructor forgot it.
    DestroyContent();
}

void CSettingsPane::DestroyContent()
{
    SetContent(nullptr, false);
    // Virtual: from a derived destructor the derived pane's clear runs.
    ClearContent();
}

bool CSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event)
{
    const bool accepted = GUI::CWidgetEventsTarget::OnCreate(event);
    // A view made again without its destruction being seen starts afresh.
    ClearContent();
    BuildContent();
    m_bBuilt = true;
    return accepted;
}

void CSettingsPane::OnDestroy(const GUI::IEvent& event)
{
    ClearContent();
    GUI::CWidgetEventsTarget::OnDestroy(event);
}

void CSettingsPane::ClearContent()
{
    m_pUseGlobalLink = nullptr;
    m_pUseGlobalBox = nullptr;
    // No link may write into anything that goes below.
    for (auto& link : m_paramLinks)
        link->Disconnect();
    for (auto& link : m_multiLinks)
        link->Disconnect();
    m_paramLinks.clear();
    m_multiLinks.clear();
    m_layout.reset();
    m_widgets.clear();
    if (GUI::ILightWidget* root = m_content.GetLightWidget())
        root->RemoveAllChildren();
    // Newest first: a wrapper goes before the stored value it listens to.
    while (!m_values.empty())
        m_values.pop_back();
    m_bBuilt = false;
}

void CSettingsPane::AddEnableTarget(Core::IEnable& widget)
{
    if (m_pUseGlobal == nullptr || m_pUseGlobalLink == nullptr)
        return;
    m_pUseGlobalLink->AddTarget(KeepValue(CreateEnableWrapper(widget, "Enabled")));
}

bool CSettingsPane::BeginContent()
{
    if (!m_content.Create(this))
        return false;
    SetContent(&m_content, false);
    return true;
}

void CSettingsPane::FinishContent(Layout::CBaseGroupLayoutCell* layout)
{
    m_layout.reset(layout);
    layout->UpdateSize();
    layout->Place(Core::C2DPoint(0, 0));
    // At least the pane's size, so that the background fills the pane.
    const Core::C2DSize paneSize = GetSize();
    const Core::C2DSize layoutSize = layout->GetSize();
    const Core::C2DSize size(std::max(layoutSize.width, paneSize.width), std::max(layoutSize.height, paneSize.height));
    m_content.SetSize(size);
    if (GUI::ILightWidget* root = m_content.GetLightWidget())
        root->SetSize(size);
}

GUI::LightWidgets::CTextLightWidget* CSettingsPane::AddText(const char* text, const Graphics::IFont& font)
{
    auto* widget = new GUI::LightWidgets::CTextLightWidget(true);
    widget->GetDrawer().SetFont(font);
    widget->GetDrawer().SetTextColor(GUI::GetSystemColor(0));
    widget->GetText().SetValue(text);
    AddLight(*widget);
    return widget;
}

void CSettingsPane::AddLight(GUI::ILightWidget& widget)
{
    m_content.GetLightWidget()->AddChild(widget, true);
}

DataModel::Objects::CMultipleCaptureParamLink*
CSettingsPane::KeepLink(DataModel::Objects::CMultipleCaptureParamLink* link)
{
    m_multiLinks.emplace_back(link);
    return link;
}

DataModel::Objects::CCaptureParamLink* CSettingsPane::KeepLink(DataModel::Objects::CCaptureParamLink* link)
{
    m_paramLinks.emplace_back(link);
    return link;
}

Layout::ILayoutCell* CSettingsPane::BuildUseGlobal(const char* label, const Graphics::IFont& font)
{
    m_pUseGlobalLink = KeepLink(new DataModel::Objects::CMultipleCaptureParamLink);
    m_pUseGlobalLink->SetEnabled(true);
    m_pUseGlobalLink->SetReverse(true);
    if (m_pUseGlobal == nullptr)
        return nullptr;
    DataModel::IBool& flag = *m_pUseGlobal;
    auto* wrapper = KeepValue(new CSettingsBoolWrapper(&flag, &DataModel::IBool::GetValue, &DataModel::IBool::SetValue,
                                                       nullptr, nullptr, &flag.GetValueChangedEvent(), nullptr,
                                                       nullptr));
    BuildBooleanInfo(wrapper->m_info, label);
    m_pUseGlobalLink->AddSource(wrapper);
    m_pUseGlobalBox = AddNative(new DataModel::GUIWidgets::CGUISysParamCheckBox(*wrapper));
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kLayoutRow);
    if (m_pUseGlobalBox != nullptr)
        row->AddCell(MakeCell(*m_pUseGlobalBox), Layout::CLayoutOptions(), 1);
    row->AddCell(MakeCell(*AddText(label, font)), Layout::CLayoutOptions(), 1);
    return row;
}

Layout::ILayoutCell* CSettingsPane::MakeCell(GUI::IWidget& widget)
{
    auto* cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::kLayoutRow);
    cell->UpdateSize();
    return cell;
}

Layout::ILayoutCell* CSettingsPane::MakeCell(GUI::ILightWidget& widget)
{
    auto* cell = new GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, Layout::kLayoutRow);
    cell->UpdateSize();
    return cell;
}

Layout::ILayoutCell* CSettingsPane::MakeSpace(int width, int height)
{
    auto* cell = new Layout::CGroupLayoutCell(width, height, 0, 0, 0, Layout::kLayoutRow);
    cell->SetAutoWidth(false);
    cell->SetAutoHeight(false);
    cell->SetFixedSize(Core::C2DSize(width, height));
    return cell;
}

Layout::CLayoutOptions CSettingsPane::Align(Core::Align::EHAlign h, Core::Align::EVAlign v)
{
    Layout::CLayoutOptions options;
    options.hAlign = h;
    options.vAlign = v;
    return options;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
