#pragma once

#include "Zarvo/Core/Geometry.h"
#include "Zarvo/GUI/GUIObject.h"

// Input and lifecycle notifications of widgets and windows, and the targets
// that receive them. Events are built on the dispatcher's stack and passed by
// const reference; no handler keeps one after it returns.

namespace Zarvo
{
namespace GUI
{

// The native message record behind an event; synthesised events answer null
// everywhere.
class INativeEvent
{
public:
    // Runs the native class's own handling of the message on the receiver.
    virtual void CallDefault(void* nativeClass) const = 0;
    virtual void* GetReceiver() const = 0;
    virtual void* GetSelector() const = 0;
    virtual void* GetNSEvent() const = 0;
    virtual void* GetData() const = 0;
    virtual ~INativeEvent() = default;
};

class IEvent
{
public:
    virtual const INativeEvent& GetNativeEvent() const = 0;
    virtual ~IEvent() = default;
};

class IPositionEvent : public virtual IEvent
{
public:
    ~IPositionEvent() override = default;
    virtual Core::C2DPoint GetPosition() const = 0;
};

// Modifier indexes.
enum EModifier
{
    kModifierAlternate = 0,
    kModifierShift = 1,
    kModifierControl = 2,
};

// Button indexes.
enum EMouseButton
{
    kButtonLeft = 0,
    kButtonRight = 1,
    kButtonMiddle = 2,
};

class IMouseEvent : public virtual IPositionEvent
{
public:
    ~IMouseEvent() override = default;
    // EModifier; any other index answers false.
    virtual bool IsModifierDown(int index) const = 0;
    // EMouseButton; any other index answers false.
    virtual bool IsButtonDown(int index) const = 0;
    virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent
{
public:
    ~IMouseWheelEvent() override = default;
    virtual int GetDelta() const = 0;
    virtual bool IsModifierDown(int index) const = 0;
};

// Key codes of IKeyEvent::GetKeyCode.
enum EKeyCode
{
    kKeyCharacter = 0,
    kKeyReturn = 1,
    kKeySpace = 2,
    kKeyEscape = 4,
    kKeyShift = 5,
    kKeyAlternate = 6,
    kKeyUp = 7,
    kKeyDown = 8,
    kKeyLeft = 9,
    kKeyRight = 10,
    kKeyPageUp = 11,
    kKeyPageDown = 12,
    kKeyNone = 15,
};

class IKeyEvent : public virtual IEvent
{
public:
    ~IKeyEvent() override = default;
    // EKeyCode; read GetCharacter for kKeyCharacter.
    virtual int GetKeyCode() const = 0;
    // The one UTF-16 code unit the key produced, or -1.
    virtual int GetCharacter() const = 0;
    virtual bool IsModifierDown(int index) const = 0;
    virtual bool IsValid() const = 0;
};

class ISizeEvent : public virtual IEvent
{
public:
    ~ISizeEvent() override = default;
    virtual Core::C2DSize GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent
{
public:
    ~IEnableEvent() override = default;
    virtual bool IsEnabled() const = 0;
};

class IWindowCreateEvent : public virtual IEvent
{
public:
    ~IWindowCreateEvent() override = default;
};

// The mouse handlers, in the order the native back end and the light-widget
// host send them. OnMouseHover is a move with no button held, OnMouseMove one
// with a button held.
class IMouseTarget
{
public:
    virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
    virtual void OnLeftClick(const IMouseEvent& event) = 0;
    virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRightClick(const IMouseEvent& event) = 0;
    virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    virtual void OnMouseHover(const IMouseEvent& event) = 0;
    virtual void OnMouseInside(const IMouseEvent& event) = 0;
    virtual void OnMouseLeave(const IMouseEvent& event) = 0;
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
    virtual ~IMouseTarget() = default;
};

class IKeyboardTarget
{
public:
    virtual void OnKeyDown(const IKeyEvent& event) = 0;
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    virtual void OnKeyChar(const IKeyEvent& event) = 0;
    // Asked before every OnKeyDown and OnKeyUp; false hands the key on.
    virtual bool AcceptsKey(const IKeyEvent& event) = 0;
    virtual void OnFocusGained(const IEvent& event) = 0;
    virtual void OnFocusLost(const IEvent& event) = 0;
    virtual ~IKeyboardTarget() = default;
};

class IWidgetBaseEventsTarget
{
public:
    virtual void OnSize(const ISizeEvent& event) = 0;
    virtual void OnPosition(const IPositionEvent& event) = 0;
    virtual void OnEnable(const IEnableEvent& event) = 0;
    // Nothing raises it; forwarding targets pass it on.
    virtual void OnWidgetEvent(const IEvent& event) = 0;
    virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget
{
public:
    ~IWidgetEventsTarget() override = default;
    // False refuses the creation of the native object.
    virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
    virtual void OnDestroy(const IEvent& event) = 0;
    virtual void OnMovedToWindow(const IEvent& event) = 0;
};

// Passes every mouse event to a wrapped target (not owned); without one it
// drops them. User controls override what they handle.
class CMouseTarget : public virtual IMouseTarget
{
public:
    explicit CMouseTarget(IMouseTarget* target) : m_pTarget(target) {}
    ~CMouseTarget() override = default;

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override;
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent& event) override;
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseInside(const IMouseEvent& event) override;
    void OnMouseLeave(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    IMouseTarget* m_pTarget;
};

// Passes every keyboard event to a wrapped target (not owned); without one
// it drops them and accepts no key.
class CKeyboardTarget : public virtual IKeyboardTarget
{
public:
    explicit CKeyboardTarget(IKeyboardTarget* target) : m_pTarget(target) {}
    ~CKeyboardTarget() override = default;

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyChar(const IKeyEvent& event) override;
    bool AcceptsKey(const IKeyEvent& event) override;
    void OnFocusGained(const IEvent& event) override;
    void OnFocusLost(const IEvent& event) override;

private:
    IKeyboardTarget* m_pTarget;
};

// Passes every widget event to a wrapped target (not owned, never null).
class CWidgetEventsTarget : public virtual IWidgetEventsTarget
{
public:
    explicit CWidgetEventsTarget(IWidgetEventsTarget& target) : m_pTarget(&target) {}
    ~CWidgetEventsTarget() override = default;

