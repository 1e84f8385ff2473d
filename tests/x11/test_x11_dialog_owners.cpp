// Two editors of one plug-in library open at once, each in a host window of
// its own: a message box that an editor shows (its about box, from a skin
// button) is transient for that editor's host window, not for whichever
// editor window the display layer finds first. A person on a connection of
// its own waits for the box, reads its WM_TRANSIENT_FOR and closes it as a
// window manager would.

#include "PluginEditorFixture.h"

#include <cairo.h>

#include <fstream>

namespace X11Test
{
namespace
{

// Waits for a mapped top-level window that is not one of the host's (the
// box: a child of the root, or of a window manager's frame), records its
// WM_TRANSIENT_FOR and asks it to close as a window manager would
// (WM_DELETE_WINDOW).
class CBoxCloser
{
public:
    CBoxCloser(xcb_window_t root, std::vector<xcb_window_t> hostWindows)
        : m_root(root), m_hostWindows(std::move(hostWindows))
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~CBoxCloser() { m_thread.join(); }

    std::atomic<xcb_window_t> box{0};
    std::atomic<xcb_window_t> owner{0};

private:
    xcb_atom_t Intern(xcb_connection_t* c, const char* name)
    {
        Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    void Run()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_atom_t protocols = Intern(c, "WM_PROTOCOLS");
        const xcb_atom_t deleteWindow = Intern(c, "WM_DELETE_WINDOW");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!box && std::chrono::steady_clock::now() < deadline)
        {
            for (const xcb_window_t window : TopLevelsOf(c, m_root))
            {
                if (std::find(m_hostWindows.begin(), m_hostWindows.end(), window) != m_hostWindows.end())
                    continue;
                Owned<xcb_get_window_attributes_reply_t> attributes(
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
                if (!attributes || attributes->override_redirect ||
                    attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                    continue;
                // A client's window, not a window manager's frame: it
                // speaks the manager's protocols.
                Owned<xcb_get_property_reply_t> speaks(xcb_get_property_reply(
                    c, xcb_get_property(c, 0, window, protocols, XCB_ATOM_ATOM, 0, 8), nullptr));
                if (!speaks || xcb_get_property_value_length(speaks.get()) == 0)
                    continue;
                Owned<xcb_get_property_reply_t> transient(xcb_get_property_reply(
                    c, xcb_get_property(c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr));
                xcb_window_t transientFor = 0;
                if (transient && xcb_get_property_value_length(transient.get()) == 4)
                    std::memcpy(&transientFor, xcb_get_property_value(transient.get()), 4);
                owner = transientFor;
                box = window;
                break;
            }
            if (!box)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (box)
        {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = box;
            message.type = protocols;
            message.data.data32[0] = deleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, box, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        }
        Owned<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }

    xcb_window_t m_root;
    std::vector<xcb_window_t> m_hostWindows;
    std::thread m_thread;
};

const int kAboutSkinWidth = 160;
const int kAboutSkinHeight = 90;

class DialogOwnersTest : public PluginEditorFixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        CopyPlugin(ZARVO_STEREO_PLUGIN);
        if (HasFatalFailure())
            return;
        // A button over the whole skin that shows the about box.
        cairo_surface_t* picture =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAboutSkinWidth, kAboutSkinHeight);
        cairo_t* cr = cairo_create(picture);
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
        cairo_paint(cr);
        cairo_destroy(cr);
        ASSERT_EQ(cairo_surface_write_to_png(picture, (copySkins + "/about.png").c_str()),
                  CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(picture);
        std::ofstream(copySkins + "/default.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN width=\"" << kAboutSkinWidth
            << "\" height=\"" << kAboutSkinHeight
            << "\" margin=\"0\"><IMAGE_ACTION_BUTTON image=\"about.png\" action=\"DisplayAbout\"/>"
            << "</SKIN>\n";
        LoadPlugin(copyLibrary);
        if (HasFatalFailure())
            return;
        LoadInstance();
    }

    // Opens editor i (0: the fixture's first instance, 1: the other one) in a
    // host window of its own at (x, y); the editor's window.
    xcb_window_t Open(int i, int x, int y)
    {
        windows[i] = MakeHostWindow(root, x, y, kAboutSkinWidth, kAboutSkinHeight);
        return i == 0 ? OpenIn(windows[0]) : OpenInstance(0, windows[1]);
    }

    xcb_window_t windows[2] = {0, 0};
};

TEST_F(DialogOwnersTest, EachEditorsMessageBoxIsTransientForItsOwnHostWindow)
{
    const xcb_window_t editors[2] = {Open(0, 20, 20), Open(1, 260, 20)};
    ASSERT_NE(editors[0], 0u);
    ASSERT_NE(editors[1], 0u);
    for (xcb_window_t editor : editors)
        EXPECT_TRUE(WaitUntil([&] { return PixelIs(editor, 80, 45, 0x336699); })) << "the skin's button is drawn";

    // The second editor first, so that a box given the host window of the
    // editor that the layer finds first shows as a failure.
    for (int i : {1, 0})
    {
        SCOPED_TRACE(i);
        const D::SPoint origin = RootPosition(editors[i]);
        CBoxCloser closer(root, {hostWindow, windows[0], windows[1]});
        MoveTo(origin.x + 80, origin.y + 45);
        Click();
        EXPECT_TRUE(WaitUntil([&] { return closer.box != 0u; })) << "the about box shows";
        // The box is closed by the person; the editor goes on.
        EXPECT_TRUE(WaitUntil([&] { return closer.box != 0u && !IsViewable(closer.box); }));
        Turn(0);
        EXPECT_EQ(closer.owner.load(), windows[i]) << "transient for its own host window";
    }
}

} // namespace
} // namespace X11Test
