#pragma once

#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/Native/WidgetBase.h"

namespace Zarvo
{
namespace Graphics
{
class IBitmap;
class I2DGraphics;
} // namespace Graphics

namespace GUI
{

// The native child widget: makes its view inside a parent view, paints it
// through its graphics (straight or through a cached bitmap) and turns the
// view's messages into framework events for three exchangeable receivers,
// the events, mouse and keyboard targets. Each kind supplies DoCreate (and,
// for controls, its own superclass and base name for the view class).
class CWidget : public CWidgetBase, public virtual ICreatableWidget
{
public:
    // The view class of child widgets: the widget base's methods and the
    // drawing, opacity, window and first-mouse methods.
    class CViewClass : public CWidgetBase::CViewClass
    {
    public:
        CViewClass(const char* name, Platform::Display::CViewDelegate* superclass)
            : CWidgetBase::CViewClass(name, superclass)
        {
        }

        void Draw(Platform::Display::CView& view, Platform::Graphics::CNativeContext* context,
                  const Platform::Display::SRect* rects, int count) override;
        bool IsOpaque(Platform::Display::CView& view) override;
        void MovedToWindow(Platform::Display::CView& view) override;
        bool AcceptsFirstMouse(Platform::Display::CView& view, const Platform::Display::EventRecord* event) override;
    };

    CWidget();
    ~CWidget() override;

    // IChildCreate.
    bool CreateInLightWidget(ILightWidget* parent) override { return DoCreateInLightWidget(parent); }
    bool CreateInWindow(IWindow* parent) override { return DoCreateInWindow(parent); }
    bool Create(IWidget* parent) override { return DoCreate(parent); }

    // In the light widget's native host, moved by its absolute position;
    // false without a host.
    virtual bool DoCreateInLightWidget(ILightWidget* parent);
    // In the window's content view; the window then holds this widget as
    // its content (not owned), also when the creation failed.
    virtual bool DoCreateInWindow(IWindow* parent);
    virtual bool DoCreate(IWidget* parent) = 0;
    // Whether the point (widget coordinates) hits the widget's content: false
    // with hit testing off, true when opaque, else the graphics' hit test.
    virtual bool HitTestContent(const Core::C2DPoint& point);
    // The events target's OnCreate; false refuses the view.
    virtual bool OnNativeCreate(const IWindowCreateEvent& event);
    // Paints the dirty rectangles of the draw message.
    virtual void Draw(const Private::COSXNativeDrawEvent& event);
    // The view moved into another window or out of its window: the buttons
    // pressed in the old one count as released (their releases go to it),
    // then the events target hears of the move.
    virtual void OnNativeMovedToWindow(const INativeEvent& event);
    // The graphics that paint the widget; null: the view paints itself.
    virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
    virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsTarget; }
    virtual IMouseTarget& GetMouseTarget() { return m_mouseTarget; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

    // Overrides.
    NativeClasses::CViewClass* CreateNativeClass(Platform::Display::CViewDelegate* superclass,
                                                 const char* name) override;
    bool IsTransparent() const override;
    void SetSize(const Core::C2DSize& size) override;
    void SetOffscreenType(int type) override;
    int GetOffscreenType() const { return m_offscreenType; }
    void Reserved() override {}
    void OnNativeInputEvent(const INativeEvent& event) override;
    void OnNativeTrackingEvent(const INativeEvent& event) override;
    void OnNativeDestroy(const INativeEvent& event) override;
    void OnNativeFrameChanged() override;
    void OnNativeHitTest(const Private::COSXNativeHitTestEvent& event) override;
    void OnNativeAcceptsFirstResponder(const Private::COSXNativeBoolReturnEvent& event) override;
    void OnNativeBecomeFirstResponder(const Private::COSXNativeBoolReturnEvent& event) override;
    void OnNativeResignFirstResponder(const Private::COSXNativeBoolReturnEvent& event) override;
    void OnNativeEnable(const Private::COSXNativeBoolEvent& event) override;

    // The buffered mode's bitmap, made or remade for the current size; null
    // for an empty size.
    Graphics::IBitmap* GetBitmapCache();
    bool HasBitmapCache() const { return m_bitmapCache != nullptr; }

protected:
    // Makes the view: a plain view of the framework's class ("CWidget" over
    // the layer's default) in the parent view, or in the parent widget's.
    bool CreateNativeView(void* parentView);
    bool CreateInParent(IWidget* parent);
    // Makes a view of the kind's class in the parent view from the stored
    // position, size, visibility, enabled state and opacity. False (and no
    // view) when the parent is not a view or the events target refuses.
    bool CreateViewOfClass(void* parentView, Platform::Display::CViewDelegate* superclass, const char* baseName);

private:
    CNativeWidgetEventsHandler m_eventsTarget;
    CNativeMouseTarget m_mouseTarget;
    CNativeKeyboardTarget m_keyboardTarget;
    bool m_rightDown = false;
    bool m_leftDown = false;
    bool m_middleDown = false;
    uint32_t m_lastModifierFlags = 0;
    Graphics::IBitmap* m_bitmapCache = nullptr;
    int m_offscreenType = kOffscreenCard;
};

} // namespace GUI
} // namespace Zarvo
