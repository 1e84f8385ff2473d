// The stereo plug-in's skinned editor in a real X11 window: a copy of the
// plug-in library beside a data folder whose factory default skin is a test
// skin, loaded through the test host library and opened by the id of a host
// window; its pixels are read back from the server, and closing it leaves
// no window, connection or thread. And each built plug-in, beside its built
// data folder, on the factory skin: a person's drag on a knob, a right click
// that maps the menu, a host that destroys its window first, a host that
// closes (and reopens) the editor inside the end or the begin of a drag.

#include "PluginEditorFixture.h"

#include "TestHost/Host.h"
#include "../support/CommandSupport.h"

#include <cairo.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace X11Test
{
namespace
{

const int kSkinWidth = 160;
const int kSkinHeight = 90;
const uint32_t kSkinColour = 0x3070A0;

class SkinEditorTest : public PluginEditorFixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        CopyPlugin(ZARVO_STEREO_PLUGIN);
        if (HasFatalFailure())
            return;
        std::ofstream(copySkins + "/default.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN width=\"" << kSkinWidth << "\" height=\""
            << kSkinHeight << "\" background_color=\"#3070A0\"></SKIN>\n";
        LoadPlugin(copyLibrary);
    }
};

TEST_F(SkinEditorTest, TheSkinShowsInTheHostWindowByItsIdAndCloseTakesItAll)
{
    const int threadsBefore = TestHost::CountProcessThreads();
    ERect* rect = nullptr;
    ASSERT_EQ(effect->Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, kSkinWidth);
    EXPECT_EQ(rect->bottom, kSkinHeight);
    EXPECT_TRUE(Children(hostWindow).empty()) << "asking the size makes no window";

    ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow))), 1);
    open = true;
    const auto children = Children(hostWindow);
    ASSERT_EQ(children.size(), 1u);
    const xcb_window_t editor = children[0];
    auto geometry = Geometry(editor);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, kSkinWidth);
    EXPECT_EQ(geometry->height, kSkinHeight);
    for (const auto& point : {std::pair<int, int>{1, 1}, {kSkinWidth / 2, kSkinHeight / 2},
                              {kSkinWidth - 1, kSkinHeight - 1}})
        EXPECT_TRUE(PixelIs(editor, point.first, point.second, kSkinColour))
            << point.first << "," << point.second << ": " << std::hex << ReadPixel(editor, point.first, point.second);

    open = false;
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); })) << "the child window goes";
    effect->Close();
    // Pango starts short threads of its own when a font map is first made
    // ("[pango] FcInit") and may match font sets on others; on a loaded
    // machine such a thread may not even have run yet when the editor has
    // closed. They end by themselves: what must not happen is a thread that
    // stays.
    EXPECT_TRUE(WaitUntil([&] { return TestHost::CountProcessThreads() <= threadsBefore; }))
        << "no thread of the editor stays: " << TestHost::CountProcessThreads() << " threads, " << threadsBefore
        << " before";
}

// While the editor's chain of fallbacks runs after a skin failed to load, a
// person on a connection of its own looks at the editor behind each box that
// shows, then closes the box as a window manager would (WM_DELETE_WINDOW).
class CChainWatcher
{
public:
    CChainWatcher(xcb_window_t root, xcb_window_t editor, std::vector<xcb_window_t> hostWindows)
        : m_root(root), m_editor(editor), m_hostWindows(std::move(hostWindows))
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~CChainWatcher() { Stop(); }

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    // Per box: its title and how many of the editor's pixels outside the box
    // did not show the skin's colour while it was up.
    struct SSeen
    {
        std::string title;
        int otherPixels = 0;
        // The pixels looked at: those the box did not cover.
        int looked = 0;
    };
    std::vector<SSeen> seen;

private:
    xcb_atom_t Intern(xcb_connection_t* c, const char* name)
    {
        Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    // A mapped client top-level that speaks the window manager's protocols
    // and is none of the host's (nor one handled already): a box.
    xcb_window_t FindBox(xcb_connection_t* c, xcb_atom_t protocols)
    {
        for (const xcb_window_t window : TopLevelsOf(c, m_root))
        {
            if (std::find(m_hostWindows.begin(), m_hostWindows.end(), window) != m_hostWindows.end() ||
                std::find(m_handled.begin(), m_handled.end(), window) != m_handled.end())
                continue;
            Owned<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
            if (!attributes || attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            Owned<xcb_get_property_reply_t> speaks(xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, protocols, XCB_ATOM_ATOM, 0, 8), nullptr));
            if (speaks && xcb_get_property_value_length(speaks.get()) > 0)
                return window;
        }
        return 0;
    }

