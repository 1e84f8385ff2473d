#include "Zarvo/GUI/OpenGL/3DColorSurface.h"

#include "Platform/Display/OpenGL/Functions.h"

#include <algorithm>
#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Platform::Display::OpenGL::GL;

C3DColorSurface::C3DColorSurface(ISurfaceSource& surface) : m_viewer(surface)
{
    m_gradient.SetEndColor(m_high);
    m_gradient.SetStartColor(m_low);
    m_viewer.GetChangedEvent().AddListener(static_cast<Core::ICommand*>(&m_changeCommand));
}

C3DColorSurface::~C3DColorSurface()
{
    m_viewer.GetChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_changeCommand));
}

void C3DColorSurface::SetDrawStyle(int style)
{
    if (style == m_style)
        return;
    m_style = style;
    NotifyChanged();
}

void C3DColorSurface::SetLowColor(const Graphics::CColor& color)
{
    if (color == m_low)
        return;
    m_low = color;
    m_gradient.SetStartColor(color);
    NotifyChanged();
}

void C3DColorSurface::SetHighColor(const Graphics::CColor& color)
{
    if (color == m_high)
        return;
    m_high = color;
    m_gradient.SetEndColor(color);
    NotifyChanged();
}

C3DColorSurface::SSample C3DColorSurface::Sample(double x, double y) const
{
    SSample sample;
    sample.height = m_viewer.ValueAt(false, static_cast<float>(x), static_cast<float>(y));
    // The height keeps its place; its colour is that of the nearer end
    // beyond the gradient (and of the high end for NaN).
    float fraction = sample.height;
    if (std::isnan(fraction))
        fraction = 1.0f;
    else if (fraction < 0.0f)
        fraction = 0.0f;
    else if (fraction > 1.0f)
        fraction = 1.0f;
    m_gradient.ColorAt(fraction, sample.rgb);
    return sample;
}

void C3DColorSurface::Emit(double x, double y, const SSample& sample) const
{
    const auto& gl = GL();
    gl.Color4f(sample.rgb[0], sample.rgb[1], sample.rgb[2], GetOpacity());
    gl.Vertex3f(static_cast<float>(x), static_cast<float>(y), sample.height);
}

void C3DColorSurface::Draw()
{
    auto& xConfig = m_viewer.GetXViewerConfig();
    auto& yConfig = m_viewer.GetYViewerConfig();
    using GUI::OpenGL::kMax3DAxisPositions;
    const int nx = std::min(xConfig.GetPositionsCount(), kMax3DAxisPositions);
    const int ny = std::min(yConfig.GetPositionsCount(), kMax3DAxisPositions);
    int segments = 127;
    double xStep = 1.0f / 127.0f;
    if (nx != -1)
    {
        if (nx <= 1)
            return;
        segments = nx - 1;
        xStep = 1.0f / float(nx - 1);
    }
    int rows = 128;
    double yStep = 1.0f / 127.0f;
    if (ny != -1)
    {
        if (ny <= 1)
            return;
        rows = ny;
        yStep = 1.0f / float(ny - 1);
    }
    // The counts decide how many samples, the grid counts their spacing,
    // both held to kMax3DAxisPositions.
    const float gridX = std::min(xConfig.GetVisiblePositionsCount(), float(kMax3DAxisPositions));
    if (gridX > 1.0f)
        xStep = 1.0f / (gridX - 1.0f);
    const float gridY = std::min(yConfig.GetVisiblePositionsCount(), float(kMax3DAxisPositions));
    if (gridY > 1.0f)
        yStep = 1.0f / (gridY - 1.0f);

    const auto& gl = GL();
    gl.PolygonMode(GL_FRONT_AND_BACK, m_style == k3DDrawPoints      ? GL_POINT
                                      : m_style == k3DDrawWireframe ? GL_LINE
                                                                    : GL_FILL);
    gl.Begin(GL_QUADS);
    m_heights.resize(static_cast<size_t>(rows));
    m_colors.resize(static_cast<size_t>(rows) * 3);
    auto store = [this](int row, const SSample& sample) {
        m_heights[row] = sample.height;
        for (int k = 0; k < 3; ++k)
            m_colors[row * 3 + k] = sample.rgb[k];
    };
    auto cached = [this](int row) {
        SSample sample;
        sample.height = m_heights[row];
        for (int k = 0; k < 3; ++k)
            sample.rgb[k] = m_colors[row * 3 + k];
        return sample;
    };

    const double x0 = xConfig.GetRangeStartPosition(false);
    const double y0 = yConfig.GetRangeStartPosition(false);
    double y = y0;
    for (int row = 0; row < rows; ++row, y += yStep)
        store(row, Sample(x0, y));

    double xPrevious = x0;
    for (int column = 0; column < segments; ++column)
    {
        const double x = xPrevious + xStep;
        double yj = y0;
        // Row j of the previous column and of this one.
        SSample previousRow = cached(0);
        SSample currentRow = Sample(x, yj);
        store(0, currentRow);
        for (int row = 0; row + 1 < rows; ++row)
        {
            const double yNext = yj + yStep;
            const SSample c = Sample(x, yNext);
            const SSample d = cached(row + 1);
            Emit(xPrevious, yj, previousRow);
            Emit(x, yj, currentRow);
            Emit(x, yNext, c);
            Emit(xPrevious, yNext, d);
            store(row + 1, c);
            previousRow = d;
            currentRow = c;
            yj = yNext;
        }
        xPrevious = x;
    }
    gl.End();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
