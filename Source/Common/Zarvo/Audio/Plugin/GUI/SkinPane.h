#pragma once

#include "Zarvo/Audio/Plugin/GUI/SettingsPane.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/CaptureText.h"
#include "Zarvo/GUI/Widgets/Button.h"
#include "Zarvo/GUI/Widgets/TextEditBox.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The "Skin" tab of the settings dialog: the skin file's path, typed into a
// text box (written when editing ends, not at every key) or picked with
// "Browse...", and, given a flag, the "Use global skin" box that disables
// both while it is checked. Both values are the caller's and written in
// place.
class CSkinSettingsPane : public CSettingsPane
{
public:
    // Neither is owned; the flag may be null (no "Use global skin" box).
    CSkinSettingsPane(DataModel::CCaptureText& skinPath, DataModel::CBool* useGlobalSkin);
    ~CSkinSettingsPane() override;

    void BuildContent() override;
    void ClearContent() override;

    // Offers the skin files, starting at the typed path when that file
    // exists; a confirmed choice becomes the path.
    void OnBrowse();

    // The widgets of the current build; null without content.
    GUI::Widgets::CTextEditBoxBase* GetPathBox() const { return m_pPathBox; }
    GUI::Widgets::CButton* GetBrowseButton() const { return m_pBrowseButton; }

private:
    DataModel::CCaptureText* m_pSkinPath;
    Core::TCommand<CSkinSettingsPane> m_browseCommand;
    GUI::Widgets::CTextEditBoxBase* m_pPathBox = nullptr;
    GUI::Widgets::CButton* m_pBrowseButton = nullptr;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
