// The random value generator: values within the range given, in either
// direction.

#include <gtest/gtest.h>

#include "Zarvo/CoreUtilities/RandomGenerator.h"

using Zarvo::CoreUtilities::CRandomGenerator;

TEST(RandomGenerator, ValuesStayWithinTheRangeInEitherDirection)
{
    const CRandomGenerator generator;
    bool spread = false;
    float first = generator.GetRandom(-20.0f, 20.0f);
    for (int i = 0; i < 1000; ++i)
    {
        const float up = generator.GetRandom(-20.0f, 20.0f);
        EXPECT_GE(up, -20.0f);
        EXPECT_LE(up, 20.0f);
        spread = spread || up != first;
        const float down = generator.GetRandom(5.0f, 1.0f);
        EXPECT_LE(down, 5.0f);
        EXPECT_GE(down, 1.0f);
    }
    EXPECT_TRUE(spread);
    EXPECT_EQ(generator.GetRandom(3.5f, 3.5f), 3.5f);
}
