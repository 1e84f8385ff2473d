#pragma once

#include <cstdint>
#include <string>

// Input event records: what a back end reports for one mouse, key, modifier
// or wheel message, in the form the event classes above the layer read.
namespace Platform::Display
{

class CWindow;

enum EEventType
{
    kEventNone = 0,
    kEventLeftMouseDown = 1,
    kEventLeftMouseUp = 2,
    kEventRightMouseDown = 3,
    kEventRightMouseUp = 4,
    kEventMouseMoved = 5,
    kEventLeftMouseDragged = 6,
    kEventRightMouseDragged = 7,
    kEventMouseEntered = 8,
    kEventMouseExited = 9,
    kEventKeyDown = 10,
    kEventKeyUp = 11,
    kEventFlagsChanged = 12,
    kEventScrollWheel = 22,
    kEventOtherMouseDown = 25,
    kEventOtherMouseUp = 26,
    kEventOtherMouseDragged = 27,
};

// Modifier flags: the bits of EventRecord::modifierFlags.
enum EModifierFlag : uint32_t
{
    kModifierShift = 1u << 17,
    kModifierControl = 1u << 18,
    kModifierOption = 1u << 19,
    kModifierCommand = 1u << 20,
};

// Code units that stand for keys without a character (arrows, function and
// editing keys), as key events carry them in their character strings.
enum EFunctionKey : char16_t
{
    kKeyUpArrow = 0xF700,
    kKeyDownArrow = 0xF701,
    kKeyLeftArrow = 0xF702,
    kKeyRightArrow = 0xF703,
    kKeyF1 = 0xF704,
    kKeyF35 = 0xF726,
    kKeyInsert = 0xF727,
    kKeyDelete = 0xF728,
    kKeyHome = 0xF729,
    kKeyBegin = 0xF72A,
    kKeyEnd = 0xF72B,
    kKeyPageUp = 0xF72C,
    kKeyPageDown = 0xF72D,
    kKeyClearLine = 0xF739,
    kKeyHelp = 0xF746,
};

// Every record registers itself while it lives, so that an opaque handle can
// be asked whether it is a live record (IsEventRecord); the registry is
// locked, records may be made on any thread.
struct EventRecord
{
    EventRecord();
    EventRecord(const EventRecord& other);
    EventRecord& operator=(const EventRecord& other) = default;
    ~EventRecord();

    // True when the handle is a live record; false for null.
    static bool IsEventRecord(const void* handle);

    int type = kEventNone;
    // The window the event belongs to (not owned); null for none.
    CWindow* window = nullptr;
    // The pointer in the window's coordinates (top-left origin).
    double windowX = 0.0;
    double windowY = 0.0;
    uint32_t modifierFlags = 0;
    // Key events: the text the key gives with the modifiers applied, and
    // without them (UTF-16 code units).
    std::u16string characters;
    std::u16string charactersIgnoringModifiers;
    bool isRepeat = false;
    // Mouse presses and releases: 1 for a single click, 2 for a double click...
    int clickCount = 0;
    // 0 left, 1 right, 2 and above the other buttons.
    int buttonNumber = 0;
    // Wheel events: lines scrolled, positive up and left.
    double deltaX = 0.0;
    double deltaY = 0.0;
};

inline bool IsMouseDownType(int type)
{
    return type == kEventLeftMouseDown || type == kEventRightMouseDown || type == kEventOtherMouseDown;
}
inline bool IsMouseUpType(int type)
{
    return type == kEventLeftMouseUp || type == kEventRightMouseUp || type == kEventOtherMouseUp;
}
inline bool IsMouseDragType(int type)
{
    return type == kEventLeftMouseDragged || type == kEventRightMouseDragged || type == kEventOtherMouseDragged;
}
inline bool IsKeyType(int type) { return type == kEventKeyDown || type == kEventKeyUp; }

} // namespace Platform::Display
