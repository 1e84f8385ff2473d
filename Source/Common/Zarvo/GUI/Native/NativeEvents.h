#pragma once

#include "Platform/Display/Event.h"
#include "Platform/Display/Geometry.h"
#include "Zarvo/GUI/Events.h"

#include <cstdint>

namespace Platform::Display
{
class CView;
class CViewDelegate;
} // namespace Platform::Display

// Native message records and the framework events built over them. A view's
// delegate call wraps what it received in a record on its stack (the
// receiver is the view, the selector the message's name), builds the event
// the message means over it and hands the event to the targets. The
// "native class" that CallDefault takes is a view delegate: the handling
// that the view had before (the layer's own for a plain view).
namespace Zarvo
{
namespace GUI
{
namespace Private
{

// Selector names of the messages that records carry.
namespace Selectors
{
extern const char* const kMouseDown;
extern const char* const kMouseDragged;
extern const char* const kMouseUp;
extern const char* const kRightMouseDown;
extern const char* const kRightMouseDragged;
extern const char* const kRightMouseUp;
extern const char* const kOtherMouseDown;
extern const char* const kOtherMouseDragged;
extern const char* const kOtherMouseUp;
extern const char* const kKeyDown;
extern const char* const kKeyUp;
extern const char* const kFlagsChanged;
extern const char* const kScrollWheel;
extern const char* const kMouseEntered;
extern const char* const kMouseMoved;
extern const char* const kMouseExited;
extern const char* const kDrawRect;
extern const char* const kHitTest;
extern const char* const kSetEnabled;
extern const char* const kAcceptsFirstResponder;
extern const char* const kBecomeFirstResponder;
extern const char* const kResignFirstResponder;
extern const char* const kCanBecomeKeyView;
extern const char* const kIsOpaque;
extern const char* const kViewDidMoveToWindow;
extern const char* const kViewDidHide;
extern const char* const kViewDidUnhide;
extern const char* const kDealloc;
} // namespace Selectors

// A message without argument. The receiver is not owned; the record lives
// as long as the call that built it.
class COSXNativeEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    COSXNativeEvent(void* receiver, const char* selector) : m_receiver(receiver), m_selector(selector) {}
    ~COSXNativeEvent() override = default;

