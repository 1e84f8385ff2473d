// The OpenGL widget's camera and mouse handling, and the 3-D object viewer.

#include "OpenGLTestSupport.h"
#include "RecordingGL.h"

#include "Zarvo/GUI/OpenGL/3DObjectViewer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

namespace
{

using namespace ZarvoTest;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DSize;
using Zarvo::GUI::OpenGL::C3DCompositeObject;
using Zarvo::GUI::OpenGL::C3DObjectBase;
using Zarvo::GUI::OpenGL::CGUI3DObjectViewer;
using Zarvo::GUI::OpenGL::COpenGLWidget;

// Records which events were raised, by name, in order.
class CJournal
{
public:
    class CEntry : public Zarvo::Core::ICommand
    {
    public:
        CEntry(CJournal& journal, Zarvo::Core::IEventProvider& event, std::string name)
            : m_journal(journal), m_event(event), m_name(std::move(name))
        {
            m_event.AddListener(this);
        }
        ~CEntry() override { m_event.RemoveListener(static_cast<Zarvo::Core::ICommand*>(this)); }
        void Execute() override { m_journal.entries.push_back(m_name); }

    private:
        CJournal& m_journal;
        Zarvo::Core::IEventProvider& m_event;
        std::string m_name;
    };

    void Listen(Zarvo::Core::IEventProvider& event, const std::string& name)
    {
        m_entries.push_back(std::make_unique<CEntry>(*this, event, name));
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(entries);
        return taken;
    }
    void ListenToCamera(COpenGLWidget& widget)
    {
        Listen(widget.GetTranslationXEvent(), "tx");
        Listen(widget.GetTranslationYEvent(), "ty");
        Listen(widget.GetTranslationZEvent(), "tz");
        Listen(widget.GetRotationXEvent(), "rx");
        Listen(widget.GetRotationYEvent(), "ry");
        Listen(widget.GetRotationZEvent(), "rz");
        Listen(widget.GetCapture().GetCaptureStartedEvent(), "start");
        Listen(widget.GetCapture().GetCaptureEndedEvent(), "stop");
    }

