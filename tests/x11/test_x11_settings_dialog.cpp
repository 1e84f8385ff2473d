// The settings dialog of a built plug-in's editor on a desktop (bare and, as
// the "_wm" entry, under openbox): a person opens "Global Settings..." from
// the editor's menu in a host's window; the dialog paints its whole window
// (beside the tab view and beside the buttons only its background, nothing
// black), takes the keyboard, and Escape and Return close it whatever control
// the Tab keys put the focus on.
//
// The dialog runs modally inside the host's idle call that delivered the
// menu's choice, so everything while it shows is done by people on threads
// and connections of their own. A dialog that no key closes is closed the
// way a window manager's close button does (WM_DELETE_WINDOW), so that the
// test ends and fails instead of hanging.

#include "PluginEditorFixture.h"

#include <filesystem>

namespace X11Test
{
namespace
{

constexpr uint32_t kBackground = D::kTitledWindowBackground & 0xFFFFFF;
// The dialog's layout: the tab view, 680 x 540, at (4, 4) of the client
// area; the button row below it, 4 pixels down and 2 in, at the right.
constexpr int kTabLeft = 4;
constexpr int kTabTop = 4;
constexpr int kTabWidth = 680;
constexpr int kTabHeight = 540;
constexpr int kButtonRowTop = kTabTop + kTabHeight + 4;

// A key event of a person: the key code, pressed or released.
struct SKeyStroke
{
    xcb_keycode_t key;
    bool press;
};

std::vector<SKeyStroke> Stroke(xcb_keycode_t key) { return {{key, true}, {key, false}}; }

std::vector<SKeyStroke> operator+(std::vector<SKeyStroke> a, const std::vector<SKeyStroke>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the person saw of the dialog.
struct SDialogSeen
{
    xcb_window_t window = 0;
    std::string title;
    int width = 0;
    int height = 0;
    // Pixels beside the tab view and beside the buttons: of the background
    // colour, black, and all of them.
    int background = 0;
    int black = 0;
    int counted = 0;
    bool closedByKeys = false;
};

// A person at the dialog: waits for a new top-level window that a window
// manager would manage (the menu is a pop-up), reads its picture once it is
// painted, types the keys and waits for it to go; after a while without that
// it closes the window as a window manager does.
class CDialogPerson
{
public:
    CDialogPerson(xcb_window_t root, std::vector<SKeyStroke> keys) : m_root(root), m_keys(std::move(keys))
    {
        m_connection = xcb_connect(nullptr, nullptr);
        for (xcb_window_t window : TopLevels())
            m_before.push_back(window);
        m_thread = std::thread([this] { Run(); });
    }
    ~CDialogPerson()
    {
        m_thread.join();
        xcb_disconnect(m_connection);
    }

    std::atomic<bool> done{false};
    // Read once done.
    SDialogSeen seen;

private:
    std::vector<xcb_window_t> TopLevels() { return TopLevelsOf(m_connection, m_root); }
    std::string Title(xcb_window_t window)
    {
        Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        if (!reply)
            return "";
        const char* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        return std::string(value, value + xcb_get_property_value_length(reply.get()));
    }
    bool Viewable(xcb_window_t window, bool* overrideRedirect = nullptr)
    {
        Owned<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        if (overrideRedirect != nullptr)
            *overrideRedirect = attributes && attributes->override_redirect;
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The window's pixels as 0xRRGGBB, row by row; empty when it cannot be
    // read.
    std::vector<uint32_t> Picture(xcb_window_t window, int width, int height)
    {
        Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), ~0u),
            nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < width * height * 4)
            return {};
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        std::memcpy(pixels.data(), xcb_get_image_data(image.get()), pixels.size() * 4);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }

    // Counts the pixels beside the tab view (the margins left of, above and
    // right of it) and beside the buttons (the left half of the button row,
    // left of both buttons, and the margin below it).
    void Count(const std::vector<uint32_t>& pixels)
    {
        seen.background = seen.black = seen.counted = 0;
        const auto count = [&](int x0, int y0, int x1, int y1) {
            for (int y = std::max(0, y0); y < std::min(seen.height, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(seen.width, x1); ++x)
                {
                    const uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(seen.width) +
                                                  static_cast<size_t>(x)];
                    ++seen.counted;
                    seen.background += pixel == kBackground;
                    seen.black += pixel == 0;
                }
        };
        count(0, 0, kTabLeft, kButtonRowTop);
        count(kTabLeft, 0, kTabLeft + kTabWidth, kTabTop);
        count(kTabLeft + kTabWidth, 0, seen.width, kButtonRowTop);
        count(0, kButtonRowTop, seen.width / 2, seen.height);
        count(seen.width / 2, seen.height - 4, seen.width, seen.height);
    }

