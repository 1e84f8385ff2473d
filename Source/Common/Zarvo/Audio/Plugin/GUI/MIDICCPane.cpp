#include "Zarvo/Audio/Plugin/GUI/MIDICCPane.h"

#include "Zarvo/Core/CharString.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/Audio/Plugin/ExposedSettingWrappers.h"
#include "Zarvo/Graphics/Cursor.h"

#include <algorithm>
#include <memory>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::ICaptureParam;
using DataModel::Objects::IConstParamInfo;

namespace
{

const char* const kResponseCurveNames[kResponseCurveCount] = {
    "Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast", "Linear",
    "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5",
};

constexpr int kLinearCurve = 6;

// The fields of a mapping, published with descriptions of the pane's own
// and without the mapping's events: every write raises the wrapper's event.
using CIntWrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, int, int,
                                                    Core::CEventProvider>;
using CCurveWrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, EParamValueCurve,
                                                      EParamValueCurve, Core::CEventProvider>;
using CFloatWrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, float, float,
                                                      Core::CEventProvider>;
// A stored parameter as a source whose value-changed event is its set-value
// event.
using CStoredWrapper = DataModel::TCaptureValueWrapper<CCaptureParam, IConstParamInfo, CParamInfo, float, float,
                                                       Core::CEventProvider>;

// An integer description of the range, shown as the bare number.
void BuildIntegerInfo(CParamInfo& info, const char* name, float min, float max, float defaultValue)
{
    info.SetName(name);
    info.SetType(1);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 1);
}

template <class Wrapper, class Getter, class Setter>
Wrapper* MakeSettingWrapper(IMIDICCSetting& setting, Getter getter, Setter setter, const CParamInfo& info)
{
    auto* wrapper = new Wrapper(&setting, getter, setter, nullptr, nullptr, nullptr, nullptr, nullptr);
    wrapper->m_info.CopyFrom(info);
    return wrapper;
}

CStoredWrapper* MakeStoredWrapper(CCaptureParam& param)
{
    auto* wrapper = new CStoredWrapper(&param, &CCaptureParam::GetValue, &CCaptureParam::SetValue,
                                       &CCaptureParam::StartCapture, &CCaptureParam::StopCapture,
                                       &param.GetSetValueEvent(), nullptr, nullptr);
    wrapper->m_info.CopyFrom(param.GetInfo());
    return wrapper;
}

float MuxZero(DataModel::Objects::IMuxValues&)
{
    return 0.0f;
}

std::string Prefixed(const char* prefix, const char* name)
{
    return std::string(prefix) + (name != nullptr ? name : "");
}

} // namespace

const char* GetResponseCurveName(int curve)
{
    return curve >= 0 && curve < kResponseCurveCount ? kResponseCurveNames[curve] : "";
}

CMIDICCSettingsPane::CMIDICCSettingsPane(IConstMIDICCMessage& lastMessage, const CSettingsParamInfos& parameters,
                                         Containers::TIVector<IMIDICCSetting>& settings, DataModel::CBool* useGlobal)
    : CSettingsPane(useGlobal), m_pLastMessage(&lastMessage), m_parameters(parameters), m_pSettings(&settings)
{
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
    DestroyContent();
}

void CMIDICCSettingsPane::ClearContent()
{
    m_allRow = SRow();
    m_rows.clear();
    m_pChannelRange = nullptr;
    CSettingsPane::ClearContent();
}

void CMIDICCSettingsPane::AddCell(Layout::CTableLayoutCell& table, Layout::ILayoutCell* cell)
{
    table.AddCell(cell, Layout::CLayoutOptions(), 1);
}

void CMIDICCSettingsPane::AddEditCell(Layout::CTableLayoutCell& table, GUI::IWidget* widget)
{
    if (widget == nullptr)
    {
        AddCell(table, MakeSpace(0, 0));
        return;
    }
    AddEnableTarget(*widget);
    AddCell(table, MakeCell(*widget));
}

