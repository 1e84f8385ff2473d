#pragma once

#include "Platform/Graphics/NativeObject.h"

// Mouse cursor handles. A cursor records the system cursor kind it stands
// for; the display back end shows the matching pointer shape.
namespace Platform::Graphics
{

class CNativeCursor : public CNativeObject
{
public:
    ENativeObjectKind GetNativeKind() const final { return ENativeObjectKind::kCursor; }

protected:
    CNativeCursor() = default;
    ~CNativeCursor() override = default;
};

// The system cursor kinds.
enum ECursorKind
{
    kCursorArrow = 0,
    kCursorPointingHand = 1,
    kCursorCrosshair = 2,
    kCursorResizeUp = 4,
    kCursorResizeLeftRight = 5,
    kCursorResizeLeftRightAlt = 6,
    kCursorResizeUpDown = 7,
    kCursorNotAllowed = 10,
    kCursorIBeam = 12,
    kCursorOpenHand = 13,
};

// A new cursor of the kind, owned by the caller; a kind not listed above
// gives the arrow. Never null.
CNativeCursor* CreateSystemCursor(int kind);
// The kind the cursor shows; the arrow for null.
int GetCursorKind(const CNativeCursor* cursor);

} // namespace Platform::Graphics
