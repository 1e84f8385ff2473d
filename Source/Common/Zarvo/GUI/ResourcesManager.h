#pragma once

#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Graphics/GraphicResources.h"

#include <string>
#include <unordered_map>

namespace Zarvo
{
namespace GUI
{

class ICursor;

// The one holder per plug-in library of the GUI's shared resources: the
// graphic resources cache (images, masked images, mask bitmaps) and access to
// the font manager. User-interface thread only.
class CResourcesManager
{
public:
    // Made on first use, destroyed at exit.
    static CResourcesManager& GetInstance();
    static Graphics::CFontManager& GetFontManager();

    CResourcesManager(const CResourcesManager&) = delete;
    CResourcesManager& operator=(const CResourcesManager&) = delete;
    virtual ~CResourcesManager();

    Graphics::CGraphicResourcesManager& GetGraphicResources() { return m_graphicResources; }
    // Drops every cached resource (all) or only those nobody else holds;
    // named cursors go in both cases.
    void ReleaseResources(bool all);

private:
    CResourcesManager();

    std::unordered_map<std::string, ICursor*> m_cursors;
    Graphics::CGraphicResourcesManager m_graphicResources;
};

} // namespace GUI
} // namespace Zarvo
