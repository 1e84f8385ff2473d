#pragma once

#include "Platform/Display/Event.h"
#include "Platform/Display/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// Top-level windows: one back-end window each, holding a tree of views
// under its content view, which always fills the window (the frame has no
// decoration, so window frame and content rectangle are the same, in screen
// coordinates with a top-left origin). The layer paints the views into the
// window's picture (32-bit premultiplied 0xAARRGGBB) at display passes.
//
// A window lives from Create until Close; a window closed while the layer is
// dispatching to it is freed when that dispatch has returned.
namespace Platform::Display
{

class CView;
class CWindow;

class CWindowDelegate
{
public:
    virtual ~CWindowDelegate() = default;
    // The end of the responder chain: events that no view handled. The
    // default of KeyEvent clicks the window's default button on Return and
    // moves the focus on Tab and Shift+Tab.
    virtual void KeyEvent(CWindow& window, const EventRecord& event);
    virtual void MouseEvent(CWindow& window, const EventRecord& event);
    virtual bool CanBecomeKeyWindow(CWindow& window);
    virtual void BecameKey(CWindow& window);
    virtual void ResignedKey(CWindow& window);
    // After the frame's size changed (the content view has the new size).
    virtual void DidResize(CWindow& window);
    // The window is ending; it calls its delegate no more afterwards.
    virtual void Dealloc(CWindow& window);
};

enum EWindowFlag : uint32_t
{
    // Kept above normal windows.
    kWindowAboveNormal = 1u << 0,
    // Made inside a window of the host (the parent handle of Create).
    kWindowEmbedded = 1u << 1,
    kWindowTitled = 1u << 2,
    kWindowResizable = 1u << 3,
    // Has a close button.
    kWindowClosable = 1u << 4,
    // A utility panel: a small title bar, no place in the window list.
    kWindowUtility = 1u << 5,
    // The minimise and the zoom button are hidden.
    kWindowMiniaturizeButtonHidden = 1u << 6,
    kWindowZoomButtonHidden = 1u << 7,
    // A pop-up (menu, list, tooltip): undecorated, left alone by the window
    // manager; while it holds the input grab, a display's pointer and
    // keyboard go to it.
    kWindowPopUp = 1u << 8,
};

// What shows behind the views of a titled window (0xAARRGGBB, opaque): the
// controls' face colour.
constexpr uint32_t kTitledWindowBackground = 0xFFE6E6E6;

// The level of a window above normal ones (it also sets kWindowAboveNormal).
constexpr int kWindowLevelAboveNormal = 13;

class CWindow
{
public:
    // A new hidden window with a content view of the frame's size. A parent
    // handle, when not 0, is the host's native window to embed into.
    static CWindow* Create(const SRect& frameInScreen, uint32_t flags = 0, CWindowDelegate* delegate = nullptr,
                           std::uintptr_t parentHandle = 0);
    // Every window that exists, in creation order.
    static std::vector<CWindow*> GetAll();
    // The key window (receives key events); null for none.
    static CWindow* GetKeyWindow();
    // While a modal window is set, input events for other windows are
    // dropped, except for the modal window's child windows (and theirs).
    // Closing the modal window clears it; null clears it.
    static void SetModalWindow(CWindow* window);
    static CWindow* GetModalWindow();
    // Whether a window is handing an input event to its views (or telling
    // them that the pointer left) on the calling thread's stack: the code of
    // the view that got it runs further down.
    static bool IsDispatchingInput();

    // Ends the window: hidden, out of its parent window, its views released.
    void Close();
    bool IsAlive() const { return !m_ended; }

    CWindowDelegate* GetDelegate() const { return m_delegate; }
    CWindowDelegate* SetDelegate(CWindowDelegate* delegate);
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }
    std::uintptr_t GetParentHandle() const { return m_parentHandle; }
    // The back end's data for this window.
    void* GetBackendData() const { return m_backendData; }
    void SetBackendData(void* data) { m_backendData = data; }

    CView* GetContentView() const { return m_contentView; }

    // Frame in screen coordinates; the content view takes the new size.
    SRect GetFrame() const { return m_frame; }
    void SetFrame(const SRect& frame);
    SPoint ConvertToScreen(SPoint point) const { return SPoint{point.x + m_frame.x, point.y + m_frame.y}; }
    SPoint ConvertFromScreen(SPoint point) const { return SPoint{point.x - m_frame.x, point.y - m_frame.y}; }

