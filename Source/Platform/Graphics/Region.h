#pragma once

// A set of whole pixels made of axis-aligned rectangles: a true union, not a
// bounding box. Rectangles are (x, y, width, height); a width or height of 0
// or less covers nothing.
namespace Platform::Graphics
{

class CNativeRegion;

// Null when the region cannot be made.
CNativeRegion* CreateRegion(int x, int y, int width, int height);
CNativeRegion* CopyRegion(const CNativeRegion* region);
void DestroyRegion(CNativeRegion* region);

void IntersectRegion(CNativeRegion* region, int x, int y, int width, int height);
void UniteRegion(CNativeRegion* region, int x, int y, int width, int height);
void OffsetRegion(CNativeRegion* region, int dx, int dy);
bool IsRegionEmpty(const CNativeRegion* region);
// The bounding box; (0, 0, 0, 0) for an empty or null region.
void GetRegionBounds(const CNativeRegion* region, int& x, int& y, int& width, int& height);

} // namespace Platform::Graphics