    void Run()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!seen.window && std::chrono::steady_clock::now() < deadline)
        {
            for (xcb_window_t window : TopLevels())
            {
                bool overrideRedirect = false;
                if (std::find(m_before.begin(), m_before.end(), window) == m_before.end() &&
                    Viewable(window, &overrideRedirect) && !overrideRedirect && !Title(window).empty())
                    seen.window = window;
            }
            if (!seen.window)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!seen.window)
        {
            done = true;
            return;
        }
        seen.title = Title(seen.window);
        Owned<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, seen.window), nullptr));
        if (geometry)
        {
            seen.width = geometry->width;
            seen.height = geometry->height;
        }
        // Painted: every pixel counted has the background colour, or the
        // last picture is what a person saw after a few seconds.
        const auto painted = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do
        {
            const std::vector<uint32_t> pixels = Picture(seen.window, seen.width, seen.height);
            if (!pixels.empty())
                Count(pixels);
            if (seen.counted > 0 && seen.background == seen.counted)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < painted);

        for (const SKeyStroke& stroke : m_keys)
        {
            xcb_test_fake_input(m_connection, stroke.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, stroke.key,
                                XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            Owned<xcb_get_input_focus_reply_t> sync(
                xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto closing = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Viewable(seen.window) && std::chrono::steady_clock::now() < closing)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        seen.closedByKeys = !Viewable(seen.window);
        if (!seen.closedByKeys)
            CloseAsAManagerDoes(seen.window);
        done = true;
    }

    void CloseAsAManagerDoes(xcb_window_t window)
    {
        const auto atom = [&](const char* name) {
            Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                nullptr));
            return reply ? reply->atom : XCB_NONE;
        };
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root;
    std::vector<SKeyStroke> m_keys;
    std::vector<xcb_window_t> m_before;
    std::thread m_thread;
};

class SettingsDialogTest : public PluginEditorFixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        LoadPlugin(std::string(ZARVO_BUILT_PLUGINS_DIR) + "/BrannelEQStereo.so");
    }
};

TEST_F(SettingsDialogTest, TheGlobalSettingsPaintTheirWindowAndEscapeAndReturnCloseThemFromAnyFocus)
{
    const xcb_window_t editor = Open();
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(PixelIs(editor, 5, 5, 0x1F2329)) << "the skin's header is drawn";

    const xcb_keycode_t up = Keycode(0xFF52);
    const xcb_keycode_t enter = Keycode(0xFF0D);
    const xcb_keycode_t escape = Keycode(0xFF1B);
    const xcb_keycode_t tab = Keycode(0xFF09);
    const xcb_keycode_t shift = Keycode(0xFFE1);
    for (xcb_keycode_t key : {up, enter, escape, tab, shift})
        ASSERT_NE(key, 0u);
    // From the menu's end upwards: About, the skins' and the product's web
    // pages, the manual where the data folder has one, then the item.
    const bool manual =
        std::filesystem::exists(std::string(ZARVO_BUILT_PLUGINS_DIR) + "/BrannelEQStereo data/manual.pdf");
    std::vector<xcb_keycode_t> menuKeys(manual ? 5 : 4, up);
    menuKeys.push_back(enter);

    // The first key view in reading order is the skin pane's path box, the
    // last the Cancel button.
    const std::vector<SKeyStroke> toPathBox = Stroke(tab);
    const std::vector<SKeyStroke> toCancel = std::vector<SKeyStroke>{{shift, true}} + Stroke(tab) +
                                             std::vector<SKeyStroke>{{shift, false}};
    struct Case
    {
        const char* way;
        std::vector<SKeyStroke> keys;
    };
    const Case cases[] = {
        {"Escape on the Cancel button", toCancel + Stroke(escape)},
        {"Return on the Cancel button", toCancel + Stroke(enter)},
        {"Escape in the path box", toPathBox + Stroke(escape)},
        {"Return in the path box", toPathBox + Stroke(enter)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.way);
        // A click of its own for each case, away from the last one: the
        // server's times of fake input may lie close enough together for a
        // double click.
        const D::SPoint origin = RootPosition(editor);
        MoveTo(origin.x + 240 + 20 * static_cast<int>(&c - cases), origin.y + 246);
        Turn(0);
        CDialogPerson atDialog(root, c.keys);
        {
            CPerson atMenu(root, menuKeys);
            Click(3);
            // The menu and then the dialog run inside the idle calls here.
            EXPECT_TRUE(WaitUntil([&] { return atMenu.done.load() && atDialog.done.load(); }, 60000));
            EXPECT_NE(atMenu.menu.load(), 0u) << "the menu showed";
        }
        ASSERT_TRUE(WaitUntil([&] { return atDialog.done.load(); }, 60000));
        const SDialogSeen& seen = atDialog.seen;
        ASSERT_NE(seen.window, 0u) << "a dialog showed";
        EXPECT_EQ(seen.title, "Global Settings");
        EXPECT_EQ(seen.width, kTabLeft + kTabWidth + 4);
        EXPECT_GT(seen.height, kButtonRowTop + 10);
        EXPECT_GT(seen.counted, 0);
        EXPECT_EQ(seen.background, seen.counted) << seen.black << " black of " << seen.counted;
        EXPECT_EQ(seen.black, 0);
        EXPECT_TRUE(seen.closedByKeys) << "closed by the keys, not by the window manager's close";
        EXPECT_TRUE(WaitUntil([&] { return !Attributes(seen.window) || !IsViewable(seen.window); }));
        EXPECT_TRUE(IsViewable(editor)) << "the editor lives on";
    }
}

} // namespace
} // namespace X11Test
