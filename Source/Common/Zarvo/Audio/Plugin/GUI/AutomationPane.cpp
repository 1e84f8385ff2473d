#include "Zarvo/Audio/Plugin/GUI/AutomationPane.h"

#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/Layout/TableLayoutCell.h"

#include <algorithm>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using DataModel::GUIWidgets::CGUISysParamCheckBox;

CAutomationSettingsPane::CAutomationSettingsPane(const CSettingsParamInfos& parameters,
                                                 Containers::TIVector<IAutomationSetting>& settings,
                                                 DataModel::CBool* useGlobal)
    : CSettingsPane(useGlobal), m_parameters(parameters), m_pSettings(&settings)
{
}

CAutomationSettingsPane::~CAutomationSettingsPane()
{
    DestroyContent();
}

void CAutomationSettingsPane::BuildContent()
{
    if (!BeginContent())
        return;
    using namespace Core::Align;
    auto* column = new Layout::CGroupLayoutCell(0, 0, 15, 5, 15, Layout::kLayoutColumn);
    if (Layout::ILayoutCell* useGlobal = BuildUseGlobal("Use global setting", GetBodyFont()))
        column->AddCell(useGlobal, Align(kHAlignLeft), 1);

    auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
    column->AddCell(table, Layout::CLayoutOptions(), 1);

    // Header.
    table->AddRow(Layout::CTableRowOptions());
    table->AddCell(MakeCell(*AddText("Parameter Name", GetHeaderFont())), Align(kHAlignCenter, kVAlignTop), 1);
    table->AddCell(MakeSpace(0, 0), Layout::CLayoutOptions(), 1);
    auto* enable = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kLayoutColumn);
    enable->AddCell(MakeCell(*AddText("Enable", GetHeaderFont())), Layout::CLayoutOptions(), 1);
    enable->AddCell(MakeCell(*AddText("Automation", GetHeaderFont())), Layout::CLayoutOptions(), 1);
    table->AddCell(enable, Align(kHAlignCenter, kVAlignTop), 1);

    // An empty row, then "All Parameters ".
    table->AddRow(Layout::CTableRowOptions());
    table->AddRow(Layout::CTableRowOptions());
    table->AddCell(MakeCell(*AddText("All Parameters ", GetAllFont())), Align(kHAlignLeft), 1);
    table->AddCell(MakeSpace(0, 15), Layout::CLayoutOptions(), 1);
    auto* all = KeepValue(new DataModel::Objects::CCaptureParam);
    BuildBooleanInfo(all->GetEditableInfo(), "All Parameters");
    m_pAllBox = AddNative(new CGUISysParamCheckBox(*all));
    if (m_pAllBox != nullptr)
    {
        AddEnableTarget(*m_pAllBox);
        table->AddCell(MakeCell(*m_pAllBox), Layout::CLayoutOptions(), 1);
    }
    // The rows are written only when the All box changes, never by the build.
    auto* allLink = KeepLink(new DataModel::Objects::CMultipleCaptureParamLink);
    allLink->SetModifyOnly(true);
    allLink->SetEnabled(true);
    allLink->AddSource(all);

    Layout::CTableRowOptions spacer;
    spacer.height = 5;
    table->AddRow(spacer);

    const int count = std::min(static_cast<int>(m_parameters.size()), m_pSettings->GetCount());
    for (int i = 0; i < count; ++i)
    {
        const char* name = m_parameters[i]->GetName();
        table->AddRow(Layout::CTableRowOptions());
        table->AddCell(MakeCell(*AddText(name != nullptr ? name : "", GetBodyFont())), Align(kHAlignLeft), 1);
        table->AddCell(MakeSpace(0, 0), Layout::CLayoutOptions(), 1);
        auto* enabled = KeepValue(CreateEnableWrapper(m_pSettings->GetAt(i), name));
        allLink->AddTarget(enabled);
        CGUISysParamCheckBox* box = AddNative(new CGUISysParamCheckBox(*enabled));
        m_rowBoxes.push_back(box);
        if (box != nullptr)
        {
            AddEnableTarget(*box);
            table->AddCell(MakeCell(*box), Layout::CLayoutOptions(), 1);
        }
    }
    FinishContent(column);
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
}

void CAutomationSettingsPane::ClearContent()
{
    m_pAllBox = nullptr;
    m_rowBoxes.clear();
    CSettingsPane::ClearContent();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
