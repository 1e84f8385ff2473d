// The process-wide GUI resources manager over the graphic resources cache.

#include "../graphics/PngFixtures.h"

#include "Zarvo/GUI/ResourcesManager.h"

#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Zarvo::GUI::CResourcesManager;
using Zarvo::Graphics::ISharedImage;
using ZarvoTest::CPngWriter;
namespace PG = Platform::Graphics;

TEST(ResourcesManager, IsOneObjectWithOneCacheAndTheFontManager)
{
    CResourcesManager& first = CResourcesManager::GetInstance();
    EXPECT_EQ(&first, &CResourcesManager::GetInstance());
    EXPECT_EQ(&first.GetGraphicResources(), &CResourcesManager::GetInstance().GetGraphicResources());
    EXPECT_EQ(&CResourcesManager::GetFontManager(), &Zarvo::Graphics::CFont::GetFontManager());
}

TEST(ResourcesManager, ReleasingUnusedResourcesKeepsImagesStillShown)
{
    ZarvoTest::CScratchFolder folder;
    const std::string shownPath = folder.Write("shown.png", CPngWriter::EncodeRGBA(1, 1, {0xFFFFFFFFu}));
    const std::string closedPath = folder.Write("closed.png", CPngWriter::EncodeRGBA(1, 1, {0xFF000000u}));
    CResourcesManager& manager = CResourcesManager::GetInstance();

    std::unique_ptr<ISharedImage> shown(manager.GetGraphicResources().GetImage(shownPath.c_str()));
    // A skin window that showed this image has gone: only the cache holds it.
    delete manager.GetGraphicResources().GetImage(closedPath.c_str());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetReferenceCount(), 2);

    manager.ReleaseResources(false);
    EXPECT_EQ(shown->GetReferenceCount(), 2); // still cached for the open window
    const int opens = PG::GetImageFileOpenCount();
    std::unique_ptr<ISharedImage> again(manager.GetGraphicResources().GetImage(shownPath.c_str()));
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens);
    std::unique_ptr<ISharedImage> reloaded(manager.GetGraphicResources().GetImage(closedPath.c_str()));
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens + 1); // it had been dropped

    manager.ReleaseResources(true);
    EXPECT_EQ(shown->GetReferenceCount(), 2); // shown and again
}

} // namespace
