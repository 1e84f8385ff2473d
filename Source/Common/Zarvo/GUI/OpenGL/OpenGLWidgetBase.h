#pragma once

#include "Zarvo/GUI/Native/Widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Display::OpenGL
{
class CContext;
}

// The native widget that carries an OpenGL drawing. Its view is a plain view
// of the framework's class; the drawing is rendered offscreen by the layer's
// OpenGL context (Platform/Display/OpenGL) into a framebuffer of the widget's
// size and painted into the view at every draw. The subclass supplies what is
// drawn: SetupGL (viewport and projection) and PaintGL (the frame), both
// called with the context current.
namespace Zarvo
{
namespace GUI
{
namespace OpenGL
{

class COpenGLWidgetBase : public CWidget
{
public:
    COpenGLWidgetBase();
    // Ends the context: the thread's previous context is untouched.
    ~COpenGLWidgetBase() override;

    bool DoCreate(IWidget* parent) override;
    // Makes the context and reads the driver's texts, then the child
    // widget's handling.
    bool OnNativeCreate(const IWindowCreateEvent& event) override;
    // Renders offscreen and paints the picture: SetupGL first at the first
    // draw and after a size change, then PaintGL. A widget 0 wide or 0 high
    // draws nothing and calls neither. The scene is rendered again only after
    // the widget was invalidated or resized; other draws (the layer paints
    // each dirty rectangle on its own) reuse the last picture.
    void Draw(const Private::COSXNativeDrawEvent& event) override;
    void InvalidateAll() override;
    void Invalidate(const Core::C2DRectangle& rect) override;
    // The view is ending: so does the context.
    void OnNativeDestroy(const INativeEvent& event) override;
    bool IsTransparent() const override { return GetOpacity() < 1.0f; }

    virtual void SetupGL() = 0;
    virtual void PaintGL() = 0;

    // Makes the widget's context current, saving the thread's; false without
    // a context. DoneCurrent restores the thread's previous context.
    bool MakeCurrent();
    void DoneCurrent();

    // The driver's texts; empty before creation or without OpenGL.
    const char* GetVendor() const { return m_vendor.c_str(); }
    const char* GetRenderer() const { return m_renderer.c_str(); }
    const char* GetVersion() const { return m_version.c_str(); }

    // The layer's context, for tests; null without a view.
    Platform::Display::OpenGL::CContext* GetContext() const { return m_context.get(); }

private:
    void EndContext();

    std::unique_ptr<Platform::Display::OpenGL::CContext> m_context;
    std::string m_vendor;
    std::string m_version;
    std::string m_renderer;
    // The size SetupGL last ran for (none before the first draw).
    int m_setupWidth = -1;
    int m_setupHeight = -1;
    std::vector<std::uint32_t> m_pixels;
    // Whether m_pixels holds the current scene at the setup size.
    bool m_pictureValid = false;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Zarvo
