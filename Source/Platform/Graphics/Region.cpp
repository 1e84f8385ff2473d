#include "Platform/Graphics/Region.h"

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace Platform::Graphics
{

class CNativeRegion
{
public:
    pixman_region32_t region;
};

namespace
{

// The corners of a rectangle, cut to the 32-bit range; false when it covers
// no pixel.
bool ToBox(int x, int y, int width, int height, pixman_box32_t& box)
{
    if (width <= 0 || height <= 0)
        return false;
    box.x1 = x;
    box.y1 = y;
    box.x2 = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(x) + width, INT32_MAX));
    box.y2 = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(y) + height, INT32_MAX));
    return box.x2 > box.x1 && box.y2 > box.y1;
}

} // namespace

CNativeRegion* CreateRegion(int x, int y, int width, int height)
{
    CNativeRegion* result = new (std::nothrow) CNativeRegion;
    if (result == nullptr)
        return nullptr;
    pixman_box32_t box;
    if (ToBox(x, y, width, height, box))
        pixman_region32_init_with_extents(&result->region, &box);
    else
        pixman_region32_init(&result->region);
    return result;
}

CNativeRegion* CopyRegion(const CNativeRegion* region)
{
    if (region == nullptr)
        return nullptr;
    CNativeRegion* result = new (std::nothrow) CNativeRegion;
    if (result == nullptr)
        return nullptr;
    pixman_region32_init(&result->region);
    if (!pixman_region32_copy(&result->region, const_cast<pixman_region32_t*>(&region->region)))
    {
        pixman_region32_fini(&result->region);
        delete result;
        return nullptr;
    }
    return result;
}

void DestroyRegion(CNativeRegion* region)
{
    if (region == nullptr)
        return;
    pixman_region32_fini(&region->region);
    delete region;
}

void IntersectRegion(CNativeRegion* region, int x, int y, int width, int height)
{
    if (region == nullptr)
        return;
    pixman_box32_t box;
    if (!ToBox(x, y, width, height, box))
    {
        pixman_region32_clear(&region->region);
        return;
    }
    pixman_region32_intersect_rect(&region->region, &region->region, box.x1, box.y1, box.x2 - box.x1,
                                   box.y2 - box.y1);
}

void UniteRegion(CNativeRegion* region, int x, int y, int width, int height)
{
    pixman_box32_t box;
    if (region == nullptr || !ToBox(x, y, width, height, box))
        return;
    pixman_region32_union_rect(&region->region, &region->region, box.x1, box.y1, box.x2 - box.x1,
                               box.y2 - box.y1);
}

void OffsetRegion(CNativeRegion* region, int dx, int dy)
{
    if (region != nullptr)
        pixman_region32_translate(&region->region, dx, dy);
}

bool IsRegionEmpty(const CNativeRegion* region)
{
    return region == nullptr || !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&region->region));
}

void GetRegionBounds(const CNativeRegion* region, int& x, int& y, int& width, int& height)
{
    x = y = width = height = 0;
    if (IsRegionEmpty(region))
        return;
    const pixman_box32_t* box = pixman_region32_extents(const_cast<pixman_region32_t*>(&region->region));
    x = box->x1;
    y = box->y1;
    width = box->x2 - box->x1;
    height = box->y2 - box->y1;
}

} // namespace Platform::Graphics