    const INativeEvent& GetNativeEvent() const override { return *this; }
    void CallDefault(void* nativeClass) const override;
    void* GetReceiver() const override { return m_receiver; }
    void* GetSelector() const override { return const_cast<char*>(m_selector); }
    void* GetNSEvent() const override { return nullptr; }
    void* GetData() const override { return nullptr; }

protected:
    // The receiver as a view and the delegate to call, or false when the
    // default cannot run (no selector, no class, no view).
    bool GetDefault(void* nativeClass, Platform::Display::CView*& view,
                    Platform::Display::CViewDelegate*& delegate) const;
    const char* Selector() const { return m_selector; }

private:
    void* m_receiver;
    const char* m_selector;
};

// A message with an input record.
class COSXNativeNSEvent : public COSXNativeEvent
{
public:
    COSXNativeNSEvent(void* receiver, const char* selector, const Platform::Display::EventRecord* event)
        : COSXNativeEvent(receiver, selector), m_event(event)
    {
    }
    void CallDefault(void* nativeClass) const override;
    void* GetNSEvent() const override { return const_cast<Platform::Display::EventRecord*>(m_event); }
    const Platform::Display::EventRecord* GetRecord() const { return m_event; }

private:
    const Platform::Display::EventRecord* m_event;
};

// A message with one bool argument ("setEnabled:").
class COSXNativeBoolEvent : public COSXNativeEvent
{
public:
    COSXNativeBoolEvent(void* receiver, const char* selector, bool value)
        : COSXNativeEvent(receiver, selector), m_value(value)
    {
    }
    void CallDefault(void* nativeClass) const override;
    bool GetValue() const { return m_value; }

private:
    bool m_value;
};

// A message answering a bool: false until a handler or the default sets it.
class COSXNativeBoolReturnEvent : public COSXNativeEvent
{
public:
    COSXNativeBoolReturnEvent(void* receiver, const char* selector) : COSXNativeEvent(receiver, selector) {}
    void CallDefault(void* nativeClass) const override;
    bool GetResult() const { return m_result; }
    void SetResult(bool result) const { m_result = result; }

private:
    mutable bool m_result = false;
};

// "drawRect:" with the rectangles to paint (view coordinates).
class COSXNativeDrawEvent : public COSXNativeEvent
{
public:
    COSXNativeDrawEvent(void* receiver, const char* selector, void* context, const Platform::Display::SRect* rects,
                        int count)
        : COSXNativeEvent(receiver, selector), m_context(context), m_rects(rects), m_count(count)
    {
    }
    void CallDefault(void* nativeClass) const override;
    // The first rectangle.
    void* GetData() const override { return const_cast<Platform::Display::SRect*>(m_rects); }
    void* GetContext() const { return m_context; }
    int GetRectCount() const { return m_count; }

private:
    void* m_context;
    const Platform::Display::SRect* m_rects;
    int m_count;
};

// "hitTest:" with the point (superview coordinates) and the view found.
class COSXNativeHitTestEvent : public COSXNativeEvent
{
public:
    COSXNativeHitTestEvent(void* receiver, const char* selector, Platform::Display::SPoint point)
        : COSXNativeEvent(receiver, selector), m_data{point, nullptr}
    {
    }
    void CallDefault(void* nativeClass) const override;
    // The point, followed by the result.
    void* GetData() const override { return &m_data; }
    Platform::Display::CView* GetResult() const { return m_data.result; }
    void SetResult(Platform::Display::CView* view) const { m_data.result = view; }

