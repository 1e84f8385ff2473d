// The editor on a desktop: what a window manager sees of the layer's windows
// (run bare and, as the "_wm" entry, under openbox). Tooltips are pop-ups
// that the manager leaves alone and that take no focus.

#include "X11Fixture.h"

#include "Platform/Display/Tooltips.h"

namespace X11Test
{
namespace
{

class CTextOwner : public D::ITooltipOwner
{
public:
    bool GetTooltipText(D::CView&, int, D::SPoint, void*, std::string& text) override
    {
        text = "Gain\n+3.0 dB";
        return true;
    }
};

class DesktopTest : public X11Fixture
{
protected:
    xcb_window_t Focus()
    {
        Owned<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(host, xcb_get_input_focus(host), nullptr));
        return reply ? reply->focus : XCB_NONE;
    }

    // Gives the host's window the focus, as a user's click on it would.
    void FocusHost()
    {
        xcb_set_input_focus(host, XCB_INPUT_FOCUS_POINTER_ROOT, hostWindow, XCB_CURRENT_TIME);
        Sync();
        ASSERT_TRUE(WaitUntil([&] { return Focus() == hostWindow; }));
    }

    xcb_window_t Parent(xcb_window_t window)
    {
        Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(host, xcb_query_tree(host, window), nullptr));
        return tree ? tree->parent : XCB_NONE;
    }
};

TEST_F(DesktopTest, TooltipIsAnUnmanagedPopUpNextToThePointerThatTakesNoFocus)
{
    D::CWindow* editor = Embed(300, 200);
    D::CView* view = Fill(editor, &Make("editor", 0xFF406080));
    ASSERT_TRUE(PixelIs(D::X11::GetWindowId(editor), 5, 5, 0x406080));
    CTextOwner owner;
    ASSERT_GT(D::AddTooltipRect(view, view->GetBounds(), &owner, nullptr), 0);
    FocusHost();
    const D::SPoint origin = RootPosition(D::X11::GetWindowId(editor));

    MoveTo(origin.x + 50, origin.y + 40);
    ASSERT_TRUE(WaitUntil([&] { return D::GetTooltipWindow() != nullptr; }));
    const xcb_window_t tip = D::X11::GetWindowId(D::GetTooltipWindow());
    ASSERT_NE(tip, 0u);
    ASSERT_TRUE(WaitUntil([&] { return IsViewable(tip); }));
    // Left alone by a window manager: no frame (a child of the root), not
    // asked to take the keyboard, and the focus stays with the host.
    EXPECT_TRUE(Attributes(tip)->override_redirect);
    EXPECT_EQ(Parent(tip), root);
    const std::vector<uint32_t> hints = Property(tip, XCB_ATOM_WM_HINTS).Words();
    EXPECT_TRUE(hints.size() < 2 || !(hints[0] & 1) || hints[1] == 0) << "no input hint";
    EXPECT_TRUE(Property(tip, XCB_ATOM_WM_TRANSIENT_FOR).bytes.empty());
    for (int i = 0; i < 20; ++i)
        Pump(5);
    EXPECT_EQ(Focus(), hostWindow) << (Managed() ? "under the window manager" : "bare");
    // Placed by us, below the pointer.
    const D::SPoint at = RootPosition(tip);
    EXPECT_EQ(at.x, origin.x + 50);
    EXPECT_EQ(at.y, origin.y + 40 + 20);

    // Near the screen's bottom right corner it is kept on the screen. The
    // editor moves there with its host.
    D::HideTooltip();
    const uint32_t corner[] = {screen->width_in_pixels - 300u, screen->height_in_pixels - 200u};
    xcb_configure_window(host, hostWindow, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    Sync();
    D::SPoint moved;
    ASSERT_TRUE(WaitUntil([&] {
        moved = RootPosition(D::X11::GetWindowId(editor));
        return moved.x + 300 > screen->width_in_pixels - 20 && moved.y + 200 > screen->height_in_pixels - 20;
    }));
    MoveTo(moved.x + 295, moved.y + 195);
    ASSERT_TRUE(WaitUntil([&] { return D::GetTooltipWindow() != nullptr; }));
    const xcb_window_t tip2 = D::X11::GetWindowId(D::GetTooltipWindow());
    ASSERT_TRUE(WaitUntil([&] { return IsViewable(tip2); }));
    const D::SPoint at2 = RootPosition(tip2);
    auto geometry = Geometry(tip2);
    ASSERT_TRUE(geometry);
    EXPECT_GE(at2.x, 0);
    EXPECT_LE(at2.x + geometry->width, screen->width_in_pixels);
    EXPECT_LE(at2.y + geometry->height, screen->height_in_pixels);
    EXPECT_LT(at2.y + geometry->height, moved.y + 195) << "above the pointer";
    EXPECT_EQ(Focus(), hostWindow);
    D::RemoveAllTooltips(view);
}

} // namespace
} // namespace X11Test
