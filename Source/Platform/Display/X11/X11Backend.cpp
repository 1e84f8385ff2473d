#include "Platform/Display/X11/X11.h"

#include "Platform/Display/Backend.h"
#include "Platform/Display/Controls/Clipboard.h"
#include "Platform/Display/Core.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Display/X11/X11Input.h"
#include "Platform/Graphics/Cursor.h"

#include <xcb/xcb.h>
#include <xcb/xcb_cursor.h>
// The XKB protocol header names a structure member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace Platform::Display::X11
{

namespace
{

template <typename T>
struct SReply
{
    T* value = nullptr;
    explicit SReply(T* reply) : value(reply) {}
    ~SReply() { std::free(value); }
    SReply(const SReply&) = delete;
    SReply& operator=(const SReply&) = delete;
    T* operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

enum EAtom
{
    kAtomWmProtocols,
    kAtomWmDeleteWindow,
    kAtomWmState,
    kAtomNetWmName,
    kAtomUtf8String,
    kAtomNetWmWindowType,
    kAtomNetWmWindowTypeDialog,
    kAtomNetWmWindowTypeUtility,
    kAtomNetWmState,
    kAtomNetWmStateAbove,
    kAtomNetWmWindowOpacity,
    kAtomClipboard,
    kAtomTargets,
    kAtomSelectionProperty,
    kAtomNetActiveWindow,
    kAtomNetSupportingWmCheck,
    kAtomMotifWmHints,
    kAtomCount
};

const char* const kAtomNames[kAtomCount] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_STATE",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_WINDOW_OPACITY",
    "CLIPBOARD",
    "TARGETS",
    "_ZARVO_SELECTION",
    "_NET_ACTIVE_WINDOW",
    "_NET_SUPPORTING_WM_CHECK",
    "_MOTIF_WM_HINTS",
};

constexpr uint32_t kWindowEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                   XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                   XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                   XCB_EVENT_MASK_KEYMAP_STATE;

// How long a paste waits for the selection's owner.
constexpr int kPasteTimeoutMs = 1000;

// What the back end keeps per layer window.
struct SWindowData
{
    xcb_window_t id = 0;
    xcb_gcontext_t gc = 0;
    uint8_t depth = 0;
    // The window's visual's colour masks when its pixels are not the
    // picture's own 8-8-8 words (depth 16, 30): pictures are converted.
    bool convert = false;
    uint32_t masks[3] = {0, 0, 0};
    bool embedded = false;
    bool popUp = false;
    // Map requested (the layer window shows).
    bool mapped = false;
    // Mapped as the server says (for a top-level under a window manager,
    // once the manager has mapped it).
    bool viewable = false;
    // A top-level that took the focus: the window that had it, to which it
    // goes back when the top-level ends.
    xcb_window_t focusBefore = 0;
    // The X window went (its host destroyed it): no request names it again.
    bool gone = false;
    // Embedded: the host's windows from the parent up to the root's child,
    // and the host's top-level among them.
    std::vector<xcb_window_t> ancestors;
    xcb_window_t topLevel = 0;
    // What was last given to the server.
    SRect frame;
    uint32_t flags = 0;
    std::string title;
    double alpha = 1.0;
    // Embedded: the host's top-level that carries our opacity (0 while it
    // carries none of ours), and what it had before, given back when the
    // window ends or goes opaque again.
    xcb_window_t opacityTarget = 0;
    bool opacityBeforeSet = false;
    uint32_t opacityBefore = 0;
    int cursorKind = -1;
    // Exposed areas gathered until the last of a series.
    SRect exposed;
    // The request number of the last move or resize sent (low 16 bits, as
    // events carry it); notices older than it are stale.
    uint16_t configureSequence = 0;
    bool configureSent = false;
    // The sizes asked for whose notices have not come yet, oldest first: a
    // window manager answers each request with a notice of its own (which
    // carries no request number of ours), and those of the earlier sizes
    // must not pull the window back either.
    std::vector<std::pair<int, int>> askedSizes;
};

SWindowData* Data(const CWindow* window)
{
    return window ? static_cast<SWindowData*>(window->GetBackendData()) : nullptr;
}

SRect Union(const SRect& a, const SRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return SRect{left, top, right - left, bottom - top};
}

const char* CursorName(int kind)
{
    switch (kind)
    {
    case Graphics::kCursorPointingHand:
        return "pointer";
    case Graphics::kCursorCrosshair:
        return "crosshair";
    case Graphics::kCursorResizeUp:
        return "n-resize";
    case Graphics::kCursorResizeLeftRight:
    case Graphics::kCursorResizeLeftRightAlt:
        return "ew-resize";
    case Graphics::kCursorResizeUpDown:
        return "ns-resize";
    case Graphics::kCursorNotAllowed:
        return "not-allowed";
    case Graphics::kCursorIBeam:
        return "text";
    case Graphics::kCursorOpenHand:
        return "grab";
    default:
        return "default";
    }
}

// The glyph of the core cursor font for a cursor name (left_ptr, hand2,
// crosshair, top_side, sb_h_double_arrow, sb_v_double_arrow, X_cursor, xterm,
// fleur).
int CoreCursorGlyph(const std::string& name)
{
    static const std::map<std::string, int> glyphs = {
        {"default", 68},  {"pointer", 60},     {"crosshair", 34}, {"n-resize", 138}, {"ew-resize", 108},
        {"ns-resize", 116}, {"not-allowed", 0}, {"text", 152},     {"grab", 52},
    };
    auto it = glyphs.find(name);
    return it != glyphs.end() ? it->second : 68;
}

class CX11Backend : public IBackend, public Controls::CClipboardBackend
{
public:
    ~CX11Backend() override
    {
        m_disconnectWanted = false;
        Disconnect();
        if (m_readyFd >= 0)
            close(m_readyFd);
    }

    // ---- Screen, pointer, cursor --------------------------------------------

    SRect GetScreenFrame() override
    {
        if (m_screen)
            m_screenFrame = SRect{0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels};
        return m_screenFrame;
    }

    SPoint GetPointerLocation() override
    {
        if (!m_connection)
            return m_pointer;
        SReply<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_screen->root), nullptr));
        if (reply)
            m_pointer = SPoint{reply->root_x, reply->root_y};
        return m_pointer;
    }

    void ShowCursor(Graphics::CNativeCursor* cursor) override
    {
        m_cursorKind = Graphics::GetCursorKind(cursor);
        if (CWindow* window = FindWindow(m_pointerWindow))
            ApplyCursor(*window);
        Flush();
    }

    uint64_t GetDialogOwner(CWindow* owner) override
    {
        if (owner)
        {
            // The top-level a dialog of the window is transient for: the
            // host's for an embedded window, else the window's own.
            SWindowData* data = owner->IsAlive() ? Data(owner) : nullptr;
            if (!m_connection || !data || data->gone || !data->id)
                return 0;
            return data->embedded ? data->topLevel : data->id;
        }
        SWindowData* data = Data(CWindow::GetKeyWindow());
        if (!m_connection || !data || data->gone || data->popUp)
        {
            // No key window of ours: the host's top-level of an editor.
            data = nullptr;
            for (auto& entry : m_windows)
            {
                SWindowData* other = Data(entry.second);
                if (other && other->embedded && !other->gone && other->topLevel)
                {
                    data = other;
                    break;
                }
            }
        }
        if (!data)
            return 0;
        return data->embedded ? data->topLevel : data->id;
    }

    // Message boxes are the layer's own windows.
    bool ShowMessageBox(int, const char*, const char*, CWindow*) override { return false; }

    void DocumentOpening(const char*) override {}

    // ---- Events ---------------------------------------------------------------

    int GetEventFd() override
    {
        if (!m_connection)
            return -1;
        // Events that xcb read already (during a reply) leave the socket
        // quiet: then a descriptor that is readable at once stands in.
        if (m_deferred.empty())
        {
            if (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection))
                m_deferred.push_back(event);
        }
        if (!m_deferred.empty() && m_readyFd >= 0)
        {
            const uint64_t one = 1;
            if (write(m_readyFd, &one, sizeof one) < 0)
            {
            }
            return m_readyFd;
        }
        return xcb_get_file_descriptor(m_connection);
    }

    void ProcessEvents() override
    {
        if (!m_connection)
            return;
        if (m_readyFd >= 0)
        {
            uint64_t value;
            while (read(m_readyFd, &value, sizeof value) > 0)
            {
            }
        }
        ++m_processing;
        {
            DispatchScope scope;
            SyncGrab();
            while (m_connection)
            {
                xcb_generic_event_t* event = nullptr;
                if (!m_deferred.empty())
                {
                    event = m_deferred.front();
                    m_deferred.pop_front();
                }
                else
                    event = xcb_poll_for_event(m_connection);
                if (!event)
                    break;
                event = LatestMotion(event);
                Handle(event);
                std::free(event);
            }
            if (m_connection && xcb_connection_has_error(m_connection))
                ConnectionLost();
            SyncGrab();
            Flush();
        }
        --m_processing;
        if (m_processing == 0 && m_disconnectWanted)
            Disconnect();
    }

    // Moves of the pointer that follow one another in the same window with
    // the same buttons and modifiers come as the latest of them: a view
    // that redraws on each move does not fall behind the pointer.
    xcb_generic_event_t* LatestMotion(xcb_generic_event_t* event)
    {
        while ((event->response_type & 0x7F) == XCB_MOTION_NOTIFY)
        {
            xcb_generic_event_t* next = nullptr;
            if (!m_deferred.empty())
            {
                next = m_deferred.front();
                m_deferred.pop_front();
            }
            else
                next = xcb_poll_for_event(m_connection);
            if (!next)
                break;
            const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
            const auto* following = reinterpret_cast<const xcb_motion_notify_event_t*>(next);
            if ((next->response_type & 0x7F) != XCB_MOTION_NOTIFY || following->event != motion->event ||
                following->state != motion->state)
            {
                m_deferred.push_front(next);
                break;
            }
            std::free(event);
            event = next;
        }
        return event;
    }

    // ---- Windows --------------------------------------------------------------

    void WindowCreated(CWindow& window) override
    {
        if (!Connect())
            return;
        auto* data = new SWindowData;
        window.SetBackendData(data);
        const SRect frame = window.GetFrame();
        const uint16_t width = static_cast<uint16_t>(std::clamp(frame.width, 1, 32767));
        const uint16_t height = static_cast<uint16_t>(std::clamp(frame.height, 1, 32767));
        data->embedded = window.GetParentHandle() != 0;
        data->popUp = !data->embedded && (window.GetFlags() & kWindowPopUp) != 0;
        data->flags = window.GetFlags();
        data->frame = frame;
        const xcb_window_t id = xcb_generate_id(m_connection);
        xcb_void_cookie_t cookie;
        if (data->embedded)
        {
            // The parent's depth and visual (copied from it), no background
            // so that nothing is cleared before the picture comes.
            const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST, kWindowEvents};
            cookie = xcb_create_window_checked(
                m_connection, XCB_COPY_FROM_PARENT, id, static_cast<xcb_window_t>(window.GetParentHandle()), 0, 0,
                width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK, values);
        }
        else
        {
            const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, data->popUp ? 1u : 0u,
                                       kWindowEvents};
            cookie = xcb_create_window_checked(
                m_connection, m_screen->root_depth, id, m_screen->root, static_cast<int16_t>(frame.x),
                static_cast<int16_t>(frame.y), width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                m_screen->root_visual,
                XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT |
                    XCB_CW_EVENT_MASK,
                values);
        }
        // A dead parent refuses the window: the layer window then has none.
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie))
        {
            std::free(error);
            if (m_windows.empty() && m_processing == 0)
                Disconnect();
            return;
        }
        data->id = id;
        m_windows[id] = &window;
        // The last window may have gone while the events being handled ran
        // (a host that closes the editor and opens it again from inside a
        // call the editor made): this one keeps the connection.
        m_disconnectWanted = false;
        SReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr));
        data->depth = geometry ? geometry->depth : m_screen->root_depth;
        {
            SReply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, id), nullptr));
            const xcb_visualtype_t* visual =
                FindVisual(attributes ? attributes->visual : m_screen->root_visual);
            if (visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
            {
                data->masks[0] = visual->red_mask;
                data->masks[1] = visual->green_mask;
                data->masks[2] = visual->blue_mask;
                data->convert = !(data->masks[0] == 0xFF0000 && data->masks[1] == 0xFF00 &&
                                  data->masks[2] == 0xFF && m_wordDepths.count(data->depth));
            }
        }
        data->gc = xcb_generate_id(m_connection);
        const uint32_t gcValues[] = {0};
        xcb_create_gc(m_connection, data->gc, id, XCB_GC_GRAPHICS_EXPOSURES, gcValues);

        if (data->embedded)
            LearnAncestors(window, *data);
        else if (!data->popUp)
        {
            const xcb_atom_t protocols[] = {m_atoms[kAtomWmDeleteWindow]};
            if (m_atoms[kAtomWmProtocols] && protocols[0])
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_atoms[kAtomWmProtocols],
                                    XCB_ATOM_ATOM, 32, 1, protocols);
            // Takes the keyboard focus from a window manager.
            const uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                                9, hints);
            SetWindowType(*data);
            SetSizeHints(window, *data);
            SetMotifHints(*data);
        }
        SetAboveState(*data, false);
        Flush();
    }

    void WindowDestroyed(CWindow& window) override
    {
        SWindowData* data = Data(&window);
        if (!data)
            return;
        window.SetBackendData(nullptr);
        if (m_connection && data->id)
        {
            GiveBackOpacity(*data);
            if (m_grabbed == data->id)
                ReleaseGrab();
            if (!data->gone && data->mapped)
                Unmap(*data);
            if (!data->gone)
                xcb_destroy_window(m_connection, data->id);
            xcb_free_gc(m_connection, data->gc);
            m_windows.erase(data->id);
            if (m_pointerWindow == data->id)
                m_pointerWindow = 0;
            if (m_focusWanted == data->id)
                m_focusWanted = 0;
            Flush();
        }
        delete data;
        if (m_connection && m_windows.empty())
        {
            // The last window went: so does the connection, now or when the
            // events being handled are through.
            m_disconnectWanted = true;
            if (m_processing == 0)
                Disconnect();
        }
    }

    void WindowChanged(CWindow& window) override
    {
        SWindowData* data = Data(&window);
        if (!m_connection || !data || !data->id || data->gone)
            return;
        const SRect frame = window.GetFrame();
        const bool resized = frame.width != data->frame.width || frame.height != data->frame.height;
        const bool moved = frame.x != data->frame.x || frame.y != data->frame.y;
        if (resized || (moved && !data->embedded))
        {
            // Embedded windows stay at the parent's corner; their origin in
            // the layer is where the host shows them.
            std::vector<uint32_t> values;
            uint16_t mask = 0;
            if (!data->embedded)
            {
                mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
                values.push_back(static_cast<uint32_t>(frame.x));
                values.push_back(static_cast<uint32_t>(frame.y));
            }
            mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
            values.push_back(static_cast<uint32_t>(std::clamp(frame.width, 1, 32767)));
            values.push_back(static_cast<uint32_t>(std::clamp(frame.height, 1, 32767)));
            data->configureSequence =
                static_cast<uint16_t>(xcb_configure_window(m_connection, data->id, mask, values.data()).sequence);
            data->configureSent = true;
            if (resized && !data->embedded)
            {
                if (data->askedSizes.size() >= 64)
                    data->askedSizes.erase(data->askedSizes.begin());
                data->askedSizes.emplace_back(std::clamp(frame.width, 1, 32767), std::clamp(frame.height, 1, 32767));
            }
        }
        data->frame = frame;
        // The position hint tells a window manager where the program placed it.
        if ((resized || moved) && !data->embedded && !data->popUp)
            SetSizeHints(window, *data);

        const uint32_t flags = window.GetFlags();
        if (flags != data->flags)
        {
            const uint32_t changed = flags ^ data->flags;
            data->flags = flags;
            if ((changed & kWindowUtility) && !data->embedded && !data->popUp)
                SetWindowType(*data);
            if (changed & kWindowAboveNormal)
                SetAboveState(*data, true);
            if ((changed & kWindowResizable) && !data->embedded && !data->popUp)
                SetSizeHints(window, *data);
            if ((changed & (kWindowResizable | kWindowClosable | kWindowMiniaturizeButtonHidden |
                            kWindowZoomButtonHidden | kWindowUtility)) &&
                !data->embedded && !data->popUp)
                SetMotifHints(*data);
        }
        if (window.GetTitle() != data->title)
        {
            data->title = window.GetTitle();
            SetTitle(*data);
        }
        if (window.GetAlpha() != data->alpha)
        {
            data->alpha = window.GetAlpha();
            SetOpacity(*data);
        }
        if (window.IsVisible() != data->mapped)
        {
            data->mapped = window.IsVisible();
            if (data->mapped)
            {
                if (!data->embedded && !data->popUp)
                    SetTransientFor(window, *data);
                xcb_map_window(m_connection, data->id);
                if (data->embedded)
                    RoundTrip();
            }
            else
            {
                Unmap(*data);
            }
        }
        Flush();
    }

    void WindowPainted(CWindow& window, const SRect& rect) override
    {
        SWindowData* data = Data(&window);
        if (!m_connection || !data || !data->id || data->gone || !data->mapped)
            return;
        Present(window, *data, rect);
        Flush();
    }

    // The program's key window takes the X input focus: a top-level under a
    // window manager asks the manager (_NET_ACTIVE_WINDOW), which also raises
    // it; otherwise the focus is set directly. A window that is not mapped
    // yet takes it once it is.
    void WindowMadeKey(CWindow& window) override
    {
        SWindowData* data = Data(&window);
        if (m_followingFocus || !m_connection || !data || !data->id || data->gone || data->popUp)
            return;
        m_focusWanted = 0;
        if (!data->viewable)
        {
            if (data->embedded && data->mapped && IsViewable(data->id))
                data->viewable = true;
            else
            {
                // The latest window the program made key takes the focus
                // once it is mapped.
                m_focusWanted = data->mapped ? data->id : 0;
                return;
            }
        }
        TakeFocus(*data);
        Flush();
    }

    // ---- Clipboard ------------------------------------------------------------

    void SetText(int selection, const std::string& text) override
    {
        if (!m_connection)
            return;
        const int index = selection == Controls::kSelectionPrimary ? 1 : 0;
        const xcb_atom_t atom = SelectionAtom(index);
        if (!atom)
            return;
        m_owned[index] = text;
        xcb_set_selection_owner(m_connection, m_selectionWindow, atom, m_lastTime);
        SReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atom), nullptr));
        m_owns[index] = owner && owner->owner == m_selectionWindow;
    }

    bool GetText(int selection, std::string& text) override
    {
        if (!m_connection)
            return false;
        const int index = selection == Controls::kSelectionPrimary ? 1 : 0;
        if (m_owns[index])
        {
            text = m_owned[index];
            return true;
        }
        const xcb_atom_t atom = SelectionAtom(index);
        if (!atom || !m_atoms[kAtomUtf8String] || !m_atoms[kAtomSelectionProperty])
            return false;
        SReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atom), nullptr));
        if (!owner || owner->owner == XCB_NONE)
            return false;
        xcb_delete_property(m_connection, m_selectionWindow, m_atoms[kAtomSelectionProperty]);
        xcb_convert_selection(m_connection, m_selectionWindow, atom, m_atoms[kAtomUtf8String],
                              m_atoms[kAtomSelectionProperty], m_lastTime);
        Flush();
        xcb_atom_t property = XCB_NONE;
        if (!WaitForSelection(atom, property) || property == XCB_NONE)
            return false;
        SReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 1, m_selectionWindow, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 24),
            nullptr));
        if (!reply || reply->format != 8 ||
            (reply->type != m_atoms[kAtomUtf8String] && reply->type != XCB_ATOM_STRING))
            return false;
        text.assign(static_cast<const char*>(xcb_get_property_value(reply.value)),
                    static_cast<size_t>(xcb_get_property_value_length(reply.value)));
        return true;
    }

    // ---- Accessors for the module's functions --------------------------------

    bool IsConnected() const { return m_connection != nullptr; }