    bool IsVisible() const { return m_visible; }
    void OrderFront();
    void OrderOut();
    double GetAlpha() const { return m_alpha; }
    void SetAlpha(double alpha);
    int GetLevel() const { return m_level; }
    void SetLevel(int level);
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const char* title);

    CWindow* GetParentWindow() const { return m_parent; }
    const std::vector<CWindow*>& GetChildWindows() const { return m_children; }
    void AddChildWindow(CWindow* child);
    void RemoveChildWindow(CWindow* child);

    // Key window and first responder.
    bool IsKeyWindow() const;
    void MakeKeyWindow();
    void ResignKeyWindow();
    CView* GetFirstResponder() const { return m_firstResponder; }
    // The current first responder must agree to resign and the view to
    // accept and become it; null leaves the window without one. False when
    // either refused.
    bool MakeFirstResponder(CView* view);

    // The input grab (a menu being tracked holds it): while a window holds
    // it, the mouse, wheel and key events that reach another window go to it
    // instead, the pointer converted through the screen, as a back end's
    // pointer and keyboard grab delivers them; the drags and the release of a
    // press begun in the other window before stay there. The grabbing
    // window's child windows (a menu's open sub-menus) get their own input.
    // Null releases it; the window's end releases it too.
    static void SetInputGrab(CWindow* window);
    static CWindow* GetInputGrab();

    // Painting: the picture (width x height words, row after row).
    const uint32_t* GetPixels() const { return m_pixels.data(); }
    SSize GetPixelSize() const { return SSize{m_frame.width, m_frame.height}; }
    bool NeedsDisplay() const { return !m_dirty.empty(); }
    // Marks a rectangle (window coordinates) to be painted again. Past
    // kMaxDirtyRects rectangles waiting, they become the one rectangle that
    // bounds them all: thousands of widgets each marking its own small
    // rectangle cost in proportion to their number, and one pass paints
    // them, not one pass per rectangle.
    void Invalidate(const SRect& rect);
    static constexpr size_t kMaxDirtyRects = 16;
    // Paints the dirty areas now: per dirty rectangle, the rectangle is
    // cleared and every visible view that meets it paints its part,
    // parents before children, subviews in order.
    void DisplayIfNeeded();

    // Hands the event to the views: presses to the view hit (which then gets
    // the drags and the release), keys and modifier changes to the first
    // responder, wheel events to the view under the pointer; moves, drags
    // and presses update the tracking views (with a button held, entries
    // and exits only). Dropped while another window is modal. The back ends
    // call this.
    void DispatchEvent(const EventRecord& event);
    // The pointer left the window: every tracking view it was in is exited.
    void DispatchPointerLeft();

    // Observers of every window's input (the tooltips follow the pointer
    // this way): called with each event a window dispatches, after the modal
    // check and the input grab's redirection and before its views get it
    // (an event redirected to the grab is seen as the grab's), and with a
    // kEventMouseExited record when the pointer leaves a window. An observer
    // added twice is called once.
    using EventObserver = void (*)(CWindow& window, const EventRecord& event);
    static void AddEventObserver(EventObserver observer);
    static void RemoveEventObserver(EventObserver observer);

private:
    friend class CView;
    friend struct DisplayCore;
    CWindow(const SRect& frame, uint32_t flags, CWindowDelegate* delegate, std::uintptr_t parentHandle);
    ~CWindow();
    CWindowDelegate& Delegate() const;
    void ViewEnded(CView* view);
    void UpdateTracking(const EventRecord& event, bool pointerInside);
    void PaintRect(const SRect& rect);

    SRect m_frame;
    uint32_t m_flags;
    CWindowDelegate* m_delegate;
    std::uintptr_t m_parentHandle;
    void* m_userData = nullptr;
    void* m_backendData = nullptr;
    CView* m_contentView = nullptr;
    CView* m_firstResponder = nullptr;
    CView* m_pressedView = nullptr;
    int m_pressedButtons = 0;
    std::vector<CView*> m_trackingInside;
    CWindow* m_parent = nullptr;
    std::vector<CWindow*> m_children;
    std::vector<uint32_t> m_pixels;
    std::vector<SRect> m_dirty;
    std::string m_title;
    double m_alpha = 1.0;
    int m_level = 0;
    bool m_visible = false;
    bool m_ended = false;
};

} // namespace Platform::Display
