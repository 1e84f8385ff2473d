// The OpenGL view on the headless back end: offscreen rendering with Mesa's
// software renderer, the setup and paint order, the picture's orientation
// and opacity, multisampling, the host's current context, the OSMesa
// fallback, the projections and the renderer's threads.

#include "WidgetFixture.h"

#include "Zarvo/GUI/OpenGL/OpenGLWidget.h"

#include "Platform/Display/OpenGL/Context.h"
#include "Platform/Display/OpenGL/Functions.h"
#include "Platform/Display/OpenGL/Projection.h"

#include "GLDriverPin.h"
#include "ThreadTestSupport.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glu.h>

#include <cmath>

namespace
{

using namespace WidgetTest;
namespace GL = Platform::Display::OpenGL;
using Zarvo::GUI::OpenGL::COpenGLWidget;
using Zarvo::GUI::OpenGL::COpenGLWidgetBase;
using ZarvoTest::CountProcessThreads;
using ZarvoTest::ThreadCountBecomes;

constexpr uint32_t kGLRed = 0xFFFF0000u;
constexpr uint32_t kGLBlue = 0xFF0000FFu;

// Clears to blue and fills the upper half of the scene with red, in clip
// coordinates (y up); records its calls with the size and whether the
// context was current.
class CProbeView : public COpenGLWidgetBase
{
public:
    explicit CProbeView(const C2DRectangle& rect)
    {
        SetPosition(C2DPoint(rect.x, rect.y));
        SetSize(C2DSize(rect.width, rect.height));
    }
    void SetupGL() override
    {
        const C2DSize size = GetSize();
        calls.push_back("setup " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                        (GetContext()->IsCurrent() ? "" : " not current"));
        GL::GL().Viewport(0, 0, size.width, size.height);
    }
    void PaintGL() override
    {
        calls.push_back(GetContext()->IsCurrent() ? "paint" : "paint not current");
        const auto& gl = GL::GL();
        gl.ClearColor(0.0f, 0.0f, 1.0f, 0.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Begin(GL_QUADS);
        // Half transparent: the picture must still come out opaque.
        gl.Color4f(1.0f, 0.0f, 0.0f, 0.5f);
        gl.Vertex3f(-1.0f, 0.0f, 0.0f);
        gl.Vertex3f(1.0f, 0.0f, 0.0f);
        gl.Vertex3f(1.0f, 1.0f, 0.0f);
        gl.Vertex3f(-1.0f, 1.0f, 0.0f);
        gl.End();
    }
    std::vector<std::string> calls;
};

class OpenGLViewTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ZarvoTest::PinOpenGLDriver();
    }
    void TearDown() override
    {
        GL::ForceOSMesaForTesting(false);
        GL::SetSampleLimitForTesting(-1);
        WidgetFixture::TearDown();
    }

    // The window's pixel at a point of the view (frame at 20, 10).
    uint32_t Pixel(int x, int y)
    {
        window->DisplayIfNeeded();
        return D::Headless::GetPixel(window, 20 + x, 10 + y);
    }

    // Upper half red, lower half blue, every pixel opaque.
    void ExpectProbePicture(int width, int height)
    {
        EXPECT_EQ(Pixel(2, 2), kGLRed);
        EXPECT_EQ(Pixel(width - 3, height / 2 - 2), kGLRed);
        EXPECT_EQ(Pixel(2, height / 2 + 2), kGLBlue);
        EXPECT_EQ(Pixel(width - 3, height - 3), kGLBlue);
        int transparent = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                transparent += (Pixel(x, y) >> 24) != 0xFF;
        EXPECT_EQ(transparent, 0);
    }
};