    static uint32_t Pixel(xcb_connection_t* c, xcb_window_t window, int x, int y)
    {
        Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x), static_cast<int16_t>(y), 1,
                             1, ~0u),
            nullptr));
        uint32_t pixel = 0xDEADBEEF;
        if (image && xcb_get_image_data_length(image.get()) >= 4)
            std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
        return pixel & 0xFFFFFF;
    }

    // The rectangle on the root of the window's top-most ancestor below the
    // root (a window manager's frame, or the window itself).
    static D::SRect OnRoot(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
    {
        for (int depth = 0; depth < 8; ++depth)
        {
            Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
            if (!tree || tree->parent == root || tree->parent == XCB_NONE)
                break;
            window = tree->parent;
        }
        Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        if (!geometry)
            return D::SRect{};
        return D::SRect{geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                        geometry->height + 2 * geometry->border_width};
    }

    void Look(xcb_connection_t* c, xcb_window_t box, xcb_atom_t wmName)
    {
        SSeen look;
        Owned<xcb_get_property_reply_t> name(xcb_get_property_reply(
            c, xcb_get_property(c, 0, box, wmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        if (name)
            look.title.assign(static_cast<const char*>(xcb_get_property_value(name.get())),
                              static_cast<size_t>(xcb_get_property_value_length(name.get())));
        // The box is painted (its face colour): the layer's pass that painted
        // it painted the editor's window before it, an older window.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Pixel(c, box, 2, 2) != 0xE6E6E6 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const D::SRect boxRect = OnRoot(c, m_root, box);
        Owned<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, m_editor, m_root, 0, 0), nullptr));
        Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_editor, 0, 0, kSkinWidth, kSkinHeight, ~0u), nullptr));
        if (!origin || !image ||
            xcb_get_image_data_length(image.get()) < static_cast<int>(kSkinWidth * kSkinHeight * 4))
        {
            look.otherPixels = -1;
        }
        else
        {
            const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
            for (int y = 0; y < kSkinHeight; ++y)
                for (int x = 0; x < kSkinWidth; ++x)
                {
                    // What the box covers is the box's.
                    if (boxRect.Contains(D::SPoint{origin->dst_x + x, origin->dst_y + y}))
                        continue;
                    ++look.looked;
                    if ((pixels[y * kSkinWidth + x] & 0xFFFFFF) != kSkinColour)
                        ++look.otherPixels;
                }
        }
        seen.push_back(look);
    }

    void Run()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_atom_t protocols = Intern(c, "WM_PROTOCOLS");
        const xcb_atom_t deleteWindow = Intern(c, "WM_DELETE_WINDOW");
        const xcb_atom_t wmName = Intern(c, "_NET_WM_NAME");
        while (!m_stop)
        {
            const xcb_window_t box = FindBox(c, protocols);
            if (box == 0)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            m_handled.push_back(box);
            Look(c, box, wmName);
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = box;
            message.type = protocols;
            message.data.data32[0] = deleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, box, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
            xcb_flush(c);
        }
        xcb_disconnect(c);
    }

    xcb_window_t m_root;
    xcb_window_t m_editor;
    std::vector<xcb_window_t> m_hostWindows;
    std::vector<xcb_window_t> m_handled;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The host hands over a preset whose own skin does not parse while the
