#include "Zarvo/Audio/Plugin/GUI/SkinPane.h"

#include "Zarvo/CoreUtilities/FilePath.h"
#include "Zarvo/GUI/Native/FileDialog.h"

#include "Platform/Display/Controls/TextField.h"

#include <string>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

CSkinSettingsPane::CSkinSettingsPane(DataModel::CCaptureText& skinPath, DataModel::CBool* useGlobalSkin)
    : CSettingsPane(useGlobalSkin), m_pSkinPath(&skinPath), m_browseCommand(&CSkinSettingsPane::OnBrowse, this)
{
}

CSkinSettingsPane::~CSkinSettingsPane()
{
    DestroyContent();
}

void CSkinSettingsPane::BuildContent()
{
    if (!BeginContent())
        return;
    using namespace Core::Align;
    auto* column = new Layout::CGroupLayoutCell(0, 0, 15, 5, 5, Layout::kLayoutColumn);
    if (Layout::ILayoutCell* useGlobal = BuildUseGlobal("Use global skin", GetBodyFont()))
        column->AddCell(useGlobal, Align(kHAlignLeft), 1);
    // An empty group: one more spacing step.
    column->AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kLayoutColumn), Align(kHAlignLeft), 1);
    column->AddCell(MakeCell(*AddText("Skin file path:", GetBodyFont())), Align(kHAlignLeft), 1);

    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 10, Layout::kLayoutRow);
    auto* box = new GUI::Widgets::CTextEditBoxBase(m_pSkinPath);
    // The path is written when editing ends: a half-typed path is no skin.
    box->SetChangeOnType(false);
    box->SetFont(GetBodyFont());
    box->SetSize(Core::C2DSize(450, 20));
    m_pPathBox = AddNative(box);
    auto* button = new GUI::Widgets::CButton;
    button->SetTitle("Browse...");
    m_pBrowseButton = AddNative(button);
    if (m_pPathBox != nullptr)
    {
        AddEnableTarget(*m_pPathBox);
        row->AddCell(MakeCell(*m_pPathBox), Layout::CLayoutOptions(), 1);
    }
    if (m_pBrowseButton != nullptr)
    {
        m_pBrowseButton->GetClickEvent().AddListener(&m_browseCommand);
        AddEnableTarget(*m_pBrowseButton);
        row->AddCell(MakeCell(*m_pBrowseButton), Layout::CLayoutOptions(), 1);
    }
    column->AddCell(row, Align(kHAlignLeft), 1);
    FinishContent(column);
}

void CSkinSettingsPane::ClearContent()
{
    if (m_pBrowseButton != nullptr)
        m_pBrowseButton->GetClickEvent().RemoveListener(&m_browseCommand);
    m_pPathBox = nullptr;
    m_pBrowseButton = nullptr;
    CSettingsPane::ClearContent();
}

void CSkinSettingsPane::OnBrowse()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.AddFileType("Skin Files (*.xml)", "xml");
    // What the box shows, typed or not yet written.
    std::string typed;
    if (m_pPathBox != nullptr)
    {
        if (auto* view = static_cast<Platform::Display::CView*>(m_pPathBox->GetNativeHandle()))
        {
            const char* text = Platform::Display::Controls::GetTextFieldString(view);
            typed = text != nullptr ? text : "";
        }
    }
    if (!typed.empty() && CoreUtilities::FileExists(typed.c_str()))
        dialog.SetDefaultPath(typed.c_str());
    char* chosen = nullptr;
    if (!dialog.Run(this, &chosen))
        return;
    m_pSkinPath->StartCapture();
    m_pSkinPath->SetValue(chosen);
    m_pSkinPath->StopCapture();
    delete[] chosen;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
