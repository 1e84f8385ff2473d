#include "Zarvo/GUI/OpenGL/OpenGLWidget.h"

#include "Platform/Display/OpenGL/Functions.h"
#include "Platform/Display/OpenGL/Projection.h"

#include <algorithm>
#include <cmath>

namespace Zarvo
{
namespace GUI
{
namespace OpenGL
{

namespace P = Platform::Display::OpenGL;
using P::GL;

namespace
{

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kOneOverPi = 0.3183098861837907;
constexpr float kTiny = 4.37114e-5f;

// out = a x b for column-major 4 x 4 matrices.
void Multiply(const float a[16], const float b[16], float out[16])
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    }
}

} // namespace

// ---- Mouse target -------------------------------------------------------------

COpenGLWidget::CMouseTarget::CMouseTarget(COpenGLWidget& widget)
    : GUI::CMouseTarget(&widget.CWidget::GetMouseTarget()), m_widget(widget)
{
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    m_widget.m_capture.StartCapture();
    m_lastPosition = event.GetPosition();
    m_dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&)
{
    m_dragging = false;
    m_widget.m_capture.StopCapture();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&)
{
    m_widget.m_capture.StartCapture();
    m_widget.ResetView();
    m_widget.m_capture.StopCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    m_widget.m_capture.StartCapture();
    const float step = event.IsModifierDown(kModifierShift) ? 0.03f : 0.3f;
    const float z = std::clamp(m_widget.m_translation[2] - static_cast<float>(event.GetDelta()) * step, -10.0f, 0.0f);
    m_widget.SetTranslation(2, z);
    m_widget.m_capture.StopCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    if (!m_dragging)
        return;
    const Core::C2DPoint p = event.GetPosition();
    const Core::C2DSize size = m_widget.GetSize();
    if (size.width > 1 && size.height > 1 && m_widget.MakeCurrent())
    {
        const auto& gl = GL();
        int viewport[4] = {0, 0, 0, 0};
        double projection[16] = {};
        gl.GetIntegerv(GL_VIEWPORT, viewport);
        gl.GetDoublev(GL_PROJECTION_MATRIX, projection);
        if (event.IsModifierDown(kModifierControl) || (event.IsButtonDown(0) && event.IsButtonDown(1)))
        {
            // The context is not needed for the pan itself.
            m_widget.DoneCurrent();
            const C3DPoint q0 = m_widget.UnprojectToPlane(m_lastPosition, projection, viewport);
            const C3DPoint q1 = m_widget.UnprojectToPlane(p, projection, viewport);
            m_widget.SetTranslation(0, m_widget.m_translation[0] + q1.x - q0.x);
            m_widget.SetTranslation(1, m_widget.m_translation[1] + q0.y - q1.y);
        }
        else
        {
            static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            // A scene origin in the plane of the eye has no window position:
            // the trackball then turns about the widget's centre.
            double wx = size.width * 0.5;
            double wy = size.height * 0.5;
            double wz = 0.0;
            if (!P::Project(m_widget.m_translation[0], m_widget.m_translation[1], m_widget.m_translation[2],
                            kIdentity, projection, viewport, &wx, &wy, &wz))
            {
                wx = size.width * 0.5;
                wy = size.height * 0.5;
            }
            const float cx = static_cast<float>(wx);
            const float cy = static_cast<float>(size.height - wy);
            float s0[3];
            float s1[3];
            m_widget.MapToSphere(m_lastPosition, cx, cy, s0);
            m_widget.MapToSphere(p, cx, cy, s1);
            const float d = std::clamp(s0[0] * s1[0] + s0[1] * s1[1] + s0[2] * s1[2], -1.0f, 1.0f);
            const float angle = static_cast<float>(std::acos(d) * 180.0 / M_PI);
            const float axis[3] = {s0[1] * s1[2] - s0[2] * s1[1], s0[2] * s1[0] - s0[0] * s1[2],
                                   s0[0] * s1[1] - s0[1] * s1[0]};
            const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
            bool rotated = false;
            if (length > kTiny)
            {
                float current[16];
                AnglesToMatrix(m_widget.m_rotation[0], m_widget.m_rotation[1], m_widget.m_rotation[2], current);
                float composed[16];
                gl.MatrixMode(GL_MODELVIEW);
                gl.PushMatrix();
                gl.LoadIdentity();
                gl.Rotatef(angle, axis[0] / length, axis[1] / length, axis[2] / length);
                gl.MultMatrixf(current);
                gl.GetFloatv(GL_MODELVIEW_MATRIX, composed);
                gl.PopMatrix();
                MatrixToAngles(composed, m_widget.m_rotation[0], m_widget.m_rotation[1], m_widget.m_rotation[2]);
                rotated = true;
            }
            m_widget.DoneCurrent();
            if (rotated)
            {
                m_widget.InvalidateAll();
                m_widget.m_events[3].Notify();
                m_widget.m_events[4].Notify();
                m_widget.m_events[5].Notify();
            }
        }
    }
    m_lastPosition = p;
}

// ---- Widget -------------------------------------------------------------------

COpenGLWidget::COpenGLWidget() : m_mouseTarget(*this) {}

COpenGLWidget::~COpenGLWidget() = default;

void COpenGLWidget::SetTranslation(int axis, float value)
{
    if (value == m_translation[axis])
        return;
    m_translation[axis] = value;
    InvalidateAll();
    m_events[axis].Notify();
}

void COpenGLWidget::SetRotation(int axis, float degrees)
{
    const float radians = static_cast<float>(degrees * kDegreesToRadians);
    if (radians == m_rotation[axis])
        return;
    m_rotation[axis] = radians;
    InvalidateAll();
    m_events[3 + axis].Notify();
}

void COpenGLWidget::SetScale(int axis, float value)
{
    if (value == m_scale[axis])
        return;
    m_scale[axis] = value;
    InvalidateAll();
}

void COpenGLWidget::SetTranslationX(float value) { SetTranslation(0, value); }
void COpenGLWidget::SetTranslationY(float value) { SetTranslation(1, value); }
void COpenGLWidget::SetTranslationZ(float value) { SetTranslation(2, value); }
void COpenGLWidget::SetRotationX(float degrees) { SetRotation(0, degrees); }
void COpenGLWidget::SetRotationY(float degrees) { SetRotation(1, degrees); }
void COpenGLWidget::SetRotationZ(float degrees) { SetRotation(2, degrees); }
float COpenGLWidget::GetRotationX() const { return static_cast<float>(180.0 * m_rotation[0] * kOneOverPi); }
float COpenGLWidget::GetRotationY() const { return static_cast<float>(180.0 * m_rotation[1] * kOneOverPi); }
float COpenGLWidget::GetRotationZ() const { return static_cast<float>(180.0 * m_rotation[2] * kOneOverPi); }
void COpenGLWidget::SetScaleX(float value) { SetScale(0, value); }
void COpenGLWidget::SetScaleY(float value) { SetScale(1, value); }
void COpenGLWidget::SetScaleZ(float value) { SetScale(2, value); }

void COpenGLWidget::SetDefaultRotationX(float degrees)
{
    m_defaultRotation[0] = static_cast<float>(degrees * kDegreesToRadians);
}

void COpenGLWidget::SetDefaultRotationY(float degrees)
{
    m_defaultRotation[1] = static_cast<float>(degrees * kDegreesToRadians);
}

void COpenGLWidget::SetDefaultRotationZ(float degrees)
{
    m_defaultRotation[2] = static_cast<float>(degrees * kDegreesToRadians);
}

void COpenGLWidget::ResetView()
{
    for (int axis = 0; axis < 3; ++axis)
    {
        m_rotation[axis] = m_defaultRotation[axis];
        m_translation[axis] = m_defaultTranslation[axis];
    }
    InvalidateAll();
    for (Core::CEventProvider& event : m_events)
        event.Notify();
}

void COpenGLWidget::SetupGL()
{
    const auto& gl = GL();
    const Core::C2DSize size = GetSize();
    gl.Viewport(0, 0, size.width, size.height);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    P::Perspective(45.0, static_cast<float>(size.width) / static_cast<float>(size.height), double(0.1f), 100.0);
    gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.ClearDepth(1.0);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.ShadeModel(GL_SMOOTH);
    gl.Enable(GL_LINE_SMOOTH);
    gl.Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl.Enable(GL_POINT_SMOOTH);
    gl.Hint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    gl.Enable(GL_POLYGON_SMOOTH);
    gl.Hint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    gl.Enable(GL_MULTISAMPLE);
}

void COpenGLWidget::PaintGL()
{
    const auto& gl = GL();
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.Translatef(m_translation[0], m_translation[1], m_translation[2]);
    float rotation[16];
    AnglesToMatrix(m_rotation[0], m_rotation[1], m_rotation[2], rotation);
    gl.MultMatrixf(rotation);
    gl.Scalef(m_scale[0], m_scale[1], m_scale[2]);
    DrawScene();
    gl.PopMatrix();
}

void COpenGLWidget::DrawScene()
{
    // A demonstration: a shaded pyramid on the left, a cube on the right.
    const auto& gl = GL();
    gl.PushMatrix();
    gl.Translatef(-1.5f, 0.0f, 0.0f);
    gl.Begin(GL_TRIANGLES);
    const float apex[3] = {0.0f, 1.0f, 0.0f};
    const float base[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
    for (int i = 0; i < 4; ++i)
    {
        gl.Color3f(1.0f, 0.0f, 0.0f);
        gl.Vertex3f(apex[0], apex[1], apex[2]);
        gl.Color3f(0.0f, 1.0f, 0.0f);
        gl.Vertex3f(base[i][0], base[i][1], base[i][2]);
        gl.Color3f(0.0f, 0.0f, 1.0f);
        gl.Vertex3f(base[(i + 1) % 4][0], base[(i + 1) % 4][1], base[(i + 1) % 4][2]);
    }
    gl.End();
    gl.PopMatrix();

    gl.PushMatrix();
    gl.Translatef(1.5f, 0.0f, 0.0f);
    gl.Begin(GL_QUADS);
    // Each face: its colour and its four corners.
    static const float colors[6][3] = {{0, 1, 0}, {1, 0.5f, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}};
    static const float corners[6][4][3] = {
        {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},     {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
        {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}};
    for (int face = 0; face < 6; ++face)
    {
        gl.Color3f(colors[face][0], colors[face][1], colors[face][2]);
        for (int corner = 0; corner < 4; ++corner)
            gl.Vertex3f(corners[face][corner][0], corners[face][corner][1], corners[face][corner][2]);
    }
    gl.End();
    gl.PopMatrix();
}

void COpenGLWidget::AnglesToMatrix(float a, float b, float c, float matrix[16])
{
    // Right-handed rotations by the negated angles, column-major.
    const float ca = std::cos(-a), sa = std::sin(-a);
    const float cb = std::cos(-b), sb = std::sin(-b);
    const float cc = std::cos(-c), sc = std::sin(-c);
    const float rx[16] = {1, 0, 0, 0, 0, ca, sa, 0, 0, -sa, ca, 0, 0, 0, 0, 1};
    const float ry[16] = {cb, 0, -sb, 0, 0, 1, 0, 0, sb, 0, cb, 0, 0, 0, 0, 1};
    const float rz[16] = {cc, sc, 0, 0, -sc, cc, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float xy[16];
    Multiply(rx, ry, xy);
    Multiply(xy, rz, matrix);
}

void COpenGLWidget::MatrixToAngles(const float m[16], float& a, float& b, float& c)
{
    if (m[8] != -1.0f && m[8] != 1.0f)
    {
        // Rounding in a product of rotations can put the sine just past 1
        // near a 90-degree tilt: held to [-1, 1], asin gives the tilt and
        // never a NaN that the angles would keep.
        b = -std::asin(std::clamp(m[8], -1.0f, 1.0f));
        const float s = std::cos(b) >= 0.0f ? 1.0f : -1.0f;
        a = std::atan2(s * m[9], s * m[10]);
        c = std::atan2(s * m[4], s * m[0]);
    }
    else
    {
        c = 0.0f;
        b = static_cast<float>(m[8] * M_PI / 2.0);
        a = std::atan2(m[1], m[2]);
    }
}

C3DPoint COpenGLWidget::UnprojectToPlane(const Core::C2DPoint& point, const double projection[16],
                                         const int viewport[4]) const
{
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float z = m_translation[2];
    double n[3] = {0, 0, 0};
    double f[3] = {0, 0, 0};
    const bool nearOk = P::Unproject(point.x, point.y, 0.0, kIdentity, projection, viewport, &n[0], &n[1], &n[2]);
    const bool farOk = P::Unproject(point.x, point.y, 1.0, kIdentity, projection, viewport, &f[0], &f[1], &f[2]);
    if (!nearOk || !farOk || n[2] == f[2])
        return C3DPoint(0.0f, 0.0f, z);
    const float t = static_cast<float>((n[2] - z) / (n[2] - f[2]));
    return C3DPoint(static_cast<float>(n[0] + t * (f[0] - n[0])), static_cast<float>(n[1] + t * (f[1] - n[1])), z);
}

void COpenGLWidget::MapToSphere(const Core::C2DPoint& point, float cx, float cy, float out[3]) const
{
    const Core::C2DSize size = GetSize();
    const float x = (static_cast<float>(point.x) - cx) * 2.0f / static_cast<float>(size.width - 1);
    const float y = (static_cast<float>(point.y) - cy) * -2.0f / static_cast<float>(size.height - 1);
    const float t = 1.0f - x * x - y * y;
    const float z = t > 0.0f ? std::sqrt(t) : 0.0f;
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > kTiny)
    {
        out[0] = x / length;
        out[1] = y / length;
        out[2] = z / length;
    }
    else
        out[0] = out[1] = out[2] = 0.0f;
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zarvo