private:
    // ---- Connection -----------------------------------------------------------

    bool Connect()
    {
        if (m_connection)
            return true;
        m_disconnectWanted = false;
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection))
        {
            xcb_disconnect(connection);
            return false;
        }
        const xcb_setup_t* setup = xcb_get_setup(connection);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem)
        {
            xcb_disconnect(connection);
            return false;
        }
        m_connection = connection;
        m_screen = screens.data;
        if (m_readyFd < 0)
            m_readyFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

        // Names the server does not know stay 0, and what needs them is left out.
        xcb_intern_atom_cookie_t cookies[kAtomCount];
        for (int i = 0; i < kAtomCount; ++i)
            cookies[i] = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])),
                                         kAtomNames[i]);
        for (int i = 0; i < kAtomCount; ++i)
        {
            SReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
            m_atoms[i] = reply ? reply->atom : XCB_NONE;
        }

        // Pictures go out as 32-bit words: the depths whose pixels are 32 bits.
        m_wordDepths.clear();
        m_pixelBits.clear();
        for (xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
             xcb_format_next(&formats))
        {
            if (formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32)
                m_wordDepths.insert(formats.data->depth);
            if (formats.data->scanline_pad == 32)
                m_pixelBits[formats.data->depth] = formats.data->bits_per_pixel;
        }
        const uint16_t probe = 1;
        const bool littleEndian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
        m_swapBytes = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian;
        m_maxRequestBytes = static_cast<size_t>(xcb_get_maximum_request_length(m_connection)) * 4;

        SetUpKeyboard();
        if (xcb_cursor_context_new(m_connection, m_screen, &m_cursorContext) < 0)
            m_cursorContext = nullptr;

        // The clipboard's window: never mapped, owns the selections and
        // receives what is pasted.
        m_selectionWindow = xcb_generate_id(m_connection);
        const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_selectionWindow, m_screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        m_previousClipboard = Controls::SetClipboardBackend(this);
        Flush();
        return true;
    }

    void Disconnect()
    {
        m_disconnectWanted = false;
        if (!m_connection)
            return;
        if (Controls::GetClipboardBackend() == this)
            Controls::SetClipboardBackend(m_previousClipboard);
        m_previousClipboard = nullptr;
        // Windows that outlive the connection have no X window any more.
        for (auto& entry : std::map<xcb_window_t, CWindow*>(m_windows))
        {
            if (SWindowData* data = Data(entry.second))
            {
                data->id = 0;
                data->gone = true;
            }
        }
        m_windows.clear();
        for (xcb_generic_event_t* event : m_deferred)
            std::free(event);
        m_deferred.clear();
        if (m_cursorContext)
            xcb_cursor_context_free(m_cursorContext);
        m_cursorContext = nullptr;
        m_cursors.clear();
        m_cursorFont = 0;
        if (m_state)
            xkb_state_unref(m_state);
        if (m_keymap)
            xkb_keymap_unref(m_keymap);
        if (m_xkbContext)
            xkb_context_unref(m_xkbContext);
        m_state = nullptr;
        m_keymap = nullptr;
        m_xkbContext = nullptr;
        m_keysDown.clear();
        // The server handles what was sent before the socket closes (a
        // close with events still unread may make the server drop requests
        // it has not read yet, such as the host's opacity given back).
        if (!xcb_connection_has_error(m_connection))
            RoundTrip();
        // Closing the connection frees every resource made on it.
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_screen = nullptr;
        m_selectionWindow = 0;
        m_grabbed = 0;
        m_pointerWindow = 0;
        m_focusWanted = 0;
        m_owns[0] = m_owns[1] = false;
        m_owned[0].clear();
        m_owned[1].clear();
        m_lastTime = XCB_CURRENT_TIME;
        m_clicks.Reset();
    }

    // The server went away: every window loses its X window; the connection
    // closes once the events being handled are through.
    void ConnectionLost()
    {
        for (auto& entry : m_windows)
            if (SWindowData* data = Data(entry.second))
                data->gone = true;
        m_disconnectWanted = true;
    }

    void Flush()
    {
        if (m_connection)
            xcb_flush(m_connection);
    }

    void RoundTrip()
    {
        SReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    CWindow* FindWindow(xcb_window_t id) const
    {
        if (!id)
            return nullptr;
        auto it = m_windows.find(id);
        return it != m_windows.end() && it->second->IsAlive() ? it->second : nullptr;
    }

    // ---- Keyboard -------------------------------------------------------------

    void SetUpKeyboard()
    {
        uint8_t firstEvent = 0;
        if (!xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent,
                                         nullptr))
            return;
        m_xkbFirstEvent = firstEvent;
        m_keyboardDevice = xkb_x11_get_core_keyboard_device_id(m_connection);
        m_xkbContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!m_xkbContext || m_keyboardDevice < 0)
            return;
        LoadKeymap();
        const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        const uint16_t parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                               XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                               XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                               XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
        xcb_xkb_select_events(m_connection, static_cast<xcb_xkb_device_spec_t>(m_keyboardDevice), events, 0, events,
                              parts, parts, nullptr);
        // A held key repeats as presses alone, so that a repeat can be told.
        xcb_discard_reply(m_connection,
                          xcb_xkb_per_client_flags(m_connection, static_cast<xcb_xkb_device_spec_t>(m_keyboardDevice),
                                                   XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                                   XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                              .sequence);
    }

    void LoadKeymap()
    {
        if (!m_xkbContext || m_keyboardDevice < 0)
            return;
        xkb_keymap* keymap = xkb_x11_keymap_new_from_device(m_xkbContext, m_connection, m_keyboardDevice,
                                                            XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap)
            return;
        xkb_state* state = xkb_state_new(keymap);
        if (!state)
        {
            xkb_keymap_unref(keymap);
            return;
        }
        if (m_state)
            xkb_state_unref(m_state);
        if (m_keymap)
            xkb_keymap_unref(m_keymap);
        m_keymap = keymap;
        m_state = state;
        // The core state's eight modifier bits, as the keymap's indexes.
        static const char* const names[8] = {XKB_MOD_NAME_SHIFT, XKB_MOD_NAME_CAPS, XKB_MOD_NAME_CTRL, "Mod1",
                                             "Mod2", "Mod3", "Mod4", "Mod5"};
        for (int i = 0; i < 8; ++i)
            m_modIndex[i] = xkb_keymap_mod_get_index(m_keymap, names[i]);
    }

    // The key's symbol under the modifiers of the core state (the bits that
    // are set in `keep`).
    uint32_t KeysymFor(xcb_keycode_t keycode, uint16_t xState, uint16_t keep)
    {
        if (!m_state)
            return 0;
        xkb_mod_mask_t mods = 0;
        for (int i = 0; i < 8; ++i)
            if ((xState & keep & (1u << i)) && m_modIndex[i] != XKB_MOD_INVALID)
                mods |= 1u << m_modIndex[i];
        const xkb_layout_index_t layout = (xState >> 13) & 3;
        xkb_state_update_mask(m_state, mods, 0, 0, 0, 0, layout);
        return xkb_state_key_get_one_sym(m_state, keycode);
    }

    // ---- Event handling -------------------------------------------------------

    void Handle(xcb_generic_event_t* event)
    {
        const uint8_t type = event->response_type & 0x7F;
        if (m_xkbFirstEvent && type == m_xkbFirstEvent)
        {
            const uint8_t xkbType = reinterpret_cast<const uint8_t*>(event)[1];
            if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY)
                LoadKeymap();
            return;
        }
        switch (type)
        {
        case 0:
            // Errors are expected (a host may destroy its window first).
            break;
        case XCB_EXPOSE:
        {
            auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
            CWindow* window = FindWindow(expose->window);
            SWindowData* data = Data(window);
            if (!data)
                break;
            data->exposed = Union(data->exposed, SRect{expose->x, expose->y, expose->width, expose->height});
            if (expose->count == 0)
            {
                window->Invalidate(data->exposed);
                data->exposed = SRect{};
            }
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            HandleButton(reinterpret_cast<xcb_button_press_event_t*>(event), type == XCB_BUTTON_PRESS);
            break;
        case XCB_MOTION_NOTIFY:
        {
            auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
            CWindow* window = PointerWindow(motion->event);
            if (!window)
                break;
            m_lastTime = motion->time;
            FollowOrigin(*window, motion->root_x - motion->event_x, motion->root_y - motion->event_y);
            EventRecord record;
            record.type = MotionEventType(motion->state);
            record.windowX = motion->event_x;
            record.windowY = motion->event_y;
            record.modifierFlags = ModifierFlagsForState(motion->state);
            if (record.type == kEventOtherMouseDragged)
                record.buttonNumber = 2;
            else if (record.type == kEventRightMouseDragged)
                record.buttonNumber = 1;
            window->DispatchEvent(record);
            break;
        }
        case XCB_ENTER_NOTIFY:
        {
            auto* enter = reinterpret_cast<xcb_enter_notify_event_t*>(event);
            CWindow* window = PointerWindow(enter->event);
            if (!window)
                break;
            EventRecord record;
            record.type = kEventMouseEntered;
            record.windowX = enter->event_x;
            record.windowY = enter->event_y;
            record.modifierFlags = ModifierFlagsForState(enter->state);
            window->DispatchEvent(record);
            break;
        }
        case XCB_LEAVE_NOTIFY:
        {
            auto* leave = reinterpret_cast<xcb_leave_notify_event_t*>(event);
            // A grab that starts moves no pointer.
            if (leave->mode == XCB_NOTIFY_MODE_GRAB)
                break;
            if (CWindow* window = FindWindow(leave->event))
            {
                if (m_pointerWindow == leave->event)
                    m_pointerWindow = 0;
                window->DispatchPointerLeft();
            }
            break;
        }
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            HandleKey(reinterpret_cast<xcb_key_press_event_t*>(event), type == XCB_KEY_PRESS);
            break;
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
        {
            auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
            // Grabs (a menu's) move no focus.
            if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB)
                break;
            UpdateFocus();
            break;
        }
        case XCB_KEYMAP_NOTIFY:
            ForgetReleasedKeys(*reinterpret_cast<xcb_keymap_notify_event_t*>(event));
            break;
        case XCB_CONFIGURE_NOTIFY:
        {
            auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (configure->event == configure->window && !FindWindow(configure->window))
                HostWindowChanged(configure->window, false);
            else
                HandleConfigure(configure);
            break;
        }
        case XCB_REPARENT_NOTIFY:
        {
            auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            if (reparent->event == reparent->window && !FindWindow(reparent->window))
                HostWindowChanged(reparent->window, true);
            break;
        }
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        {
            // Both events start with the event and the window.
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->event != map->window)
                break;
            CWindow* window = FindWindow(map->window);
            SWindowData* data = Data(window);
            if (!data)
                break;
            data->viewable = type == XCB_MAP_NOTIFY;
            if (data->viewable && m_focusWanted == data->id)
                TakeFocus(*data);
            break;
        }
        case XCB_DESTROY_NOTIFY:
        {
            auto* destroy = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if (SWindowData* data = Data(FindWindow(destroy->window)))
            {
                data->gone = true;
                if (m_grabbed == destroy->window)
                    m_grabbed = 0;
            }
            break;
        }
        case XCB_CLIENT_MESSAGE:
        {
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            CWindow* window = FindWindow(message->window);
            if (window && message->format == 32 && message->type == m_atoms[kAtomWmProtocols] &&
                message->data.data32[0] == m_atoms[kAtomWmDeleteWindow] && m_atoms[kAtomWmDeleteWindow])
            {
                // The window manager's close: a window with a close button ends.
                if (window->GetFlags() & kWindowClosable)
                    window->Close();
            }
            break;
        }
        case XCB_SELECTION_REQUEST:
            AnswerSelectionRequest(reinterpret_cast<xcb_selection_request_event_t*>(event));
            break;
        case XCB_SELECTION_CLEAR:
        {
            auto* clear = reinterpret_cast<xcb_selection_clear_event_t*>(event);
            for (int index = 0; index < 2; ++index)
            {
                if (clear->selection == SelectionAtom(index) && clear->owner == m_selectionWindow)
                {
                    m_owns[index] = false;
                    m_owned[index].clear();
                }
            }
            break;
        }
        case XCB_MAPPING_NOTIFY:
        {
            auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
            if (mapping->request == XCB_MAPPING_KEYBOARD || mapping->request == XCB_MAPPING_MODIFIER)
                LoadKeymap();
            break;
        }
        default:
            break;
        }
    }

    // The window of a pointer event; the pointer is in it from now on.
    CWindow* PointerWindow(xcb_window_t id)
    {
        CWindow* window = FindWindow(id);
        if (!window)
            return nullptr;
        if (m_pointerWindow != id)
        {
            m_pointerWindow = id;
            ApplyCursor(*window);
        }
        return window;
    }

    // An embedded window's origin on the screen, as a pointer event shows it.
    void FollowOrigin(CWindow& window, int x, int y)
    {
        SWindowData* data = Data(&window);
        if (!data || !data->embedded)
            return;
        const SRect frame = window.GetFrame();
        if (frame.x == x && frame.y == y)
            return;
        data->frame.x = x;
        data->frame.y = y;
        window.SetFrame(SRect{x, y, frame.width, frame.height});
    }

    void HandleButton(xcb_button_press_event_t* button, bool press)
    {
        CWindow* window = PointerWindow(button->event);
        if (!window)
            return;
        m_lastTime = button->time;
        const SButtonAction action = ButtonAction(button->detail, press);
        if (action.type == kEventNone)
            return;
        FollowOrigin(*window, button->root_x - button->event_x, button->root_y - button->event_y);
        EventRecord record;
        record.type = action.type;
        record.windowX = button->event_x;
        record.windowY = button->event_y;
        record.modifierFlags = ModifierFlagsForState(button->state);
        record.buttonNumber = action.buttonNumber;
        record.deltaY = action.deltaY;
        record.deltaX = action.deltaX;
        if (action.type != kEventScrollWheel)
        {
            record.clickCount = press ? m_clicks.Press(button->event, button->detail, button->time, button->root_x,
                                                       button->root_y)
                                      : std::max(1, m_clicks.GetCount());
        }
        if (press && action.type != kEventScrollWheel)
            TakeFocusForPress(*window, SPoint{button->event_x, button->event_y}, button->time);
        window->DispatchEvent(record);
    }

    // Hides the X window; a top-level that has the focus gives it back to
    // the window that had it before.
    void Unmap(SWindowData& data)
    {
        if (m_grabbed == data.id)
            ReleaseGrab();
        if (m_focusWanted == data.id)
            m_focusWanted = 0;
        const xcb_window_t giveFocusTo =
            !data.embedded && data.focusBefore && CurrentFocus() == data.id ? data.focusBefore : 0;
        data.mapped = false;
        xcb_unmap_window(m_connection, data.id);
        if (giveFocusTo && IsViewable(giveFocusTo))
            xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, giveFocusTo, XCB_CURRENT_TIME);
        data.focusBefore = 0;
    }

    void TakeFocus(SWindowData& data)
    {
        m_focusWanted = 0;
        const xcb_window_t focus = CurrentFocus();
        if (focus == data.id)
            return;
        if (!data.embedded && !FindWindow(focus) && focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT &&
            focus != m_screen->root)
            data.focusBefore = focus;
        if (!data.embedded && WindowManagerRuns())
        {
            xcb_client_message_event_t message = {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = data.id;
            message.type = m_atoms[kAtomNetActiveWindow];
            // From an application, at the time of the last input it saw.
            message.data.data32[0] = 1;
            message.data.data32[1] = m_lastTime;
            message.data.data32[2] = FindWindow(focus) ? focus : XCB_NONE;
            SendToRoot(message);
            return;
        }
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, data.id, XCB_CURRENT_TIME);
    }

    xcb_window_t CurrentFocus()
    {
        SReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return reply ? reply->focus : XCB_NONE;
    }

    bool IsViewable(xcb_window_t window)
    {
        SReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Whether a window manager runs: the root names its check window, which
    // names itself.
    bool WindowManagerRuns()
    {
        const xcb_atom_t check = m_atoms[kAtomNetSupportingWmCheck];
        if (!check || !m_atoms[kAtomNetActiveWindow])
            return false;
        auto read = [&](xcb_window_t window) -> xcb_window_t {
            SReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
            xcb_window_t found = XCB_NONE;
            if (reply && reply->format == 32 && xcb_get_property_value_length(reply.value) == 4)
                std::memcpy(&found, xcb_get_property_value(reply.value), 4);
            return found;
        };
        const xcb_window_t window = read(m_screen->root);
        return window != XCB_NONE && read(window) == window;
    }

    // A press in a view that takes the keyboard gives the window the X input
    // focus (back to the parent when the window goes).
    void TakeFocusForPress(CWindow& window, SPoint point, xcb_timestamp_t time)
    {
        SWindowData* data = Data(&window);
        CView* content = window.GetContentView();
        if (!data || data->popUp || data->gone || !content)
            return;
        CView* hit = content->HitTest(point);
        if (!hit || !hit->AcceptsFirstResponder())
            return;
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, data->id, time);
        Flush();
    }

    // The keys held are known from the presses and releases that reach
    // this connection; a release made while another client had the focus
    // (a box answered on the press closes, and the focus goes back to the
    // host's window) never does. The server follows each focus or pointer
    // entry into a window of ours with the keyboard's state at that moment,
    // in the event stream, before any key event that comes after it: a key
    // the keyboard no longer holds then is forgotten, so that its next
    // press is a press and not a repeat (which a box or button ignores).
    // The state comes as bytes 1 to 31 of the keymap (key codes 8 and up).
    void ForgetReleasedKeys(const xcb_keymap_notify_event_t& keymap)
    {
        for (auto it = m_keysDown.begin(); it != m_keysDown.end();)
        {
            const xcb_keycode_t code = *it;
            const bool held = code >= 8 && ((keymap.keys[code / 8 - 1] >> (code % 8)) & 1) != 0;
            it = held ? std::next(it) : m_keysDown.erase(it);
        }
    }

    void HandleKey(xcb_key_press_event_t* key, bool press)
    {
        CWindow* window = FindWindow(key->event);
        if (!window)
            return;
        m_lastTime = key->time;
        const uint32_t keysym = KeysymFor(key->detail, key->state, 0xFF);
        const uint32_t modifier = ModifierFlagForKeysym(keysym);
        const bool repeat = press && m_keysDown.count(key->detail) != 0;
        if (press)
            m_keysDown.insert(key->detail);
        else
            m_keysDown.erase(key->detail);
        EventRecord record;
        record.modifierFlags = ModifierFlagsForState(key->state);
        if (modifier)
        {
            // The state is the one before the key: the key's own change is added.
            if (repeat)
                return;
            record.type = kEventFlagsChanged;
            record.modifierFlags = press ? record.modifierFlags | modifier : record.modifierFlags & ~modifier;
            window->DispatchEvent(record);
            return;
        }
        record.type = press ? kEventKeyDown : kEventKeyUp;
        record.isRepeat = repeat;
        record.characters = CharactersForKeysym(keysym);
        // Without modifiers but Shift and Lock, as the key's own character.
        record.charactersIgnoringModifiers = CharactersForKeysym(
            KeysymFor(key->detail, key->state, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK));
        window->DispatchEvent(record);
    }

    // The key window follows the X input focus: a window is key while the
    // focus is on it or on one of its host's windows above it.
    void UpdateFocus()
    {
        SReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        if (!reply)
            return;
        const xcb_window_t focus = reply->focus;
        CWindow* target = FindWindow(focus);
        if (target && Data(target)->popUp)
            target = nullptr;
        if (!target && focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT)
        {
            for (auto& entry : m_windows)
            {
                SWindowData* data = Data(entry.second);
                if (data && !data->gone && data->embedded &&
                    std::find(data->ancestors.begin(), data->ancestors.end(), focus) != data->ancestors.end())
                {
                    target = entry.second;
                    break;
                }
            }
        }
        CWindow* key = CWindow::GetKeyWindow();
        if (target)
        {
            if (!target->IsKeyWindow())
            {
                m_followingFocus = true;
                target->MakeKeyWindow();
                m_followingFocus = false;
            }
        }
        else if (key && Data(key) && !Data(key)->popUp && Data(key)->id)
            key->ResignKeyWindow();
    }

    void HandleConfigure(xcb_configure_notify_event_t* configure)
    {
        if (configure->event != configure->window)
            return;
        CWindow* window = FindWindow(configure->window);
        SWindowData* data = Data(window);
        if (!data || data->embedded || data->popUp)
            return;
        // A notice from before our latest move or resize is overtaken by it.
        if (data->configureSent && static_cast<int16_t>(configure->sequence - data->configureSequence) < 0)
            return;
        // A window manager moves and resizes top-levels: the layer follows.
        // Positions are on the screen only in the manager's own notices.
        SRect frame = window->GetFrame();
        if (configure->response_type & 0x80)
        {
            frame.x = configure->x;
            frame.y = configure->y;
        }
        bool echo = false;
        auto asked = std::find(data->askedSizes.begin(), data->askedSizes.end(),
                               std::make_pair(int{configure->width}, int{configure->height}));
        if (asked != data->askedSizes.end())
        {
            echo = asked + 1 != data->askedSizes.end();
            data->askedSizes.erase(data->askedSizes.begin(), asked + 1);
        }
        if ((window->GetFlags() & kWindowResizable) && !echo)
        {
            frame.width = configure->width;
            frame.height = configure->height;
        }
        if (frame == window->GetFrame())
            return;
        data->frame = frame;
        window->SetFrame(frame);
    }

    // A window of the host above embedded windows of ours moved, or was
    // moved into another parent: their origins on the screen are learnt
    // again (and after a reparent the host's windows above them and their
    // top-level, which then carries their opacity and their focus).
    void HostWindowChanged(xcb_window_t changed, bool reparented)
    {
        std::vector<CWindow*> affected;
        for (auto& entry : m_windows)
        {
            SWindowData* data = Data(entry.second);
            if (data && data->embedded && !data->gone &&
                std::find(data->ancestors.begin(), data->ancestors.end(), changed) != data->ancestors.end())
                affected.push_back(entry.second);
        }
        for (CWindow* window : affected)
        {
            SWindowData* data = Data(window);
            if (!window->IsAlive() || !data || data->gone || !m_connection)
                continue;
            if (reparented)
            {
                data->ancestors.clear();
                LearnAncestors(*window, *data);
                if (data->opacityTarget && data->opacityTarget != data->topLevel)
                    SetOpacity(*data);
                continue;
            }
            SReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, data->id, m_screen->root, 0, 0), nullptr));
            if (origin)
                FollowOrigin(*window, origin->dst_x, origin->dst_y);
        }
        if (reparented && !affected.empty() && m_connection)
            UpdateFocus();
    }

    // ---- Window properties ----------------------------------------------------

    void LearnAncestors(CWindow& window, SWindowData& data)
    {
        xcb_window_t current = static_cast<xcb_window_t>(window.GetParentHandle());
        xcb_window_t rootChild = 0;
        for (int depth = 0; current && current != m_screen->root && depth < 64; ++depth)
        {
            data.ancestors.push_back(current);
            rootChild = current;
            SReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, current), nullptr));
            if (!tree)
                break;
            current = tree->parent;
        }
        // The host's top-level: the nearest window that a window manager
        // manages (WM_STATE), else the root's child.
        data.topLevel = rootChild;
        if (m_atoms[kAtomWmState])
        {
            for (xcb_window_t ancestor : data.ancestors)
            {
                SReply<xcb_get_property_reply_t> state(xcb_get_property_reply(
                    m_connection,
                    xcb_get_property(m_connection, 0, ancestor, m_atoms[kAtomWmState], XCB_GET_PROPERTY_TYPE_ANY, 0,
                                     0),
                    nullptr));
                if (state && state->type != XCB_NONE)
                {
                    data.topLevel = ancestor;
                    break;
                }
            }
        }
        // Focus changes of the host's windows tell when the editor is key;
        // their moves and reparents, where it shows.
        for (xcb_window_t ancestor : data.ancestors)
        {
            SReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, ancestor), nullptr));
            if (!attributes)
                continue;
            const uint32_t mask =
                attributes->your_event_mask | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_connection, ancestor, XCB_CW_EVENT_MASK, &mask);
        }
        SReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, data.id, m_screen->root, 0, 0), nullptr));
        if (origin)
        {
            const SRect frame = window.GetFrame();
            data.frame.x = origin->dst_x;
            data.frame.y = origin->dst_y;
            window.SetFrame(SRect{origin->dst_x, origin->dst_y, frame.width, frame.height});
        }
    }

    void SetWindowType(SWindowData& data)
    {
        const xcb_atom_t type = (data.flags & kWindowUtility) ? m_atoms[kAtomNetWmWindowTypeUtility]
                                                              : m_atoms[kAtomNetWmWindowTypeDialog];
        if (m_atoms[kAtomNetWmWindowType] && type)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, data.id, m_atoms[kAtomNetWmWindowType],
                                XCB_ATOM_ATOM, 32, 1, &type);
    }

    void SetSizeHints(CWindow& window, SWindowData& data)
    {
        // WM_SIZE_HINTS: the program's position and size; a window that the
        // user may not resize has them as its least and greatest size.
        uint32_t hints[18] = {};
        const SRect frame = window.GetFrame();
        hints[0] = 1 | 2 | 4 | 8;
        hints[1] = static_cast<uint32_t>(frame.x);
        hints[2] = static_cast<uint32_t>(frame.y);
        hints[3] = static_cast<uint32_t>(frame.width);
        hints[4] = static_cast<uint32_t>(frame.height);
        if (!(window.GetFlags() & kWindowResizable))
        {
            hints[0] |= 16 | 32;
            hints[5] = hints[7] = static_cast<uint32_t>(std::max(frame.width, 1));
            hints[6] = hints[8] = static_cast<uint32_t>(std::max(frame.height, 1));
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, data.id, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    }

    // The functions and decorations that a window manager gives the window
    // (_MOTIF_WM_HINTS, which desktop window managers read): no minimise or
    // maximise where the layer hides those buttons, no resizing where the
    // window is not resizable, no close where it has no close button.
    void SetMotifHints(SWindowData& data)
    {
        if (!m_atoms[kAtomMotifWmHints])
            return;
        enum : uint32_t
        {
            kFunctions = 1,
            kDecorations = 2,
            kFuncResize = 2,
            kFuncMove = 4,
            kFuncMinimize = 8,
            kFuncMaximize = 16,
            kFuncClose = 32,
            kDecorBorder = 2,
            kDecorResizeH = 4,
            kDecorTitle = 8,
            kDecorMenu = 16,
            kDecorMinimize = 32,
            kDecorMaximize = 64,
        };
        const bool resizable = (data.flags & kWindowResizable) != 0;
        const bool minimise = !(data.flags & kWindowMiniaturizeButtonHidden) && !(data.flags & kWindowUtility);
        const bool maximise = !(data.flags & kWindowZoomButtonHidden) && resizable;
        uint32_t functions = kFuncMove;
        uint32_t decorations = kDecorBorder | kDecorTitle | kDecorMenu;
        if (resizable)
        {
            functions |= kFuncResize;
            decorations |= kDecorResizeH;
        }
        if (minimise)
        {
            functions |= kFuncMinimize;
            decorations |= kDecorMinimize;
        }
        if (maximise)
        {
            functions |= kFuncMaximize;
            decorations |= kDecorMaximize;
        }
        if (data.flags & kWindowClosable)
            functions |= kFuncClose;
        const uint32_t hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, data.id, m_atoms[kAtomMotifWmHints],
                            m_atoms[kAtomMotifWmHints], 32, 5, hints);
    }

    void SetAboveState(SWindowData& data, bool changed)
    {
        if (data.embedded || data.popUp || !m_atoms[kAtomNetWmState] || !m_atoms[kAtomNetWmStateAbove])
            return;
        const bool above = (data.flags & kWindowAboveNormal) != 0;
        if (!above && !changed)
            return;
        const xcb_atom_t state = m_atoms[kAtomNetWmStateAbove];
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, data.id, m_atoms[kAtomNetWmState], XCB_ATOM_ATOM,
                            32, above ? 1 : 0, &state);
        if (!data.mapped)
            return;
        // A mapped window asks the window manager.
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = data.id;
        message.type = m_atoms[kAtomNetWmState];
        message.data.data32[0] = above ? 1 : 0;
        message.data.data32[1] = state;
        message.data.data32[3] = 1;
        SendToRoot(message);
    }

    void SendToRoot(const xcb_client_message_event_t& message)
    {
        char buffer[32] = {};
        std::memcpy(buffer, &message, std::min(sizeof message, sizeof buffer));
        xcb_send_event(m_connection, 0, m_screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, buffer);
    }

    void SetTitle(SWindowData& data)
    {
        const auto length = static_cast<uint32_t>(data.title.size());
        if (m_atoms[kAtomNetWmName] && m_atoms[kAtomUtf8String])
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, data.id, m_atoms[kAtomNetWmName],
                                m_atoms[kAtomUtf8String], 8, length, data.title.data());
        const xcb_atom_t type = m_atoms[kAtomUtf8String] ? m_atoms[kAtomUtf8String] : xcb_atom_t{XCB_ATOM_STRING};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, data.id, XCB_ATOM_WM_NAME, type, 8, length,
                            data.title.data());
    }

    // Opacity belongs to the top-level: the host's for an embedded window.
    // The host's window is lent: an embedded window that is opaque again, or
    // ends, gives the top-level back the opacity it had before (none: the
    // property goes).
    void SetOpacity(SWindowData& data)
    {
        const xcb_window_t target = data.embedded ? data.topLevel : data.id;
        if (!target || !m_atoms[kAtomNetWmWindowOpacity])
            return;
        const double alpha = std::clamp(data.alpha, 0.0, 1.0);
        if (data.embedded)
        {
            if (data.opacityTarget && data.opacityTarget != target)
                GiveBackOpacity(data);
            if (alpha >= 1.0)
            {
                GiveBackOpacity(data);
                return;
            }
            if (!data.opacityTarget)
            {
                SReply<xcb_get_property_reply_t> before(xcb_get_property_reply(
                    m_connection,
                    xcb_get_property(m_connection, 0, target, m_atoms[kAtomNetWmWindowOpacity], XCB_ATOM_CARDINAL,
                                     0, 1),
                    nullptr));
                data.opacityBeforeSet =
                    before && before->format == 32 && xcb_get_property_value_length(before.value) == 4;
                if (data.opacityBeforeSet)
                    std::memcpy(&data.opacityBefore, xcb_get_property_value(before.value), 4);
                data.opacityTarget = target;
            }
        }
        const uint32_t value = static_cast<uint32_t>(std::llround(alpha * 4294967295.0));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, target, m_atoms[kAtomNetWmWindowOpacity],
                            XCB_ATOM_CARDINAL, 32, 1, &value);
    }

    void GiveBackOpacity(SWindowData& data)
    {
        if (!data.opacityTarget)
            return;
        if (data.opacityBeforeSet)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, data.opacityTarget,
                                m_atoms[kAtomNetWmWindowOpacity], XCB_ATOM_CARDINAL, 32, 1, &data.opacityBefore);
        else
            xcb_delete_property(m_connection, data.opacityTarget, m_atoms[kAtomNetWmWindowOpacity]);
        data.opacityTarget = 0;
        data.opacityBeforeSet = false;
    }

    // A dialog stays with its owner: the layer's parent window, else the
    // host's top-level of an editor.
    void SetTransientFor(CWindow& window, SWindowData& data)
    {
        xcb_window_t owner = 0;
        for (CWindow* parent = window.GetParentWindow(); parent && !owner; parent = parent->GetParentWindow())
        {
            if (SWindowData* parentData = Data(parent); parentData && parentData->id && !parentData->gone)
                owner = parentData->embedded ? parentData->topLevel : parentData->id;
        }
        for (auto it = m_windows.begin(); !owner && it != m_windows.end(); ++it)
        {
            SWindowData* other = Data(it->second);
            if (other && other->embedded && !other->gone)
                owner = other->topLevel;
        }
        if (owner)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, data.id, XCB_ATOM_WM_TRANSIENT_FOR,
                                XCB_ATOM_WINDOW, 32, 1, &owner);
    }

    // ---- Pointer and keyboard grab of pop-ups -------------------------------

    void SyncGrab()
    {
        if (!m_connection)
            return;
        CWindow* holder = CWindow::GetInputGrab();
        SWindowData* data = Data(holder);
        const xcb_window_t wanted =
            data && data->popUp && data->mapped && !data->gone && data->id ? data->id : XCB_NONE;
        if (wanted == m_grabbed)
            return;
        if (m_grabbed)
            ReleaseGrab();
        if (!wanted)
            return;
        // Owner events: our other windows still get their own events; the
        // rest of the screen's go to the pop-up. Tried again at the next
        // pump while another client holds a grab.
        SReply<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(
            m_connection,
            xcb_grab_pointer(m_connection, 1, wanted,
                             XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                 XCB_EVENT_MASK_LEAVE_WINDOW,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr));
        if (!pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS)
            return;
        SReply<xcb_grab_keyboard_reply_t> keyboard(xcb_grab_keyboard_reply(
            m_connection,
            xcb_grab_keyboard(m_connection, 1, wanted, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
        if (!keyboard || keyboard->status != XCB_GRAB_STATUS_SUCCESS)
        {
            xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
            return;
        }
        m_grabbed = wanted;
    }

    void ReleaseGrab()
    {
        xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        m_grabbed = 0;
    }

    // ---- Cursors --------------------------------------------------------------

    void ApplyCursor(CWindow& window)
    {
        SWindowData* data = Data(&window);
        if (!data || data->gone || !data->id || data->cursorKind == m_cursorKind)
            return;
        const xcb_cursor_t cursor = LoadCursor(m_cursorKind);
        xcb_change_window_attributes(m_connection, data->id, XCB_CW_CURSOR, &cursor);
        data->cursorKind = m_cursorKind;
    }

    xcb_cursor_t LoadCursor(int kind)
    {
        const std::string name = CursorName(kind);
        auto it = m_cursors.find(name);
        if (it != m_cursors.end())
            return it->second;
        xcb_cursor_t cursor = m_cursorContext ? xcb_cursor_load_cursor(m_cursorContext, name.c_str()) : XCB_NONE;
        if (cursor == XCB_NONE)
        {
            // No theme has it: the core cursor font's shape.
            if (!m_cursorFont)
            {
                m_cursorFont = xcb_generate_id(m_connection);
                xcb_open_font(m_connection, m_cursorFont, 6, "cursor");
            }
            const int glyph = CoreCursorGlyph(name);
            cursor = xcb_generate_id(m_connection);
            xcb_create_glyph_cursor(m_connection, cursor, m_cursorFont, m_cursorFont, static_cast<uint16_t>(glyph),
                                    static_cast<uint16_t>(glyph + 1), 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
        }
        m_cursors[name] = cursor;
        return cursor;
    }

    // ---- Presenting -----------------------------------------------------------

    // The rectangle of the window's picture goes to its X window as 32-bit
    // words (depth 24 ignores the alpha byte, depth 32 takes it as the
    // premultiplied alpha it is), in bands that fit one request.
    void Present(CWindow& window, SWindowData& data, const SRect& rect)
    {
        if (data.convert)
        {
            PresentConverted(window, data, rect);
            return;
        }
        if (!m_wordDepths.count(data.depth))
            return;
        const SSize size = window.GetPixelSize();
        const SRect area = Intersect(rect, SRect{0, 0, size.width, size.height});
        if (area.IsEmpty())
            return;
        const size_t rowBytes = static_cast<size_t>(area.width) * 4;
        const size_t budget = m_maxRequestBytes > 64 ? m_maxRequestBytes - 64 : 0;
        const int bandRows = static_cast<int>(std::max<size_t>(1, std::min<size_t>(area.height, budget / rowBytes)));
        if (rowBytes > budget)
            return;
        const uint32_t* pixels = window.GetPixels();
        const bool whole = area.x == 0 && area.width == size.width && !m_swapBytes;
        for (int top = area.y; top < area.y + area.height; top += bandRows)
        {
            const int rows = std::min(bandRows, area.y + area.height - top);
            const uint32_t* source = pixels + static_cast<size_t>(top) * size.width + area.x;
            if (!whole)
            {
                m_scratch.resize(static_cast<size_t>(rows) * area.width);
                for (int y = 0; y < rows; ++y)
                    std::memcpy(m_scratch.data() + static_cast<size_t>(y) * area.width,
                                source + static_cast<size_t>(y) * size.width, rowBytes);
                if (m_swapBytes)
                    for (uint32_t& word : m_scratch)
                        word = __builtin_bswap32(word);
                source = m_scratch.data();
            }
            xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, data.id, data.gc,
                          static_cast<uint16_t>(area.width), static_cast<uint16_t>(rows),
                          static_cast<int16_t>(area.x), static_cast<int16_t>(top), 0, data.depth,
                          static_cast<uint32_t>(rowBytes * rows), reinterpret_cast<const uint8_t*>(source));
        }
    }

    const xcb_visualtype_t* FindVisual(xcb_visualid_t id) const
    {
        for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(m_screen); depths.rem;
             xcb_depth_next(&depths))
            for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
        return nullptr;
    }

    // The picture converted to the visual's pixels (its masks, the depth's
    // pixel size of 16 or 32 bits, the server's byte order), in bands that
    // fit one request: TrueColor visuals of depth 16 (5-6-5) or 30 (10-10-10).
    void PresentConverted(CWindow& window, SWindowData& data, const SRect& rect)
    {
        const int bitsPerPixel = m_pixelBits.count(data.depth) ? m_pixelBits[data.depth] : 0;
        if (bitsPerPixel != 16 && bitsPerPixel != 32)
            return;
        const SSize size = window.GetPixelSize();
        const SRect area = Intersect(rect, SRect{0, 0, size.width, size.height});
        if (area.IsEmpty())
            return;
        const int bytesPerPixel = bitsPerPixel / 8;
        // Rows are padded to 32 bits.
        const size_t rowBytes = (static_cast<size_t>(area.width) * bytesPerPixel + 3) & ~size_t{3};
        const size_t budget = m_maxRequestBytes > 64 ? m_maxRequestBytes - 64 : 0;
        if (rowBytes > budget)
            return;
        const int bandRows = static_cast<int>(std::max<size_t>(1, std::min<size_t>(area.height, budget / rowBytes)));
        int shift[3];
        uint32_t top[3];
        for (int c = 0; c < 3; ++c)
        {
            shift[c] = data.masks[c] ? __builtin_ctz(data.masks[c]) : 0;
            top[c] = data.masks[c] >> shift[c];
        }
        const bool serverLittle = xcb_get_setup(m_connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
        const uint32_t* pixels = window.GetPixels();
        std::vector<uint8_t> band;
        for (int y0 = area.y; y0 < area.y + area.height; y0 += bandRows)
        {
            const int rows = std::min(bandRows, area.y + area.height - y0);
            band.assign(rowBytes * rows, 0);
            for (int y = 0; y < rows; ++y)
            {
                const uint32_t* source = pixels + static_cast<size_t>(y0 + y) * size.width + area.x;
                uint8_t* out = band.data() + rowBytes * y;
                for (int x = 0; x < area.width; ++x)
                {
                    const uint32_t word = source[x];
                    const uint32_t channel[3] = {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF};
                    uint32_t value = 0;
                    for (int c = 0; c < 3; ++c)
                        value |= ((channel[c] * top[c] + 127) / 255) << shift[c];
                    for (int b = 0; b < bytesPerPixel; ++b)
                    {
                        const int byteShift = serverLittle ? 8 * b : 8 * (bytesPerPixel - 1 - b);
                        out[x * bytesPerPixel + b] = static_cast<uint8_t>(value >> byteShift);
                    }
                }
            }
            xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, data.id, data.gc,
                          static_cast<uint16_t>(area.width), static_cast<uint16_t>(rows),
                          static_cast<int16_t>(area.x), static_cast<int16_t>(y0), 0, data.depth,
                          static_cast<uint32_t>(band.size()), band.data());
        }
    }

    // ---- Selections -----------------------------------------------------------

    xcb_atom_t SelectionAtom(int index) const
    {
        return index == 1 ? static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY) : m_atoms[kAtomClipboard];
    }

    // Waits for the owner's answer to a conversion, at most a second. Other
    // events wait for the next pump; requests for our own selections are
    // answered meanwhile.
    bool WaitForSelection(xcb_atom_t selection, xcb_atom_t& property)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPasteTimeoutMs);
        for (;;)
        {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            {
                const uint8_t type = event->response_type & 0x7F;
                if (type == XCB_SELECTION_NOTIFY)
                {
                    auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                    if (notify->requestor == m_selectionWindow && notify->selection == selection)
                    {
                        property = notify->property;
                        std::free(event);
                        return true;
                    }
                    std::free(event);
                }
                else if (type == XCB_SELECTION_REQUEST)
                {
                    AnswerSelectionRequest(reinterpret_cast<xcb_selection_request_event_t*>(event));
                    std::free(event);
                }
                else
                    m_deferred.push_back(event);
            }
            if (xcb_connection_has_error(m_connection))
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            int result;
            do
                result = poll(&fd, 1, static_cast<int>(left.count()));
            while (result < 0 && errno == EINTR);
        }
    }

    void AnswerSelectionRequest(const xcb_selection_request_event_t* request)
    {
        int index = -1;
        for (int i = 0; i < 2; ++i)
            if (request->selection == SelectionAtom(i) && m_owns[i])
                index = i;
        // Old clients name no property: the target is the property.
        xcb_atom_t property = request->property != XCB_NONE ? request->property : request->target;
        if (index < 0 || request->owner != m_selectionWindow)
            property = XCB_NONE;
        else if (request->target == m_atoms[kAtomTargets] && m_atoms[kAtomTargets])
        {
            const xcb_atom_t targets[] = {m_atoms[kAtomTargets], m_atoms[kAtomUtf8String]};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                                2, targets);
        }
        else if (request->target == m_atoms[kAtomUtf8String] && m_atoms[kAtomUtf8String] &&
                 m_owned[index].size() + 64 < m_maxRequestBytes)
        {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                m_atoms[kAtomUtf8String], 8, static_cast<uint32_t>(m_owned[index].size()),
                                m_owned[index].data());
        }
        else
            property = XCB_NONE;
        xcb_selection_notify_event_t notify = {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = property;
        char buffer[32] = {};
        std::memcpy(buffer, &notify, std::min(sizeof notify, sizeof buffer));
        xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
        Flush();
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    xcb_atom_t m_atoms[kAtomCount] = {};
    std::set<uint8_t> m_wordDepths;
    // Bits per pixel of the depths whose rows are padded to 32 bits.
    std::map<uint8_t, int> m_pixelBits;
    bool m_swapBytes = false;
    size_t m_maxRequestBytes = 0;
    // UpdateFocus makes the window that has the X focus key: no focus request.
    bool m_followingFocus = false;
    // The window that the program made key before it was mapped.
    xcb_window_t m_focusWanted = 0;
    std::vector<uint32_t> m_scratch;
    std::map<xcb_window_t, CWindow*> m_windows;
    std::deque<xcb_generic_event_t*> m_deferred;
    int m_readyFd = -1;
    int m_processing = 0;
    bool m_disconnectWanted = false;
    SRect m_screenFrame{0, 0, 1920, 1080};
    SPoint m_pointer{0, 0};
    xcb_timestamp_t m_lastTime = XCB_CURRENT_TIME;

    // Keyboard.
    uint8_t m_xkbFirstEvent = 0;
    int32_t m_keyboardDevice = -1;
    xkb_context* m_xkbContext = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    xkb_mod_index_t m_modIndex[8] = {};
    std::set<xcb_keycode_t> m_keysDown;

    // Pointer.
    CClickCounter m_clicks;
    xcb_window_t m_pointerWindow = 0;
    xcb_window_t m_grabbed = 0;
    int m_cursorKind = Graphics::kCursorArrow;
    xcb_cursor_context_t* m_cursorContext = nullptr;
    std::map<std::string, xcb_cursor_t> m_cursors;
    xcb_font_t m_cursorFont = 0;

    // Clipboard.
    xcb_window_t m_selectionWindow = 0;
    Controls::CClipboardBackend* m_previousClipboard = nullptr;
    std::string m_owned[2];
    bool m_owns[2] = {false, false};
};

CX11Backend* Instance() { return dynamic_cast<CX11Backend*>(&GetBackend()); }

} // namespace

bool IsAvailable()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return ok;
}

bool Select()
{
    SelectBackend(std::make_unique<CX11Backend>());
    return Instance() != nullptr;
}

bool IsConnected()
{
    CX11Backend* backend = Instance();
    return backend && backend->IsConnected();
}

uint32_t GetWindowId(const CWindow* window)
{
    SWindowData* data = window && window->IsAlive() ? Data(window) : nullptr;
    return data && !data->gone ? data->id : 0;
}

int GetWindowCursorKind(const CWindow* window)
{
    SWindowData* data = window && window->IsAlive() ? Data(window) : nullptr;
    return data ? data->cursorKind : -1;
}

} // namespace Platform::Display::X11
