#pragma once

namespace Zarvo::Core::Align
{

// Horizontal placement of something inside a wider box.
enum EHAlign : int
{
    kHAlignLeft = 0,
    kHAlignCenter = 1,
    kHAlignRight = 2,
};

// Vertical placement of something inside a taller box.
enum EVAlign : int
{
    kVAlignTop = 0,
    kVAlignCenter = 1,
    kVAlignBottom = 2,
};

} // namespace Zarvo::Core::Align
