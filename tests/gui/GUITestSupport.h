#pragma once

// A window-less stand-in for the native widget that hosts a tree of light
// widgets, an input manager that behaves as the host's does, synthesised
// events and a drawer that records what it is asked to do.

#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/Region.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace ZarvoTest
{

namespace G = Zarvo::GUI;
namespace Gr = Zarvo::Graphics;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;

// Plain colours for probes; a suite takes the ones it uses by name.
namespace Colours
{
const Gr::CColor kBlack{0, 0, 0};
const Gr::CColor kWhite{255, 255, 255};
const Gr::CColor kRed{255, 0, 0};
const Gr::CColor kGreen{0, 255, 0};
const Gr::CColor kBlue{0, 0, 255};
} // namespace Colours

// A native record with nothing behind it.
class CEmptyNativeEvent : public G::INativeEvent
{
public:
    void CallDefault(void*) const override {}
    void* GetReceiver() const override { return nullptr; }
    void* GetSelector() const override { return nullptr; }
    void* GetNSEvent() const override { return nullptr; }
    void* GetData() const override { return nullptr; }
};

inline const G::INativeEvent& EmptyNativeEvent()
{
    static CEmptyNativeEvent record;
    return record;
}

class CTestEvent : public virtual G::IEvent
{
public:
    const G::INativeEvent& GetNativeEvent() const override { return EmptyNativeEvent(); }
};

class CTestMouseEvent : public virtual G::IMouseEvent, public CTestEvent
{
public:
    explicit CTestMouseEvent(C2DPoint position, unsigned buttons = 0, unsigned modifiers = 0)
        : m_position(position), m_nButtons(buttons), m_nModifiers(modifiers)
    {
    }
    C2DPoint GetPosition() const override { return m_position; }
    bool IsModifierDown(int index) const override { return index >= 0 && index < 3 && (m_nModifiers >> index) & 1; }
    bool IsButtonDown(int index) const override { return index >= 0 && index < 3 && (m_nButtons >> index) & 1; }
    bool IsAnyButtonDown() const override { return m_nButtons != 0; }

private:
    C2DPoint m_position;
    unsigned m_nButtons;
    unsigned m_nModifiers;
};

class CTestWheelEvent : public virtual G::IMouseWheelEvent, public CTestEvent
{
public:
    int GetDelta() const override { return 1; }
    bool IsModifierDown(int) const override { return false; }
};

class CTestKeyEvent : public virtual G::IKeyEvent, public CTestEvent
{
public:
    int GetKeyCode() const override { return 0; }
    int GetCharacter() const override { return 'a'; }
    bool IsModifierDown(int) const override { return false; }
    bool IsValid() const override { return true; }
};

// The host of a tree: records every Invalidate and answers IsShown and
// GetParentWindow as told. Whatever needs a native view is not offered.
class CTestHost : public virtual G::IWidget
{
public:
    std::vector<C2DRectangle> invalidated;
    bool shown = true;
    G::NativeWindowHandle window = nullptr;

    bool IsEnabled() const override { return true; }
    Zarvo::Core::IEventProvider& GetEnableChangedEvent() override { return m_event; }
    void SetEnabled(bool) override {}
    C2DSize GetSize() const override { return C2DSize(); }
    Zarvo::Core::IEventProvider& GetSizeChangedProvider() const override { return m_event; }
    void SetSize(const C2DSize&) override {}
    G::NativeWindowHandle GetParentWindow() const override { return window; }
    void SetVisible(bool visible) override { shown = visible; }
    bool IsVisible() const override { return shown; }
    bool IsShown() const override { return shown; }
    Zarvo::Core::IEventProvider& GetVisibilityChangedProvider() override { return m_event; }
    void SetPosition(const C2DPoint&) override {}
    void Move(const C2DPoint&) override {}
    C2DPoint GetPosition() const override { return C2DPoint(); }
    void BringToFront() override {}
    bool IsTransparent() const override { return false; }
    void SetFocus(bool) override {}
    bool HasFocus() const override { return true; }
    Zarvo::Core::IEventProvider& GetFocusChangedProvider() override { return m_event; }
    void SetOpacity(float) override {}
    float GetOpacity() const override { return 1.0f; }
    Zarvo::Core::IEventProvider& GetOpacityChangedProvider() override { return m_event; }
    Zarvo::Core::TIArgEventProvider<const G::IEvent&>& GetInputEventProvider() override { return m_input; }
    void SetAutoFocus(bool) override {}
    bool IsAutoFocus() const override { return false; }
    bool IsMouseOver() const override { return false; }
    bool HitTest(const C2DPoint&) const override { return false; }
    Zarvo::Core::TIArgEventProvider<const C2DPoint&>& GetMousePositionProvider() override { return m_position; }
    Zarvo::Core::IEventProvider& GetMouseOverChangedProvider() override { return m_event; }
    void SetHitTestEnabled(bool) override {}
    bool IsHitTestEnabled() const override { return true; }
    void Invalidate(const C2DRectangle& rect) override { invalidated.push_back(rect); }
    void InvalidateAll() override {}
    void SetCursor(const G::ICursor*) override {}
    G::ICursor* GetCursor() override { return nullptr; }
    C2DPoint GetAbsolutePosition() const override { return C2DPoint(); }
    void DestroyNative() override {}
    Zarvo::Core::IEventProvider& GetClosingProvider() override { return m_event; }
    bool HasNativeHandle() const override { return false; }
    C2DSize GetClientSize() const override { return C2DSize(); }
    C2DRectangle GetClientRect() const override { return C2DRectangle(); }
    Zarvo::System::ITimerProvider& GetTimerProvider() override { throw std::logic_error("no timers"); }
    Zarvo::System::IThreadInvoker& GetThreadInvoker() override { throw std::logic_error("no invoker"); }
    G::NativeViewHandle GetNativeHandle() const override { return nullptr; }
    void RefreshArea(const C2DRectangle&, bool) override {}
    G::IWidget* GetParent() override { return nullptr; }
    void SetParent(G::IWidget&) override {}
    Zarvo::Containers::TIIterator<G::IWidget>* GetChildrenIterator() override { return nullptr; }
    void PlaceAbove(G::IWidget&) override {}
    bool CanBecomeKeyView() const override { return false; }
    void SetCanBecomeKeyView(bool) override {}
    C2DPoint GetNativePosition() const override { return C2DPoint(); }
    C2DPoint GetScreenPosition() const override { return C2DPoint(100, 200); }
    void Reserved() override {}
    void SetOffscreenType(int) override {}
    void SetImmediateRedraw(bool) override {}

private:
    mutable Zarvo::Core::CEventProvider m_event;
    Zarvo::Core::TArgEventProvider<const G::IEvent&> m_input;
    Zarvo::Core::TArgEventProvider<const C2DPoint&> m_position;
};

// Keeps the focus and capture of a tree as the host's input manager does: a
// focus change tells the widget that loses it, then the one that gains it.
class CTestInputManager : public G::IInputManager
{
public:
    G::ILightWidget* SetFocusedWidget(G::ILightWidget* widget) override
    {
        G::ILightWidget* previous = m_pFocused;
        m_pFocused = widget;
        CTestEvent event;
        if (previous != nullptr && previous != widget)
            previous->GetLightKeyboardTarget().OnFocusLost(event);
        if (widget != nullptr)
            widget->GetLightKeyboardTarget().OnFocusGained(event);
        return previous;
    }
    G::ILightWidget* GetFocused() const override { return m_pFocused; }
    G::ILightWidget* SetCaptured(G::ILightWidget* widget) override
    {
        G::ILightWidget* previous = m_pCaptured;
        m_pCaptured = widget;
        return previous;
    }
    G::ILightWidget* GetCaptured() const override { return m_pCaptured; }
    bool IsCaptured(const G::ILightWidget* widget) const override { return widget == m_pCaptured; }
    void ForgetWidget(const G::ILightWidget* widget) override
    {
        if (m_pFocused == widget)
            m_pFocused = nullptr;
        if (m_pCaptured == widget)
            m_pCaptured = nullptr;
    }

private:
    G::ILightWidget* m_pFocused = nullptr;
    G::ILightWidget* m_pCaptured = nullptr;
};

// Fills its clip (or its whole rectangle) in one colour and counts its
// draws; hits everywhere, nowhere, or only at one point.
class CProbeDrawer : public Gr::C2DGraphicsBase
{
public:
    CProbeDrawer(Gr::CColor color, C2DSize size, bool transparent = false) : m_color(color), m_bTransparent(transparent)
    {
        SetSize(size);
    }

    void Draw(Gr::IDrawSurface& surface, const Gr::ISimple2DRegion* clip) const override
    {
        ++draws;
        lastSurface = &surface;
        if (!paints)
            return;
        const C2DSize size = GetSize();
        C2DRectangle rect(0, 0, size.width, size.height);
        if (clip != nullptr)
            rect = clip->GetIntersectionBounds(rect);
        surface.SetFillColor(m_color);
        surface.FillRectangle(rect);
    }
    bool HitTest(const C2DPoint& point) const override
    {
        if (onlyAtOrigin)
            return point.x == 0 && point.y == 0;
        return hits;
    }
    bool IsTransparent() const override { return m_bTransparent; }

    void SetTransparent(bool transparent) { m_bTransparent = transparent; }
    void Redraw() { RequestRedraw(); }

    mutable int draws = 0;
    // The surface of the last draw.
    mutable const Gr::IDrawSurface* lastSurface = nullptr;
    // False draws nothing.
    bool paints = true;
    bool hits = true;
    bool onlyAtOrigin = false;

private:
    Gr::CColor m_color;
    bool m_bTransparent;
};

// A graphics light widget over a probe drawer that it owns.
class CProbeWidget : public G::LightWidgets::CGraphicsLightWidget
{
public:
    CProbeWidget(Gr::CColor color, C2DSize size, bool transparent = false)
        : CGraphicsLightWidget(new CProbeDrawer(color, size, transparent), true)
    {
    }
    CProbeDrawer& Probe() { return dynamic_cast<CProbeDrawer&>(GetGraphics()); }
};

// A 32-bit bitmap to draw trees into, with a pixel probe.
class CTestCanvas
{
public:
    CTestCanvas(int width, int height) : m_bitmap(C2DSize(width, height), 32)
    {
        m_bitmap.Clear();
        m_pSurface.reset(m_bitmap.GetDrawSurface());
    }
    Gr::IDrawSurface& Surface() { return *m_pSurface; }
    Gr::CColor Pixel(int x, int y)
    {
        std::unique_ptr<Gr::IRGBPixelAccess> access(m_bitmap.CreatePixelAccess());
        return access->GetPixel(C2DPoint(x, y));
    }

private:
    Gr::CDIBBitmap m_bitmap;
    std::unique_ptr<Gr::IDrawSurface> m_pSurface;
};

} // namespace ZarvoTest