TEST_F(OpenGLViewTest, CreationReadsTheDriverTextsAndTheFirstDrawSetsUpBeforePainting)
{
    CProbeView view(C2DRectangle(20, 10, 120, 80));
    EXPECT_STREQ(view.GetVendor(), "");
    CreateIn(view);
    ASSERT_NE(view.GetContext(), nullptr);
    EXPECT_EQ(view.GetContext()->GetBackend(), GL::kBackendEGL);
    EXPECT_STRNE(view.GetVendor(), "");
    EXPECT_STRNE(view.GetRenderer(), "");
    EXPECT_STRNE(view.GetVersion(), "");
    EXPECT_TRUE(view.calls.empty());

    ExpectProbePicture(120, 80);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"setup 120x80", "paint"}));
    EXPECT_GE(view.GetContext()->GetDepthBits(), 24);

    // Another draw at the same size paints only; a new size sets up again.
    view.InvalidateAll();
    window->DisplayIfNeeded();
    view.SetSize(C2DSize(160, 60));
    window->DisplayIfNeeded();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"setup 120x80", "paint", "paint", "setup 160x60", "paint"}));
    ExpectProbePicture(160, 60);
}

TEST_F(OpenGLViewTest, AnEmptyViewDrawsNothing)
{
    for (const C2DSize size : {C2DSize(0, 50), C2DSize(50, 0)})
    {
        CProbeView view(C2DRectangle(20, 10, size.width, size.height));
        CreateIn(view);
        view.InvalidateAll();
        window->DisplayIfNeeded();
        EXPECT_TRUE(view.calls.empty()) << size.width << "x" << size.height;
        // Grown later, it draws.
        view.SetSize(C2DSize(40, 40));
        window->DisplayIfNeeded();
        EXPECT_EQ(view.calls, (std::vector<std::string>{"setup 40x40", "paint"}));
    }
}

TEST_F(OpenGLViewTest, MultisamplingAsksForFourThenTwoThenNone)
{
    struct SCase
    {
        int limit;
        std::vector<int> requests;
        int granted;
    };
    for (const SCase& c : {SCase{-1, {4}, 4}, SCase{3, {4, 2}, 2}, SCase{1, {4, 2, 0}, 0}})
    {
        GL::SetSampleLimitForTesting(c.limit);
        CProbeView view(C2DRectangle(20, 10, 64, 48));
        CreateIn(view);
        ExpectProbePicture(64, 48);
        EXPECT_EQ(GL::GetSampleRequestsForTesting(), c.requests) << "limit " << c.limit;
        EXPECT_EQ(view.GetContext()->GetSamples(), c.granted) << "limit " << c.limit;
        view.DestroyNative();
    }
}

// A context of the host's own, on the same thread, as a host that draws with
// OpenGL would have it.
class CHostContext
{
public:
    CHostContext()
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        eglInitialize(display, nullptr, nullptr);
        eglBindAPI(EGL_OPENGL_API);
        context = eglCreateContext(display, nullptr, EGL_NO_CONTEXT, nullptr);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    }
    ~CHostContext()
    {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        eglTerminate(display);
        eglReleaseThread();
    }
    bool IsCurrent() const { return eglGetCurrentContext() == context && eglGetCurrentDisplay() == display; }

    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

TEST_F(OpenGLViewTest, TheThreadsOwnContextSurvivesCreationDrawingAndTrackball)
{
    for (const bool osmesa : {false, true})
    {
        GL::ForceOSMesaForTesting(osmesa);
        CHostContext host;
        ASSERT_NE(host.context, EGL_NO_CONTEXT);
        ASSERT_TRUE(host.IsCurrent());

        COpenGLWidget view;
        view.SetPosition(C2DPoint(20, 10));
        view.SetSize(C2DSize(100, 100));
        // The scene's origin in front of the eye, as a skin places it.
        view.SetTranslationZ(-5.0f);
        CreateIn(view);
        EXPECT_TRUE(host.IsCurrent()) << "creation, osmesa " << osmesa;
        window->DisplayIfNeeded();
        EXPECT_TRUE(host.IsCurrent()) << "draw, osmesa " << osmesa;
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{70, 60});
        D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{90, 60});
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{90, 60});
        Pump();
        EXPECT_NE(view.GetRotationY(), 0.0f) << "the drag turned the scene, osmesa " << osmesa;
        EXPECT_TRUE(host.IsCurrent()) << "trackball, osmesa " << osmesa;
        // The host's context still draws: its own entry points answer.
        EXPECT_NE(glGetString(GL_VERSION), nullptr) << "osmesa " << osmesa;
        view.DestroyNative();
        EXPECT_TRUE(host.IsCurrent()) << "destruction, osmesa " << osmesa;
    }
}

