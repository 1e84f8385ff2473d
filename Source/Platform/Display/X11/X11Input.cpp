#include "Platform/Display/X11/X11Input.h"

#include "Platform/Display/Event.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace Platform::Display::X11
{

namespace
{

// X state mask bits.
constexpr uint32_t kStateShift = 1u << 0;
constexpr uint32_t kStateControl = 1u << 2;
constexpr uint32_t kStateMod1 = 1u << 3;
constexpr uint32_t kStateButton1 = 1u << 8;
constexpr uint32_t kStateButton2 = 1u << 9;
constexpr uint32_t kStateButton3 = 1u << 10;

void AppendUtf16(std::u16string& out, uint32_t code)
{
    if (code >= 0x10000 && code <= 0x10FFFF)
    {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
    else if (code < 0xD800 || (code >= 0xE000 && code < 0x10000))
        out.push_back(static_cast<char16_t>(code));
    else
        out.push_back(u'\xFFFD');
}

// The keys without a character of their own.
char16_t FunctionKey(uint32_t keysym)
{
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F35)
        return static_cast<char16_t>(kKeyF1 + (keysym - XKB_KEY_F1));
    switch (keysym)
    {
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up:
        return kKeyUpArrow;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down:
        return kKeyDownArrow;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left:
        return kKeyLeftArrow;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
        return kKeyRightArrow;
    case XKB_KEY_Page_Up:
    case XKB_KEY_KP_Page_Up:
        return kKeyPageUp;
    case XKB_KEY_Page_Down:
    case XKB_KEY_KP_Page_Down:
        return kKeyPageDown;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home:
        return kKeyHome;
    case XKB_KEY_End:
    case XKB_KEY_KP_End:
        return kKeyEnd;
    case XKB_KEY_Begin:
    case XKB_KEY_KP_Begin:
        return kKeyBegin;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert:
        return kKeyInsert;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete:
        return kKeyDelete;
    case XKB_KEY_Menu:
        return 0xF735;
    case XKB_KEY_Help:
        return kKeyHelp;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
        return 13;
    case XKB_KEY_Escape:
        return 27;
    case XKB_KEY_BackSpace:
        return 127;
    // Shift+Tab, as the text field reads it.
    case XKB_KEY_ISO_Left_Tab:
        return 0x19;
    default:
        return 0;
    }
}

} // namespace

std::u16string CharactersForKeysym(uint32_t keysym)
{
    std::u16string out;
    if (const char16_t key = FunctionKey(keysym))
    {
        out.push_back(key);
        return out;
    }
    const uint32_t code = xkb_keysym_to_utf32(keysym);
    if (code != 0)
        AppendUtf16(out, code);
    return out;
}

uint32_t ModifierFlagsForState(uint32_t xState)
{
    uint32_t flags = 0;
    if (xState & kStateShift)
        flags |= kModifierShift;
    if (xState & kStateControl)
        flags |= kModifierControl;
    if (xState & kStateMod1)
        flags |= kModifierOption;
    return flags;
}

uint32_t ModifierFlagForKeysym(uint32_t keysym)
{
    switch (keysym)
    {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        return kModifierShift;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
        return kModifierControl;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
        return kModifierOption;
    default:
        return 0;
    }
}

SButtonAction ButtonAction(int xButton, bool press)
{
    SButtonAction action;
    switch (xButton)
    {
    case 1:
        action.type = press ? kEventLeftMouseDown : kEventLeftMouseUp;
        break;
    case 2:
        action.type = press ? kEventOtherMouseDown : kEventOtherMouseUp;
        action.buttonNumber = 2;
        break;
    case 3:
        action.type = press ? kEventRightMouseDown : kEventRightMouseUp;
        action.buttonNumber = 1;
        break;
    case 4:
    case 5:
        // A wheel step is a press and a release: the press scrolls.
        if (press)
        {
            action.type = kEventScrollWheel;
            action.deltaY = xButton == 4 ? 1.0 : -1.0;
        }
        break;
    case 6:
    case 7:
        if (press)
        {
            action.type = kEventScrollWheel;
            action.deltaX = xButton == 6 ? 1.0 : -1.0;
        }
        break;
    default:
        break;
    }
    return action;
}

int MotionEventType(uint32_t xState)
{
    if (xState & kStateButton1)
        return kEventLeftMouseDragged;
    if (xState & kStateButton3)
        return kEventRightMouseDragged;
    if (xState & kStateButton2)
        return kEventOtherMouseDragged;
    return kEventMouseMoved;
}

int CClickCounter::Press(uint32_t window, int button, uint32_t timeMs, int x, int y)
{
    const bool near = std::abs(x - m_x) <= kDistance && std::abs(y - m_y) <= kDistance;
    // Unsigned difference: right across the wrap of the server's clock.
    const bool soon = static_cast<uint32_t>(timeMs - m_time) <= kIntervalMs;
    if (m_count > 0 && window == m_window && button == m_button && near && soon)
        ++m_count;
    else
        m_count = 1;
    m_window = window;
    m_button = button;
    m_time = timeMs;
    m_x = x;
    m_y = y;
    return m_count;
}

} // namespace Platform::Display::X11
