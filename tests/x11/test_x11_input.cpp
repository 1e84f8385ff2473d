// Input through the X11 back end: XTest presses, drags, the wheel and keys
// reach the layer's views as the right event records; the key window
// follows the X input focus; cursors are set on the window under the pointer.

#include "X11Fixture.h"

#include "Platform/Graphics/Cursor.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace X11Test
{
namespace
{

class InputTest : public X11Fixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (HasFatalFailure())
            return;
        window = Embed(200, 120);
        id = D::X11::GetWindowId(window);
        ASSERT_NE(id, 0u);
        recorder = &Make("view", 0xFF336699);
        view = Fill(window, recorder);
        ASSERT_TRUE(PixelIs(id, 5, 5, 0x336699));
        origin = RootPosition(id);
    }

    // The view's events of the types, in order.
    std::vector<D::EventRecord> Events(std::initializer_list<int> types) const
    {
        std::vector<D::EventRecord> out;
        for (const D::EventRecord& event : recorder->events)
            if (std::find(types.begin(), types.end(), event.type) != types.end())
                out.push_back(event);
        return out;
    }

    bool WaitForEvents(std::initializer_list<int> types, size_t count)
    {
        return WaitUntil([&] { return Events(types).size() >= count; });
    }

    D::CWindow* window = nullptr;
    xcb_window_t id = 0;
    CRecordingDelegate* recorder = nullptr;
    D::CView* view = nullptr;
    D::SPoint origin;
};

TEST_F(InputTest, PressesDragsAndReleasesReachThePressedView)
{
    MoveTo(origin.x + 20, origin.y + 30);
    Button(1, true);
    // At a person's pace: a window manager's click-to-focus holds the
    // pointer until it lets the press through, and moves made meanwhile
    // arrive as one.
    ASSERT_TRUE(WaitForEvents({D::kEventLeftMouseDown}, 1));
    MoveTo(origin.x + 60, origin.y + 50);
    ASSERT_TRUE(WaitForEvents({D::kEventLeftMouseDragged}, 1));
    // Dragged out of the window: the pressed view still gets the drag.
    MoveTo(origin.x + 260, origin.y + 50);
    Button(1, false);
    ASSERT_TRUE(WaitForEvents({D::kEventLeftMouseUp}, 1));
    const auto events = Events({D::kEventLeftMouseDown, D::kEventLeftMouseDragged, D::kEventLeftMouseUp});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, D::kEventLeftMouseDown);
    EXPECT_EQ(events[0].windowX, 20);
    EXPECT_EQ(events[0].windowY, 30);
    EXPECT_EQ(events[0].clickCount, 1);
    EXPECT_EQ(events[0].buttonNumber, 0);
    EXPECT_EQ(events[1].type, D::kEventLeftMouseDragged);
    EXPECT_EQ(events[1].windowX, 60);
    EXPECT_EQ(events[1].windowY, 50);
    EXPECT_EQ(events[2].type, D::kEventLeftMouseDragged);
    EXPECT_EQ(events[2].windowX, 260);
    EXPECT_EQ(events[3].type, D::kEventLeftMouseUp);
    EXPECT_EQ(events[3].clickCount, 1);
    EXPECT_EQ(events[0].window, window);
}

TEST_F(InputTest, MovesThatWaitTogetherComeAsTheLatest)
{
    MoveTo(origin.x + 10, origin.y + 10);
    Button(1, true);
    ASSERT_TRUE(WaitForEvents({D::kEventLeftMouseDown}, 1));
    // Forty drags reach the server before the layer reads any of them.
    for (int i = 1; i <= 40; ++i)
        MoveTo(origin.x + 10 + i * 4, origin.y + 10 + i);
    const auto drags = [&] { return Events({D::kEventLeftMouseDragged}); };
    EXPECT_TRUE(WaitUntil([&] {
        return !drags().empty() && drags().back().windowX == 170 && drags().back().windowY == 50;
    }));
    EXPECT_LE(drags().size(), 3u) << "compressed to the latest";
    // The release after them is its own event, at the last place.
    Button(1, false);
    ASSERT_TRUE(WaitForEvents({D::kEventLeftMouseUp}, 1));
    const auto up = Events({D::kEventLeftMouseUp}).back();
    EXPECT_EQ(up.windowX, 170);
    EXPECT_EQ(up.windowY, 50);
}

