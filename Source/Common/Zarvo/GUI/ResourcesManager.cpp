#include "Zarvo/GUI/ResourcesManager.h"

#include "Zarvo/Graphics/Cursor.h"

namespace Zarvo
{
namespace GUI
{

CResourcesManager::CResourcesManager()
{
    m_cursors.reserve(100);
}

CResourcesManager::~CResourcesManager()
{
    ReleaseResources(true);
}

CResourcesManager& CResourcesManager::GetInstance()
{
    static CResourcesManager instance;
    return instance;
}

Graphics::CFontManager& CResourcesManager::GetFontManager()
{
    return Graphics::CFont::GetFontManager();
}

void CResourcesManager::ReleaseResources(bool all)
{
    m_graphicResources.ReleaseResources(all);
    for (auto& entry : m_cursors)
        delete entry.second;
    m_cursors.clear();
}

} // namespace GUI
} // namespace Zarvo
