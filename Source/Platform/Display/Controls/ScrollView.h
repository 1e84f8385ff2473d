#pragma once

#include "Platform/Display/Geometry.h"

// The scroll view that the layer draws: a view that shows part of one
// document view through a clip view (a subview with a top-left origin that
// fills the scroll view but for its scroll bars), with a vertical scroll bar
// on the right and a horizontal one at the bottom.
//
// The bars hide themselves while the document fits (autohiding, on at
// first) and can be switched off altogether (the has-scroller flags, on at
// first). The wheel scrolls by the line scroll (1 pixel at first) per line;
// a bar's thumb can be dragged and a click on its track scrolls by a page
// towards the click.
//
// The scroll view keeps its layout up to date by itself: whenever it paints
// or handles an event it fits the clip view, the bars and the scroll
// position to its size and to the document's current size.
//
// The functions take the scroll view (a view whose delegate is, or chains
// to, ScrollViewDelegate) and do nothing for null or for the view of
// another control.
namespace Platform::Display
{
class CView;
class CViewDelegate;
} // namespace Platform::Display

namespace Platform::Display::Controls
{

// The shared delegate of every scroll view.
CViewDelegate& ScrollViewDelegate();

// The breadth of a scroll bar, in pixels.
constexpr int kScrollBarBreadth = 15;
// The shortest a thumb gets, in pixels.
constexpr int kScrollThumbMinLength = 16;

// The document view goes into the clip view, out of its previous superview;
// the previous document view leaves the clip view (which lets go of it).
// Null removes the document view. The scroll position goes back to the top
// left.
void SetDocumentView(CView* scrollView, CView* document);
CView* GetDocumentView(CView* scrollView);
CView* GetClipView(CView* scrollView);

void SetHasVerticalScroller(CView* scrollView, bool has);
bool HasVerticalScroller(CView* scrollView);
void SetHasHorizontalScroller(CView* scrollView, bool has);
bool HasHorizontalScroller(CView* scrollView);
void SetAutohidesScrollers(CView* scrollView, bool autohides);
bool GetAutohidesScrollers(CView* scrollView);

// Pixels per wheel line; values below 1 count as 1.
void SetVerticalLineScroll(CView* scrollView, int pixels);
int GetVerticalLineScroll(CView* scrollView);
void SetHorizontalLineScroll(CView* scrollView, int pixels);
int GetHorizontalLineScroll(CView* scrollView);

// The document's point shown at the clip view's top-left corner.
SPoint GetScrollPosition(CView* scrollView);
// Scrolls there, kept within the document.
void ScrollToPoint(CView* scrollView, SPoint point);

// Whether a bar shows now.
bool IsVerticalScrollerShown(CView* scrollView);
bool IsHorizontalScrollerShown(CView* scrollView);
// A bar's track and its thumb in the scroll view's coordinates; empty when
// the bar does not show (the thumb also when the document fits).
SRect GetScrollerRect(CView* scrollView, bool vertical);
SRect GetScrollerThumbRect(CView* scrollView, bool vertical);

// Fits the layout to the scroll view's and the document's sizes now.
void TileScrollView(CView* scrollView);

} // namespace Platform::Display::Controls
