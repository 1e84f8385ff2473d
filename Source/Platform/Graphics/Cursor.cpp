#include "Platform/Graphics/Cursor.h"

namespace Platform::Graphics
{

namespace
{

class CKindCursor final : public CNativeCursor
{
public:
    explicit CKindCursor(int cursorKind) : kind(cursorKind) {}

    const int kind;
};

bool IsKnownKind(int kind)
{
    switch (kind)
    {
    case kCursorArrow:
    case kCursorPointingHand:
    case kCursorCrosshair:
    case kCursorResizeUp:
    case kCursorResizeLeftRight:
    case kCursorResizeLeftRightAlt:
    case kCursorResizeUpDown:
    case kCursorNotAllowed:
    case kCursorIBeam:
    case kCursorOpenHand:
        return true;
    default:
        return false;
    }
}

} // namespace

CNativeCursor* CreateSystemCursor(int kind)
{
    return new CKindCursor(IsKnownKind(kind) ? kind : kCursorArrow);
}

int GetCursorKind(const CNativeCursor* cursor)
{
    return cursor != nullptr ? static_cast<const CKindCursor*>(cursor)->kind : kCursorArrow;
}

} // namespace Platform::Graphics
