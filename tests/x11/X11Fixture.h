#pragma once

// The x11 tests play a host: a connection of their own to the X server that
// the launcher started, a top-level window of the host, XTest input, and
// read-backs of windows, pixels and properties. The layer's X11 back end is
// selected before first use. Waits pump the layer's run loop and read the
// host's events until a condition holds (never a fixed sleep).

#include "../native/DisplayFixture.h"

#include "Platform/Display/X11/X11.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace X11Test
{

namespace D = Platform::Display;
using DisplayTest::CRecordingDelegate;

// A reply or event that frees itself.
template <typename T>
struct Owned
{
    T* value = nullptr;
    explicit Owned(T* v = nullptr) : value(v) {}
    ~Owned() { std::free(value); }
    Owned(Owned&& other) noexcept : value(other.value) { other.value = nullptr; }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned& operator=(Owned&& other) noexcept
    {
        std::swap(value, other.value);
        return *this;
    }
    T* operator->() const { return value; }
    T* get() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

// The window's children on the connection, bottom first.
inline std::vector<xcb_window_t> ChildrenOf(xcb_connection_t* c, xcb_window_t window)
{
    Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

// The root's children and theirs: the top-levels of clients, also those
// that a window manager holds in frames of its own.
inline std::vector<xcb_window_t> TopLevelsOf(xcb_connection_t* c, xcb_window_t root)
{
    std::vector<xcb_window_t> all;
    for (xcb_window_t child : ChildrenOf(c, root))
    {
        all.push_back(child);
        for (xcb_window_t inner : ChildrenOf(c, child))
            all.push_back(inner);
    }
    return all;
}

struct SProperty
{
    xcb_atom_t type = XCB_NONE;
    int format = 0;
    std::vector<uint8_t> bytes;
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
    std::vector<uint32_t> Words() const
    {
        std::vector<uint32_t> words(bytes.size() / 4);
        if (!words.empty())
            std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }
};

class X11Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D::X11::Select());
        ASSERT_TRUE(D::X11::IsAvailable()) << "no X server (the tests run through the Xvfb launcher)";
        host = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(host));
        screen = xcb_setup_roots_iterator(xcb_get_setup(host)).data;
        root = screen->root;
        hostWindow = MakeHostWindow(root, 40, 30, 420, 300);
    }

    void TearDown() override
    {
        for (D::CWindow* window : D::CWindow::GetAll())
            window->Close();
        D::CWindow::SetInputGrab(nullptr);
        D::CWindow::SetModalWindow(nullptr);
        D::CRunLoop::Get().ClearPosted();
        Pump();
        EXPECT_FALSE(D::X11::IsConnected()) << "the last window closes the back end's connection";
        if (host)
            xcb_disconnect(host);
    }

    static void Pump(int timeoutMs = 0) { D::CRunLoop::Get().PumpOnce(timeoutMs); }
    // Whether a window manager runs on the display (the launcher's --wm).
    static bool Managed()
    {
        const char* wm = std::getenv("ZARVO_XVFB_WM");
        return wm && std::string(wm) == "1";
    }
    // One turn of the waits: pumps the layer (a fixture that plays a host of
    // a plug-in idles the plug-in's editors instead).
    virtual void Turn(int timeoutMs) { Pump(timeoutMs); }

    // A host window, mapped and exposed.
    xcb_window_t MakeHostWindow(xcb_window_t parent, int x, int y, int width, int height, uint8_t depth = 0,
                                xcb_visualid_t visual = 0)
    {
        const xcb_window_t id = xcb_generate_id(host);
        const uint32_t mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                              XCB_EVENT_MASK_PROPERTY_CHANGE;
        if (depth)
        {
            // Another depth needs a colormap and a border pixel of its own.
            const xcb_colormap_t colormap = xcb_generate_id(host);
            xcb_create_colormap(host, XCB_COLORMAP_ALLOC_NONE, colormap, root, visual);
            const uint32_t values[] = {0, 0, mask, colormap};
            xcb_create_window(host, depth, id, parent, static_cast<int16_t>(x), static_cast<int16_t>(y),
                              static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                              XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
        }
        else
        {
            const uint32_t values[] = {screen->white_pixel, mask};
            xcb_create_window(host, XCB_COPY_FROM_PARENT, id, parent, static_cast<int16_t>(x),
                              static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                              0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                              XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        }
        xcb_map_window(host, id);
        xcb_flush(host);
        EXPECT_TRUE(WaitUntil([&] { return HostSaw(XCB_MAP_NOTIFY, id); })) << "host window mapped";
        return id;
    }

    // Pumps the layer and reads the host's events until the condition holds.
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            ReadHostEvents();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Turn(5);
        }
    }

    void ReadHostEvents()
    {
        xcb_flush(host);
        while (xcb_generic_event_t* event = xcb_poll_for_event(host))
            hostEvents.emplace_back(event);
    }

    // Whether the host received an event of the type for the window (the
    // event's first window field: expose, map, configure, selection...).
    bool HostSaw(uint8_t type, xcb_window_t window)
    {
        for (const auto& event : hostEvents)
            if ((event->response_type & 0x7F) == type && EventWindow(event.get()) == window)
                return true;
        return false;
    }

    static xcb_window_t EventWindow(const xcb_generic_event_t* event)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(event);
        xcb_window_t window = 0;
        switch (event->response_type & 0x7F)
        {
        case XCB_SELECTION_NOTIFY:
        case XCB_SELECTION_REQUEST:
            // Requestor of a notify; owner of a request.
            std::memcpy(&window, bytes + 8, 4);
            return window;
        default:
            std::memcpy(&window, bytes + 4, 4);
            return window;
        }
    }

    // The server has handled every request sent so far.
    void Sync()
    {
        Owned<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(host, xcb_get_input_focus(host), nullptr));
    }

    xcb_atom_t Atom(const char* name)
    {
        Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            host, xcb_intern_atom(host, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    SProperty Property(xcb_window_t window, xcb_atom_t property, bool remove = false)
    {
        SProperty out;
        Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            host, xcb_get_property(host, remove ? 1 : 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20),
            nullptr));
        if (!reply)
            return out;
        out.type = reply->type;
        out.format = reply->format;
        const auto* value = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        out.bytes.assign(value, value + length);
        return out;
    }
    SProperty Property(xcb_window_t window, const char* name) { return Property(window, Atom(name)); }

    std::vector<xcb_window_t> Children(xcb_window_t window) { return ChildrenOf(host, window); }
    std::vector<xcb_window_t> TopLevels() { return TopLevelsOf(host, root); }

    Owned<xcb_get_geometry_reply_t> Geometry(xcb_window_t window)
    {
        return Owned<xcb_get_geometry_reply_t>(xcb_get_geometry_reply(host, xcb_get_geometry(host, window), nullptr));
    }

    Owned<xcb_get_window_attributes_reply_t> Attributes(xcb_window_t window)
    {
        return Owned<xcb_get_window_attributes_reply_t>(
            xcb_get_window_attributes_reply(host, xcb_get_window_attributes(host, window), nullptr));
    }

    bool IsViewable(xcb_window_t window)
    {
        auto attributes = Attributes(window);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    D::SPoint RootPosition(xcb_window_t window)
    {
        Owned<xcb_translate_coordinates_reply_t> reply(
            xcb_translate_coordinates_reply(host, xcb_translate_coordinates(host, window, root, 0, 0), nullptr));
        return reply ? D::SPoint{reply->dst_x, reply->dst_y} : D::SPoint{};
    }

    // The pixel of the window at the point as the server shows it (0xRRGGBB,
    // with the alpha byte on top for a 32-bit window).
    uint32_t ReadPixel(xcb_window_t window, int x, int y)
    {
        Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(
            host,
            xcb_get_image(host, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          1, 1, ~0u),
            nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < 4)
            return 0xDEADBEEF;
        uint32_t pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
        return image->depth == 32 ? pixel : pixel & 0xFFFFFF;
    }

    bool PixelIs(xcb_window_t window, int x, int y, uint32_t expected)
    {
        return WaitUntil([&] { return ReadPixel(window, x, y) == expected; }, 5000);
    }

    // XTest input, as a person's.
    void MoveTo(int rootX, int rootY)
    {
        xcb_test_fake_input(host, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<int16_t>(rootX),
                            static_cast<int16_t>(rootY), 0);
        Sync();
    }
    void Button(int button, bool press)
    {
        xcb_test_fake_input(host, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<uint8_t>(button),
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }
    void Click(int button = 1)
    {
        Button(button, true);
        Button(button, false);
    }
    void Key(xcb_keycode_t keycode, bool press)
    {
        xcb_test_fake_input(host, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0,
                            0, 0);
        Sync();
    }
    void Tap(xcb_keycode_t keycode)
    {
        Key(keycode, true);
        Key(keycode, false);
    }

    // The first key code that gives the key symbol without modifiers (or
    // with Shift); 0 for none.
    xcb_keycode_t Keycode(uint32_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(host);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        Owned<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
            host, xcb_get_keyboard_mapping(host, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
        if (!mapping)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        const int per = mapping->keysyms_per_keycode;
        for (int i = 0; i < count; ++i)
            for (int level = 0; level < std::min(per, 2); ++level)
                if (syms[i * per + level] == keysym)
                    return static_cast<xcb_keycode_t>(setup->min_keycode + i);
        return 0;
    }

    // A layer view filling the content view of the window, with the delegate.
    static D::CView* Fill(D::CWindow* window, D::CViewDelegate* delegate)
    {
        D::CView* content = window->GetContentView();
        D::CView* view = D::CView::Create(content->GetBounds(), delegate);
        content->AddSubview(view);
        view->Release();
        return view;
    }

    CRecordingDelegate& Make(const std::string& name, uint32_t colour = 0)
    {
        delegates.push_back(std::make_unique<CRecordingDelegate>(name, colour));
        return *delegates.back();
    }

    // An embedded layer window in the host window, shown and painted.
    D::CWindow* Embed(int width, int height, xcb_window_t parent = 0)
    {
        D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, width, height}, 0, nullptr,
                                                parent ? parent : hostWindow);
        window->OrderFront();
        return window;
    }

    xcb_connection_t* host = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_window_t root = 0;
    xcb_window_t hostWindow = 0;
    std::vector<Owned<xcb_generic_event_t>> hostEvents;
    std::vector<std::unique_ptr<CRecordingDelegate>> delegates;
};

