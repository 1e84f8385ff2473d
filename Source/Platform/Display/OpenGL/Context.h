#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Offscreen OpenGL for the 3-D views. A context renders into a framebuffer
// object of the view's size; the picture is read back and painted into the
// view like any other drawing, so 3-D views work in every host and on the
// headless back end.
//
// The back end is EGL on Mesa's surfaceless platform with a desktop OpenGL
// compatibility context (immediate mode). Where that platform is missing,
// OSMesa serves, loaded at run time in its own namespace. The GL entry points
// of the active back end go into the table of Functions.h.
//
// MakeCurrent saves whatever OpenGL context the thread had (EGL, and GLX when
// the process has it) and DoneCurrent puts it back, because the host may draw
// with OpenGL on the same thread. The EGL display is released when the last
// context ends, so that the renderer's worker threads end with it.
//
// All calls run on the user-interface thread.
namespace Platform::Graphics
{
class CNativeContext;
}

namespace Platform::Display::OpenGL
{

enum EBackend
{
    kBackendNone = 0,
    kBackendEGL = 1,
    kBackendOSMesa = 2,
};

class CContext
{
public:
    // A new context on the first back end that works; null when none does.
    static std::unique_ptr<CContext> Create();
    ~CContext();

    CContext(const CContext&) = delete;
    CContext& operator=(const CContext&) = delete;

    // Makes the context current (and its entry points the table's) after
    // saving the thread's current contexts; nested calls only count. False
    // when the context cannot be made current.
    bool MakeCurrent();
    // Ends the outermost MakeCurrent: the thread's previous contexts return.
    void DoneCurrent();
    bool IsCurrent() const { return m_depth > 0; }

    // With the context current: binds a framebuffer of the size for drawing,
    // made (or remade after a size change) with a depth buffer of 32 bits,
    // else 24, and 4 samples, else 2, else none. False for an empty size or
    // when no framebuffer can be made.
    bool BindFramebuffer(int width, int height);
    // With the context current, after drawing into the bound framebuffer:
    // resolves the samples and reads the picture into pixels, which must
    // hold width x height words 0xAARRGGBB, top row first, every alpha 255.
    bool ReadPixels(std::uint32_t* pixels);

    EBackend GetBackend() const { return m_backend; }
    // Of the current framebuffer: samples granted (0 without multisampling)
    // and depth bits.
    int GetSamples() const { return m_samples; }
    int GetDepthBits() const { return m_depthBits; }

private:
    CContext() = default;
    bool CreateEGL();
    bool CreateOSMesa();
    void DeleteFramebuffer();
    bool MakeFramebuffer(int width, int height, int samples);

    EBackend m_backend = kBackendNone;
    void* m_eglContext = nullptr;
    void* m_osmesaContext = nullptr;
    std::uint32_t m_osmesaPixel = 0;
    int m_depth = 0;
    struct SSaved;
    std::unique_ptr<SSaved> m_saved;
    unsigned int m_framebuffer = 0;
    unsigned int m_colorBuffer = 0;
    unsigned int m_depthBuffer = 0;
    unsigned int m_resolveFramebuffer = 0;
    unsigned int m_resolveBuffer = 0;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    int m_depthBits = 0;
};

// Draws the picture (0xAARRGGBB words, opaque, top row first) into the
// native context at its origin.
void DrawPixels(Graphics::CNativeContext* context, const std::uint32_t* pixels, int width, int height);

// For tests. Whether new contexts use OSMesa even when EGL works.
void ForceOSMesaForTesting(bool force);
// The sample counts at or below which a framebuffer may be made (-1: any);
// a request above it fails as if the driver refused it.
void SetSampleLimitForTesting(int limit);
// The sample counts requested, in order, when the last framebuffer was made.
std::vector<int> GetSampleRequestsForTesting();
// Whether the process holds the EGL display now.
bool IsEGLDisplayHeld();

} // namespace Platform::Display::OpenGL
