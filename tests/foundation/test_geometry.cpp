#include <gtest/gtest.h>

#include <ostream>

#include "Zarvo/Core/Geometry.h"

using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;

namespace Zarvo
{
namespace Core
{
// Readable failure messages.
void PrintTo(const C2DRectangle& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace Core
} // namespace Zarvo

TEST(Geometry, PointsAndSizesCompareAddAndNegateFieldByField)
{
    C2DPoint p(1, 2);
    EXPECT_TRUE(p != C2DPoint(1, 3));
    EXPECT_FALSE(p != C2DPoint(1, 2));
    EXPECT_TRUE(p == C2DPoint(1, 2));
    p += C2DPoint(3, 4);
    EXPECT_EQ(p, C2DPoint(4, 6));
    p.Negate();
    EXPECT_EQ(p, C2DPoint(-4, -6));
    p.Set(7, 8);
    EXPECT_EQ(p, C2DPoint(7, 8));

    C2DSize s(1, 2);
    EXPECT_TRUE(s != C2DSize(2, 2));
    s += C2DSize(3, 4);
    EXPECT_EQ(s, C2DSize(4, 6));
    s.Negate();
    EXPECT_EQ(s, C2DSize(-4, -6));
}

TEST(Geometry, RectangleContainsItsLeftAndTopEdgesButNotItsRightAndBottom)
{
    const C2DRectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(C2DPoint(0, 0)));
    EXPECT_TRUE(r.Contains(C2DPoint(9, 9)));
    EXPECT_FALSE(r.Contains(C2DPoint(10, 10)));
    EXPECT_FALSE(r.Contains(C2DPoint(10, 5)));
    EXPECT_FALSE(r.Contains(C2DPoint(-1, 5)));
    EXPECT_FALSE(C2DRectangle(0, 0, 0, 10).Contains(C2DPoint(0, 0)));
    EXPECT_FALSE(C2DRectangle(5, 5, -3, 2).Contains(C2DPoint(3, 5)));
}

TEST(Geometry, IntersectionKeepsTheLargerOriginAndClampsTheSizeAtZero)
{
    struct CCase
    {
        C2DRectangle a, b, expected;
    };
    const CCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {0, 20, 10, 10}, {0, 20, 10, 0}},
    };
    for (const CCase& c : cases)
    {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    }
}

TEST(Geometry, SetCornersAndNormalize)
{
    C2DRectangle r;
    r.SetCorners(C2DPoint(2, 3), C2DPoint(5, 3));
    EXPECT_EQ(r, C2DRectangle(2, 3, 4, 1));
    r.SetCorners(C2DPoint(5, 5), C2DPoint(2, 5)); // not reordered
    EXPECT_EQ(r, C2DRectangle(5, 5, -2, 1));

    r.Set(10, 10, -4, 5);
    r.Normalize();
    EXPECT_EQ(r, C2DRectangle(6, 10, 4, 5));
    r.Set(0, 10, 3, -4);
    r.Normalize();
    EXPECT_EQ(r, C2DRectangle(0, 6, 3, 4));

    r.Set(C2DPoint(1, 2), C2DSize(3, 4));
    EXPECT_EQ(r, C2DRectangle(1, 2, 3, 4));
}

TEST(Geometry, SubtractCutsOnlyWhenTheRestIsOneRectangle)
{
    struct CCase
    {
        C2DRectangle other, expected;
    };
    const C2DRectangle start(0, 0, 10, 10);
    const CCase cases[] = {
        {{5, -5, 20, 30}, {0, 0, 5, 10}},     // covers the right part
        {{-5, 5, 30, 20}, {0, 0, 10, 5}},     // covers the lower part
        {{3, 3, 2, 2}, {0, 0, 10, 10}},       // a hole: nothing changes
        {{-5, -5, 8, 30}, {3, 0, 7, 10}},     // covers the left part
        {{-5, -5, 30, 8}, {0, 3, 10, 7}},     // covers the upper part
        {{3, -5, 2, 30}, {0, 0, 10, 10}},     // a column through the middle
        {{20, -5, 5, 30}, {0, 0, 10, 10}},    // entirely to the right
        {{-5, -5, 30, 30}, {0, 25, 10, -15}}, // everything: covers nothing afterwards
    };
    for (const CCase& c : cases)
    {
        C2DRectangle r = start;
        r.Subtract(c.other);
        EXPECT_EQ(r, c.expected) << "other (" << c.other.x << ", " << c.other.y << ", " << c.other.width
                                 << ", " << c.other.height << ")";
    }
}

TEST(Geometry, FloatPairIsSetByValue)
{
    Zarvo::Core::CFloatPair pair;
    Zarvo::Core::SetFloatPair(pair, 0.25f, -1.5f);
    EXPECT_EQ(pair.x, 0.25f);
    EXPECT_EQ(pair.y, -1.5f);
}
