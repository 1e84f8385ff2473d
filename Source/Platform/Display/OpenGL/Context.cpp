#include "Platform/Display/OpenGL/Context.h"

#include "Platform/Display/OpenGL/Loader.h"
#include "Platform/Graphics/Context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <dlfcn.h>

namespace Platform::Display::OpenGL
{

namespace
{

// ---- OSMesa, loaded at run time --------------------------------------------

using OSMesaContext = void*;
struct SOSMesa
{
    void* library = nullptr;
    OSMesaContext (*CreateContextExt)(GLenum format, GLint depthBits, GLint stencilBits, GLint accumBits,
                                      OSMesaContext share) = nullptr;
    void (*DestroyContext)(OSMesaContext context) = nullptr;
    GLboolean (*MakeCurrent)(OSMesaContext context, void* buffer, GLenum type, GLsizei width,
                             GLsizei height) = nullptr;
    OSMesaContext (*GetCurrentContext)() = nullptr;
    void* (*GetProcAddress)(const char* name) = nullptr;
    SFunctions functions;
    bool functionsLoaded = false;
};

SOSMesa g_osmesa;

void* OSMesaLookup(const char* name)
{
    if (void* address = dlsym(g_osmesa.library, name))
        return address;
    return g_osmesa.GetProcAddress ? g_osmesa.GetProcAddress(name) : nullptr;
}

bool LoadOSMesa()
{
    if (g_osmesa.library)
        return true;
    // Its own namespace: the library exports gl functions of its own.
    void* library = dlopen("libOSMesa.so.8", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        library = dlopen("libOSMesa.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    g_osmesa.library = library;
    g_osmesa.CreateContextExt = reinterpret_cast<decltype(g_osmesa.CreateContextExt)>(
        dlsym(library, "OSMesaCreateContextExt"));
    g_osmesa.DestroyContext =
        reinterpret_cast<decltype(g_osmesa.DestroyContext)>(dlsym(library, "OSMesaDestroyContext"));
    g_osmesa.MakeCurrent = reinterpret_cast<decltype(g_osmesa.MakeCurrent)>(dlsym(library, "OSMesaMakeCurrent"));
    g_osmesa.GetCurrentContext =
        reinterpret_cast<decltype(g_osmesa.GetCurrentContext)>(dlsym(library, "OSMesaGetCurrentContext"));
    g_osmesa.GetProcAddress =
        reinterpret_cast<decltype(g_osmesa.GetProcAddress)>(dlsym(library, "OSMesaGetProcAddress"));
    if (!g_osmesa.CreateContextExt || !g_osmesa.DestroyContext || !g_osmesa.MakeCurrent ||
        !g_osmesa.GetCurrentContext)
    {
        dlclose(library);
        g_osmesa = SOSMesa();
        return false;
    }
    return true;
}

// ---- EGL ---------------------------------------------------------------------

struct SEGL
{
    EGLDisplay display = EGL_NO_DISPLAY;
    // Whether this code initialised the display (and so terminates it).
    bool owned = false;
    bool noConfigContext = false;
    int users = 0;
    SFunctions functions;
    bool functionsLoaded = false;
};

SEGL g_egl;
bool g_forceOSMesa = false;
int g_sampleLimit = -1;
std::vector<int> g_sampleRequests;

bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name))
    {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

void* EGLLookup(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

bool AcquireEGLDisplay()
{
    if (g_egl.users > 0)
    {
        ++g_egl.users;
        return true;
    }
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        return false;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return false;
    // The display is one per process: when someone else initialised it, it
    // stays theirs to terminate.
    const bool initialised = eglQueryString(display, EGL_VENDOR) != nullptr;
    if (!initialised && !eglInitialize(display, nullptr, nullptr))
        return false;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context"))
    {
        if (!initialised)
            eglTerminate(display);
        return false;
    }
    g_egl.display = display;
    g_egl.owned = !initialised;
    g_egl.noConfigContext = HasExtension(extensions, "EGL_KHR_no_config_context");
    g_egl.users = 1;
    return true;
}

void ReleaseEGLDisplay()
{
    if (g_egl.users <= 0 || --g_egl.users > 0)
        return;
    if (g_egl.owned)
        eglTerminate(g_egl.display);
    // The thread's EGL state goes too, unless the host still has a context
    // current here.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        eglReleaseThread();
    g_egl.display = EGL_NO_DISPLAY;
    g_egl.owned = false;
}

// ---- GLX, looked up at run time ---------------------------------------------

struct SGLX
{
    bool looked = false;
    void* (*GetCurrentContext)() = nullptr;
    void* (*GetCurrentDisplay)() = nullptr;
    unsigned long (*GetCurrentDrawable)() = nullptr;
    unsigned long (*GetCurrentReadDrawable)() = nullptr;
    int (*MakeContextCurrent)(void* display, unsigned long draw, unsigned long read, void* context) = nullptr;
};

SGLX& GLX()
{
    static SGLX glx;
    if (!glx.looked)
    {
        glx.looked = true;
        // Only when the process already has GLX: nothing is loaded for it.
        glx.GetCurrentContext = reinterpret_cast<decltype(glx.GetCurrentContext)>(
            dlsym(RTLD_DEFAULT, "glXGetCurrentContext"));
        glx.GetCurrentDisplay = reinterpret_cast<decltype(glx.GetCurrentDisplay)>(
            dlsym(RTLD_DEFAULT, "glXGetCurrentDisplay"));
        glx.GetCurrentDrawable = reinterpret_cast<decltype(glx.GetCurrentDrawable)>(
            dlsym(RTLD_DEFAULT, "glXGetCurrentDrawable"));
        glx.GetCurrentReadDrawable = reinterpret_cast<decltype(glx.GetCurrentReadDrawable)>(
            dlsym(RTLD_DEFAULT, "glXGetCurrentReadDrawableSGI"));
        if (!glx.GetCurrentReadDrawable)
            glx.GetCurrentReadDrawable = reinterpret_cast<decltype(glx.GetCurrentReadDrawable)>(
                dlsym(RTLD_DEFAULT, "glXGetCurrentReadDrawable"));
        glx.MakeContextCurrent = reinterpret_cast<decltype(glx.MakeContextCurrent)>(
            dlsym(RTLD_DEFAULT, "glXMakeContextCurrent"));
        if (!glx.GetCurrentContext || !glx.GetCurrentDisplay || !glx.GetCurrentDrawable ||
            !glx.MakeContextCurrent)
            glx.GetCurrentContext = nullptr;
    }
    return glx;
}

} // namespace

// What the thread had current before MakeCurrent.
struct CContext::SSaved
{
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLSurface eglDraw = EGL_NO_SURFACE;
    EGLSurface eglRead = EGL_NO_SURFACE;
    EGLContext eglContext = EGL_NO_CONTEXT;
    void* glxDisplay = nullptr;
    unsigned long glxDraw = 0;
    unsigned long glxRead = 0;
    void* glxContext = nullptr;
};

std::unique_ptr<CContext> CContext::Create()
{
    std::unique_ptr<CContext> context(new CContext());
    if (!g_forceOSMesa && context->CreateEGL())
        return context;
    if (context->CreateOSMesa())
        return context;
    return nullptr;
}

bool CContext::CreateEGL()
{
    if (!AcquireEGLDisplay())
        return false;
    EGLConfig config = nullptr;
    if (!g_egl.noConfigContext)
    {
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(g_egl.display, attributes, &config, 1, &count) || count < 1)
        {
            ReleaseEGLDisplay();
            return false;
        }
    }
    const EGLenum previousAPI = eglQueryAPI();
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(g_egl.display, config, EGL_NO_CONTEXT, attributes);
    eglBindAPI(previousAPI);
    if (context == EGL_NO_CONTEXT)
    {
        ReleaseEGLDisplay();
        return false;
    }
    m_eglContext = context;
    m_backend = kBackendEGL;
    if (!g_egl.functionsLoaded)
    {
        LoadFunctions(g_egl.functions, &EGLLookup);
        g_egl.functionsLoaded = true;
    }
    return true;
}

bool CContext::CreateOSMesa()
{
    if (!LoadOSMesa())
        return false;
    OSMesaContext context = g_osmesa.CreateContextExt(GL_RGBA, 0, 0, 0, nullptr);
    if (!context)
        return false;
    m_osmesaContext = context;
    m_backend = kBackendOSMesa;
    if (!g_osmesa.functionsLoaded)
    {
        LoadFunctions(g_osmesa.functions, &OSMesaLookup);
        g_osmesa.functionsLoaded = true;
    }
    return true;
}

CContext::~CContext()
{
    if (m_framebuffer && MakeCurrent())
    {
        DeleteFramebuffer();
        DoneCurrent();
    }
    if (m_backend == kBackendEGL)
    {
        eglDestroyContext(g_egl.display, m_eglContext);
        ReleaseEGLDisplay();
        if (g_egl.users == 0)
            SetBackendFunctions(nullptr);
    }
    else if (m_backend == kBackendOSMesa)
    {
        g_osmesa.DestroyContext(m_osmesaContext);
    }
}

bool CContext::MakeCurrent()
{
    if (m_depth > 0)
    {
        ++m_depth;
        return true;
    }
    auto saved = std::make_unique<SSaved>();
    saved->eglContext = eglGetCurrentContext();
    if (saved->eglContext != EGL_NO_CONTEXT)
    {
        saved->eglDisplay = eglGetCurrentDisplay();
        saved->eglDraw = eglGetCurrentSurface(EGL_DRAW);
        saved->eglRead = eglGetCurrentSurface(EGL_READ);
    }
    SGLX& glx = GLX();
    if (glx.GetCurrentContext && (saved->glxContext = glx.GetCurrentContext()) != nullptr)
    {
        saved->glxDisplay = glx.GetCurrentDisplay();
        saved->glxDraw = glx.GetCurrentDrawable();
        saved->glxRead = glx.GetCurrentReadDrawable ? glx.GetCurrentReadDrawable() : saved->glxDraw;
        // A thread has one current context across GLX and EGL.
        if (m_backend == kBackendEGL)
            glx.MakeContextCurrent(saved->glxDisplay, 0, 0, nullptr);
    }

    bool current = false;
    if (m_backend == kBackendEGL)
    {
        current = eglMakeCurrent(g_egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_eglContext) == EGL_TRUE;
        if (current)
            SetBackendFunctions(&g_egl.functions);
    }
    else if (m_backend == kBackendOSMesa)
    {
        // The drawing goes to framebuffer objects; the context's own buffer is
        // one pixel.
        current = g_osmesa.MakeCurrent(m_osmesaContext, &m_osmesaPixel, GL_UNSIGNED_BYTE, 1, 1) == GL_TRUE;
        if (current)
            SetBackendFunctions(&g_osmesa.functions);
    }
    m_saved = std::move(saved);
    m_depth = 1;
    if (!current)
    {
        DoneCurrent();
        return false;
    }
    return true;
}

void CContext::DoneCurrent()
{
    if (m_depth <= 0 || --m_depth > 0)
        return;
    const std::unique_ptr<SSaved> saved = std::move(m_saved);
    if (m_backend == kBackendEGL)
        eglMakeCurrent(g_egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    else if (m_backend == kBackendOSMesa)
        g_osmesa.MakeCurrent(nullptr, nullptr, 0, 0, 0);
    if (!saved)
        return;
    if (saved->eglContext != EGL_NO_CONTEXT)
    {
        // OSMesa shares Mesa's dispatch with the host's EGL context, which EGL
        // would not bind again while it counts as current: released first.
        if (m_backend == kBackendOSMesa)
            eglMakeCurrent(saved->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglMakeCurrent(saved->eglDisplay, saved->eglDraw, saved->eglRead, saved->eglContext);
    }
    if (saved->glxContext && m_backend == kBackendEGL)
        GLX().MakeContextCurrent(saved->glxDisplay, saved->glxDraw, saved->glxRead, saved->glxContext);
}

void CContext::DeleteFramebuffer()
{
    const SFunctions& gl = GL();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint framebuffers[] = {m_framebuffer, m_resolveFramebuffer};
    const GLuint renderbuffers[] = {m_colorBuffer, m_depthBuffer, m_resolveBuffer};
    gl.DeleteFramebuffers(2, framebuffers);
    gl.DeleteRenderbuffers(3, renderbuffers);
    m_framebuffer = m_resolveFramebuffer = 0;
    m_colorBuffer = m_depthBuffer = m_resolveBuffer = 0;
    m_width = m_height = m_samples = m_depthBits = 0;
}

bool CContext::MakeFramebuffer(int width, int height, int samples)
{
    const SFunctions& gl = GL();
    g_sampleRequests.push_back(samples);
    if (g_sampleLimit >= 0 && samples > g_sampleLimit)
        return false;
    if (samples > 0)
    {
        GLint maxSamples = 0;
        gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        if (samples > maxSamples)
            return false;
    }
    gl.GenFramebuffers(1, &m_framebuffer);
    gl.GenRenderbuffers(1, &m_colorBuffer);
    gl.GenRenderbuffers(1, &m_depthBuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    bool complete = false;
    for (const GLenum format : {GLenum(GL_DEPTH_COMPONENT32), GLenum(GL_DEPTH_COMPONENT24)})
    {
        while (gl.GetError() != GL_NO_ERROR)
        {
        }
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
        if (gl.GetError() == GL_NO_ERROR &&
            gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        {
            complete = true;
            break;
        }
    }
    if (complete && samples > 0)
    {
        gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &m_depthBits);
        // The resolved picture: one sample per pixel.
        gl.GenFramebuffers(1, &m_resolveFramebuffer);
        gl.GenRenderbuffers(1, &m_resolveBuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_resolveBuffer);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveBuffer);
        complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    }
    else if (complete)
        gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &m_depthBits);
    if (!complete)
    {
        DeleteFramebuffer();
        return false;
    }
    m_width = width;
    m_height = height;
    m_samples = samples;
    return true;
}

bool CContext::BindFramebuffer(int width, int height)
{
    if (m_depth <= 0 || width <= 0 || height <= 0)
        return false;
    const SFunctions& gl = GL();
    if (m_framebuffer && width == m_width && height == m_height)
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        return true;
    }
    if (m_framebuffer)
        DeleteFramebuffer();
    g_sampleRequests.clear();
    for (const int samples : {4, 2, 0})
    {
        if (MakeFramebuffer(width, height, samples))
            return true;
    }
    return false;
}

bool CContext::ReadPixels(std::uint32_t* pixels)
{
    if (m_depth <= 0 || !m_framebuffer || !pixels)
        return false;
    const SFunctions& gl = GL();
    if (m_resolveFramebuffer)
    {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
        gl.BlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
    }
    else
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Blue, green, red, alpha bytes are the words 0xAARRGGBB here.
    gl.ReadPixels(0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // OpenGL's rows run bottom up; the picture is opaque.
    const size_t width = static_cast<size_t>(m_width);
    for (int top = 0, bottom = m_height - 1; top <= bottom; ++top, --bottom)
    {
        std::uint32_t* a = pixels + static_cast<size_t>(top) * width;
        std::uint32_t* b = pixels + static_cast<size_t>(bottom) * width;
        for (size_t x = 0; x < width; ++x)
        {
            const std::uint32_t upper = a[x] | 0xFF000000u;
            a[x] = b[x] | 0xFF000000u;
            b[x] = upper;
        }
    }
    return true;
}

void DrawPixels(Graphics::CNativeContext* context, const std::uint32_t* pixels, int width, int height)
{
    if (!context || !pixels || width <= 0 || height <= 0)
        return;
    Graphics::CNativeContext* source =
        Graphics::CreateBitmapContextForData(const_cast<std::uint32_t*>(pixels), width, height, 32);
    if (!source)
        return;
    Graphics::DrawBitmap(context, source, 0, 0, width, height, 0, 0, width, height);
    Graphics::Release(source);
}

void ForceOSMesaForTesting(bool force)
{
    g_forceOSMesa = force;
}

void SetSampleLimitForTesting(int limit)
{
    g_sampleLimit = limit;
}

std::vector<int> GetSampleRequestsForTesting()
{
    return g_sampleRequests;
}

bool IsEGLDisplayHeld()
{
    return g_egl.users > 0;
}

} // namespace Platform::Display::OpenGL
