#pragma once

#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"
#include "Zarvo/GUI/LightWidget.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// A measurement grid over two axes: vertical lines on the visible positions
// of the x axis, horizontal lines on those of the y axis, a number of
// subdivision lines between neighbouring main lines, and an origin line on
// each axis's default value, each kind with its own pen. Main lines are
// laid out from the origin outwards, so the grid stays anchored on the
// default value when an axis is zoomed or offset. A continuous axis counts
// one position per pixel.
//
// At most kMaxPlotCount positions of an axis are used in one drawing, and
// subdivisions closer than a pixel apart are thinned to one per pixel, so
// that no count makes a drawing loop without bound. An axis whose default
// value has no finite position draws no lines. The configurations are not
// owned and must outlive the grid.
class CGridGraphics : public CPlotGraphicsBase
{
public:
    CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig);
    ~CGridGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    // True everywhere.
    bool HitTest(const Core::C2DPoint& point) const override;

    // Each setter stores a different value and asks for a full redraw. The
    // base's colour and pen style are those of the main lines.
    void SetOriginColor(const Graphics::CColor& color);
    void SetOriginPenStyle(int style);
    void SetSubdivColor(const Graphics::CColor& color);
    void SetSubdivPenStyle(int style);
    // Lines between two main lines; 0 or less draws none.
    void SetXSubdivCount(int count);
    void SetYSubdivCount(int count);
    // Whether the vertical (x) or horizontal (y) lines are drawn.
    void EnableXLines(bool enable);
    void EnableYLines(bool enable);

    // How many pixels the zoomed axes reach beyond the grid:
    // (zoom - 1) x width for x, (zoom - 1) x height for y.
    float GetXOffsetRange() const;
    float GetYOffsetRange() const;
    // GetOffsetRangeEvent is raised when either zoom or the size changed.

private:
    struct SAxis;
    class CPens;

    // The main and subdivision lines of one axis (vertical lines for x) on
    // one side of its origin, outwards (direction 1 towards higher values,
    // -1 towards lower ones) to the edge; the subdivisions of each interval
    // are drawn with the main line that closes it.
    void DrawLinesOutwards(CPens& pens, const SAxis& axis, bool vertical, int direction,
                           const Core::C2DSize& size) const;

    Controls::IParamViewerConfig* m_pXConfig;
    Controls::IParamViewerConfig* m_pYConfig;
    bool m_bXLines = true;
    bool m_bYLines = true;
    Graphics::CColor m_originColor{0, 0, 0};
    int m_nOriginPenStyle = 0;
    Graphics::CColor m_subdivColor{0, 0, 0};
    int m_nSubdivPenStyle = 0;
    int m_nXSubdivCount = 0;
    int m_nYSubdivCount = 0;
};

// The grid widget over two parameter descriptions, one per axis: it owns
// the two viewer configurations (rebind them with SetParamInfo) and the
// grid drawn on them. Display-only: the pointer passes through.
class CGUIGrid : public GUI::CLightWidget
{
public:
    CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo);
    ~CGUIGrid() override;

    CGridGraphics& GetGraphics() override;
    using GUI::CLightWidget::GetGraphics;
    Controls::CParamViewerConfig& GetXViewerConfig() { return m_xConfig; }
    Controls::CParamViewerConfig& GetYViewerConfig() { return m_yConfig; }

private:
    Controls::CParamViewerConfig m_xConfig;
    Controls::CParamViewerConfig m_yConfig;
    CGridGraphics m_grid;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