    void OnSize(const ISizeEvent& event) override;
    void OnPosition(const IPositionEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;
    void OnWidgetEvent(const IEvent& event) override;
    bool OnCreate(const IWindowCreateEvent& event) override;
    void OnDestroy(const IEvent& event) override;
    void OnMovedToWindow(const IEvent& event) override;

private:
    IWidgetEventsTarget* m_pTarget;
};

// The default mouse target of a native widget: what the native class handles
// itself goes back to it through IWindowProc.
class CNativeMouseTarget : public virtual IMouseTarget
{
public:
    explicit CNativeMouseTarget(IWindowProc& owner) : m_pOwner(&owner) {}
    ~CNativeMouseTarget() override = default;

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override;
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent& event) override;
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseInside(const IMouseEvent& event) override;
    void OnMouseLeave(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    IWindowProc* m_pOwner;
};

// The default keyboard target of a native object: accepts no key and hands
// the rest back to the native class.
class CNativeKeyboardTarget : public virtual IKeyboardTarget
{
public:
    explicit CNativeKeyboardTarget(IWindowProc& owner) : m_pOwner(&owner) {}
    ~CNativeKeyboardTarget() override = default;

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyChar(const IKeyEvent& event) override;
    bool AcceptsKey(const IKeyEvent& event) override;
    void OnFocusGained(const IEvent& event) override;
    void OnFocusLost(const IEvent& event) override;

private:
    IWindowProc* m_pOwner;
};

// The default widget events handler of a native object.
class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget
{
public:
    explicit CNativeWidgetEventsHandler(IWindowProc& owner) : m_pOwner(&owner) {}
    ~CNativeWidgetEventsHandler() override = default;

    void OnSize(const ISizeEvent& event) override;
    void OnPosition(const IPositionEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;
    void OnWidgetEvent(const IEvent& event) override;
    bool OnCreate(const IWindowCreateEvent& event) override;
    void OnDestroy(const IEvent& event) override;
    void OnMovedToWindow(const IEvent& event) override;
    // Hands the event's native message to the native class.
    virtual void OnNativeEvent(const IEvent& event);

private:
    IWindowProc* m_pOwner;
};

namespace Private
{

// A mouse event seen from a window-less child: the position moved by an
// offset, everything else that of the wrapped event (not owned).
class CTranslatedMouseEvent : public virtual IMouseEvent
{
public:
    explicit CTranslatedMouseEvent(const IMouseEvent& event) : m_offset(0, 0), m_pEvent(&event) {}
    ~CTranslatedMouseEvent() override = default;

    void SetOffset(const Core::C2DPoint& offset) { m_offset = offset; }
    Core::C2DPoint GetOffset() const { return m_offset; }

    const INativeEvent& GetNativeEvent() const override { return m_pEvent->GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override;
    bool IsModifierDown(int index) const override { return m_pEvent->IsModifierDown(index); }
    bool IsButtonDown(int index) const override { return m_pEvent->IsButtonDown(index); }
    bool IsAnyButtonDown() const override { return m_pEvent->IsAnyButtonDown(); }

private:
    Core::C2DPoint m_offset;
    const IMouseEvent* m_pEvent;
};

} // namespace Private

} // namespace GUI
} // namespace Zarvo
