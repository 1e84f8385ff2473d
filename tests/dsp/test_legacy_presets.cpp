#include <gtest/gtest.h>

#include <memory>

#include "Zarvo/Audio/DSP/LegacyPresets.h"

using namespace Zarvo::Audio::DSP;

TEST(LegacyPresets, CountsProgramsAndFixedPrograms)
{
    const float a[] = {1.0f, 2.0f};
    const float mask[] = {1.0f, 0.0f};
    const CLegacyPreset programs[] = {
        CLegacyPreset(0, CParamsValues(2, a), "First"),
        CLegacyPreset(1, CParamsValues(2, mask), "Random"),
        CLegacyPreset(0, CParamsValues(2, a), "Third"),
    };
    CLegacyPresets list(3, programs);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetFixedCount(), 2);
    EXPECT_STREQ(list.Get(1).GetName(), "Random");
    EXPECT_EQ(list.Get(1).GetKind(), 1);
    EXPECT_EQ(list.Get(2).GetValues().GetValue(1), 2.0f);
    EXPECT_NE(&list.Get(0), &programs[0]);

    EXPECT_EQ(CLegacyPresets(0, programs).GetCount(), 0);
    EXPECT_EQ(CLegacyPresets(3, nullptr).GetCount(), 0);
    EXPECT_EQ(CLegacyPresets(3, nullptr).GetFixedCount(), 0);

    const CLegacyPreset other[] = {CLegacyPreset(2, CParamsValues(2, a), "Other")};
    CLegacyPresets otherKinds(1, other);
    EXPECT_EQ(otherKinds.GetFixedCount(), 0);
}

TEST(LegacyPresets, ProgramTextsStayNullOrEmptyAsGiven)
{
    CParamsValues values(1);
    CLegacyPreset nullText(0, values, "Name", nullptr);
    CLegacyPreset emptyText(0, values, "Name", "");
    CLegacyPreset noName(0, values, nullptr, nullptr);
    EXPECT_EQ(nullText.GetText(), nullptr);
    ASSERT_NE(emptyText.GetText(), nullptr);
    EXPECT_STREQ(emptyText.GetText(), "");
    EXPECT_EQ(noName.GetName(), nullptr);
}

TEST(LegacyPresets, CopiedProgramOutlivesItsSource)
{
    const float values[] = {3.0f, 4.0f};
    auto source = std::make_unique<CLegacyPreset>(0, CParamsValues(2, values), "Name", "Text");
    CLegacyPreset copy(*source);
    EXPECT_NE(copy.GetName(), source->GetName());
    source.reset();

    EXPECT_EQ(copy.GetKind(), 0);
    EXPECT_STREQ(copy.GetName(), "Name");
    EXPECT_STREQ(copy.GetText(), "Text");
    EXPECT_EQ(copy.GetValues().GetCount(), 2);
    EXPECT_EQ(copy.GetValues().GetValue(1), 4.0f);
    EXPECT_EQ(copy.GetValues().GetValue(2), 0.0f);
}
