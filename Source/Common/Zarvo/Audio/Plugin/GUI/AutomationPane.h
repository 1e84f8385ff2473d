#pragma once

#include "Zarvo/Audio/Plugin/AutomationSetting.h"
#include "Zarvo/Audio/Plugin/GUI/SettingsPane.h"
#include "Zarvo/Containers/Vector.h"

#include <vector>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The descriptions of the parameters whose settings a pane shows, in the
// order of the settings; not owned.
using CSettingsParamInfos = std::vector<const DataModel::Objects::IConstParamInfo*>;

// The "Automation Output" tab: one row per output parameter with a box that
// says whether its value is reported to the host, and an "All Parameters "
// box that sets every row when it is clicked (it starts unchecked at every
// build and does not follow the rows). Given a flag, "Use global setting"
// disables the table while it is checked. The settings are written in
// place.
class CAutomationSettingsPane : public CSettingsPane
{
public:
    // Nothing is owned; the flag may be null.
    CAutomationSettingsPane(const CSettingsParamInfos& parameters,
                            Containers::TIVector<IAutomationSetting>& settings, DataModel::CBool* useGlobal);
    ~CAutomationSettingsPane() override;

    void BuildContent() override;
    void ClearContent() override;

    // The check boxes of the current build (empty without content): the
    // "All Parameters " box, then one per row.
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetAllBox() const { return m_pAllBox; }
    const std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*>& GetRowBoxes() const { return m_rowBoxes; }

private:
    CSettingsParamInfos m_parameters;
    Containers::TIVector<IAutomationSetting>* m_pSettings;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_pAllBox = nullptr;
    std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*> m_rowBoxes;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
