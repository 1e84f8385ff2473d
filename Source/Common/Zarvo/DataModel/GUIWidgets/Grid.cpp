#include "Zarvo/DataModel/GUIWidgets/Grid.h"

#include <algorithm>
#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Graphics::CColor;
using Graphics::IDrawSurface;

// The lines of one axis in one drawing: main lines `step` apart in
// positions, anchored on `origin` (the default value's position), a
// position p lying `p x scale` pixels from the axis's start.
struct CGridGraphics::SAxis
{
    bool positions = false;
    bool lines = false;
    double origin = 0.0;
    double step = 0.0;
    double scale = 0.0;
    int subdivisions = 0;

    // Reads an axis of `length` pixels. Its main and subdivision lines are
    // drawn only with more than one visible position on more than one pixel
    // (on one pixel they would all fall on the origin); false when its
    // default value has no finite position (nothing to anchor the lines on).
    bool Read(const Controls::IParamViewerConfig& config, int length, int subdivCount)
    {
        origin = config.GetDefaultPosition(false);
        if (!std::isfinite(origin))
            return false;
        const float visible = config.GetVisiblePositionsCount();
        double count = visible < 0.0f ? length : visible;
        count = std::min(count, static_cast<double>(kMaxPlotCount));
        scale = length - 1;
        positions = count > 1.0;
        lines = positions && length > 1;
        if (!lines)
            return true;
        step = 1.0 / (count - 1.0);
        // More subdivisions than pixels in an interval would only draw the
        // same pixels again.
        const double interval = std::ceil(step * scale);
        subdivisions = subdivCount <= 0 ? 0 : static_cast<int>(std::min(static_cast<double>(subdivCount), interval));
        return true;
    }

    int Pixel(double position) const
    {
        int pixel = 0;
        RoundToPixel(position * scale, pixel);
        return pixel;
    }
    // How far subdivision k (1 .. subdivisions) lies from a main line.
    int SubdivOffset(int k) const
    {
        int offset = 0;
        RoundToPixel(k * step / (subdivisions + 1) * scale, offset);
        return offset;
    }
    // The first index of a walk from the origin by `direction` (+1 or -1)
    // worth taking: the walk starts next to the window (0 .. 1) rather than
    // at an origin far outside it, whose lines would all be cut. 0 when the
    // window is out of reach.
    int FirstIndex(int direction) const
    {
        const double outside = direction > 0 ? -origin : origin - 1.0;
        if (outside <= 0.0)
            return 1;
        const double first = std::ceil(outside / step) - 1.0;
        if (first > kMaxFirstIndex)
            return 0;
        return static_cast<int>(std::max(1.0, first));
    }

    static constexpr double kMaxFirstIndex = 1 << 30;
};

// The surface and its pen, set only when it changes.
class CGridGraphics::CPens
{
public:
    explicit CPens(IDrawSurface& surface) : m_surface(surface) {}

    IDrawSurface& Use(const CColor& color, int style)
    {
        if (!m_bSet || color != m_color || style != m_nStyle)
        {
            SetPen(m_surface, color, style);
            m_color = color;
            m_nStyle = style;
            m_bSet = true;
        }
        return m_surface;
    }

private:
    IDrawSurface& m_surface;
    bool m_bSet = false;
    CColor m_color{0, 0, 0};
    int m_nStyle = 0;
};

namespace
{

void VerticalLine(IDrawSurface& surface, int x, int height)
{
    surface.DrawLine(C2DPoint(x, 0), C2DPoint(x, height));
}

void HorizontalLine(IDrawSurface& surface, int y, int width)
{
    surface.DrawLine(C2DPoint(0, y), C2DPoint(width, y));
}

} // namespace

CGridGraphics::CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig)
    : m_pXConfig(&xConfig), m_pYConfig(&yConfig)
{
    for (Controls::IParamViewerConfig* config : {m_pXConfig, m_pYConfig})
    {
        RedrawOn(config->GetConfigChangedEvent());
        AnnounceOffsetRangeOn(config->GetZoomChangedEvent());
    }
}

CGridGraphics::~CGridGraphics() = default;

void CGridGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    surface.SaveState();
    surface.SetTextMode(true);
    CPens pens(surface);

    SAxis x;
    const bool xAnchored = m_bXLines && x.Read(*m_pXConfig, size.width, m_nXSubdivCount);
    if (xAnchored && x.lines)
    {
        DrawLinesOutwards(pens, x, true, 1, size);
        DrawLinesOutwards(pens, x, true, -1, size);
    }

    SAxis y;
    if (m_bYLines && y.Read(*m_pYConfig, size.height, m_nYSubdivCount) && y.positions)
    {
        HorizontalLine(pens.Use(m_originColor, m_nOriginPenStyle), (size.height - 1) - y.Pixel(y.origin),
                       size.width);
        if (y.lines)
        {
            DrawLinesOutwards(pens, y, false, 1, size);
            DrawLinesOutwards(pens, y, false, -1, size);
        }
    }

    // The vertical origin line goes over everything else, even when the x
    // axis has too few positions for main lines.
    if (xAnchored)
        VerticalLine(pens.Use(m_originColor, m_nOriginPenStyle), x.Pixel(x.origin), size.height);
    surface.RestoreState();
}

void CGridGraphics::DrawLinesOutwards(CPens& pens, const SAxis& axis, bool vertical, int direction,
                                      const Core::C2DSize& size) const
{
    const int first = axis.FirstIndex(direction);
    if (first == 0)
        return;
    const int length = vertical ? size.width : size.height;
    // Vertical lines lie at x = pixel, horizontal ones at y = (H - 1) -
    // pixel (rows grow downwards); `outwards` is the sign of the lines'
    // coordinate change on this walk.
    const int outwards = vertical ? direction : -direction;
    const auto at = [&](int pixel) { return vertical ? pixel : (length - 1) - pixel; };
    const auto draw = [&](IDrawSurface& surface, int coordinate) {
        if (vertical)
            VerticalLine(surface, coordinate, size.height);
        else
            HorizontalLine(surface, coordinate, size.width);
    };

    int line = 0;
    for (int k = first;; ++k)
    {
        line = at(axis.Pixel(axis.origin + direction * k * axis.step));
        if (outwards > 0 ? line >= length : line < 0)
            break;
        for (int j = 1; j <= axis.subdivisions; ++j)
            draw(pens.Use(m_subdivColor, m_nSubdivPenStyle), line - outwards * axis.SubdivOffset(j));
        draw(pens.Use(GetColor(), GetPenStyle()), line);
    }
    // The interval that the edge cuts, closed by the first main line beyond.
    for (int j = 1; j <= axis.subdivisions; ++j)
    {
        const int subdivision = line - outwards * axis.SubdivOffset(j);
        if (subdivision >= 0 && subdivision < length)
            draw(pens.Use(m_subdivColor, m_nSubdivPenStyle), subdivision);
    }
}

bool CGridGraphics::HitTest(const C2DPoint&) const
{
    return true;
}

void CGridGraphics::SetOriginColor(const CColor& color)
{
    Change(m_originColor, color);
}

void CGridGraphics::SetOriginPenStyle(int style)
{
    Change(m_nOriginPenStyle, style);
}

void CGridGraphics::SetSubdivColor(const CColor& color)
{
    Change(m_subdivColor, color);
}

void CGridGraphics::SetSubdivPenStyle(int style)
{
    Change(m_nSubdivPenStyle, style);
}

void CGridGraphics::SetXSubdivCount(int count)
{
    Change(m_nXSubdivCount, count);
}

void CGridGraphics::SetYSubdivCount(int count)
{
    Change(m_nYSubdivCount, count);
}

void CGridGraphics::EnableXLines(bool enable)
{
    Change(m_bXLines, enable);
}

void CGridGraphics::EnableYLines(bool enable)
{
    Change(m_bYLines, enable);
}

float CGridGraphics::GetXOffsetRange() const
{
    return OffsetRange(*m_pXConfig, GetSize().width);
}

float CGridGraphics::GetYOffsetRange() const
{
    return OffsetRange(*m_pYConfig, GetSize().height);
}

// ---------------------------------------------------------------------------
// CGUIGrid

CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
    : m_xConfig(xInfo), m_yConfig(yInfo), m_grid(m_xConfig, m_yConfig)
{
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CGUIGrid::~CGUIGrid()
{
    DisconnectGraphics();
}

CGridGraphics& CGUIGrid::GetGraphics()
{
    return m_grid;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
