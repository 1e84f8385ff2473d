// Clip regions: unions of rectangles, not bounding boxes.

#include "Zarvo/Graphics/Region.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Zarvo;
using namespace Zarvo::Graphics;
using Core::C2DPoint;
using Core::C2DRectangle;

namespace
{

TEST(Regions, UnionIsNotABoundingBox)
{
    CSimple2DRegion region(C2DRectangle(0, 0, 0, 0));
    EXPECT_TRUE(region.IsEmpty());
    region.AddRectangle(C2DRectangle(10, 20, 30, 40));
    EXPECT_FALSE(region.IsEmpty());
    EXPECT_EQ(region.GetBounds(), C2DRectangle(10, 20, 30, 40));

    CSimple2DRegion two(C2DRectangle(0, 0, 10, 10));
    two.AddRectangle(C2DRectangle(20, 0, 10, 10));
    EXPECT_EQ(two.GetBounds(), C2DRectangle(0, 0, 30, 10));
    EXPECT_EQ(two.GetIntersectionBounds(C2DRectangle(12, 0, 5, 10)).width, 0);
    two.Intersect(C2DRectangle(12, 0, 5, 10));
    EXPECT_TRUE(two.IsEmpty());
}

TEST(Regions, IntersectionOffsetAndDisjointRectangles)
{
    CSimple2DRegion region(C2DRectangle(0, 0, 100, 100));
    EXPECT_EQ(region.GetIntersectionBounds(C2DRectangle(90, 90, 20, 20)), C2DRectangle(90, 90, 10, 10));
    EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 100, 100));

    CSimple2DRegion moved(C2DRectangle(10, 10, 20, 20));
    moved.Offset(C2DPoint(-5, 3));
    EXPECT_EQ(moved.GetBounds(), C2DRectangle(5, 13, 20, 20));

    region.Intersect(C2DRectangle(200, 0, 10, 10));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(region.GetBounds().width, 0);

    // Rectangles without pixels add nothing and leave nothing of an intersection.
    CSimple2DRegion other(C2DRectangle(0, 0, 5, 5));
    other.AddRectangle(C2DRectangle(10, 10, -3, 4));
    EXPECT_EQ(other.GetBounds(), C2DRectangle(0, 0, 5, 5));
    other.Intersect(C2DRectangle(0, 0, 0, 5));
    EXPECT_TRUE(other.IsEmpty());
}

TEST(Regions, ClonesAreIndependent)
{
    auto* region = new CSimple2DRegion(C2DRectangle(0, 0, 50, 50));
    std::unique_ptr<ISimple2DRegion> clone(region->Clone());
    clone->Intersect(C2DRectangle(10, 10, 5, 5));
    clone->Offset(C2DPoint(-10, -10));
    EXPECT_EQ(region->GetBounds(), C2DRectangle(0, 0, 50, 50));
    region->AddRectangle(C2DRectangle(60, 0, 10, 10));
    delete region;
    EXPECT_EQ(clone->GetBounds(), C2DRectangle(0, 0, 5, 5));
}

} // namespace
