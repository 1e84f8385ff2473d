#include "Zarvo/GUI/Native/NativeEvents.h"

#include "Platform/Display/View.h"

#include <cmath>
#include <cstring>

namespace Zarvo
{
namespace GUI
{
namespace Private
{

namespace D = Platform::Display;

namespace Selectors
{
const char* const kMouseDown = "mouseDown:";
const char* const kMouseDragged = "mouseDragged:";
const char* const kMouseUp = "mouseUp:";
const char* const kRightMouseDown = "rightMouseDown:";
const char* const kRightMouseDragged = "rightMouseDragged:";
const char* const kRightMouseUp = "rightMouseUp:";
const char* const kOtherMouseDown = "otherMouseDown:";
const char* const kOtherMouseDragged = "otherMouseDragged:";
const char* const kOtherMouseUp = "otherMouseUp:";
const char* const kKeyDown = "keyDown:";
const char* const kKeyUp = "keyUp:";
const char* const kFlagsChanged = "flagsChanged:";
const char* const kScrollWheel = "scrollWheel:";
const char* const kMouseEntered = "mouseEntered:";
const char* const kMouseMoved = "mouseMoved:";
const char* const kMouseExited = "mouseExited:";
const char* const kDrawRect = "drawRect:";
const char* const kHitTest = "hitTest:";
const char* const kSetEnabled = "setEnabled:";
const char* const kAcceptsFirstResponder = "acceptsFirstResponder";
const char* const kBecomeFirstResponder = "becomeFirstResponder";
const char* const kResignFirstResponder = "resignFirstResponder";
const char* const kCanBecomeKeyView = "canBecomeKeyView";
const char* const kIsOpaque = "isOpaque";
const char* const kViewDidMoveToWindow = "viewDidMoveToWindow";
const char* const kViewDidHide = "viewDidHide";
const char* const kViewDidUnhide = "viewDidUnhide";
const char* const kDealloc = "dealloc";
} // namespace Selectors

namespace
{

bool Is(const char* selector, const char* name) { return std::strcmp(selector, name) == 0; }

bool IsOneOf(const char* selector, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        if (Is(selector, name))
            return true;
    }
    return false;
}

} // namespace

bool COSXNativeEvent::GetDefault(void* nativeClass, D::CView*& view, D::CViewDelegate*& delegate) const
{
    if (m_selector == nullptr || nativeClass == nullptr || m_receiver == nullptr)
        return false;
    view = static_cast<D::CView*>(m_receiver);
    delegate = static_cast<D::CViewDelegate*>(nativeClass);
    return view->IsAlive();
}

void COSXNativeEvent::CallDefault(void* nativeClass) const
{
    D::CView* view;
    D::CViewDelegate* delegate;
    if (!GetDefault(nativeClass, view, delegate))
        return;
    if (Is(m_selector, Selectors::kViewDidMoveToWindow))
        delegate->MovedToWindow(*view);
    else if (Is(m_selector, Selectors::kViewDidHide) || Is(m_selector, Selectors::kViewDidUnhide))
        delegate->HiddenChanged(*view);
    else if (Is(m_selector, Selectors::kDealloc))
        delegate->Dealloc(*view);
}

void COSXNativeNSEvent::CallDefault(void* nativeClass) const
{
    D::CView* view;
    D::CViewDelegate* delegate;
    if (m_event == nullptr || !GetDefault(nativeClass, view, delegate))
        return;
    const char* selector = Selector();
    if (IsOneOf(selector, {Selectors::kMouseDown, Selectors::kMouseDragged, Selectors::kMouseUp,
                           Selectors::kRightMouseDown, Selectors::kRightMouseDragged, Selectors::kRightMouseUp,
                           Selectors::kOtherMouseDown, Selectors::kOtherMouseDragged, Selectors::kOtherMouseUp}))
        delegate->MouseEvent(*view, *m_event);
    else if (Is(selector, Selectors::kKeyDown) || Is(selector, Selectors::kKeyUp))
        delegate->KeyEvent(*view, *m_event);
    else if (Is(selector, Selectors::kFlagsChanged))
        delegate->FlagsChanged(*view, *m_event);
    else if (Is(selector, Selectors::kScrollWheel))
        delegate->ScrollWheel(*view, *m_event);
    else if (IsOneOf(selector, {Selectors::kMouseEntered, Selectors::kMouseMoved, Selectors::kMouseExited}))
        delegate->TrackingEvent(*view, *m_event);
}

void COSXNativeBoolEvent::CallDefault(void* nativeClass) const
{
    D::CView* view;
    D::CViewDelegate* delegate;
    if (GetDefault(nativeClass, view, delegate) && Is(Selector(), Selectors::kSetEnabled))
        delegate->SetEnabled(*view, m_value);
}

void COSXNativeBoolReturnEvent::CallDefault(void* nativeClass) const
{
    D::CView* view;
    D::CViewDelegate* delegate;
    if (!GetDefault(nativeClass, view, delegate))
        return;
    const char* selector = Selector();
    if (Is(selector, Selectors::kAcceptsFirstResponder))
        m_result = delegate->AcceptsFirstResponder(*view);
    else if (Is(selector, Selectors::kBecomeFirstResponder))
        m_result = delegate->BecomeFirstResponder(*view);
    else if (Is(selector, Selectors::kResignFirstResponder))
        m_result = delegate->ResignFirstResponder(*view);
    else if (Is(selector, Selectors::kCanBecomeKeyView))
        m_result = delegate->CanBecomeKeyView(*view);
    else if (Is(selector, Selectors::kIsOpaque))
        m_result = delegate->IsOpaque(*view);
}

void COSXNativeDrawEvent::CallDefault(void* nativeClass) const
{
    D::CView* view;
    D::CViewDelegate* delegate;
    if (GetDefault(nativeClass, view, delegate) && Is(Selector(), Selectors::kDrawRect))
        delegate->Draw(*view, static_cast<Platform::Graphics::CNativeContext*>(m_context), m_rects, m_count);
}

void COSXNativeHitTestEvent::CallDefault(void* nativeClass) const
{
    D::CView* view;
    D::CViewDelegate* delegate;
    if (GetDefault(nativeClass, view, delegate) && Is(Selector(), Selectors::kHitTest))
        m_data.result = delegate->HitTest(*view, m_data.point);
}

int TranslateKeyCode(const D::EventRecord* event)
{
    if (event == nullptr || event->type < D::kEventKeyDown || event->type > D::kEventFlagsChanged)
        return kKeyNone;
    if (event->type == D::kEventFlagsChanged)
    {
        if ((event->modifierFlags & D::kModifierOption) != 0)
            return kKeyAlternate;
        if ((event->modifierFlags & D::kModifierShift) != 0)
            return kKeyShift;
        return kKeyNone;
    }
    if (event->charactersIgnoringModifiers.size() != 1)
        return kKeyNone;
    const char16_t c = event->charactersIgnoringModifiers[0];
    switch (c)
    {
    case 13:
        return kKeyReturn;
    case 32:
        return kKeySpace;
    case 27:
        return kKeyEscape;
    case 0xF700:
        return kKeyUp;
    case 0xF701:
        return kKeyDown;
    case 0xF702:
        return kKeyLeft;
    case 0xF703:
        return kKeyRight;
    case 0xF72C:
        return kKeyPageUp;
    case 0xF72D:
        return kKeyPageDown;
    case 0xF735:
        return kKeyAlternate;
    default:
        break;
    }
    if ((c >= 0xF736 && c <= 0xF73B) || (c >= 0xF73F && c <= 0xF747))
        return kKeyNone;
    return kKeyCharacter;
}

bool IsModifierFlagSet(const D::EventRecord* event, int index)
{
    if (event == nullptr)
        return false;
    switch (index)
    {
    case kModifierAlternate:
        return (event->modifierFlags & D::kModifierOption) != 0;
    case kModifierShift:
        return (event->modifierFlags & D::kModifierShift) != 0;
    case kModifierControl:
        return (event->modifierFlags & D::kModifierControl) != 0;
    default:
        return false;
    }
}

Core::C2DPoint COSXMouseEvent::GetPosition() const
{
    const D::EventRecord* event = m_record->GetRecord();
    if (event == nullptr || m_record->GetReceiver() == nullptr)
        return Core::C2DPoint(0, 0);
    const D::CView* view = static_cast<const D::CView*>(m_record->GetReceiver());
    // Views measure from their top-left corner: only the window offset and
    // the truncation apply.
    const D::SPoint origin = view->ConvertFromWindow(D::SPoint{0, 0});
    return Core::C2DPoint(static_cast<int>(std::trunc(event->windowX + origin.x)),
                          static_cast<int>(std::trunc(event->windowY + origin.y)));
}

bool COSXMouseEvent::IsButtonDown(int index) const
{
    if (m_record->GetRecord() == nullptr)
        return false;
    switch (index)
    {
    case kButtonLeft:
        return m_left;
    case kButtonRight:
        return m_right;
    case kButtonMiddle:
        return m_middle;
    default:
        return false;
    }
}

bool COSXMouseEvent::IsAnyButtonDown() const
{
    for (int index = 0; index <= 3; ++index)
    {
        if (IsButtonDown(index))
            return true;
    }
    return false;
}

int COSXMouseWheelEvent::GetDelta() const
{
    const D::EventRecord* event = m_record->GetRecord();
    if (event == nullptr || !std::isfinite(event->deltaY))
        return 0;
    const double delta = std::trunc(event->deltaY);
    // Out of range deltas are held at the ends of int.
    if (delta >= 2147483647.0)
        return 2147483647;
    if (delta <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(delta);
}

int COSXKeyEvent::GetCharacter() const
{
    const D::EventRecord* event = m_record->GetRecord();
    if (event == nullptr || event->characters.size() != 1)
        return -1;
    return static_cast<int>(event->characters[0]);
}

void DispatchModifierKeys(uint32_t& previousFlags, const COSXNativeNSEvent& record, IKeyboardTarget& target)
{
    const D::EventRecord* event = record.GetRecord();
    if (event == nullptr)
        return;
    const uint32_t flags = event->modifierFlags;
    const uint32_t previous = previousFlags;
    previousFlags = flags;
    const struct
    {
        uint32_t bit;
        int keyCode;
    } keys[] = {{D::kModifierOption, kKeyAlternate}, {D::kModifierShift, kKeyShift}};
    for (const auto& key : keys)
    {
        if (((flags ^ previous) & key.bit) == 0)
            continue;
        COSXModifierKeyEvent keyEvent(record, key.keyCode);
        if (!target.AcceptsKey(keyEvent))
            continue;
        if ((flags & key.bit) != 0)
            target.OnKeyDown(keyEvent);
        else
            target.OnKeyUp(keyEvent);
    }
}

} // namespace Private
} // namespace GUI
} // namespace Zarvo