    std::vector<std::string> entries;

private:
    std::vector<std::unique_ptr<CEntry>> m_entries;
};

using Log = std::vector<std::string>;

TEST(OpenGLWidget, CameraSettersCompareAndRaiseTheirAxisEvent)
{
    COpenGLWidget widget;
    CJournal journal;
    journal.ListenToCamera(widget);
    EXPECT_EQ(widget.GetTranslationX(), 0.0f);
    EXPECT_EQ(widget.GetScaleZ(), 1.0f);

    widget.SetRotationX(90.0f);
    EXPECT_NEAR(widget.GetRotationX(), 90.0f, 1e-4f);
    widget.SetRotationX(90.0f);
    widget.SetRotationZ(-30.0f);
    EXPECT_NEAR(widget.GetRotationZ(), -30.0f, 1e-4f);
    widget.SetTranslationY(0.5f);
    widget.SetTranslationY(0.5f);
    widget.SetScaleX(2.0f);
    EXPECT_EQ(widget.GetScaleX(), 2.0f);
    widget.SetDefaultTranslationZ(-3.0f);
    widget.SetDefaultRotationY(45.0f);
    EXPECT_EQ(journal.Take(), (Log{"rx", "rz", "ty"})) << "scales and defaults raise nothing";
    EXPECT_EQ(widget.GetTranslationZ(), 0.0f);
}

TEST(OpenGLWidget, TheWheelZoomsWithinItsRangeAsOneGesture)
{
    COpenGLWidget widget;
    CJournal journal;
    journal.ListenToCamera(widget);
    auto& target = widget.GetMouseTarget();

    target.OnMouseWheel(CFakeWheelEvent(1));
    EXPECT_FLOAT_EQ(widget.GetTranslationZ(), -0.3f);
    EXPECT_EQ(journal.Take(), (Log{"start", "tz", "stop"}));
    target.OnMouseWheel(CFakeWheelEvent(1, true));
    EXPECT_FLOAT_EQ(widget.GetTranslationZ(), -0.33f);
    target.OnMouseWheel(CFakeWheelEvent(-5));
    EXPECT_EQ(widget.GetTranslationZ(), 0.0f) << "stops at 0";
    journal.Take();
    target.OnMouseWheel(CFakeWheelEvent(-1));
    EXPECT_EQ(journal.Take(), (Log{"start", "stop"})) << "nothing changed at 0";
    target.OnMouseWheel(CFakeWheelEvent(100));
    EXPECT_EQ(widget.GetTranslationZ(), -10.0f);
    journal.Take();
    target.OnMouseWheel(CFakeWheelEvent(3));
    EXPECT_EQ(widget.GetTranslationZ(), -10.0f);
    EXPECT_EQ(journal.Take(), (Log{"start", "stop"}));
}

TEST(OpenGLWidget, RightClickRestoresTheDefaultsAndRaisesAllSixEvents)
{
    COpenGLWidget widget;
    widget.SetDefaultTranslationX(0.25f);
    widget.SetDefaultTranslationZ(-4.0f);
    widget.SetDefaultRotationX(30.0f);
    widget.SetRotationY(10.0f);
    widget.SetTranslationY(1.0f);
    CJournal journal;
    journal.ListenToCamera(widget);

    widget.GetMouseTarget().OnRightButtonDown(CFakeMouseEvent(5, 5, {}, {1}));
    EXPECT_EQ(widget.GetTranslationX(), 0.25f);
    EXPECT_EQ(widget.GetTranslationY(), 0.0f);
    EXPECT_EQ(widget.GetTranslationZ(), -4.0f);
    EXPECT_NEAR(widget.GetRotationX(), 30.0f, 1e-4f);
    EXPECT_EQ(widget.GetRotationY(), 0.0f);
    const Log all{"start", "tx", "ty", "tz", "rx", "ry", "rz", "stop"};
    EXPECT_EQ(journal.Take(), all);
    widget.GetMouseTarget().OnRightButtonDown(CFakeMouseEvent(5, 5, {}, {1}));
    EXPECT_EQ(journal.Take(), all) << "also when nothing changed";
}

TEST(OpenGLWidget, AnglesAndMatricesRoundTrip)
{
    struct SAngles
    {
        float a, b, c;
    };
    for (const SAngles angles : {SAngles{0.3f, -0.2f, 1.1f}, SAngles{-2.5f, 1.2f, 0.1f}, SAngles{0, 0, 0},
                                 SAngles{3.0f, -1.5f, -3.0f}})
    {
        float m[16];
        COpenGLWidget::AnglesToMatrix(angles.a, angles.b, angles.c, m);
        float a, b, c;
        COpenGLWidget::MatrixToAngles(m, a, b, c);
        EXPECT_NEAR(a, angles.a, 1e-4f);
        EXPECT_NEAR(b, angles.b, 1e-4f);
        EXPECT_NEAR(c, angles.c, 1e-4f);
    }
    // A quarter turn about z alone: Rz(-90 degrees), column-major.
    float m[16];
    COpenGLWidget::AnglesToMatrix(0.0f, 0.0f, float(M_PI / 2), m);
    const float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
    // At the poles the z angle is given up for 0.
    COpenGLWidget::AnglesToMatrix(0.4f, float(-M_PI / 2), 0.0f, m);
    m[8] = 1.0f;
    float a, b, c;
    COpenGLWidget::MatrixToAngles(m, a, b, c);
    EXPECT_EQ(c, 0.0f);
    EXPECT_NEAR(b, M_PI / 2, 1e-6);
}

// Near a 90-degree tilt a product of rotations can round the sine of the
// tilt just past 1: the angles stay finite, through every tilt.
TEST(OpenGLWidget, TiltsThroughAQuarterTurnInSmallStepsNeverGiveNaN)
{
    for (float sine : {std::nextafter(1.0f, 2.0f), std::nextafter(-1.0f, -2.0f), 1.0000005f})
    {
        float m[16];
        COpenGLWidget::AnglesToMatrix(0.3f, 1.5f, 0.2f, m);
        m[8] = sine;
        float a, b, c;
        COpenGLWidget::MatrixToAngles(m, a, b, c);
        EXPECT_TRUE(std::isfinite(a) && std::isfinite(b) && std::isfinite(c)) << sine;
        EXPECT_NEAR(std::fabs(b), M_PI / 2, 1e-6) << sine;
    }

    // Turned as a drag turns the view: a small rotation about an axis (as
    // glRotatef makes it, column-major) times the current rotation, read
    // back as angles after every step, for a few full turns through the
    // poles.
    auto rotation = [](float degrees, const float (&u)[3], float (&r)[16])
    {
        const float t = degrees * float(M_PI) / 180.0f;
        const float c = std::cos(t), s = std::sin(t), k = 1.0f - c;
        const float x = u[0], y = u[1], z = u[2];
        const float columns[16] = {x * x * k + c,     y * x * k + z * s, z * x * k - y * s, 0,
                                   x * y * k - z * s, y * y * k + c,     z * y * k + x * s, 0,
                                   x * z * k + y * s, y * z * k - x * s, z * z * k + c,     0,
                                   0,                 0,                 0,                 1};
        std::copy(std::begin(columns), std::end(columns), r);
    };
    const float axes[][3] = {{0.0f, 1.0f, 0.0f}, {0.6f, 0.8f, 0.0f}, {0.0f, 0.8f, 0.6f}};
    for (const auto& axis : axes)
        for (float step : {0.01f, 0.037f, 0.25f})
        {
            float a = 0.1f, b = 0.0f, c = -0.2f;
            float turn[16];
            rotation(step, axis, turn);
            const int steps = static_cast<int>(720.0f / step);
            int nan = 0;
            for (int i = 0; i < steps; ++i)
            {
                float current[16], composed[16];
                COpenGLWidget::AnglesToMatrix(a, b, c, current);
                for (int col = 0; col < 4; ++col)
                    for (int row = 0; row < 4; ++row)
                    {
                        float sum = 0.0f;
                        for (int k = 0; k < 4; ++k)
                            sum += turn[k * 4 + row] * current[col * 4 + k];
                        composed[col * 4 + row] = sum;
                    }
                COpenGLWidget::MatrixToAngles(composed, a, b, c);
                nan += !(std::isfinite(a) && std::isfinite(b) && std::isfinite(c));
                if (nan != 0)
                    break;
            }
            EXPECT_EQ(nan, 0) << "step " << step << " about (" << axis[0] << ", " << axis[1] << ", " << axis[2]
                              << ")";
        }
}

class OpenGLWidgetWindow : public GLWindowFixture
{
protected:
    // A widget of 100 x 100 at (10, 10) with the scene 5 units away, drawn
    // once so that its projection is set.
    void Make(COpenGLWidget& widget)
    {
        widget.SetPosition(C2DPoint(10, 10));
        widget.SetSize(C2DSize(100, 100));
        widget.SetTranslationZ(-5.0f);
        ASSERT_TRUE(widget.Create(parent));
        window->DisplayIfNeeded();
    }
};

TEST_F(OpenGLWidgetWindow, DragsTurnTheSceneOrPanWithControlOrBothButtons)
{
    COpenGLWidget widget;
    Make(widget);
    CJournal journal;
    journal.ListenToCamera(widget);
    auto& target = widget.GetMouseTarget();

    // Across the middle: a turn about the y axis.
    target.OnLeftButtonDown(CFakeMouseEvent(50, 50));
    target.OnMouseMove(CFakeMouseEvent(60, 50));
    EXPECT_EQ(journal.Take(), (Log{"start", "rx", "ry", "rz"}));
    // The trackball turns by asin(10 x 2 / 99); the angles are those of the
    // inverse rotation.
    EXPECT_NEAR(widget.GetRotationY(), -std::asin(20.0 / 99.0) * 180.0 / M_PI, 1e-3);
    EXPECT_NEAR(widget.GetRotationX(), 0.0f, 1e-3f);
    EXPECT_EQ(widget.GetTranslationX(), 0.0f);
    target.OnLeftButtonUp(CFakeMouseEvent(60, 50, {}, {}));
    EXPECT_EQ(journal.Take(), (Log{"stop"}));
    target.OnMouseMove(CFakeMouseEvent(80, 80, {}, {}));
    EXPECT_TRUE(journal.Take().empty()) << "no drag after the release";

    // 10 pixels at 5 units with a 45 degree field of view over 100 pixels.
    const float perPixel = float(2.0 * 5.0 * std::tan(M_PI / 8.0) / 100.0);
    const float rotationY = widget.GetRotationY();
    struct SPan
    {
        std::vector<int> modifiers;
        std::vector<int> buttons;
    };
    for (const SPan& pan : {SPan{{Zarvo::GUI::kModifierControl}, {0}}, SPan{{}, {0, 1}}})
    {
        const float x = widget.GetTranslationX();
        const float y = widget.GetTranslationY();
        target.OnLeftButtonDown(CFakeMouseEvent(40, 40));
        target.OnMouseMove(CFakeMouseEvent(50, 50, pan.modifiers, pan.buttons));
        target.OnLeftButtonUp(CFakeMouseEvent(50, 50, {}, {}));
        EXPECT_NEAR(widget.GetTranslationX() - x, 10 * perPixel, 1e-3f);
        EXPECT_NEAR(widget.GetTranslationY() - y, -10 * perPixel, 1e-3f) << "down on the screen";
        EXPECT_EQ(widget.GetRotationY(), rotationY);
        EXPECT_EQ(journal.Take(), (Log{"start", "tx", "ty", "stop"}));
    }

    // Parallel trackball vectors: nothing turns.
    target.OnLeftButtonDown(CFakeMouseEvent(50, 50));
    target.OnMouseMove(CFakeMouseEvent(50, 50));
    target.OnLeftButtonUp(CFakeMouseEvent(50, 50, {}, {}));
    EXPECT_EQ(journal.Take(), (Log{"start", "stop"}));
}

TEST_F(OpenGLWidgetWindow, AnOriginInTheEyesPlaneTurnsAboutTheCentre)
{
    COpenGLWidget widget;
    Make(widget);
    widget.SetTranslationZ(0.0f);
    window->DisplayIfNeeded();
    widget.GetMouseTarget().OnLeftButtonDown(CFakeMouseEvent(50, 50));
    widget.GetMouseTarget().OnMouseMove(CFakeMouseEvent(60, 50));
    EXPECT_NEAR(widget.GetRotationY(), -std::asin(20.0 / 99.0) * 180.0 / M_PI, 1e-3);
    EXPECT_NEAR(widget.GetRotationX(), 0.0f, 1e-3f);
    EXPECT_NEAR(widget.GetRotationZ(), 0.0f, 1e-3f);
}

TEST_F(OpenGLWidgetWindow, AWidgetOnePixelHighIgnoresDrags)
{
    COpenGLWidget widget;
    Make(widget);
    widget.SetSize(C2DSize(100, 1));
    CJournal journal;
    journal.ListenToCamera(widget);
    widget.GetMouseTarget().OnLeftButtonDown(CFakeMouseEvent(50, 0));
    widget.GetMouseTarget().OnMouseMove(CFakeMouseEvent(90, 0));
    EXPECT_EQ(journal.Take(), (Log{"start"}));
}

// A tagged object that counts its drawings and notes its end.
class CCountingObject : public C3DObjectBase
{
public:
    explicit CCountingObject(bool* ended) : m_ended(ended) {}
    ~CCountingObject() override { *m_ended = true; }
    void Draw() override { ++draws; }
    int draws = 0;

private:
    bool* m_ended;
};

TEST_F(OpenGLWidgetWindow, TheViewerRedrawsOnTreeChangesAndDeletesItsTree)
{
    bool rootEnded = false;
    bool childEnded = false;
    auto* root = new CCountingObject(&rootEnded);
    auto* child = new CCountingObject(&childEnded);
    root->AddChild(child);
    {
        CGUI3DObjectViewer viewer(root);
        viewer.SetPosition(C2DPoint(10, 10));
        viewer.SetSize(C2DSize(60, 40));
        ASSERT_TRUE(viewer.Create(parent));
        window->DisplayIfNeeded();
        EXPECT_EQ(root->draws, 1);
        EXPECT_EQ(child->draws, 1);
        window->DisplayIfNeeded();
        EXPECT_EQ(root->draws, 1) << "nothing changed";

        child->SetOpacity(0.5f);
        window->DisplayIfNeeded();
        EXPECT_EQ(root->draws, 2);
        child->SetVisible(false);
        window->DisplayIfNeeded();
        EXPECT_EQ(root->draws, 3);
        EXPECT_EQ(child->draws, 2);
        child->SetOpacity(0.25f);
        window->DisplayIfNeeded();
        EXPECT_EQ(root->draws, 3) << "an invisible object's change does not climb";

        viewer.SetScaleY(2.0f);
        window->DisplayIfNeeded();
        EXPECT_EQ(root->draws, 4) << "the camera redraws";
        root->SetVisible(false);
        window->DisplayIfNeeded();
        EXPECT_EQ(root->draws, 4) << "an invisible root is not rendered";
    }
    EXPECT_TRUE(rootEnded);
    EXPECT_TRUE(childEnded);
}

TEST(OpenGLWidget, PaintSetsTheCameraAndDrawsTheScene)
{
    CRecordingGL gl;
    bool ended = false;
    CGUI3DObjectViewer viewer(new CCountingObject(&ended));
    viewer.SetSize(C2DSize(200, 100));
    viewer.SetTranslationZ(-3.0f);
    viewer.SetScaleX(2.0f);
    viewer.SetupGL();
    const std::vector<SGLCall> viewports = gl.Only("glViewport");
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(viewports[0].args, (std::vector<double>{0, 0, 200, 100}));
    const std::vector<SGLCall> projection = gl.Only("glMultMatrixd");
    ASSERT_EQ(projection.size(), 1u);
    EXPECT_NEAR(projection[0].args.size(), 1u, 0) << "the perspective goes through the table";
    gl.Clear();
    viewer.PaintGL();
    const Log names = CRecordingGL::Names();
    const Log expected{"glClear",   "glMatrixMode", "glPushMatrix",  "glLoadIdentity", "glTranslatef", "glMultMatrixf",
                       "glScalef", "glPushMatrix", "glTranslatef", "glPopMatrix",    "glPopMatrix"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(gl.Only("glTranslatef")[0].args, (std::vector<double>{0, 0, -3}));
    EXPECT_EQ(gl.Only("glScalef")[0].args, (std::vector<double>{2, 1, 1}));
}

} // namespace