TEST_F(OpenGLViewTest, ForcedOSMesaFallbackRendersTheSamePicture)
{
    GL::ForceOSMesaForTesting(true);
    CProbeView view(C2DRectangle(20, 10, 90, 70));
    CreateIn(view);
    ASSERT_NE(view.GetContext(), nullptr);
    EXPECT_EQ(view.GetContext()->GetBackend(), GL::kBackendOSMesa);
    EXPECT_STRNE(view.GetRenderer(), "");
    ExpectProbePicture(90, 70);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"setup 90x70", "paint"}));
}

TEST_F(OpenGLViewTest, ProjectionsMatchTheUtilityLibrary)
{
    CProbeView view(C2DRectangle(20, 10, 40, 30));
    CreateIn(view);
    ASSERT_TRUE(view.MakeCurrent());
    ASSERT_EQ(view.GetContext()->GetBackend(), GL::kBackendEGL);
    const auto& gl = GL::GL();
    struct SFrustum
    {
        double fov, aspect, zNear, zFar;
    };
    for (const SFrustum f : {SFrustum{45.0, 4.0 / 3.0, double(0.1f), 100.0}, SFrustum{60.0, 0.5, 1.0, 10.0}})
    {
        double ours[16];
        double theirs[16];
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        GL::Perspective(f.fov, f.aspect, f.zNear, f.zFar);
        gl.GetDoublev(GL_PROJECTION_MATRIX, ours);
        gl.LoadIdentity();
        gluPerspective(f.fov, f.aspect, f.zNear, f.zFar);
        gl.GetDoublev(GL_PROJECTION_MATRIX, theirs);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(ours[i], theirs[i], 1e-12) << i;

        const double model[16] = {0.9, 0.1, 0, 0, -0.1, 0.9, 0.2, 0, 0, -0.2, 1, 0, 0.3, -0.2, -4, 1};
        const int viewport[4] = {0, 0, 300, 200};
        const double points[][3] = {{0, 0, 0}, {0.5, -0.25, 1}, {-1, 1, -2}};
        for (const auto& p : points)
        {
            double a[3];
            double b[3];
            ASSERT_TRUE(GL::Project(p[0], p[1], p[2], model, ours, viewport, &a[0], &a[1], &a[2]));
            ASSERT_TRUE(gluProject(p[0], p[1], p[2], model, theirs, viewport, &b[0], &b[1], &b[2]));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(a[i], b[i], 1e-9);
            double back[3];
            double glu[3];
            ASSERT_TRUE(GL::Unproject(a[0], a[1], a[2], model, ours, viewport, &back[0], &back[1], &back[2]));
            ASSERT_TRUE(gluUnProject(b[0], b[1], b[2], model, theirs, viewport, &glu[0], &glu[1], &glu[2]));
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_NEAR(back[i], p[i], 1e-9);
                EXPECT_NEAR(back[i], glu[i], 1e-9);
            }
        }
    }
    // A singular matrix has no inverse.
    const double zero[16] = {};
    const int viewport[4] = {0, 0, 10, 10};
    double out[3];
    EXPECT_FALSE(GL::Unproject(1, 1, 0, zero, zero, viewport, &out[0], &out[1], &out[2]));
    view.DoneCurrent();
}

TEST_F(OpenGLViewTest, TheRenderersThreadsEndWithTheLastView)
{
    ASSERT_FALSE(GL::IsEGLDisplayHeld());
    const int before = CountProcessThreads();
    {
        CProbeView first(C2DRectangle(20, 10, 50, 40));
        CProbeView second(C2DRectangle(80, 10, 50, 40));
        CreateIn(first);
        CreateIn(second);
        window->DisplayIfNeeded();
        EXPECT_EQ(first.calls.size(), 2u);
        EXPECT_EQ(second.calls.size(), 2u);
        first.DestroyNative();
        EXPECT_TRUE(GL::IsEGLDisplayHeld());
    }
    EXPECT_FALSE(GL::IsEGLDisplayHeld());
    EXPECT_TRUE(ThreadCountBecomes(before)) << CountProcessThreads() << " threads, " << before << " before";
}

} // namespace
