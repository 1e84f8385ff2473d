// The clipboard through the X11 back end: text copied and selected in a text
// field is served to other clients from CLIPBOARD and PRIMARY; text that
// another client owns pastes in; an owner that never answers costs at most
// about a second.

#include "X11Fixture.h"

#include "Platform/Display/Controls/Clipboard.h"
#include "Platform/Display/Controls/TextField.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <atomic>
#include <poll.h>
#include <thread>

namespace X11Test
{
namespace
{

namespace C = Platform::Display::Controls;

// Another program that owns CLIPBOARD, on a thread and a connection of its
// own (the layer's paste waits for it on the test's thread). It answers
// UTF8_STRING requests with its text, or never when silent.
class COtherOwner
{
public:
    COtherOwner(std::string text, bool silent) : m_text(std::move(text)), m_silent(silent)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = Intern("CLIPBOARD");
        m_utf8 = Intern("UTF8_STRING");
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        Owned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
        owns = owner && owner->owner == m_window;
        m_thread = std::thread([this] { Serve(); });
    }

    ~COtherOwner()
    {
        m_stop = true;
        m_thread.join();
        xcb_disconnect(m_connection);
    }

    bool owns = false;
    std::atomic<int> requests{0};

private:
    xcb_atom_t Intern(const char* name)
    {
        Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    void Serve()
    {
        while (!m_stop)
        {
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, 20);
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            {
                if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST)
                {
                    ++requests;
                    if (!m_silent)
                        Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
                }
                std::free(event);
            }
        }
    }

    void Answer(const xcb_selection_request_event_t& request)
    {
        xcb_atom_t property = request.property;
        if (request.target == m_utf8)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, m_utf8, 8,
                                static_cast<uint32_t>(m_text.size()), m_text.data());
        else
            property = XCB_NONE;
        xcb_selection_notify_event_t notify = {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        char buffer[32] = {};
        std::memcpy(buffer, &notify, sizeof notify);
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
        xcb_flush(m_connection);
    }

    std::string m_text;
    bool m_silent;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class ClipboardTest : public X11Fixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (HasFatalFailure())
            return;
        window = Embed(240, 60);
        id = D::X11::GetWindowId(window);
        ASSERT_NE(id, 0u);
        field = D::CView::Create(D::SRect{10, 10, 220, 30}, &C::TextFieldDelegate());
        window->GetContentView()->AddSubview(field);
        field->Release();
        origin = RootPosition(id);
    }

    // What the host reads from a selection, as UTF8_STRING; "<none>" when
    // the owner refused.
    std::string ReadSelection(const char* selection)
    {
        const xcb_atom_t property = Atom("ZARVO_TEST_PASTE");
        hostEvents.clear();
        xcb_convert_selection(host, hostWindow, Atom(selection), Atom("UTF8_STRING"), property, XCB_CURRENT_TIME);
        xcb_flush(host);
        if (!WaitUntil([&] { return HostSaw(XCB_SELECTION_NOTIFY, hostWindow); }))
            return "<no answer>";
        for (const auto& event : hostEvents)
        {
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
                continue;
            if (reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property == XCB_NONE)
                return "<none>";
        }
        return Property(hostWindow, property, true).Text();
    }

    void Chord(uint32_t modifier, uint32_t keysym)
    {
        const xcb_keycode_t held = Keycode(modifier);
        Key(held, true);
        Tap(Keycode(keysym));
        Key(held, false);
    }

    D::CWindow* window = nullptr;
    xcb_window_t id = 0;
    D::CView* field = nullptr;
    D::SPoint origin;
};

