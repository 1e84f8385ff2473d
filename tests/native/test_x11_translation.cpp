// The X11 back end's input rules without a display: key symbols to the
// characters of key events, the modifier state, buttons, drags and clicks.

#include "Platform/Display/Event.h"
#include "Platform/Display/X11/X11Input.h"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace
{

namespace D = Platform::Display;
namespace X = Platform::Display::X11;

TEST(X11Translation, KeysymsGiveTheCharactersKeyEventsCarry)
{
    struct Case
    {
        uint32_t keysym;
        std::u16string characters;
    };
    const Case cases[] = {
        {XKB_KEY_Up, u"\xF700"},         {XKB_KEY_Down, u"\xF701"},       {XKB_KEY_Left, u"\xF702"},
        {XKB_KEY_Right, u"\xF703"},      {XKB_KEY_KP_Up, u"\xF700"},      {XKB_KEY_Page_Up, u"\xF72C"},
        {XKB_KEY_Page_Down, u"\xF72D"},  {XKB_KEY_Menu, u"\xF735"},       {XKB_KEY_F1, u"\xF704"},
        {XKB_KEY_F2, u"\xF705"},         {XKB_KEY_F12, u"\xF70F"},        {XKB_KEY_F35, u"\xF726"},
        {XKB_KEY_Insert, u"\xF727"},     {XKB_KEY_Delete, u"\xF728"},     {XKB_KEY_KP_Delete, u"\xF728"},
        {XKB_KEY_Home, u"\xF729"},       {XKB_KEY_End, u"\xF72B"},        {XKB_KEY_Return, u"\r"},
        {XKB_KEY_KP_Enter, u"\r"},       {XKB_KEY_Escape, u"\x1B"},       {XKB_KEY_BackSpace, u"\x7F"},
        {XKB_KEY_a, u"a"},               {XKB_KEY_A, u"A"},               {XKB_KEY_space, u" "},
        {XKB_KEY_Tab, u"\t"},            {XKB_KEY_ISO_Left_Tab, u"\x19"}, {XKB_KEY_KP_5, u"5"},
        {XKB_KEY_adiaeresis, u"\u00E4"}, {XKB_KEY_EuroSign, u"\u20AC"},   {XKB_KEY_Cyrillic_zhe, u"\u0436"},
        // Outside the basic plane: a surrogate pair.
        {0x0101F600, u"\U0001F600"},
        // Keys without a character.
        {XKB_KEY_Shift_L, u""},          {XKB_KEY_Caps_Lock, u""},        {XKB_KEY_NoSymbol, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X::CharactersForKeysym(c.keysym), c.characters) << std::hex << c.keysym;
}

TEST(X11Translation, ModifierStateAndModifierKeys)
{
    // Shift 1, Lock 2, Control 4, Mod1 8, Mod2 16 (Num Lock), Mod4 64, Button1 256.
    EXPECT_EQ(X::ModifierFlagsForState(0), 0u);
    EXPECT_EQ(X::ModifierFlagsForState(1), D::kModifierShift);
    EXPECT_EQ(X::ModifierFlagsForState(4), D::kModifierControl);
    EXPECT_EQ(X::ModifierFlagsForState(8), D::kModifierOption);
    EXPECT_EQ(X::ModifierFlagsForState(1 | 4 | 8), D::kModifierShift | D::kModifierControl | D::kModifierOption);
    EXPECT_EQ(D::kModifierShift, 1u << 17);
    EXPECT_EQ(D::kModifierControl, 1u << 18);
    EXPECT_EQ(D::kModifierOption, 1u << 19);
    // Lock, Num Lock, the logo key and buttons give no flag.
    EXPECT_EQ(X::ModifierFlagsForState(2 | 16 | 64 | 256), 0u);

    EXPECT_EQ(X::ModifierFlagForKeysym(XKB_KEY_Shift_L), D::kModifierShift);
    EXPECT_EQ(X::ModifierFlagForKeysym(XKB_KEY_Shift_R), D::kModifierShift);
    EXPECT_EQ(X::ModifierFlagForKeysym(XKB_KEY_Control_R), D::kModifierControl);
    EXPECT_EQ(X::ModifierFlagForKeysym(XKB_KEY_Alt_L), D::kModifierOption);
    EXPECT_EQ(X::ModifierFlagForKeysym(XKB_KEY_Meta_L), D::kModifierOption);
    EXPECT_EQ(X::ModifierFlagForKeysym(XKB_KEY_Super_L), 0u);
    EXPECT_EQ(X::ModifierFlagForKeysym(XKB_KEY_a), 0u);
}

TEST(X11Translation, ButtonsAndWheel)
{
    struct Case
    {
        int button;
        bool press;
        int type;
        int buttonNumber;
        double deltaY;
        double deltaX = 0.0;
    };
    const Case cases[] = {
        {1, true, D::kEventLeftMouseDown, 0, 0.0},   {1, false, D::kEventLeftMouseUp, 0, 0.0},
        {3, true, D::kEventRightMouseDown, 1, 0.0},  {3, false, D::kEventRightMouseUp, 1, 0.0},
        {2, true, D::kEventOtherMouseDown, 2, 0.0},  {2, false, D::kEventOtherMouseUp, 2, 0.0},
        {4, true, D::kEventScrollWheel, 0, 1.0},     {5, true, D::kEventScrollWheel, 0, -1.0},
        {4, false, D::kEventNone, 0, 0.0},           {5, false, D::kEventNone, 0, 0.0},
        // Horizontal: 6 scrolls left, 7 right (positive deltas go left, as up).
        {6, true, D::kEventScrollWheel, 0, 0.0, 1.0}, {7, true, D::kEventScrollWheel, 0, 0.0, -1.0},
        {6, false, D::kEventNone, 0, 0.0},           {7, false, D::kEventNone, 0, 0.0},
        {8, true, D::kEventNone, 0, 0.0},
    };
    for (const Case& c : cases)
    {
        const X::SButtonAction action = X::ButtonAction(c.button, c.press);
        EXPECT_EQ(action.type, c.type) << c.button << (c.press ? " press" : " release");
        EXPECT_EQ(action.buttonNumber, c.buttonNumber) << c.button;
        EXPECT_EQ(action.deltaY, c.deltaY) << c.button;
        EXPECT_EQ(action.deltaX, c.deltaX) << c.button;
    }
    EXPECT_EQ(D::kEventOtherMouseDown, 25);
    EXPECT_EQ(D::kEventOtherMouseUp, 26);

    // Motion: left, right, middle drags (left first when several are held), else a move.
    EXPECT_EQ(X::MotionEventType(0), D::kEventMouseMoved);
    EXPECT_EQ(X::MotionEventType(1), D::kEventMouseMoved);
    EXPECT_EQ(X::MotionEventType(256), D::kEventLeftMouseDragged);
    EXPECT_EQ(X::MotionEventType(1024), D::kEventRightMouseDragged);
    EXPECT_EQ(X::MotionEventType(512), D::kEventOtherMouseDragged);
    EXPECT_EQ(X::MotionEventType(256 | 1024), D::kEventLeftMouseDragged);
}

TEST(X11Translation, ClickCounting)
{
    X::CClickCounter clicks;
    EXPECT_EQ(clicks.Press(7, 1, 1000, 10, 10), 1);
    EXPECT_EQ(clicks.Press(7, 1, 1400, 14, 6), 2); // 400 ms and 4 pixels: still counts
    EXPECT_EQ(clicks.Press(7, 1, 1500, 14, 6), 3);
    EXPECT_EQ(clicks.GetCount(), 3);
    EXPECT_EQ(clicks.Press(7, 1, 1901, 14, 6), 1); // 401 ms later
    EXPECT_EQ(clicks.Press(7, 1, 2000, 19, 6), 1); // 5 pixels away
    EXPECT_EQ(clicks.Press(7, 1, 2100, 19, 11), 1);
    EXPECT_EQ(clicks.Press(7, 3, 2200, 19, 11), 1); // another button
    EXPECT_EQ(clicks.Press(8, 3, 2300, 19, 11), 1); // another window
    EXPECT_EQ(clicks.Press(8, 3, 2400, 19, 11), 2);
    // The server's clock wraps.
    EXPECT_EQ(clicks.Press(8, 1, 0xFFFFFF00u, 0, 0), 1);
    EXPECT_EQ(clicks.Press(8, 1, 0x00000050u, 0, 0), 2);
    // A press long before (a clock far behind) starts again.
    EXPECT_EQ(clicks.Press(8, 1, 0x00000010u, 0, 0), 1);
    clicks.Reset();
    EXPECT_EQ(clicks.Press(8, 1, 0x00000020u, 0, 0), 1);
}

} // namespace
