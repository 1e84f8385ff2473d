#pragma once

#include "Platform/Display/Geometry.h"

// The tab view that the layer draws: a strip of labels along the top, one
// per tab item, the selected one in the checked colour, above a framed
// content area. Each item has a label and may have a view (its page); the
// pages live in a content view that fills the area inside the frame, where
// the selected item's page shows and the others are hidden. A press on a
// label selects its item.
//
// An item holds a reference on its page while it lives; removing the item
// takes the page out of the content view.
//
// The functions take the tab view (a view whose delegate is, or chains to,
// TabViewDelegate) and do nothing (or answer -1, 0 or null) for null or for
// the view of another control.
namespace Platform::Display
{
class CView;
class CViewDelegate;
} // namespace Platform::Display

namespace Platform::Display::Controls
{

// The shared delegate of every tab view.
CViewDelegate& TabViewDelegate();

// The height of the label strip, in pixels.
constexpr int kTabStripHeight = 24;
// The page area's inset from the tab view's left and right edges (its 1-pixel
// frame and 4 pixels of padding), in pixels; the area starts right below the
// strip.
constexpr int kTabPageInset = 5;

// Adds an item at the end; the page (may be null) moves into the content
// view at its top-left corner, hidden unless the item is the only one,
// which is then selected. Answers the item's index.
int AddTabItem(CView* tabView, const char* label, CView* page);
// The item leaves; when it was selected, the item that takes its place (or
// else the last one) is selected.
void RemoveTabItem(CView* tabView, int index);
void RemoveAllTabItems(CView* tabView);
int GetTabItemCount(CView* tabView);
// Empty for no such item.
const char* GetTabItemLabel(CView* tabView, int index);
CView* GetTabItemView(CView* tabView, int index);

// -1 for none.
int GetSelectedTabItem(CView* tabView);
// Shows the item's page and hides the one shown so far; a page that held the
// keyboard focus gives it up.
void SelectTabItem(CView* tabView, int index);

// The view in which the pages lie.
CView* GetTabContentView(CView* tabView);
// An item's label in the strip, in the tab view's coordinates; empty for no
// such item.
SRect GetTabItemLabelRect(CView* tabView, int index);

} // namespace Platform::Display::Controls