TEST_F(InputTest, ButtonsWheelClicksAndModifiers)
{
    MoveTo(origin.x + 40, origin.y + 40);
    // Right, middle, wheel up and down, the sideways wheel left and right,
    // then a double click; each click reaches the view before the next, at
    // a person's pace: a window manager's click-to-focus holds the pointer
    // at each press until it lets the press through, and a busy manager
    // drops a press that XTest makes meanwhile.
    const struct
    {
        int button;
        int type;
    } clicks[] = {{3, D::kEventRightMouseUp},  {2, D::kEventOtherMouseUp}, {4, D::kEventScrollWheel},
                  {5, D::kEventScrollWheel},   {6, D::kEventScrollWheel},  {7, D::kEventScrollWheel},
                  {1, D::kEventLeftMouseUp},   {1, D::kEventLeftMouseUp}};
    for (const auto& click : clicks)
    {
        const size_t before = Events({click.type}).size();
        Click(click.button);
        ASSERT_TRUE(WaitForEvents({click.type}, before + 1)) << "button " << click.button;
    }
    const auto all = Events({D::kEventRightMouseDown, D::kEventRightMouseUp, D::kEventOtherMouseDown,
                             D::kEventOtherMouseUp, D::kEventScrollWheel, D::kEventLeftMouseDown,
                             D::kEventLeftMouseUp});
    const int types[] = {D::kEventRightMouseDown, D::kEventRightMouseUp, D::kEventOtherMouseDown,
                         D::kEventOtherMouseUp,   D::kEventScrollWheel,  D::kEventScrollWheel,
                         D::kEventScrollWheel,    D::kEventScrollWheel,  D::kEventLeftMouseDown,  D::kEventLeftMouseUp,  D::kEventLeftMouseDown,
                         D::kEventLeftMouseUp};
    ASSERT_EQ(all.size(), std::size(types));
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].type, types[i]) << i;
    EXPECT_EQ(all[0].buttonNumber, 1);
    EXPECT_EQ(all[2].buttonNumber, 2);
    EXPECT_EQ(all[4].deltaY, 1.0);
    EXPECT_EQ(all[5].deltaY, -1.0);
    EXPECT_EQ(all[4].deltaX, 0.0);
    EXPECT_EQ(all[6].deltaX, 1.0);
    EXPECT_EQ(all[7].deltaX, -1.0);
    EXPECT_EQ(all[6].deltaY, 0.0);
    EXPECT_EQ(all[8].clickCount, 1);
    EXPECT_EQ(all[10].clickCount, 2);
    EXPECT_EQ(all[11].clickCount, 2);

    // Moved away by more than 4 pixels: a single click again; with Shift
    // and Control held, the flags.
    const xcb_keycode_t shift = Keycode(XKB_KEY_Shift_L);
    const xcb_keycode_t control = Keycode(XKB_KEY_Control_L);
    ASSERT_NE(shift, 0u);
    ASSERT_NE(control, 0u);
    MoveTo(origin.x + 50, origin.y + 40);
    Key(shift, true);
    Key(control, true);
    Click(1);
    Key(control, false);
    Key(shift, false);
    ASSERT_TRUE(WaitForEvents({D::kEventLeftMouseUp}, 3));
    const auto last = Events({D::kEventLeftMouseDown}).back();
    EXPECT_EQ(last.clickCount, 1);
    EXPECT_EQ(last.modifierFlags, D::kModifierShift | D::kModifierControl);
}

TEST_F(InputTest, KeysReachTheFirstResponderAfterAPressTakesTheFocus)
{
    recorder->acceptsFocus = true;
    ASSERT_TRUE(window->MakeFirstResponder(view));
    MoveTo(origin.x + 30, origin.y + 30);
    Click(1);
    // The press took the X input focus, and the window became key.
    EXPECT_TRUE(WaitUntil([&] { return window->IsKeyWindow(); }));
    xcb_window_t focused = XCB_NONE;
    EXPECT_TRUE(WaitUntil([&] {
        Owned<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(host, xcb_get_input_focus(host), nullptr));
        focused = focus ? focus->focus : XCB_NONE;
        return focused == id;
    })) << focused << " host " << hostWindow << " view " << id;
    // Keys go to the focus window wherever the pointer is.
    MoveTo(5, 5);

    struct Case
    {
        uint32_t keysym;
        bool shifted;
        std::u16string characters;
        std::u16string ignoringModifiers;
    };
    const Case cases[] = {
        {XKB_KEY_a, false, u"a", u"a"},           {XKB_KEY_a, true, u"A", u"A"},
        {XKB_KEY_Return, false, u"\r", u"\r"},    {XKB_KEY_Escape, false, u"\x1B", u"\x1B"},
        {XKB_KEY_BackSpace, false, u"\x7F", u"\x7F"}, {XKB_KEY_Left, false, u"\xF702", u"\xF702"},
        {XKB_KEY_Up, false, u"\xF700", u"\xF700"}, {XKB_KEY_F1, false, u"\xF704", u"\xF704"},
        {XKB_KEY_Delete, false, u"\xF728", u"\xF728"}, {XKB_KEY_Home, false, u"\xF729", u"\xF729"},
        {XKB_KEY_Prior, false, u"\xF72C", u"\xF72C"}, {XKB_KEY_space, false, u" ", u" "},
    };
    const xcb_keycode_t shift = Keycode(XKB_KEY_Shift_L);
    size_t downs = 0;
    for (const Case& c : cases)
    {
        const xcb_keycode_t code = Keycode(c.keysym);
        ASSERT_NE(code, 0u) << std::hex << c.keysym;
        if (c.shifted)
            Key(shift, true);
        Tap(code);
        if (c.shifted)
            Key(shift, false);
        ++downs;
        ASSERT_TRUE(WaitForEvents({D::kEventKeyDown}, downs)) << std::hex << c.keysym;
        const D::EventRecord down = Events({D::kEventKeyDown}).back();
        EXPECT_EQ(down.characters, c.characters) << std::hex << c.keysym;
        EXPECT_EQ(down.charactersIgnoringModifiers, c.ignoringModifiers) << std::hex << c.keysym;
        EXPECT_EQ(down.modifierFlags, c.shifted ? D::kModifierShift : 0u) << std::hex << c.keysym;
        EXPECT_FALSE(down.isRepeat);
    }
    EXPECT_TRUE(WaitForEvents({D::kEventKeyUp}, downs));

    // A modifier key alone: flags changed, down then up.
    const size_t before = Events({D::kEventFlagsChanged}).size();
    Key(shift, true);
    Key(shift, false);
    ASSERT_TRUE(WaitForEvents({D::kEventFlagsChanged}, before + 2));
    const auto flags = Events({D::kEventFlagsChanged});
    EXPECT_EQ(flags[before].modifierFlags, D::kModifierShift);
    EXPECT_EQ(flags[before + 1].modifierFlags, 0u);
}