// editor shows the global skin: the pre-parse's report, the failure's box,
// the file dialog (a dialog program that cancels) and the box that announces
// the global skin come up in turn. Behind every box the editor's area keeps
// showing the skin it showed (a still picture of it), never an empty black
// area; then the global skin is back.
TEST_F(SkinEditorTest, BehindTheBoxesOfAFailedSkinTheEditorShowsThePreviousSkin)
{
    std::ofstream(copySkins + "/broken.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN width=\"" << kSkinWidth << "\" height=\""
        << kSkinHeight << "\" background_color=\"#A03020\"><UNCLOSED></SKIN>\n";
    // A stand-in for the desktop's dialog program that cancels.
    const std::string programs = copyFolder + "/bin";
    std::filesystem::create_directories(programs);
    std::ofstream(programs + "/zenity") << "#!/bin/sh\nexit 1\n";
    chmod((programs + "/zenity").c_str(), 0755);
    struct SPathScope
    {
        const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
        explicit SPathScope(const std::string& path) { setenv("PATH", path.c_str(), 1); }
        ~SPathScope() { setenv("PATH", saved.c_str(), 1); }
    } path(programs);

    const xcb_window_t editor = Open();
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(PixelIs(editor, kSkinWidth / 2, kSkinHeight / 2, kSkinColour));

    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(true, chunk));
    std::string text(chunk.begin(), chunk.end());
    const std::string useGlobal = "<useDefault>1</useDefault>";
    const size_t at = text.find(useGlobal);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, useGlobal.size(), "<useDefault>0</useDefault><skinFile>Skins/broken.xml</skinFile>");
    {
        CChainWatcher watcher(root, editor, {hostWindow});
        EXPECT_EQ(effect->SetChunk(std::vector<char>(text.begin(), text.end()), true), 1);
        watcher.Stop();
        std::vector<std::string> titles;
        for (const CChainWatcher::SSeen& look : watcher.seen)
        {
            titles.push_back(look.title);
            EXPECT_EQ(look.otherPixels, 0) << look.title << ": pixels of the editor that are not the skin's";
            EXPECT_GT(look.looked, 0) << look.title << ": the box covered the editor";
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"Skin Parsing Error", "Error", "Information"}));
    }
    EXPECT_TRUE(PixelIs(editor, kSkinWidth / 2, kSkinHeight / 2, kSkinColour)) << "the global skin is back";
}

// A person answers each box and dialog of the chain of fallbacks with one
// key, on a connection of its own: once the box has the keyboard focus, the
// key's press; once the box has gone, the focus back on the host's window
// (as a host takes it back) and only then the key's release, which the
// editor's connection then never sees. Per box: its title and whether that
// one key answered it.
class CKeyAnswerer
{
public:
    struct SAnswer
    {
        std::string title;
        bool focused = false;
        bool answered = false;
    };

