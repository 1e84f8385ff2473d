// The plug-in libraries as files: names, and the one symbol they export.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ElfSymbols.h"

namespace
{

const char* const kPlugins[] = {ZARVO_STEREO_PLUGIN, ZARVO_MONO_PLUGIN};

} // namespace

TEST(PluginExports, EachLibraryIsNamedAfterItsProductWithoutPrefix)
{
    EXPECT_EQ(std::string(ZARVO_STEREO_PLUGIN).substr(std::string(ZARVO_STEREO_PLUGIN).rfind('/') + 1),
              "BrannelEQStereo.so");
    EXPECT_EQ(std::string(ZARVO_MONO_PLUGIN).substr(std::string(ZARVO_MONO_PLUGIN).rfind('/') + 1),
              "BrannelEQMono.so");
}

TEST(PluginExports, OnlyTheEntryPointIsExported)
{
    for (const char* path : kPlugins)
    {
        SCOPED_TRACE(path);
        std::vector<std::string> names;
        std::string error;
        ASSERT_TRUE(ZarvoTest::ReadExportedSymbols(path, names, error)) << error;
        EXPECT_EQ(names, std::vector<std::string>{"VSTPluginMain"});
    }
}