Layout::ILayoutCell* CMIDICCSettingsPane::MakeTwoLines(const char* first, const Graphics::IFont& firstFont,
                                                       const char* second, const Graphics::IFont& secondFont,
                                                       GUI::LightWidgets::CTextLightWidget** secondText)
{
    auto* cell = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kLayoutColumn);
    cell->AddCell(MakeCell(*AddText(first, firstFont)), Layout::CLayoutOptions(), 1);
    GUI::LightWidgets::CTextLightWidget* text = AddText(second, secondFont);
    cell->AddCell(MakeCell(*text), Layout::CLayoutOptions(), 1);
    if (secondText != nullptr)
        *secondText = text;
    return cell;
}

CGUISysParamDropDownList* CMIDICCSettingsPane::AddResponseList(ICaptureParam& value)
{
    auto* list = new CGUISysParamDropDownList(value);
    list->SetSize(Core::C2DSize(72, 22));
    list->SetFont(GetBodyFont());
    if (AddNative(list) == nullptr)
        return nullptr;
    for (const char* name : kResponseCurveNames)
        list->AddItem(name);
    list->InvalidateAll();
    return list;
}

CGUISysParamTextEditBox* CMIDICCSettingsPane::AddNumberBox(ICaptureParam& value)
{
    auto* box = new CGUISysParamTextEditBox(value);
    box->GetControl().GetValueToText().SetTextTemplate("{value}");
    box->SetSize(Core::C2DSize(30, 20));
    return AddNative(box);
}

CGUIParamTextControl* CMIDICCSettingsPane::AddRangeText(ICaptureParam& value, const IConstParamInfo& param)
{
    auto* text = new CGUIParamTextControl(value, false);
    AddLight(*text);
    const char* unit = param.GetUnit();
    auto& formatter = text->GetTextViewer().GetValueToText();
    formatter.SetTextTemplate(unit != nullptr && *unit != '\0' ? "{text_value} {unit}" : "{text_value}");
    formatter.SetUseUnitPrefix(true);
    Graphics::CTextDrawer& drawer = text->GetTextGraphics().GetTextDrawer();
    drawer.SetFont(GetBodyFont());
    Graphics::CTextFormat format;
    format.flags = Graphics::CTextFormat::kSingleLine;
    format.verticalAlign = 1;
    format.horizontalAlign = 2;
    drawer.SetTextFormat(format);
    drawer.SetAutoSize(false, true);
    text->GetTextGraphics().SetSize(Core::C2DSize(70, drawer.MeasureText(70, nullptr).height));
    drawer.UpdateSize();
    // A disabled value reads as disabled.
    text->GetTextGraphics().SetStateTextColor(0, Containers::CColor{128, 128, 128});
    text->SetPixelRange(100);
    std::unique_ptr<GUI::CCursor> cursor(GUI::CCursor::CreateSystemCursor(7));
    text->SetCursor(cursor.get());
    return text;
}

