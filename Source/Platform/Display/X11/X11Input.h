#pragma once

#include <cstdint>
#include <string>

// The X11 back end's input rules, apart from any display: key symbols to the
// characters that key events carry, the X modifier state to the layer's
// modifier flags, pointer buttons to event types, and click counting.
namespace Platform::Display::X11
{

// The characters a key symbol gives: the function-key code units for the
// arrows, function and editing keys, 13 for Return and the keypad's Enter, 27
// for Escape, 127 for BackSpace, else the symbol's Unicode text as UTF-16
// (empty for symbols without one, such as the modifier keys).
std::u16string CharactersForKeysym(uint32_t keysym);

// The layer's modifier flags of an X state mask: Shift, Control and Mod1
// (Alt) become kModifierShift, kModifierControl and kModifierOption.
uint32_t ModifierFlagsForState(uint32_t xState);
// The flag a modifier key symbol stands for (Shift, Control, Alt or Meta,
// left or right); 0 for other keys.
uint32_t ModifierFlagForKeysym(uint32_t keysym);

// What a press or release of an X pointer button is: an event type
// (kEventNone for nothing), the record's button number and a wheel delta.
struct SButtonAction
{
    int type = 0;
    int buttonNumber = 0;
    double deltaY = 0.0;
    double deltaX = 0.0;
};
// Buttons 1 and 3 are the left and right button, 2 the "other" one; 4 and 5
// scroll up and down by one line when pressed, 6 and 7 left and right
// (positive deltas go up and left); 8 and above give nothing.
SButtonAction ButtonAction(int xButton, bool press);
// The type of a motion event with the X state mask: a drag of the left, the
// right or the middle button (checked in that order), else a move.
int MotionEventType(uint32_t xState);

// Counts the clicks of presses: a press of the same button in the same
// window within 400 ms and 4 pixels of the previous press counts up, every
// other press starts again at 1. Times are X server milliseconds (they may
// wrap).
class CClickCounter
{
public:
    static constexpr uint32_t kIntervalMs = 400;
    static constexpr int kDistance = 4;

    int Press(uint32_t window, int button, uint32_t timeMs, int x, int y);
    // The count of the last press (releases carry it).
    int GetCount() const { return m_count; }
    void Reset() { m_count = 0; }

private:
    uint32_t m_window = 0;
    int m_button = -1;
    uint32_t m_time = 0;
    int m_x = 0;
    int m_y = 0;
    int m_count = 0;
};

} // namespace Platform::Display::X11
