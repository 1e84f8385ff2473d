// The entry module of a plug-in, linked into this test: it registers every
// creatable class before the host reaches an object.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IdentifierTable.h"
#include "TestHost/Host.h"
#include "Zarvo/Runtime/ObjectsFactory.h"

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

using namespace ZarvoTest;

TEST(EntryRegistrations, TheEntryPointRegistersEveryKeyOnceBeforeTheEffectExists)
{
    TestHost::Host host;
    std::string error;
    std::unique_ptr<TestHost::Effect> effect = host.Create(&VSTPluginMain, error);
    ASSERT_TRUE(effect) << error;
    // Every registered class of the table, once more under its interface
    // when it is also registered as one.
    int expected = 0;
    for (const SIdentifierRow& row : kIdentifierRows)
        if (IsRegisteredBy(row, {ERegistrar::kFoundation, ERegistrar::kMath, ERegistrar::kDsp,
                                 ERegistrar::kPluginCore}))
            expected += row.alsoAs != nullptr ? 2 : 1;
    EXPECT_GT(expected, 60);
    EXPECT_EQ(Zarvo::Runtime::CObjectsFactory::Instance().GetCount(), expected);
    std::unique_ptr<TestHost::Effect> second = host.Create(&VSTPluginMain, error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(Zarvo::Runtime::CObjectsFactory::Instance().GetCount(), expected);
}

TEST(EntryRegistrations, AHostThatAnswersNoVersionGetsNothing)
{
    TestHost::Host host;
    host.SetAnswer(audioMasterVersion, 0);
    std::string error;
    EXPECT_FALSE(host.Create(&VSTPluginMain, error));
}
