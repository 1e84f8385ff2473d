#include "Zarvo/GUI/OpenGL/3DGrid.h"

#include "Platform/Display/OpenGL/Functions.h"

#include <algorithm>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Platform::Display::OpenGL::GL;

namespace
{

struct SAxis
{
    double step;
    double origin;
    double lo;
    double hi;
};

using GUI::OpenGL::kMax3DAxisPositions;

// Every grid value of the axis: from the origin up to the end, then from one
// step below the origin down to the start (a quarter step of slack each way);
// at most kMax3DAxisPositions values each way, whatever the range.
template <class F>
void ForEachGridValue(const SAxis& axis, F emit)
{
    int count = 0;
    for (double u = axis.origin; u < axis.hi + axis.step / 4.0 && count < kMax3DAxisPositions; u += axis.step)
    {
        emit(u);
        ++count;
    }
    count = 0;
    for (double u = axis.origin - axis.step; u > axis.lo - axis.step / 4.0 && count < kMax3DAxisPositions;
         u -= axis.step)
    {
        emit(u);
        ++count;
    }
}

} // namespace

C3DGrid::C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y,
                 const Objects::IConstParamInfo& z)
    : m_x(x), m_y(y), m_z(z)
{
    for (Controls::CParamViewerConfig* config : {&m_x, &m_y, &m_z})
        config->GetConfigChangedEvent().AddListener(static_cast<Core::ICommand*>(&m_changeCommand));
}

C3DGrid::~C3DGrid()
{
    for (Controls::CParamViewerConfig* config : {&m_x, &m_y, &m_z})
        config->GetConfigChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_changeCommand));
}

void C3DGrid::Draw()
{
    Controls::CParamViewerConfig* configs[3] = {&m_x, &m_y, &m_z};
    SAxis axes[3];
    int counts[3];
    for (int i = 0; i < 3; ++i)
    {
        counts[i] = std::min(configs[i]->GetPositionsCount(), kMax3DAxisPositions);
        if (counts[i] == -1)
            counts[i] = 11;
        if (counts[i] <= 1)
            return;
    }
    for (int i = 0; i < 3; ++i)
    {
        const float grid = std::min(configs[i]->GetVisiblePositionsCount(), float(kMax3DAxisPositions));
        axes[i].step = grid > 1.0f ? double(1.0f / (grid - 1.0f)) : 1.0 / (counts[i] - 1);
        axes[i].origin = configs[i]->GetDefaultPosition(false);
        axes[i].lo = configs[i]->GetRangeStartPosition(false);
        axes[i].hi = configs[i]->GetRangeEndPosition(false);
    }
    const auto& gl = GL();
    const SAxis& x = axes[0];
    const SAxis& y = axes[1];
    const SAxis& z = axes[2];
    auto vertex = [&gl](double vx, double vy, double vz) {
        gl.Vertex3f(static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vz));
    };
    const float scale = 1.0f / 255.0f;
    gl.Color4f(m_color.red * scale, m_color.green * scale, m_color.blue * scale, GetOpacity());
    gl.Begin(GL_LINES);
    ForEachGridValue(x, [&](double u) {
        vertex(u, y.lo, z.origin);
        vertex(u, y.hi, z.origin);
        vertex(u, y.origin, z.lo);
        vertex(u, y.origin, z.hi);
    });
    ForEachGridValue(y, [&](double v) {
        vertex(x.lo, v, z.origin);
        vertex(x.hi, v, z.origin);
        vertex(x.origin, v, z.lo);
        vertex(x.origin, v, z.hi);
    });
    ForEachGridValue(z, [&](double w) {
        vertex(x.origin, y.lo, w);
        vertex(x.origin, y.hi, w);
        vertex(x.lo, y.origin, w);
        vertex(x.hi, y.origin, w);
    });
    gl.End();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
