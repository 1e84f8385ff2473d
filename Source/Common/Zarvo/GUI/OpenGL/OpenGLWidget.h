#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Capture.h"
#include "Zarvo/GUI/OpenGL/3DObject.h"
#include "Zarvo/GUI/OpenGL/OpenGLWidgetBase.h"

// The 3-D view with a camera: a perspective projection, a translation, three
// rotation angles and three scale factors. The mouse turns the scene (a
// virtual trackball), pans it (Control, or both buttons), zooms it (wheel)
// and resets it (right button). Every manipulation is one gesture of the
// capture, so that the published camera values see it as such.
namespace Zarvo
{
namespace GUI
{
namespace OpenGL
{

class COpenGLWidget : public COpenGLWidgetBase
{
public:
    class CMouseTarget : public GUI::CMouseTarget
    {
    public:
        explicit CMouseTarget(COpenGLWidget& widget);

        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;

    private:
        bool m_dragging = false;
        Core::C2DPoint m_lastPosition;
        COpenGLWidget& m_widget;
    };

    COpenGLWidget();
    ~COpenGLWidget() override;

    void SetTranslationX(float value);
    void SetTranslationY(float value);
    void SetTranslationZ(float value);
    float GetTranslationX() const { return m_translation[0]; }
    float GetTranslationY() const { return m_translation[1]; }
    float GetTranslationZ() const { return m_translation[2]; }
    // Degrees.
    void SetRotationX(float degrees);
    void SetRotationY(float degrees);
    void SetRotationZ(float degrees);
    float GetRotationX() const;
    float GetRotationY() const;
    float GetRotationZ() const;
    void SetScaleX(float value);
    void SetScaleY(float value);
    void SetScaleZ(float value);
    float GetScaleX() const { return m_scale[0]; }
    float GetScaleY() const { return m_scale[1]; }
    float GetScaleZ() const { return m_scale[2]; }
    void SetDefaultTranslationX(float value) { m_defaultTranslation[0] = value; }
    void SetDefaultTranslationY(float value) { m_defaultTranslation[1] = value; }
    void SetDefaultTranslationZ(float value) { m_defaultTranslation[2] = value; }
    void SetDefaultRotationX(float degrees);
    void SetDefaultRotationY(float degrees);
    void SetDefaultRotationZ(float degrees);
    // The default camera returns, the widget redraws and all six events are
    // raised, also when nothing changed.
    void ResetView();

    Core::IEventProvider& GetTranslationXEvent() { return m_events[0]; }
    Core::IEventProvider& GetTranslationYEvent() { return m_events[1]; }
    Core::IEventProvider& GetTranslationZEvent() { return m_events[2]; }
    Core::IEventProvider& GetRotationXEvent() { return m_events[3]; }
    Core::IEventProvider& GetRotationYEvent() { return m_events[4]; }
    Core::IEventProvider& GetRotationZEvent() { return m_events[5]; }
    Core::CCapture& GetCapture() { return m_capture; }

    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    void SetupGL() override;
    void PaintGL() override;
    // The scene, drawn in the camera's space.
    virtual void DrawScene();

    // The rotation matrix Rx(-a) Ry(-b) Rz(-c) (radians), column-major, and
    // the angles back from such a matrix.
    static void AnglesToMatrix(float a, float b, float c, float matrix[16]);
    static void MatrixToAngles(const float matrix[16], float& a, float& b, float& c);

private:
    void SetTranslation(int axis, float value);
    void SetRotation(int axis, float degrees);
    void SetScale(int axis, float value);
    // A window point to the plane z = translation z through the projection.
    C3DPoint UnprojectToPlane(const Core::C2DPoint& point, const double projection[16],
                                     const int viewport[4]) const;
    void MapToSphere(const Core::C2DPoint& point, float cx, float cy, float out[3]) const;

    float m_translation[3] = {0.0f, 0.0f, 0.0f};
    float m_defaultTranslation[3] = {0.0f, 0.0f, 0.0f};
    float m_scale[3] = {1.0f, 1.0f, 1.0f};
    float m_rotation[3] = {0.0f, 0.0f, 0.0f};
    float m_defaultRotation[3] = {0.0f, 0.0f, 0.0f};
    CMouseTarget m_mouseTarget;
    Core::CEventProvider m_events[6];
    Core::CCapture m_capture;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Zarvo
