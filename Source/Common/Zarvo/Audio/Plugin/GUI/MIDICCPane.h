#pragma once

#include "Zarvo/Audio/Plugin/GUI/AutomationPane.h"
#include "Zarvo/Audio/Plugin/MIDICCMessage.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextControl.h"
#include "Zarvo/Layout/TableLayoutCell.h"

#include <vector>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The names of the response curves in the order of their values.
constexpr int kResponseCurveCount = 13;
const char* GetResponseCurveName(int curve);

// The "MIDI Input" and "MIDI Output" tabs: one row per parameter with its
// MIDI control-change mapping (channel, controller number, enabled, a
// "Learn" button, response curve, minimum and maximum), an "All Parameters "
// row that writes the channel, the enabled state or the curve of every row
// when it is changed (it starts at its defaults and never follows the rows)
// and, given a flag, "Use global setting" that disables the table. A row
// whose Learn is on (one row at a time) takes the channel and the number of
// every control change that the last-message object publishes. The
// mappings are written in place.
class CMIDICCSettingsPane : public CSettingsPane
{
public:
    // The widgets of one row of the current build.
    struct SRow
    {
        DataModel::GUIWidgets::CGUISysParamTextEditBox* channel = nullptr;
        DataModel::GUIWidgets::CGUISysParamTextEditBox* number = nullptr;
        DataModel::GUIWidgets::CGUISysParamCheckBox* enabled = nullptr;
        DataModel::GUIWidgets::CGUISysParamCheckBox* learn = nullptr;
        DataModel::GUIWidgets::CGUISysParamDropDownList* response = nullptr;
        DataModel::GUIWidgets::CGUIParamTextControl* min = nullptr;
        DataModel::GUIWidgets::CGUIParamTextControl* max = nullptr;
    };

    // Nothing is owned; the flag may be null.
    CMIDICCSettingsPane(IConstMIDICCMessage& lastMessage, const CSettingsParamInfos& parameters,
                        Containers::TIVector<IMIDICCSetting>& settings, DataModel::CBool* useGlobal);
    ~CMIDICCSettingsPane() override;

    // Output mappings use channels 1 to 16, input mappings 0 (any) to 16.
    void SetOutput(bool output) { m_bOutput = output; }
    bool IsOutput() const { return m_bOutput; }

    void BuildContent() override;
    void ClearContent() override;

    // The current build's widgets (empty without content): the All row's,
    // then the rows'; the second line of the channel header.
    const SRow& GetAllRow() const { return m_allRow; }
    const std::vector<SRow>& GetRows() const { return m_rows; }
    GUI::LightWidgets::CTextLightWidget* GetChannelRangeText() const { return m_pChannelRange; }

private:
    // A table cell of two centred lines.
    Layout::ILayoutCell* MakeTwoLines(const char* first, const Graphics::IFont& firstFont, const char* second,
                                      const Graphics::IFont& secondFont, GUI::LightWidgets::CTextLightWidget** secondText);
    DataModel::GUIWidgets::CGUISysParamDropDownList* AddResponseList(DataModel::Objects::ICaptureParam& value);
    DataModel::GUIWidgets::CGUISysParamTextEditBox* AddNumberBox(DataModel::Objects::ICaptureParam& value);
    DataModel::GUIWidgets::CGUIParamTextControl* AddRangeText(DataModel::Objects::ICaptureParam& value,
                                                              const DataModel::Objects::IConstParamInfo& param);
    void AddCell(Layout::CTableLayoutCell& table, Layout::ILayoutCell* cell);
    void AddEditCell(Layout::CTableLayoutCell& table, GUI::IWidget* widget);

    IConstMIDICCMessage* m_pLastMessage;
    CSettingsParamInfos m_parameters;
    Containers::TIVector<IMIDICCSetting>* m_pSettings;
    bool m_bOutput = false;
    SRow m_allRow;
    std::vector<SRow> m_rows;
    GUI::LightWidgets::CTextLightWidget* m_pChannelRange = nullptr;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
