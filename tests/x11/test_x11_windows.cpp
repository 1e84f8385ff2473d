// The X11 back end's windows, seen by a host on its own connection: an
// embedded window as a child of the host's window, pictures on screen,
// top-level dialogs and panels, opacity, pop-ups with their grab, and a host
// that destroys its window first.

#include "X11Fixture.h"

#include "Platform/Display/Controls/MenuWindow.h"

#include <cmath>

namespace X11Test
{
namespace
{

using WindowsTest = X11Fixture;

TEST_F(WindowsTest, EmbeddedWindowIsOneChildOfTheHostWindowAndFollowsTheLayerWindow)
{
    EXPECT_FALSE(D::X11::IsConnected()) << "no window, no connection";
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 200, 120}, 0, nullptr, hostWindow);
    const xcb_window_t id = D::X11::GetWindowId(window);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(D::X11::IsConnected());
    EXPECT_EQ(Children(hostWindow), std::vector<xcb_window_t>{id});
    auto geometry = Geometry(id);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 200);
    EXPECT_EQ(geometry->height, 120);
    EXPECT_EQ(geometry->depth, Geometry(hostWindow)->depth);
    EXPECT_EQ(Attributes(id)->visual, Attributes(hostWindow)->visual);
    // Hidden layer window, unmapped X window; shown, mapped as soon as OrderFront returns.
    EXPECT_FALSE(IsViewable(id));
    window->OrderFront();
    EXPECT_TRUE(IsViewable(id));
    // The layer knows where the host shows it.
    const D::SPoint origin = RootPosition(id);
    EXPECT_EQ(window->GetFrame().x, origin.x);
    EXPECT_EQ(window->GetFrame().y, origin.y);

    window->SetFrame(D::SRect{origin.x, origin.y, 310, 90});
    EXPECT_TRUE(WaitUntil([&] { return Geometry(id)->width == 310; }));
    geometry = Geometry(id);
    EXPECT_EQ(geometry->x, 0);
    EXPECT_EQ(geometry->height, 90);
    window->OrderOut();
    EXPECT_TRUE(WaitUntil([&] { return !IsViewable(id); }));

    window->Close();
    EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); }));
    EXPECT_FALSE(D::X11::IsConnected()) << "the last window took the connection with it";

    // Open again after a close.
    D::CWindow* again = Embed(50, 40);
    ASSERT_NE(D::X11::GetWindowId(again), 0u);
    EXPECT_EQ(Children(hostWindow).size(), 1u);
}

TEST_F(WindowsTest, PaintedViewsReachTheScreenAndChangesFollow)
{
    D::CWindow* window = Embed(200, 120);
    const xcb_window_t id = D::X11::GetWindowId(window);
    Fill(window, &Make("back", 0xFF0000FF));
    D::CView* patch = D::CView::Create(D::SRect{50, 40, 30, 20}, &Make("patch", 0xFF00FF00));
    window->GetContentView()->AddSubview(patch);
    patch->Release();

    struct Case
    {
        int x, y;
        uint32_t colour;
    };
    const Case shown[] = {{0, 0, 0x0000FF}, {10, 10, 0x0000FF}, {50, 40, 0x00FF00}, {79, 59, 0x00FF00},
                          {80, 60, 0x0000FF}, {199, 119, 0x0000FF}};
    for (const Case& c : shown)
        EXPECT_TRUE(PixelIs(id, c.x, c.y, c.colour))
            << c.x << "," << c.y << " " << std::hex << ReadPixel(id, c.x, c.y);

    // A change presents its own area.
    patch->SetHidden(true);
    EXPECT_TRUE(PixelIs(id, 60, 50, 0x0000FF));
    patch->SetFrame(D::SRect{0, 0, 10, 10});
    patch->SetHidden(false);
    EXPECT_TRUE(PixelIs(id, 5, 5, 0x00FF00));

    // Hidden by the host and shown again: exposed areas are painted anew.
    xcb_unmap_window(host, hostWindow);
    Sync();
    xcb_map_window(host, hostWindow);
    Sync();
    EXPECT_TRUE(PixelIs(id, 5, 5, 0x00FF00));
    EXPECT_TRUE(PixelIs(id, 150, 100, 0x0000FF));

    // A larger window is painted whole.
    window->SetFrame(D::SRect{window->GetFrame().x, window->GetFrame().y, 300, 200});
    window->GetContentView()->GetSubviews()[0]->SetFrame(D::SRect{0, 0, 300, 200});
    EXPECT_TRUE(PixelIs(id, 299, 199, 0x0000FF));
}