    // `key` for message boxes, `dialogKey` for the file dialog (its name
    // box takes Return as a choice of the name typed).
    CKeyAnswerer(xcb_window_t root, xcb_window_t hostWindow, xcb_keycode_t key, xcb_keycode_t dialogKey)
        : m_root(root), m_hostWindow(hostWindow), m_key(key), m_dialogKey(dialogKey)
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~CKeyAnswerer() { Stop(); }

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::vector<SAnswer> answers;

private:
    static xcb_atom_t Intern(xcb_connection_t* c, const char* name)
    {
        Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    static bool Viewable(xcb_connection_t* c, xcb_window_t window)
    {
        Owned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    static bool HasFocus(xcb_connection_t* c, xcb_window_t window)
    {
        Owned<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return focus && focus->focus == window;
    }

    static bool WaitFor(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static void Key(xcb_connection_t* c, xcb_keycode_t key, bool press)
    {
        xcb_test_fake_input(c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Owned<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    xcb_window_t FindBox(xcb_connection_t* c, xcb_atom_t protocols)
    {
        for (const xcb_window_t window : TopLevelsOf(c, m_root))
        {
            if (window == m_hostWindow || std::find(m_handled.begin(), m_handled.end(), window) != m_handled.end())
                continue;
            Owned<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
            if (!attributes || attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            Owned<xcb_get_property_reply_t> speaks(xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, protocols, XCB_ATOM_ATOM, 0, 8), nullptr));
            if (speaks && xcb_get_property_value_length(speaks.get()) > 0)
                return window;
        }
        return 0;
    }

    void Run()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_atom_t protocols = Intern(c, "WM_PROTOCOLS");
        const xcb_atom_t wmName = Intern(c, "_NET_WM_NAME");
        while (!m_stop)
        {
            const xcb_window_t box = FindBox(c, protocols);
            if (box == 0)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            m_handled.push_back(box);
            SAnswer answer;
            Owned<xcb_get_property_reply_t> name(xcb_get_property_reply(
                c, xcb_get_property(c, 0, box, wmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
            if (name)
                answer.title.assign(static_cast<const char*>(xcb_get_property_value(name.get())),
                                    static_cast<size_t>(xcb_get_property_value_length(name.get())));
            answer.focused = WaitFor([&] { return HasFocus(c, box); });
            // Painted: the layer has handled the box's mapping.
            WaitFor([&] { return CChainWatcherPixel(c, box) == 0xE6E6E6; });
            const xcb_keycode_t key = answer.title.rfind("Choose", 0) == 0 ? m_dialogKey : m_key;
            Key(c, key, true);
            answer.answered = WaitFor([&] { return !Viewable(c, box); });
            if (answer.answered)
            {
                // Under a grab of the server, so that no box of the editor
                // takes the focus meanwhile: the release goes to the host's
                // window, and a box that had taken the focus gets it back.
                xcb_grab_server(c);
                Owned<xcb_get_input_focus_reply_t> before(
                    xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, m_hostWindow, XCB_CURRENT_TIME);
                Key(c, key, false);
                if (before && before->focus != box && before->focus != m_hostWindow && Viewable(c, before->focus))
                    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, before->focus, XCB_CURRENT_TIME);
                xcb_ungrab_server(c);
                xcb_flush(c);
            }
            else
            {
                // A second key, so that the chain goes on.
                Key(c, key, false);
                Key(c, key, true);
                Key(c, key, false);
            }
            answers.push_back(answer);
        }
        xcb_disconnect(c);
    }

    static uint32_t CChainWatcherPixel(xcb_connection_t* c, xcb_window_t window)
    {
        Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 2, 2, 1, 1, ~0u), nullptr));
        uint32_t pixel = 0;
        if (image && xcb_get_image_data_length(image.get()) >= 4)
            std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
        return pixel & 0xFFFFFF;
    }

    xcb_window_t m_root;
    xcb_window_t m_hostWindow;
    xcb_keycode_t m_key;
    xcb_keycode_t m_dialogKey;
    std::vector<xcb_window_t> m_handled;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Each kind of box and dialog of the chain of fallbacks (the pre-parse's
// report, an error box, the file dialog, an information box) is answered by
// the first key it gets while it has the keyboard focus, Return or Escape,
// although the release of the key that answered the box before went to the
// host's window: the chain of a preset whose own skin does not parse, the
// file dialog cancelled, back to the global skin.
TEST_F(SkinEditorTest, EachBoxOfTheChainAnswersTheFirstReturnOrEscapeItGets)
{
    std::ofstream(copySkins + "/broken.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN width=\"" << kSkinWidth << "\" height=\""
        << kSkinHeight << "\"><UNCLOSED></SKIN>\n";
    // No desktop dialog program: the layer's own file dialog shows.
    const std::string programs = copyFolder + "/bin";
    std::filesystem::create_directories(programs);
    struct SPathScope
    {
        const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
        explicit SPathScope(const std::string& path) { setenv("PATH", path.c_str(), 1); }
        ~SPathScope() { setenv("PATH", saved.c_str(), 1); }
    } path(programs);

    const xcb_window_t editor = Open();
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(PixelIs(editor, kSkinWidth / 2, kSkinHeight / 2, kSkinColour));
    std::vector<char> chunk;
    ASSERT_TRUE(effect->GetChunk(true, chunk));
    std::string text(chunk.begin(), chunk.end());
    const std::string useGlobal = "<useDefault>1</useDefault>";
    const size_t at = text.find(useGlobal);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, useGlobal.size(), "<useDefault>0</useDefault><skinFile>Skins/broken.xml</skinFile>");
    const std::vector<char> preset(text.begin(), text.end());
    const std::vector<char> global(chunk.begin(), chunk.end());

    const xcb_keycode_t escape = Keycode(0xff1b);
    const struct
    {
        const char* name;
        xcb_keycode_t key;
    } keys[] = {{"Return", Keycode(0xff0d)}, {"Escape", escape}};
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.name);
        ASSERT_NE(key.key, 0);
        CKeyAnswerer answerer(root, hostWindow, key.key, escape);
        EXPECT_EQ(effect->SetChunk(preset, true), 1);
        answerer.Stop();
        std::vector<std::string> titles;
        for (const CKeyAnswerer::SAnswer& answer : answerer.answers)
        {
            titles.push_back(answer.title);
            EXPECT_TRUE(answer.focused) << answer.title << ": the box had the keyboard focus";
            EXPECT_TRUE(answer.answered) << answer.title << ": answered by the first " << key.name;
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"Skin Parsing Error", "Error", "Choose skin for current preset",
                                                    "Information"}));
        EXPECT_TRUE(PixelIs(editor, kSkinWidth / 2, kSkinHeight / 2, kSkinColour)) << "the global skin is back";
        EXPECT_EQ(effect->SetChunk(global, true), 1);
    }
}

