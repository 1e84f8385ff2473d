// The plug-in libraries as files: names, the one symbol they export, and
// their thread-locals.

#include <gtest/gtest.h>

#include <algorithm>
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

// Code that reaches a thread-local through __tls_get_addr (the default
// model in a shared library, or a TLS descriptor) may have glibc allocate
// at a thread's first access, also for a block in static TLS: no code of
// the plug-ins reaches a thread-local so, their own or another library's.
TEST(PluginExports, NoCodeReachesAThreadLocalThroughTlsGetAddr)
{
    for (const char* path : kPlugins)
    {
        SCOPED_TRACE(path);
        uint16_t machine = 0;
        std::vector<ZarvoTest::SDynamicRelocation> relocations;
        std::string error;
        ASSERT_TRUE(ZarvoTest::ReadDynamicRelocations(path, machine, relocations, error)) << error;
        std::vector<uint32_t> dynamicTls;
        if (!ZarvoTest::ReadDynamicTlsRelocationTypes(machine, dynamicTls))
            GTEST_SKIP() << "the TLS relocations of machine " << machine << " are not known here";
        ASSERT_FALSE(relocations.empty()) << "a shared library has relocations";
        std::vector<std::string> found;
        for (const ZarvoTest::SDynamicRelocation& relocation : relocations)
        {
            const bool dynamic =
                std::find(dynamicTls.begin(), dynamicTls.end(), relocation.type) != dynamicTls.end();
            if (dynamic || relocation.symbol == "__tls_get_addr")
                found.push_back("type " + std::to_string(relocation.type) + " against " +
                                (relocation.symbol.empty() ? "a thread-local of the library"
                                                           : relocation.symbol +
                                                                 (relocation.defined ? " (the library's)"
                                                                                     : " (imported)")));
        }
        EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    }
}