TEST_F(WindowsTest, ThirtyTwoBitHostWindowGetsPremultipliedAlpha)
{
    xcb_visualid_t visual = 0;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem && !visual; xcb_depth_next(&depths))
        if (depths.data->depth == 32)
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                {
                    visual = visuals.data->visual_id;
                    break;
                }
    if (!visual)
        GTEST_SKIP() << "the server has no 32-bit visual";
    const xcb_window_t deep = MakeHostWindow(root, 500, 30, 120, 80, 32, visual);
    D::CWindow* window = Embed(100, 60, deep);
    const xcb_window_t id = D::X11::GetWindowId(window);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Geometry(id)->depth, 32);
    Fill(window, &Make("half red", 0x80FF0000));
    // Half-covered red, premultiplied.
    EXPECT_TRUE(WaitUntil([&] {
        const uint32_t p = ReadPixel(id, 20, 20);
        return (p >> 24) == 0x80 && ((p >> 16) & 0xFF) >= 0x7F && ((p >> 16) & 0xFF) <= 0x81 && (p & 0xFFFF) == 0;
    })) << std::hex << ReadPixel(id, 20, 20);
}

TEST_F(WindowsTest, TopLevelsAreDialogsTransientForTheHostAndCloseOnTheDeleteRequest)
{
    Embed(200, 120);
    auto& dealloc = Make("dialog");
    struct CDelegate : D::CWindowDelegate
    {
        int deallocs = 0;
        void Dealloc(D::CWindow&) override { ++deallocs; }
    } delegate;
    D::CWindow* dialog =
        D::CWindow::Create(D::SRect{100, 110, 160, 90}, D::kWindowTitled | D::kWindowClosable, &delegate);
    Fill(dialog, &dealloc);
    const char* title = "R\xC3\xA9glages \xE2\x9C\x93";
    dialog->SetTitle(title);
    dialog->OrderFront();
    const xcb_window_t id = D::X11::GetWindowId(dialog);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(WaitUntil([&] { return IsViewable(id); }));

    EXPECT_EQ(Property(id, "_NET_WM_NAME").Text(), title);
    EXPECT_EQ(Property(id, "_NET_WM_NAME").type, Atom("UTF8_STRING"));
    EXPECT_EQ(Property(id, XCB_ATOM_WM_NAME).Text(), title);
    EXPECT_EQ(Property(id, "_NET_WM_WINDOW_TYPE").Words(), std::vector<uint32_t>{Atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    EXPECT_EQ(Property(id, XCB_ATOM_WM_TRANSIENT_FOR).Words(), std::vector<uint32_t>{hostWindow});
    EXPECT_EQ(Property(id, "WM_PROTOCOLS").Words(), std::vector<uint32_t>{Atom("WM_DELETE_WINDOW")});
    EXPECT_FALSE(Attributes(id)->override_redirect);
    auto geometry = Geometry(id);
    if (Managed())
    {
        // In the manager's frame, which it placed where the program asked.
        const D::SPoint at = RootPosition(id);
        EXPECT_GE(at.x, 100);
        EXPECT_LE(at.x, 100 + 12);
        EXPECT_GE(at.y, 110);
        EXPECT_LE(at.y, 110 + 40);
    }
    else
    {
        EXPECT_EQ(geometry->x, 100);
        EXPECT_EQ(geometry->y, 110);
    }
    EXPECT_EQ(geometry->width, 160);

    // A utility panel above normal windows; it has no close button, so the
    // delete request leaves it.
    D::CWindow* panel = D::CWindow::Create(D::SRect{300, 110, 80, 60}, D::kWindowTitled | D::kWindowUtility);
    panel->SetLevel(D::kWindowLevelAboveNormal);
    panel->OrderFront();
    const xcb_window_t panelId = D::X11::GetWindowId(panel);
    EXPECT_TRUE(WaitUntil([&] { return IsViewable(panelId); }));
    EXPECT_EQ(Property(panelId, "_NET_WM_WINDOW_TYPE").Words(),
              std::vector<uint32_t>{Atom("_NET_WM_WINDOW_TYPE_UTILITY")});
    EXPECT_EQ(Property(panelId, "_NET_WM_STATE").Words(), std::vector<uint32_t>{Atom("_NET_WM_STATE_ABOVE")});
    panel->SetLevel(0);
    EXPECT_TRUE(WaitUntil([&] { return Property(panelId, "_NET_WM_STATE").Words().empty(); }));

    // The window manager's delete request, as a modal run waits for it.
    auto requestDelete = [&](xcb_window_t target) {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        char buffer[32] = {};
        std::memcpy(buffer, &message, sizeof message);
        xcb_send_event(host, 0, target, XCB_EVENT_MASK_NO_EVENT, buffer);
        xcb_flush(host);
    };
    requestDelete(panelId);
    requestDelete(id);
    D::CWindow::SetModalWindow(dialog);
    const auto isOpen = [&] {
        const auto all = D::CWindow::GetAll();
        return std::find(all.begin(), all.end(), dialog) != all.end();
    };
    for (int i = 0; i < 2000 && isOpen(); ++i)
        D::CRunLoop::Get().PumpOnce(5, D::kRunModeModal);
    EXPECT_FALSE(isOpen()) << "the modal run ends";
    EXPECT_EQ(delegate.deallocs, 1);
    EXPECT_EQ(D::CWindow::GetModalWindow(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !Attributes(id); })) << "the dialog's X window is gone";
    EXPECT_TRUE(panel->IsAlive());
    EXPECT_TRUE(IsViewable(panelId));
}

TEST_F(WindowsTest, ResizableTopLevelEndsAtTheLastFrameAfterQuickChanges)
{
    struct CDelegate : D::CWindowDelegate
    {
        int resizes = 0;
        void DidResize(D::CWindow&) override { ++resizes; }
    } delegate;
    D::CWindow* window =
        D::CWindow::Create(D::SRect{60, 60, 100, 80}, D::kWindowTitled | D::kWindowResizable, &delegate);
    window->OrderFront();
    const xcb_window_t id = D::X11::GetWindowId(window);
    ASSERT_TRUE(WaitUntil([&] { return IsViewable(id); }));
    // The server's notices of the first sizes come after the last was asked
    // for: they must not pull the window back.
    for (int size = 110; size <= 200; size += 10)
        window->SetFrame(D::SRect{60, 60, size, size});
    EXPECT_TRUE(WaitUntil([&] { return Geometry(id)->width == 200; }));
    for (int i = 0; i < 20; ++i)
        Pump(2);
    Sync();
    EXPECT_EQ(window->GetFrame(), (D::SRect{60, 60, 200, 200}));
    EXPECT_EQ(delegate.resizes, 10) << "no echo of our own resizes";
    EXPECT_EQ(Geometry(id)->width, 200);
    EXPECT_EQ(Geometry(id)->height, 200);
    // A resize by someone else (a window manager, the user) is followed.
    const uint32_t size[] = {150, 120};
    xcb_configure_window(host, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(host);
    EXPECT_TRUE(WaitUntil([&] { return window->GetFrame().width == 150 && window->GetFrame().height == 120; }));
    window->Close();
}

TEST_F(WindowsTest, OpacityGoesToTheHostTopLevel)
{
    // The editor sits in a child window of the host's top-level.
    const xcb_window_t container = MakeHostWindow(hostWindow, 10, 10, 300, 200);
    D::CWindow* window = Embed(200, 120, container);
    ASSERT_NE(D::X11::GetWindowId(window), 0u);
    EXPECT_TRUE(Property(hostWindow, "_NET_WM_WINDOW_OPACITY").bytes.empty());
    const auto opacity = [&](xcb_window_t target, uint32_t expected) {
        return WaitUntil([&] {
            return Property(target, "_NET_WM_WINDOW_OPACITY").Words() == std::vector<uint32_t>{expected};
        });
    };
    window->SetAlpha(0.5);
    EXPECT_TRUE(opacity(hostWindow, 0x80000000u));
    EXPECT_TRUE(Property(container, "_NET_WM_WINDOW_OPACITY").bytes.empty());
    // Opaque again: the host's window is given back as it was, without one.
    window->SetAlpha(1.0);
    EXPECT_TRUE(WaitUntil([&] { return Property(hostWindow, "_NET_WM_WINDOW_OPACITY").bytes.empty(); }));

    // A top-level of ours carries its own.
    D::CWindow* dialog = D::CWindow::Create(D::SRect{0, 0, 40, 40}, D::kWindowTitled);
    dialog->SetAlpha(0.25);
    EXPECT_TRUE(opacity(D::X11::GetWindowId(dialog), 0x40000000u));
}

TEST_F(WindowsTest, TheHostsOwnOpacityIsGivenBackWhenTheEditorGoesOpaqueOrEnds)
{
    const xcb_atom_t atom = Atom("_NET_WM_WINDOW_OPACITY");
    const auto hostOpacity = [&] { return Property(hostWindow, atom).Words(); };
    const uint32_t own = 0xC0000000u;
    xcb_change_property(host, XCB_PROP_MODE_REPLACE, hostWindow, atom, XCB_ATOM_CARDINAL, 32, 1, &own);
    Sync();
    struct SCase
    {
        const char* how;
        std::function<void(D::CWindow*)> end;
    };
    const SCase cases[] = {
        {"opaque again (another skin)", [](D::CWindow* w) { w->SetAlpha(1.0); }},
        {"closed", [](D::CWindow* w) { w->Close(); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.how);
        D::CWindow* window = Embed(200, 120);
        window->SetAlpha(0.5);
        EXPECT_TRUE(WaitUntil([&] { return hostOpacity() == std::vector<uint32_t>{0x80000000u}; }));
        window->SetAlpha(0.25);
        EXPECT_TRUE(WaitUntil([&] { return hostOpacity() == std::vector<uint32_t>{0x40000000u}; }));
        const bool closes = std::string(c.how) == "closed";
        c.end(window);
        EXPECT_TRUE(WaitUntil([&] { return hostOpacity() == std::vector<uint32_t>{own}; }))
            << std::hex << (hostOpacity().empty() ? 0u : hostOpacity()[0]);
        if (!closes)
        {
            // Translucent once more, then closed: the host's value again.
            window->SetAlpha(0.5);
            EXPECT_TRUE(WaitUntil([&] { return hostOpacity() == std::vector<uint32_t>{0x80000000u}; }));
            window->Close();
            EXPECT_TRUE(WaitUntil([&] { return hostOpacity() == std::vector<uint32_t>{own}; }));
        }
        Pump();
    }
}

TEST_F(WindowsTest, MenuIsAnOverrideRedirectPopUpThatGrabsUntilEscape)
{
    D::CWindow* editor = Embed(200, 120);
    Fill(editor, &Make("editor", 0xFF808080));
    ASSERT_TRUE(PixelIs(D::X11::GetWindowId(editor), 10, 10, 0x808080));
    editor->MakeKeyWindow();

    D::Controls::CMenu menu;
    menu.AddItem("One");
    menu.AddItem("Two");
    D::Controls::CMenuWindow popUp(menu, nullptr);
    popUp.PlaceAt(D::SPoint{300, 300});
    const xcb_window_t id = D::X11::GetWindowId(popUp.GetWindow());
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(Attributes(id)->override_redirect);

    const xcb_keycode_t escape = Keycode(0xFF1B);
    ASSERT_NE(escape, 0u);
    // Grabbed while it tracks: the host cannot take the pointer. Then Escape,
    // which the keyboard grab brings to the menu wherever the focus is.
    bool sawGrab = false;
    bool viewable = false;
    int probes = 0;
    const D::CRunLoop::TimerId probe = D::CRunLoop::Get().AddTimer(
        0,
        [&] {
            if (sawGrab || ++probes > 2000)
                return;
            viewable = IsViewable(id);
            Owned<xcb_grab_pointer_reply_t> grab(xcb_grab_pointer_reply(
                host,
                xcb_grab_pointer(host, 0, hostWindow, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                 XCB_CURRENT_TIME),
                nullptr));
            if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS)
            {
                xcb_ungrab_pointer(host, XCB_CURRENT_TIME);
                Sync();
                return;
            }
            sawGrab = true;
            Tap(escape);
        },
        D::kTimerModal);
    const int chosen = popUp.Track(0);
    D::CRunLoop::Get().RemoveTimer(probe);
    EXPECT_TRUE(sawGrab);
    EXPECT_TRUE(viewable);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(popUp.GetWindow(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !Attributes(id); })) << "the menu's window is gone";
    // The grab went with it.
    Owned<xcb_grab_pointer_reply_t> grab(xcb_grab_pointer_reply(
        host,
        xcb_grab_pointer(host, 0, hostWindow, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr));
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->status, XCB_GRAB_STATUS_SUCCESS);
    xcb_ungrab_pointer(host, XCB_CURRENT_TIME);
    Sync();
}

TEST_F(WindowsTest, HostThatDestroysItsWindowFirstIsTolerated)
{
    D::CWindow* window = Embed(200, 120);
    Fill(window, &Make("view", 0xFFFF0000));
    const xcb_window_t id = D::X11::GetWindowId(window);
    ASSERT_TRUE(PixelIs(id, 10, 10, 0xFF0000));
    xcb_destroy_window(host, hostWindow);
    Sync();
    EXPECT_TRUE(WaitUntil([&] { return D::X11::GetWindowId(window) == 0; })) << "the back end saw its window go";
    // Everything on the dead window is quietly dropped.
    window->GetContentView()->SetNeedsDisplay();
    window->SetFrame(D::SRect{0, 0, 300, 100});
    window->SetAlpha(0.5);
    window->SetTitle("gone");
    window->OrderOut();
    window->OrderFront();
    for (int i = 0; i < 5; ++i)
        Pump(5);
    EXPECT_TRUE(window->IsAlive());

    // A window made in the dead parent has no X window.
    D::CWindow* orphan = D::CWindow::Create(D::SRect{0, 0, 10, 10}, 0, nullptr, hostWindow);
    EXPECT_EQ(D::X11::GetWindowId(orphan), 0u);
    orphan->Close();
    window->Close();
    Pump();
    EXPECT_FALSE(D::X11::IsConnected());
}

} // namespace
} // namespace X11Test