// A built plug-in as a host loads it from the build's plug-in folder, its
// data folder (the factory skin, its images, the manual) beside it.
class FactoryEditorTest : public PluginEditorFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        LoadPlugin(std::string(ZARVO_BUILT_PLUGINS_DIR) + "/" + GetParam() + ".so");
        if (HasFatalFailure())
            return;
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(256);
        effect->Resume();
    }
    D::SPoint OnRoot(xcb_window_t editor, int x, int y)
    {
        const D::SPoint origin = RootPosition(editor);
        return D::SPoint{origin.x + x, origin.y + y};
    }
    // A drag with the first button from the point straight up (dy < 0) or
    // down, in moves of 3 pixels.
    void Drag(const D::SPoint& from, int dy)
    {
        MoveTo(from.x, from.y);
        Turn(0);
        Button(1, true);
        Turn(0);
        for (int step = 3; step <= std::abs(dy); step += 3)
        {
            MoveTo(from.x, from.y + (dy < 0 ? -step : step));
            Turn(5);
        }
        Button(1, false);
    }
};

TEST_P(FactoryEditorTest, AKnobDraggedByAPersonReachesTheHostAndARightClickMapsTheMenu)
{
    const xcb_window_t editor = Open();
    ASSERT_NE(editor, 0u);
    auto geometry = Geometry(editor);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 640);
    EXPECT_EQ(geometry->height, 400);
    EXPECT_TRUE(WaitUntil([&] { return PixelIs(editor, 5, 5, 0x1F2329); })) << "the skin's header is drawn";

    // The Gain knob's centre, dragged up by 30 pixels.
    testHost.ClearCalls();
    const D::SPoint knob = OnRoot(editor, 42 + 28, 292 + 28);
    Drag(knob, -30);
    EXPECT_TRUE(WaitUntil([&] { return !testHost.CallsOf(audioMasterEndEdit).empty(); }));
    const auto begins = testHost.CallsOf(audioMasterBeginEdit);
    const auto automations = testHost.CallsOf(audioMasterAutomate);
    const auto ends = testHost.CallsOf(audioMasterEndEdit);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].index, 1);
    ASSERT_FALSE(automations.empty());
    EXPECT_EQ(automations.back().index, 1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GT(effect->GetParameter(1), 0.5f) << "Gain went up from 0 dB";

    // A right click on the background maps the menu as a window of its own;
    // Escape takes it away and the editor lives on.
    const xcb_keycode_t escape = Keycode(0xFF1B);
    ASSERT_NE(escape, 0);
    const D::SPoint background = OnRoot(editor, 320, 246);
    MoveTo(background.x, background.y);
    Turn(0);
    xcb_window_t shown = 0;
    {
        CPerson person(root, {escape});
        Click(3);
        Turn(0);
        ASSERT_TRUE(WaitUntil([&] { return person.done.load(); }));
        shown = person.menu;
        EXPECT_TRUE(person.overrideRedirect);
    }
    ASSERT_NE(shown, 0u) << "a menu window showed";
    EXPECT_TRUE(WaitUntil([&] { return !IsViewable(shown); }));
    EXPECT_TRUE(IsViewable(editor));
}

TEST_P(FactoryEditorTest, AHostThatDestroysItsWindowBeforeTheCloseIsTolerated)
{
    const xcb_window_t editor = Open();
    ASSERT_NE(editor, 0u);
    xcb_destroy_window(host, hostWindow);
    Sync();
    EXPECT_TRUE(WaitUntil([&] { return !Attributes(editor); }));
    for (int i = 0; i < 10; ++i)
        Turn(2);
    open = false;
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    hostWindow = MakeHostWindow(root, 40, 30, 420, 300);
    EXPECT_NE(Open(), 0u) << "and it opens again in a new window";
}

