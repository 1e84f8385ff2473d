// The about box, the user manual and the maker's web pages.
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/Native/Utilities.h"

#include <string>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

const char kUnnamedProduct[] = "This Plug-in";
const char kMaker[] = "Ostrel Audio";
const char kXmlLicence[] = "This software uses the Xerces-C XML parser, distributed under the Apache License, "
                           "Version 2.0:\nhttps://www.apache.org/licenses/LICENSE-2.0";

std::string TextOf(const char* text)
{
    return text != nullptr ? text : "";
}

// A skin's line of the about text, only when the skin set it.
void AddSkinLine(std::string& text, const char* label, const char* value)
{
    if (value == nullptr || value[0] == '\0')
        return;
    text += "\n";
    text += label;
    text += value;
}

} // namespace

Core::CCharString CAudioPluginSkinGUI::GetAboutTitle() const
{
    const DataModel::Objects::IConstProductInfo* product = m_connections.GetProductInfo();
    const std::string title = "About " + (product != nullptr ? TextOf(product->GetName()) : kUnnamedProduct);
    return Core::CCharString(title.c_str());
}

Core::CCharString CAudioPluginSkinGUI::GetAboutText() const
{
    const DataModel::Objects::IConstProductInfo* product = m_connections.GetProductInfo();
    std::string text;
    if (product != nullptr)
    {
        text = TextOf(product->GetName()) + " (v" + TextOf(product->GetVersion()) + ")";
        text += "\nby " + std::string(kMaker) + " (" + TextOf(product->GetComment()) + ")";
    }
    else
    {
        text = kUnnamedProduct;
    }
    text += "\n";
    const SkinEngine::CGUISkinWindow& skin = SkinWindow();
    AddSkinLine(text, "Skin: ", skin.GetName());
    AddSkinLine(text, "Skin design: ", skin.GetAuthor());
    AddSkinLine(text, "Skin comment: ", skin.GetComment());
    AddSkinLine(text, "Skin requires engine version: ", skin.GetLanguageVersion());
    text += "\nSkinning engine version: " + TextOf(skin.GetEngineVersion());
    text += "\n\n";
    text += kXmlLicence;
    return Core::CCharString(text.c_str());
}

void CAudioPluginSkinGUI::DisplayAbout()
{
    // A record that switches the skin waits until the box, a dialog of the
    // skin shown, is closed.
    CBusyScope busy(*this);
    GUI::ShowInformationMessage(SkinWindow().GetNativeHandle(), GetAboutText().GetString(),
                                GetAboutTitle().GetString());
}

Core::CCharString CAudioPluginSkinGUI::GetWebPage(const char* path) const
{
    const DataModel::Objects::IConstProductInfo* product = m_connections.GetProductInfo();
    if (product == nullptr)
        return Core::CCharString();
    // One slash between the host and the path.
    std::string site = TextOf(product->GetComment());
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    if (site.empty())
        return Core::CCharString();
    return Core::CCharString((site + path).c_str());
}

void CAudioPluginSkinGUI::OpenManual()
{
    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    // The path goes unchanged (the menu offers the item only when the file
    // exists); an empty one opens nothing.
    GUI::Native::OpenDocument(paths != nullptr ? paths->GetManualPath() : "");
}

void CAudioPluginSkinGUI::OpenWebsite()
{
    const Core::CCharString page = GetWebPage("/?plugin");
    if (page.GetLength() > 0)
        GUI::Native::OpenDocument(page.GetString());
}

void CAudioPluginSkinGUI::OpenSkinsWebsite()
{
    const Core::CCharString page = GetWebPage("/Skins/?plugin");
    if (page.GetLength() > 0)
        GUI::Native::OpenDocument(page.GetString());
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
