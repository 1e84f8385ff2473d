#pragma once

#include "Platform/Display/Controls/MenuWindow.h"

namespace Platform::Graphics
{
class CNativeFont;
}

// The pop-up button: a face showing the title of the selected item with a
// small arrow at its right end; a click (press and release inside) opens
// the list of its items in a menu window under it, and so do Space and the
// up and down arrows while it has the keyboard focus. Choosing an item
// selects it and then runs the item's action; dismissing the list changes
// nothing.
//
// The functions below take the button's view; a view that shows another
// control acts as none (setters do nothing, readers answer 0, -1 or null).
// User-interface thread only.
namespace Platform::Display
{
class CView;
class CViewDelegate;
} // namespace Platform::Display

namespace Platform::Display::Controls
{

// The shared delegate of every pop-up button view.
CViewDelegate& PopUpButtonDelegate();

// The button's items (made with the button's state on first use); the menu
// lives as long as the view.
CMenu* GetPopUpMenu(CView* view);
int GetPopUpItemCount(CView* view);
// Appends an item with the title and answers it; the first item added to a
// button without selection becomes the selected one.
CMenuItem* AddPopUpItem(CView* view, const char* title);
// The selected item's index; -1 for none.
int GetPopUpSelectedIndex(CView* view);
// Selects the item at the index (-1 or out of range: none). Runs no action.
void SelectPopUpItem(CView* view, int index);
// The button shows the selected item's title again (after its items or its
// selection changed behind its back).
void SynchronizePopUpTitle(CView* view);
// The font of the title and of the list (retained); null: the control font.
void SetPopUpFont(CView* view, Graphics::CNativeFont* font);
// The font in use; the control font when none was set.
Graphics::CNativeFont* GetPopUpFont(CView* view);
// Whether the button's list is showing.
bool IsPopUpOpen(CView* view);

} // namespace Platform::Display::Controls