// While the menu tracks, the host's thread is inside the idle call that
// delivered the press; a person acts meanwhile: here a thread of its own on
// a connection of its own, which waits for the menu to show and then keys.
class CPerson
{
public:
    CPerson(xcb_window_t root, std::vector<xcb_keycode_t> keys) : m_root(root), m_keys(std::move(keys))
    {
        // Pop-ups shown before (a window manager's own) are not the menu.
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, m_root), nullptr));
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i)
            m_before.push_back(xcb_query_tree_children(tree.get())[i]);
        xcb_disconnect(c);
        m_thread = std::thread([this] { Run(); });
    }
    ~CPerson() { m_thread.join(); }

    std::atomic<xcb_window_t> menu{0};
    std::atomic<bool> overrideRedirect{false};
    std::atomic<bool> done{false};

private:
    void Run()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!menu && std::chrono::steady_clock::now() < deadline)
        {
            Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, m_root), nullptr));
            const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
            for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i)
            {
                Owned<xcb_get_window_attributes_reply_t> attributes(
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
                if (attributes && attributes->override_redirect &&
                    attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                    std::find(m_before.begin(), m_before.end(), children[i]) == m_before.end())
                {
                    overrideRedirect = true;
                    menu = children[i];
                }
            }
            if (!menu)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The menu takes the keyboard once it tracks: until then keys would go
        // to the focused window (under a window manager, not the pointer's).
        for (int i = 0; menu && i < 1000; ++i)
        {
            Owned<xcb_grab_keyboard_reply_t> grab(xcb_grab_keyboard_reply(
                c, xcb_grab_keyboard(c, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                nullptr));
            if (grab && grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED)
                break;
            if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS)
                xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
            xcb_flush(c);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (xcb_keycode_t key : m_keys)
            if (menu)
            {
                xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
                xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            }
        Owned<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
        done = true;
    }

    xcb_window_t m_root;
    std::vector<xcb_keycode_t> m_keys;
    std::vector<xcb_window_t> m_before;
    std::thread m_thread;
};

} // namespace X11Test
