#pragma once

#include "Platform/Display/Controls/TextEditing.h"
#include "Platform/Display/View.h"

#include <cstdint>
#include <functional>

namespace Platform::Graphics
{
class CNativeFont;
}

// The single-line text field that the layer draws itself: a background, an
// optional one-pixel border (the focus colour while the field is its
// window's first responder), the text in the field's font, the caret and the
// selection while it has the focus, scrolled sideways so that the caret stays
// in view. The field edits on UTF-8 character boundaries (TextEditing.h);
// there are no input methods and no compose sequences.
//
// Keys (while first responder): the characters of a key event are inserted
// in place of the selection; Backspace (0x08, 0x7F) and Delete (kKeyDelete)
// remove the selection or one character; Left, Right, Home and End move the
// caret, with Shift they extend the selection; Control+A selects everything,
// Control+C, X and V copy, cut and paste through the layer's clipboard
// (Clipboard.h). Return and Tab end the editing and go on up the responder
// chain (default button, key view loop), as do Escape, keys with Command and
// every key release. A press takes the focus and places the caret (Shift
// extends the selection), a drag selects.
//
// Editing: the field begins editing at the first change after it took the
// focus and ends it on Return, on Tab or when it loses the focus, when it had
// begun, or when the field ends; the hooks hear of the beginning, of every
// change and of the end.
// A hook may end the view; the field touches nothing of it afterwards.
namespace Platform::Display::Controls
{

// The one delegate of every text field view.
CViewDelegate& TextFieldDelegate();

struct STextFieldHooks
{
    std::function<void()> didBeginEditing;
    std::function<void()> didChange;
    std::function<void()> didEndEditing;
};

// The setters do nothing for a null view or one that has ended. Each marks
// the field for painting.
// Null is the empty text. The same text as shown changes nothing (the caret
// and the selection stay); another one puts the caret at its end.
void SetTextFieldString(CView* view, const char* text);
// The text shown (UTF-8), valid until the next change; null for a view that
// is not a text field.
const char* GetTextFieldString(CView* view);
// Colours 0xAARRGGBB, not premultiplied.
void SetTextFieldTextColour(CView* view, uint32_t colour);
void SetTextFieldBackgroundColour(CView* view, uint32_t colour);
void SetTextFieldBordered(CView* view, bool bordered);
// Retained by the field; null goes back to the control font (Look.h).
void SetTextFieldFont(CView* view, Graphics::CNativeFont* font);
// Selects the whole text and, in a window, makes the field the first
// responder.
void SelectTextFieldText(CView* view);
void SetTextFieldHooks(CView* view, STextFieldHooks hooks);
// Ends an open edit as the loss of the focus does (the end hook runs);
// nothing when no edit is open.
void EndTextFieldEditing(CView* view);

// State, read back (null, false or 0 for a view that is not a text field).
const CTextEditing* GetTextFieldEditing(CView* view);
// Between the beginning and the end of an edit.
bool IsTextFieldEditing(CView* view);
// The font the field draws with (not retained for the caller).
Graphics::CNativeFont* GetTextFieldFont(CView* view);
// How far the text is scrolled to the left, in pixels.
int GetTextFieldScrollOffset(CView* view);
// The inner area the text is drawn in, view coordinates.
SRect GetTextFieldTextRect(CView* view);

} // namespace Platform::Display::Controls