TEST_F(ClipboardTest, CopiedAndSelectedTextIsServedToOtherClients)
{
    const std::string text = "h\xC3\xA9llo w\xC3\xB6rld";
    C::SetTextFieldString(field, text.c_str());
    MoveTo(origin.x + 50, origin.y + 25);
    Click(1);
    ASSERT_TRUE(WaitUntil([&] { return window->GetFirstResponder() == field && window->IsKeyWindow(); }));
    // Select all (the primary selection) and copy (the clipboard).
    Chord(XKB_KEY_Control_L, XKB_KEY_a);
    Chord(XKB_KEY_Control_L, XKB_KEY_c);
    ASSERT_TRUE(WaitUntil([&] { return C::GetClipboardText() == text; }));
    EXPECT_EQ(ReadSelection("CLIPBOARD"), text);
    EXPECT_EQ(ReadSelection("PRIMARY"), text);
    // A smaller selection replaces the primary one, not the clipboard.
    Tap(Keycode(XKB_KEY_End));
    for (int i = 0; i < 5; ++i)
        Chord(XKB_KEY_Shift_L, XKB_KEY_Left);
    ASSERT_TRUE(WaitUntil([&] { return C::GetClipboardText(C::kSelectionPrimary) == "w\xC3\xB6rld"; }));
    EXPECT_EQ(ReadSelection("PRIMARY"), "w\xC3\xB6rld");
    EXPECT_EQ(ReadSelection("CLIPBOARD"), text);

    // Targets on offer, and a target that is not.
    const xcb_atom_t property = Atom("ZARVO_TEST_TARGETS");
    hostEvents.clear();
    xcb_convert_selection(host, hostWindow, Atom("CLIPBOARD"), Atom("TARGETS"), property, XCB_CURRENT_TIME);
    xcb_flush(host);
    ASSERT_TRUE(WaitUntil([&] { return HostSaw(XCB_SELECTION_NOTIFY, hostWindow); }));
    const auto targets = Property(hostWindow, property, true).Words();
    EXPECT_NE(std::find(targets.begin(), targets.end(), Atom("UTF8_STRING")), targets.end());
    hostEvents.clear();
    xcb_convert_selection(host, hostWindow, Atom("CLIPBOARD"), Atom("image/png"), property, XCB_CURRENT_TIME);
    xcb_flush(host);
    ASSERT_TRUE(WaitUntil([&] { return HostSaw(XCB_SELECTION_NOTIFY, hostWindow); }));
    bool refused = false;
    for (const auto& event : hostEvents)
        if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY)
            refused = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property == XCB_NONE;
    EXPECT_TRUE(refused);
}

TEST_F(ClipboardTest, TextThatAnotherClientOwnsPastesIn)
{
    C::SetClipboardText("ours");
    EXPECT_EQ(C::GetClipboardText(), "ours");
    const std::string theirs = "pasted \xE2\x9C\x93";
    COtherOwner owner(theirs, false);
    ASSERT_TRUE(owner.owns);
    // Our ownership ends when theirs begins.
    EXPECT_TRUE(WaitUntil([&] { return C::GetClipboardText() == theirs; }));
    EXPECT_GT(owner.requests.load(), 0);

    // Into the field with Control+V.
    C::SetTextFieldString(field, "");
    MoveTo(origin.x + 50, origin.y + 25);
    Click(1);
    // The keys go where the X focus is, which the press asks for: until the
    // server has moved it, they go to the focus as it was, none at all once
    // the window that had it is gone (as the previous test's is).
    xcb_window_t focused = XCB_NONE;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            Owned<xcb_get_input_focus_reply_t> focus(
                xcb_get_input_focus_reply(host, xcb_get_input_focus(host), nullptr));
            focused = focus ? focus->focus : XCB_NONE;
            return window->GetFirstResponder() == field && focused == id;
        }))
        << "focus " << focused << " view " << id;
    Chord(XKB_KEY_Control_L, XKB_KEY_v);
    EXPECT_TRUE(WaitUntil([&] { return std::string(C::GetTextFieldString(field)) == theirs; }))
        << C::GetTextFieldString(field);
}

TEST_F(ClipboardTest, AnOwnerThatNeverAnswersCostsAboutASecond)
{
    COtherOwner owner("never", true);
    ASSERT_TRUE(owner.owns);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(C::GetClipboardText(), "");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
    EXPECT_EQ(owner.requests.load(), 1);
    // Events that came meanwhile are not lost: the window still paints.
    auto& colour = Make("late", 0xFF00FF00);
    D::CView* late = D::CView::Create(D::SRect{0, 0, 5, 5}, &colour);
    window->GetContentView()->AddSubview(late);
    late->Release();
    EXPECT_TRUE(PixelIs(id, 2, 2, 0x00FF00));
    // No owner at all: nothing, at once.
    xcb_set_selection_owner(host, XCB_NONE, Atom("CLIPBOARD"), XCB_CURRENT_TIME);
    Sync();
    const auto quick = std::chrono::steady_clock::now();
    EXPECT_EQ(C::GetClipboardText(), "");
    EXPECT_LT(std::chrono::steady_clock::now() - quick, std::chrono::milliseconds(500));
}

} // namespace
} // namespace X11Test
