#include "Zarvo/GUI/OpenGL/3DXYZCurves.h"

#include "Platform/Display/OpenGL/Functions.h"

#include <algorithm>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Platform::Display::OpenGL::GL;

C3DXYZCurves::C3DXYZCurves(Objects::IConstCaptureCurve& x, Objects::IConstCaptureCurve& y) : m_x(x), m_y(y)
{
    m_x.GetChangedEvent().AddListener(static_cast<Core::ICommand*>(&m_changeCommand));
    m_y.GetChangedEvent().AddListener(static_cast<Core::ICommand*>(&m_changeCommand));
}

C3DXYZCurves::~C3DXYZCurves()
{
    m_x.GetChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_changeCommand));
    m_y.GetChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_changeCommand));
}

void C3DXYZCurves::SetResolution(int resolution)
{
    resolution = std::min(resolution, kMaxResolution);
    if (resolution == m_resolution)
        return;
    m_resolution = resolution;
    NotifyChanged();
}

void C3DXYZCurves::SetColor(const Graphics::CColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    NotifyChanged();
}

void C3DXYZCurves::Draw()
{
    const int count = m_resolution;
    if (count <= 1)
        return;
    const float s1 = m_x.GetXViewerConfig().GetRangeStartPosition(false);
    const float s2 = m_y.GetXViewerConfig().GetRangeStartPosition(false);
    const float d1 = (m_x.GetXViewerConfig().GetRangeEndPosition(false) - s1) / float(count - 1);
    const float d2 = (m_y.GetXViewerConfig().GetRangeEndPosition(false) - s2) / float(count - 1);
    const auto& gl = GL();
    const float scale = 1.0f / 255.0f;
    const float r = m_color.red * scale;
    const float g = m_color.green * scale;
    const float b = m_color.blue * scale;

    // The curve: every segment on its own, inner points sent twice.
    gl.Color4f(r, g, b, GetOpacity());
    gl.Begin(GL_LINES);
    float t1 = s1;
    float t2 = s2;
    float px = m_x.ValueAt(false, t1);
    float py = m_y.ValueAt(false, t2);
    float pz = (t1 + t2) * 0.5f;
    for (int i = 1; i < count; ++i)
    {
        t1 += d1;
        t2 += d2;
        gl.Vertex3f(px, py, pz);
        px = m_x.ValueAt(false, t1);
        py = m_y.ValueAt(false, t2);
        pz = (t1 + t2) * 0.5f;
        gl.Vertex3f(px, py, pz);
    }
    gl.End();

    // The ribbon to the axis line: quads (axis, previous, current, axis).
    const float a1 = m_x.GetYViewerConfig().GetDefaultPosition(false);
    const float a2 = m_y.GetYViewerConfig().GetDefaultPosition(false);
    gl.Color4f(r, g, b, GetOpacity() * 0.5f);
    gl.Begin(GL_QUADS);
    t1 = s1;
    t2 = s2;
    float z = (t1 + t2) * 0.5f;
    gl.Vertex3f(a1, a2, z);
    gl.Vertex3f(m_x.ValueAt(false, t1), m_y.ValueAt(false, t2), z);
    for (int i = 1; i < count; ++i)
    {
        t1 += d1;
        t2 += d2;
        z = (t1 + t2) * 0.5f;
        const float x = m_x.ValueAt(false, t1);
        const float y = m_y.ValueAt(false, t2);
        gl.Vertex3f(x, y, z);
        gl.Vertex3f(a1, a2, z);
        gl.Vertex3f(a1, a2, z);
        gl.Vertex3f(x, y, z);
    }
    gl.End();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
