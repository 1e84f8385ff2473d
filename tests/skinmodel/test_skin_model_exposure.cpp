// The object filter of a skin model: which names of an object are wanted,
// from exact names and '*' patterns.

#include "Zarvo/SkinEngine/Model/SkinModelExposure.h"

#include <gtest/gtest.h>

namespace
{

using Zarvo::SkinEngine::CSkinModelExposure;

TEST(SkinModelExposure, AnEmptyFilterAnswersZeroEverywhere)
{
    CSkinModelExposure filter;
    EXPECT_EQ(0, filter.GetParamFlags("p"));
    EXPECT_EQ(0, filter.GetCurveFlags("p"));
    EXPECT_EQ(0, filter.GetSurfaceFlags("p"));
    EXPECT_EQ(0, filter.GetObjectFlags("p"));
    EXPECT_FALSE(filter.IsExposed(""));
    EXPECT_FALSE(filter.IsExposed(nullptr));
}

TEST(SkinModelExposure, AStarExposesEveryName)
{
    CSkinModelExposure filter;
    filter.ExposeName("*");
    EXPECT_EQ(31, filter.GetParamFlags("gain"));
    EXPECT_EQ(3, filter.GetCurveFlags("gain"));
    EXPECT_EQ(3, filter.GetSurfaceFlags("gain"));
    EXPECT_EQ(1, filter.GetObjectFlags("gain"));
    EXPECT_TRUE(filter.IsExposed(""));
}

TEST(SkinModelExposure, EachDerivedNameSetsItsOwnFlag)
{
    struct Case
    {
        const char* entered;
        int paramFlags;
        int curveFlags;
        int surfaceFlags;
    };
    const Case cases[] = {
        {"p", 1, 1, 1},      {"p.info", 2, 0, 0},   {"p.default", 4, 0, 0}, {"p.min", 8, 0, 0},
        {"p.max", 16, 0, 0}, {"p.x_info", 0, 2, 2}, {"p.y_info", 0, 2, 2},  {"p.z_info", 0, 0, 2},
        {"pp", 0, 0, 0},     {"p.maxx", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CSkinModelExposure filter;
        filter.ExposeName(c.entered);
        EXPECT_EQ(c.paramFlags, filter.GetParamFlags("p")) << c.entered;
        EXPECT_EQ(c.curveFlags, filter.GetCurveFlags("p")) << c.entered;
        EXPECT_EQ(c.surfaceFlags, filter.GetSurfaceFlags("p")) << c.entered;
        EXPECT_EQ(c.paramFlags & 1, filter.GetObjectFlags("p")) << c.entered;
    }
}

TEST(SkinModelExposure, APrefixPatternExposesThePrefixsIdentifiersAndTheirDerivedNames)
{
    CSkinModelExposure filter;
    filter.ExposeName("band1.*");
    EXPECT_EQ(31, filter.GetParamFlags("band1.gain"));
    EXPECT_EQ(3, filter.GetCurveFlags("band1.curve"));
    EXPECT_TRUE(filter.IsExposed("band1."));
    EXPECT_FALSE(filter.IsExposed("band2.gain"));
    EXPECT_FALSE(filter.IsExposed("xband1.gain"));
    EXPECT_EQ(0, filter.GetParamFlags("band2.gain"));
}

TEST(SkinModelExposure, MatchingIsCaseSensitiveForNamesAndPatterns)
{
    CSkinModelExposure filter;
    filter.ExposeName("GAIN");
    filter.ExposeName("FREQ*");
    EXPECT_TRUE(filter.IsExposed("GAIN"));
    EXPECT_FALSE(filter.IsExposed("gain"));
    EXPECT_TRUE(filter.IsExposed("FREQ1"));
    EXPECT_FALSE(filter.IsExposed("freq1"));
}

TEST(SkinModelExposure, NamesEnteredTwiceAndNullNamesStayUsable)
{
    CSkinModelExposure filter;
    filter.ExposeName("a");
    filter.ExposeName("a");
    filter.ExposeName("b*");
    filter.ExposeName("b*");
    filter.ExposeName(nullptr);
    EXPECT_TRUE(filter.IsExposed("a"));
    EXPECT_TRUE(filter.IsExposed("bcd"));
    EXPECT_TRUE(filter.IsExposed(""));
    EXPECT_TRUE(filter.IsExposed(nullptr));
    EXPECT_FALSE(filter.IsExposed("c"));
}

TEST(SkinModelExposure, APatternMustMatchTheWholeName)
{
    CSkinModelExposure filter;
    filter.ExposeName("*.max");
    EXPECT_EQ(16, filter.GetParamFlags("gain"));
    EXPECT_FALSE(filter.IsExposed("gain.maximum"));
}

} // namespace