// A host that closes the editor from inside the audioMasterEndEdit of a
// person's knob drag (and perhaps opens it again there, in the same window),
// or closes and opens it inside the drag's audioMasterBeginEdit: the editor's
// window leaves the host's at once, no black area or other window stays, the
// host hears every gesture it saw begin end, and the editor opened again
// shows its skin and is heard, a drag on one knob moving that knob alone.
TEST_P(FactoryEditorTest, AHostThatClosesTheEditorInsideAKnobDragsCallsLeavesNoWindowAndOpensItAgain)
{
    struct SCase
    {
        const char* name;
        int32_t inside;
        bool reopen;
    };
    const SCase cases[] = {
        {"close inside the end", audioMasterEndEdit, false},
        {"close and open inside the end", audioMasterEndEdit, true},
        {"close and open inside the begin", audioMasterBeginEdit, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool reopen = c.reopen;
        xcb_window_t editor = Open();
        ASSERT_NE(editor, 0u);
        ASSERT_TRUE(WaitUntil([&] { return PixelIs(editor, 5, 5, 0x1F2329); })) << "the skin's header is drawn";
        int reactions = 0;
        testHost.SetAnswer(c.inside, [&]() -> intptr_t {
            if (reactions++ == 0)
            {
                EXPECT_EQ(effect->Dispatch(effEditClose), 1);
                if (reopen)
                {
                    EXPECT_EQ(effect->Dispatch(effEditOpen, 0, 0,
                                               reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow))),
                              1);
                }
            }
            return 1;
        });
        testHost.ClearCalls();
        const D::SPoint knob = OnRoot(editor, 42 + 28, 292 + 28);
        Drag(knob, -30);
        ASSERT_TRUE(WaitUntil([&] { return reactions > 0; }));
        open = reopen;
        testHost.SetAnswer(c.inside, 1);
        if (!reopen)
        {
            EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); })) << "the editor's window goes";
            for (int i = 0; i < 10; ++i)
                Turn(2);
            EXPECT_TRUE(Children(hostWindow).empty());
            EXPECT_TRUE(PixelIs(hostWindow, 320, 200, 0xFFFFFF)) << "the host's own background shows";
            editor = Open();
            ASSERT_NE(editor, 0u) << "it opens again";
        }
        else
        {
            EXPECT_TRUE(WaitUntil([&] {
                const auto children = Children(hostWindow);
                return children.size() == 1 && children[0] != editor && IsViewable(children[0]);
            })) << "one window of the editor, a new one";
            const auto children = Children(hostWindow);
            ASSERT_EQ(children.size(), 1u);
            editor = children[0];
        }
        EXPECT_TRUE(PixelIs(editor, 5, 5, 0x1F2329)) << "the skin shows, not a black area";
        EXPECT_EQ(testHost.CallsOf(audioMasterBeginEdit).size(), testHost.CallsOf(audioMasterEndEdit).size())
            << "every gesture the host saw begin ended";

        // A drag on the Mid knob (the fifth column) moves Mid alone.
        std::vector<float> before;
        for (int i = 0; i <= 6; ++i)
            before.push_back(effect->GetParameter(i));
        testHost.ClearCalls();
        const D::SPoint mid = OnRoot(editor, 42 + 28 + 400, 292 + 28);
        Drag(mid, before[5] < 0.5f ? -15 : 15);
        EXPECT_TRUE(WaitUntil([&] { return !testHost.CallsOf(audioMasterEndEdit).empty(); }));
        for (int i = 0; i <= 6; ++i)
        {
            if (i == 5)
            {
                EXPECT_NE(effect->GetParameter(i), before[i]) << "Mid moves";
            }
            else
            {
                EXPECT_EQ(effect->GetParameter(i), before[i]) << "parameter " << i << " moved by a drag on Mid";
            }
        }

        // A second drag reaches the host.
        testHost.ClearCalls();
        const D::SPoint again = OnRoot(editor, 42 + 28, 292 + 28);
        Drag(again, 15);
        EXPECT_TRUE(WaitUntil([&] { return !testHost.CallsOf(audioMasterEndEdit).empty(); }));
        EXPECT_FALSE(testHost.CallsOf(audioMasterAutomate).empty());
        open = false;
        EXPECT_EQ(effect->Dispatch(effEditClose), 1);
        EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltPlugins, FactoryEditorTest, ::testing::Values("BrannelEQStereo", "BrannelEQMono"));