TEST_F(InputTest, TheKeyWindowFollowsTheFocusAlsoThroughTheHostsWindows)
{
    // The host sets the X focus itself here, which a window manager takes
    // back (the focus under a manager: test_x11_desktop).
    if (Managed())
        GTEST_SKIP() << "sets the focus past the window manager; run bare";
    EXPECT_FALSE(window->IsKeyWindow());
    // Focus on the host's top-level: the editor inside it is key.
    xcb_set_input_focus(host, XCB_INPUT_FOCUS_POINTER_ROOT, hostWindow, XCB_CURRENT_TIME);
    xcb_flush(host);
    EXPECT_TRUE(WaitUntil([&] { return window->IsKeyWindow(); }));
    // Elsewhere: it resigns.
    const xcb_window_t other = MakeHostWindow(root, 600, 400, 100, 100);
    xcb_set_input_focus(host, XCB_INPUT_FOCUS_POINTER_ROOT, other, XCB_CURRENT_TIME);
    xcb_flush(host);
    EXPECT_TRUE(WaitUntil([&] { return !window->IsKeyWindow(); }));
    // On the editor's own window.
    xcb_set_input_focus(host, XCB_INPUT_FOCUS_POINTER_ROOT, id, XCB_CURRENT_TIME);
    xcb_flush(host);
    EXPECT_TRUE(WaitUntil([&] { return window->IsKeyWindow(); }));
    xcb_set_input_focus(host, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    xcb_flush(host);
    EXPECT_TRUE(WaitUntil([&] { return !window->IsKeyWindow(); }));
    // A press in a view that takes no keys leaves the focus alone.
    MoveTo(origin.x + 30, origin.y + 30);
    Click(1);
    ASSERT_TRUE(WaitForEvents({D::kEventLeftMouseUp}, 1));
    Owned<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(host, xcb_get_input_focus(host), nullptr));
    EXPECT_EQ(focus->focus, static_cast<xcb_window_t>(XCB_INPUT_FOCUS_POINTER_ROOT));
    EXPECT_FALSE(window->IsKeyWindow());
}

TEST_F(InputTest, CursorIsSetOnTheWindowUnderThePointer)
{
    Platform::Graphics::CNativeCursor* beam =
        Platform::Graphics::CreateSystemCursor(Platform::Graphics::kCursorIBeam);
    Platform::Graphics::CNativeCursor* hand =
        Platform::Graphics::CreateSystemCursor(Platform::Graphics::kCursorPointingHand);
    MoveTo(origin.x + 30, origin.y + 30);
    EXPECT_TRUE(WaitUntil([&] { return D::X11::GetWindowCursorKind(window) == Platform::Graphics::kCursorArrow; }));
    D::SetCursor(beam);
    EXPECT_EQ(D::X11::GetWindowCursorKind(window), Platform::Graphics::kCursorIBeam);
    // Another window of ours takes the cursor when the pointer enters it.
    D::CWindow* dialog = D::CWindow::Create(D::SRect{600, 500, 80, 60}, D::kWindowTitled);
    dialog->OrderFront();
    ASSERT_TRUE(WaitUntil([&] { return IsViewable(D::X11::GetWindowId(dialog)); }));
    D::SetCursor(hand);
    EXPECT_EQ(D::X11::GetWindowCursorKind(dialog), -1);
    MoveTo(620, 520);
    EXPECT_TRUE(WaitUntil([&] {
        return D::X11::GetWindowCursorKind(dialog) == Platform::Graphics::kCursorPointingHand;
    }));
    EXPECT_EQ(D::GetPointerLocation(), (D::SPoint{620, 520}));
    EXPECT_EQ(D::GetScreenFrame(), (D::SRect{0, 0, 1280, 800}));
    D::SetCursor(nullptr);
    Platform::Graphics::Release(beam);
    Platform::Graphics::Release(hand);
}

} // namespace
} // namespace X11Test