    struct SData
    {
        Platform::Display::SPoint point;
        Platform::Display::CView* result;
    };

private:
    mutable SData m_data;
};

// A record of nothing, carried by synthesised events.
class CDummyEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    const INativeEvent& GetNativeEvent() const override { return *this; }
    void CallDefault(void*) const override {}
    void* GetReceiver() const override { return nullptr; }
    void* GetSelector() const override { return nullptr; }
    void* GetNSEvent() const override { return nullptr; }
    void* GetData() const override { return nullptr; }
};

// An event carrying a record (not owned).
class CEvent : public virtual IEvent
{
public:
    explicit CEvent(const INativeEvent& record) : m_record(&record) {}
    const INativeEvent& GetNativeEvent() const override { return *m_record; }

private:
    const INativeEvent* m_record;
};

// The key code of an input record (EKeyCode); 15 for none.
int TranslateKeyCode(const Platform::Display::EventRecord* event);
// Whether the modifier (EModifier) is down in the record; false without one.
bool IsModifierFlagSet(const Platform::Display::EventRecord* event, int index);

class COSXMouseEvent : public virtual IMouseEvent
{
public:
    COSXMouseEvent(const COSXNativeNSEvent& record, bool leftDown, bool middleDown, bool rightDown)
        : m_record(&record), m_right(rightDown), m_left(leftDown), m_middle(middleDown)
    {
    }
    const INativeEvent& GetNativeEvent() const override { return *m_record; }
    // The pointer in the receiving view's coordinates, truncated; (0, 0)
    // without input record or view.
    Core::C2DPoint GetPosition() const override;
    bool IsModifierDown(int index) const override { return IsModifierFlagSet(m_record->GetRecord(), index); }
    bool IsButtonDown(int index) const override;
    bool IsAnyButtonDown() const override;

private:
    const COSXNativeNSEvent* m_record;
    bool m_right;
    bool m_left;
    bool m_middle;
};

class COSXMouseWheelEvent : public virtual IMouseWheelEvent
{
public:
    explicit COSXMouseWheelEvent(const COSXNativeNSEvent& record) : m_record(&record) {}
    const INativeEvent& GetNativeEvent() const override { return *m_record; }
    // Lines scrolled vertically, truncated toward zero.
    int GetDelta() const override;
    bool IsModifierDown(int index) const override { return IsModifierFlagSet(m_record->GetRecord(), index); }

private:
    const COSXNativeNSEvent* m_record;
};

class COSXKeyEvent : public virtual IKeyEvent
{
public:
    explicit COSXKeyEvent(const COSXNativeNSEvent& record) : m_record(&record) {}
    const INativeEvent& GetNativeEvent() const override { return *m_record; }
    int GetKeyCode() const override { return TranslateKeyCode(m_record->GetRecord()); }
    // The one code unit of the text with modifiers applied, or -1.
    int GetCharacter() const override;
    bool IsModifierDown(int index) const override { return IsModifierFlagSet(m_record->GetRecord(), index); }
    bool IsValid() const override { return true; }

private:
    const COSXNativeNSEvent* m_record;
};

// Option (6) or Shift (5) pressed or released alone.
class COSXModifierKeyEvent : public virtual IKeyEvent
{
public:
    COSXModifierKeyEvent(const COSXNativeNSEvent& record, int keyCode) : m_record(&record), m_keyCode(keyCode) {}
    const INativeEvent& GetNativeEvent() const override { return m_dummy; }
    int GetKeyCode() const override { return m_keyCode; }
    int GetCharacter() const override { return -1; }
    bool IsModifierDown(int index) const override { return IsModifierFlagSet(m_record->GetRecord(), index); }
    bool IsValid() const override { return true; }

private:
    const COSXNativeNSEvent* m_record;
    CDummyEvent m_dummy;
    int m_keyCode;
};

class COSXEnableEvent : public virtual IEnableEvent
{
public:
    explicit COSXEnableEvent(const COSXNativeBoolEvent& record) : m_record(&record) {}
    const INativeEvent& GetNativeEvent() const override { return *m_record; }
    bool IsEnabled() const override { return m_record->GetValue(); }

private:
    const COSXNativeBoolEvent* m_record;
};

class COSXSizeEvent : public virtual ISizeEvent
{
public:
    explicit COSXSizeEvent(const Core::C2DSize& size) : m_size(size) {}
    const INativeEvent& GetNativeEvent() const override { return m_dummy; }
    Core::C2DSize GetSize() const override { return m_size; }

private:
    CDummyEvent m_dummy;
    Core::C2DSize m_size;
};

// Raised when a view moved; it answers the view's new top-left position in
// its superview.
class COSXPositionEvent : public virtual IPositionEvent
{
public:
    explicit COSXPositionEvent(const Core::C2DPoint& origin) : m_origin(origin) {}
    const INativeEvent& GetNativeEvent() const override { return m_dummy; }
    Core::C2DPoint GetPosition() const override { return m_origin; }

private:
    CDummyEvent m_dummy;
    Core::C2DPoint m_origin;
};

class COSXOpenEvent : public virtual IWindowCreateEvent
{
public:
    explicit COSXOpenEvent(const Core::C2DRectangle& rect) : m_rect(rect) {}
    const INativeEvent& GetNativeEvent() const override { return m_dummy; }
    Core::C2DRectangle GetCreateRect() const { return m_rect; }

private:
    CDummyEvent m_dummy;
    Core::C2DRectangle m_rect;
};

// The key events of a modifier change: Option (code 6) first, then Shift
// (code 5), each as a key down when its flag is now set and a key up
// otherwise, sent only when the target accepts it. Control and Command send
// nothing. `previousFlags` is the state of the last change and takes the
// new one.
void DispatchModifierKeys(uint32_t& previousFlags, const COSXNativeNSEvent& record, IKeyboardTarget& target);

} // namespace Private
} // namespace GUI
} // namespace Zarvo