// Installed into a scratch prefix, each plug-in finds the factory skin in
// its installed data folder and shows it in a host window of its own.
TEST_F(X11Fixture, InstalledPluginsShowTheFactorySkin)
{
    char pattern[] = "/tmp/zarvo-x11-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string prefix = pattern;
    // A plug-in folder given as an absolute path lands under DESTDIR.
    const std::string vstFolder = ZARVO_VST_INSTALL_DIR;
    const bool absolute = !vstFolder.empty() && vstFolder[0] == '/';
    const std::string folder = absolute ? prefix + vstFolder : prefix + "/" + vstFolder;
    std::string output;
    ASSERT_EQ(ZarvoTest::RunCommand((absolute ? "DESTDIR=" + ZarvoTest::ShellQuoted(prefix) + " " : std::string()) +
                                        ZarvoTest::ShellQuoted(ZARVO_CMAKE_COMMAND) + " --install " +
                                        ZarvoTest::ShellQuoted(ZARVO_BUILD_DIR) + " --prefix " +
                                        ZarvoTest::ShellQuoted(prefix) + " --component plugins",
                                    output),
              0)
        << output;
    for (const char* name : {"BrannelEQStereo", "BrannelEQMono"})
    {
        SCOPED_TRACE(name);
        const std::string library = folder + "/" + name + ".so";
        TestHost::Host testHost;
        std::string error;
        std::unique_ptr<TestHost::Effect> effect = testHost.Load(library, error);
        ASSERT_TRUE(effect) << error;
        dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        const xcb_window_t window = MakeHostWindow(root, 60, 40, 640, 400);
        ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))), 1);
        const auto children = Children(window);
        ASSERT_EQ(children.size(), 1u);
        EXPECT_TRUE(WaitUntil([&] {
            effect->Dispatch(effEditIdle);
            return PixelIs(children[0], 5, 5, 0x1F2329);
        })) << "the factory skin's header";
        EXPECT_EQ(effect->Dispatch(effEditClose), 1);
        effect->Close();
        xcb_destroy_window(host, window);
        Sync();
    }
    std::filesystem::remove_all(prefix);
}

// The test host's --screenshot of each built plug-in: a PNG of the host
// window with the factory skin drawn in it.
TEST_F(X11Fixture, TheTestHostsScreenshotShowsEachPluginsFactorySkin)
{
    char pattern[] = "/tmp/zarvo-x11-shot-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    for (const char* name : {"BrannelEQStereo", "BrannelEQMono"})
    {
        SCOPED_TRACE(name);
        const std::string png = folder + "/" + name + ".png";
        const char* asan = std::getenv("ASAN_OPTIONS");
        // The tool unloads the plug-in before it ends; that is not what this
        // test looks at.
        const std::string command =
            "ASAN_OPTIONS=" + ZarvoTest::ShellQuoted((asan ? std::string(asan) + ":" : "") + "detect_leaks=0") +
            " timeout 60 " + ZarvoTest::ShellQuoted(ZARVO_TESTHOST_TOOL) + " " +
            ZarvoTest::ShellQuoted(std::string(ZARVO_BUILT_PLUGINS_DIR) + "/" + name + ".so") + " --screenshot " +
            ZarvoTest::ShellQuoted(png);
        std::string output;
        ASSERT_EQ(ZarvoTest::RunCommand(command, output), 0) << output;
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(image), 640);
        EXPECT_EQ(cairo_image_surface_get_height(image), 400);
        uint32_t header = 0;
        std::memcpy(&header, cairo_image_surface_get_data(image) + 5 * cairo_image_surface_get_stride(image) + 5 * 4,
                    4);
        EXPECT_EQ(header & 0xFFFFFFu, 0x1F2329u) << "the skin's header";
        cairo_surface_destroy(image);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace X11Test