void CMIDICCSettingsPane::BuildContent()
{
    using namespace Core::Align;
    // 1. Descriptions, the last-message values and the learn-exclusive link.
    const float channelMin = m_bOutput ? 1.0f : 0.0f;
    CParamInfo channelInfo;
    BuildIntegerInfo(channelInfo, "Channel", channelMin, 16.0f, channelMin);
    CParamInfo numberInfo;
    BuildIntegerInfo(numberInfo, "CC", 0.0f, 127.0f, 0.0f);
    auto* lastChannel = KeepValue(new CMIDICCMessageWrapper(m_pLastMessage, &IConstMIDICCMessage::GetChannel,
                                                            &m_pLastMessage->GetChangedEvent(), nullptr, nullptr));
    lastChannel->m_info.CopyFrom(channelInfo);
    auto* lastNumber = KeepValue(new CMIDICCMessageWrapper(m_pLastMessage, &IConstMIDICCMessage::GetNumber,
                                                           &m_pLastMessage->GetChangedEvent(), nullptr, nullptr));
    lastNumber->m_info.CopyFrom(numberInfo);
    CMultipleCaptureParamLink* exclusive = KeepLink(new CMultipleCaptureParamLink);
    exclusive->SetModifyOnly(true);
    exclusive->SetMuxFunction(&MuxZero);
    exclusive->SetEnabled(true);

    // 2. and 3. The content, its column and the use-global row.
    if (!BeginContent())
        return;
    auto* column = new Layout::CGroupLayoutCell(0, 0, 15, 5, 15, Layout::kLayoutColumn);
    if (Layout::ILayoutCell* useGlobal = BuildUseGlobal("Use global setting", GetBodyFont()))
        column->AddCell(useGlobal, Align(kHAlignLeft), 1);

    // 4. The table.
    auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
    column->AddCell(table, Layout::CLayoutOptions(), 1);

    // 6. Header.
    const Layout::CLayoutOptions top = Align(kHAlignCenter, kVAlignTop);
    table->AddRow(Layout::CTableRowOptions());
    table->AddCell(MakeCell(*AddText("Parameter Name", GetHeaderFont())), top, 1);
    AddCell(*table, MakeSpace(0, 0));
    table->AddCell(MakeTwoLines("Channel", GetHeaderFont(), m_bOutput ? "(1-16)" : "(0-16)", GetBodyFont(),
                                &m_pChannelRange),
                   top, 1);
    table->AddCell(MakeTwoLines("CC", GetHeaderFont(), "(0-127)", GetBodyFont(), nullptr), top, 1);
    table->AddCell(MakeTwoLines("Enable", GetHeaderFont(), "MIDI", GetHeaderFont(), nullptr), top, 1);
    for (int i = 0; i < 3; ++i)
        AddCell(*table, MakeSpace(0, 0));
    table->AddCell(MakeCell(*AddText("Response", GetHeaderFont())), top, 1);
    table->AddCell(MakeCell(*AddText("Min", GetHeaderFont())), top, 1);
    table->AddCell(MakeCell(*AddText("Max", GetHeaderFont())), top, 1);

    // 7. and 8. An empty row, then "All Parameters ". The All values start
    // at their defaults and their links write only on changes.
    table->AddRow(Layout::CTableRowOptions());
    table->AddRow(Layout::CTableRowOptions());
    table->AddCell(MakeCell(*AddText("All Parameters ", GetAllFont())), Align(kHAlignLeft), 1);
    AddCell(*table, MakeSpace(0, 0));

    auto* allChannel = KeepValue(new CCaptureParam);
    allChannel->GetEditableInfo().CopyFrom(channelInfo);
    allChannel->SetValue(channelMin);
    auto* allEnabled = KeepValue(new CCaptureParam);
    BuildBooleanInfo(allEnabled->GetEditableInfo(), "Enabled");
    auto* allResponse = KeepValue(new CCaptureParam);
    BuildIntegerInfo(allResponse->GetEditableInfo(), "Response", 0.0f, kResponseCurveCount - 1.0f,
                     static_cast<float>(kLinearCurve));
    allResponse->SetValue(static_cast<float>(kLinearCurve));

    m_allRow.channel = AddNumberBox(*allChannel);
    AddEditCell(*table, m_allRow.channel);
    AddCell(*table, MakeSpace(0, 0));
    m_allRow.enabled = AddNative(new CGUISysParamCheckBox(*allEnabled));
    AddEditCell(*table, m_allRow.enabled);
    for (int i = 0; i < 3; ++i)
        AddCell(*table, MakeSpace(0, 0));
    m_allRow.response = AddResponseList(*allResponse);
    AddEditCell(*table, m_allRow.response);

    auto makeAllLink = [this](DataModel::Objects::IConstCaptureParam* source) {
        CMultipleCaptureParamLink* link = KeepLink(new CMultipleCaptureParamLink);
        link->SetModifyOnly(true);
        link->SetEnabled(true);
        link->AddSource(source);
        return link;
    };
    CMultipleCaptureParamLink* allChannelLink = makeAllLink(KeepValue(MakeStoredWrapper(*allChannel)));
    CMultipleCaptureParamLink* allEnabledLink = makeAllLink(allEnabled);
    CMultipleCaptureParamLink* allResponseLink = makeAllLink(KeepValue(MakeStoredWrapper(*allResponse)));

    // 9. A spacer row.
    Layout::CTableRowOptions spacer;
    spacer.height = 5;
    table->AddRow(spacer);

    // 10. One row per mapping.
    CParamInfo responseInfo;
    BuildIntegerInfo(responseInfo, "Response", 0.0f, kResponseCurveCount - 1.0f, static_cast<float>(kLinearCurve));
    const int count = std::min(static_cast<int>(m_parameters.size()), m_pSettings->GetCount());
    for (int i = 0; i < count; ++i)
    {
        const IConstParamInfo& param = *m_parameters[i];
        IMIDICCSetting& setting = m_pSettings->GetAt(i);
        SRow row;
        table->AddRow(Layout::CTableRowOptions());

        // The learn links of the row: off until Learn switches them on.
        auto* learnChannel = KeepLink(new DataModel::Objects::CCaptureParamLink(lastChannel, nullptr));
        auto* learnNumber = KeepLink(new DataModel::Objects::CCaptureParamLink(lastNumber, nullptr));
        auto* learnChannelOn = KeepValue(CreateEnableWrapper(*learnChannel, "Learn channel"));
        auto* learnNumberOn = KeepValue(CreateEnableWrapper(*learnNumber, "Learn CC"));

        table->AddCell(MakeCell(*AddText(param.GetName() != nullptr ? param.GetName() : "", GetBodyFont())),
                       Align(kHAlignLeft), 1);
        AddCell(*table, MakeSpace(0, 0));

        auto* channel = KeepValue(MakeSettingWrapper<CIntWrapper>(setting, &IMIDICCSetting::GetChannel,
                                                                  &IMIDICCSetting::SetChannel, channelInfo));
        learnChannel->SetDestination(channel);
        allChannelLink->AddTarget(channel);
        row.channel = AddNumberBox(*channel);
        AddEditCell(*table, row.channel);

        auto* number = KeepValue(MakeSettingWrapper<CIntWrapper>(setting, &IMIDICCSetting::GetNumber,
                                                                 &IMIDICCSetting::SetNumber, numberInfo));
        learnNumber->SetDestination(number);
        row.number = AddNumberBox(*number);
        AddEditCell(*table, row.number);

        auto* enabled = KeepValue(CreateEnableWrapper(setting, "Enabled"));
        allEnabledLink->AddTarget(enabled);
        row.enabled = AddNative(new CGUISysParamCheckBox(*enabled));
        AddEditCell(*table, row.enabled);

        auto* learn = KeepValue(new CCaptureParam);
        BuildBooleanInfo(learn->GetEditableInfo(), "Learn");
        exclusive->AddSource(learn);
        exclusive->AddTarget(learn);
        CMultipleCaptureParamLink* learnSwitch = KeepLink(new CMultipleCaptureParamLink);
        learnSwitch->SetEnabled(true);
        learnSwitch->AddSource(learn);
        learnSwitch->AddTarget(learnChannelOn);
        learnSwitch->AddTarget(learnNumberOn);
        auto* learnButton = new CGUISysParamCheckBox(*learn);
        learnButton->SetPushButtonLook(true);
        learnButton->SetTitle("Learn");
        learnButton->SetSize(Core::C2DSize(60, 25));
        row.learn = AddNative(learnButton);
        AddEditCell(*table, row.learn);

        AddCell(*table, MakeSpace(0, 0));
        AddCell(*table, MakeSpace(0, 0));

        auto* response = KeepValue(MakeSettingWrapper<CCurveWrapper>(setting, &IMIDICCSetting::GetCurve,
                                                                     &IMIDICCSetting::SetCurve, responseInfo));
        allResponseLink->AddTarget(response);
        row.response = AddResponseList(*response);
        AddEditCell(*table, row.response);

        CParamInfo minInfo(param);
        minInfo.SetDefault(param.GetMin());
        minInfo.SetName(Prefixed("Min ", param.GetName()).c_str());
        auto* min = KeepValue(
            MakeSettingWrapper<CFloatWrapper>(setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, minInfo));
        row.min = AddRangeText(*min, param);
        AddEnableTarget(*row.min);
        table->AddCell(MakeCell(*row.min), Layout::CLayoutOptions(), 1);

        CParamInfo maxInfo(param);
        maxInfo.SetDefault(param.GetMax());
        maxInfo.SetName(Prefixed("Max ", param.GetName()).c_str());
        auto* max = KeepValue(
            MakeSettingWrapper<CFloatWrapper>(setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, maxInfo));
        row.max = AddRangeText(*max, param);
        AddEnableTarget(*row.max);
        table->AddCell(MakeCell(*row.max), Layout::CLayoutOptions(), 1);

        m_rows.push_back(row);
    }

    // 11. Layout and scrollers.
    FinishContent(column);
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
