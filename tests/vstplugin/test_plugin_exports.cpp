// The plug-in libraries as files: names, the one symbol they export, and
// their thread-locals.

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

// A host loads the plug-ins with dlopen: their thread-locals live in the
// static TLS that every thread has from its start (no allocation at a
// thread's first block), taken from the small reserve that the C library
// keeps for libraries loaded later, which they must leave to others.
TEST(PluginExports, ThreadLocalsLiveInStaticTLSAndTakeLittleOfIt)
{
    for (const char* path : kPlugins)
    {
        SCOPED_TRACE(path);
        uint64_t size = 0;
        bool staticTls = false;
        std::string error;
        ASSERT_TRUE(ZarvoTest::ReadThreadLocalLayout(path, size, staticTls, error)) << error;
        EXPECT_TRUE(staticTls);
        EXPECT_GT(size, 0U);
        EXPECT_LE(size, 128U);
    }
}
