#pragma once

#include "Platform/Display/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Tooltips: rectangles of a view (view coordinates) over which a resting
// pointer shows a short text in a small window of its own. The text is not
// stored: each rectangle has an owner that answers it when the tooltip is
// about to show, and that may decline (no tooltip then).
//
// The pointer is followed through the windows' event observers. Resting over
// a rectangle for kTooltipDelayMs of the run loop's clock (a timer, so tests
// advance it with the clock's test hook) shows the tooltip; moving out of the
// rectangle, leaving the window, a press, a drag or a key hides it, and after
// a press or a key it shows again only once the pointer has left the
// rectangle. The rectangles under the pointer are looked for in the view hit
// at the pointer and then its superviews; in a view the newest rectangle is
// asked first, and the first owner that answers a text that is not empty
// shows it.
//
// The tooltip window is a pop-up above normal ones (undecorated, left alone
// by a window manager, placed by us) that never becomes the key window, so
// showing it leaves the key window and the keyboard focus as they were.
//
// User-interface thread only.
namespace Platform::Display
{

class CView;
class CWindow;

// What answers the text of a rectangle.
class ITooltipOwner
{
public:
    // The text for the point (the view's coordinates) inside the rectangle
    // with the tag; false (or an empty text) shows no tooltip.
    virtual bool GetTooltipText(CView& view, int tag, SPoint point, void* userData, std::string& text) = 0;

protected:
    ~ITooltipOwner() = default;
};

// How long the pointer rests before the tooltip shows.
constexpr int kTooltipDelayMs = 750;

// The tooltip's look, 0xAARRGGBB (not premultiplied); the text is drawn in
// the control font.
constexpr uint32_t kColourTooltipBackground = 0xFFFFF6C8;
constexpr uint32_t kColourTooltipBorder = 0xFF8C8C8C;
constexpr uint32_t kColourTooltipText = 0xFF141414;

// Registers a rectangle of the view and answers its tag (positive, unique in
// the process); -1 (and nothing registered) for a null or ended view or a
// null owner. The owner is not owned: remove the rectangle before it goes.
int AddTooltipRect(CView* view, const SRect& rect, ITooltipOwner* owner, void* userData);
// Removes the rectangle with the tag when the view holds it; nothing
// otherwise (the view is not touched, it may have ended). The tooltip shown
// for it hides.
void RemoveTooltip(CView* view, int tag);
// Removes every rectangle of the view; the view calls it when it ends.
void RemoveAllTooltips(CView* view);
// The view's rectangles, oldest first.
std::vector<SRect> GetTooltipRects(const CView* view);
size_t GetTooltipCount(const CView* view);

// The text that the view's rectangles answer at the point (the view's
// coordinates), asked as for showing; "" when none answers.
std::string GetTooltipTextAt(CView* view, SPoint point);

// The tooltip window while a tooltip shows, else null; not for the caller
// to close.
CWindow* GetTooltipWindow();
// The text shown; "" when none.
std::string GetShownTooltipText();
// Hides the tooltip shown and forgets the rectangle under the pointer.
void HideTooltip();

} // namespace Platform::Display
