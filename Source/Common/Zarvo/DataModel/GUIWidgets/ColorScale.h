#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/HSVGradient.h"

#include <cstdint>
#include <vector>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The most bands that a colour scale draws, whatever its size or positions
// count asks for (a bitmap row holds them).
constexpr int kMaxColorScaleBands = 8192;

// The colour samples of a colour plot (the colour scale, the surface colour
// map): a grid of opaque colours, one pixel per sample in a 32-bit bitmap
// that grows and never shrinks, drawn over a rectangle with every pixel
// taking the colour of the sample it falls on. A few samples so show as
// sharp, equal bands rather than as a blur between their colours.
class CColorSampleGrid
{
public:
    CColorSampleGrid();
    CColorSampleGrid(const CColorSampleGrid&) = delete;
    CColorSampleGrid& operator=(const CColorSampleGrid&) = delete;

    // Makes room for columns x rows samples; they are then written with Set
    // and completed with Commit. False when there is no pixel memory for
    // them; the last completed samples are lost when the bitmap had to grow.
    bool Prepare(int columns, int rows);
    // Row 0 is the top row. Inside the prepared grid only.
    void Set(int column, int row, const Graphics::CColor& color)
    {
        m_pPixels[static_cast<std::size_t>(row) * m_nStride + column] =
            0xFF000000u | (std::uint32_t(color.red) << 16) | (std::uint32_t(color.green) << 8) | color.blue;
    }
    // The prepared samples are complete: Draw shows them from now on.
    void Commit();
    // True once samples were completed.
    bool HasSamples() const { return m_nColumns > 0; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }

    // Draws the last completed samples over (0, 0, size); false, drawing
    // nothing, when there are none.
    bool Draw(Graphics::IDrawSurface& surface, const Core::C2DSize& size);

private:
    // Grows a bitmap to hold at least `least`; false without pixel memory.
    static bool Reserve(Graphics::CDIBBitmap& bitmap, const Core::C2DSize& least);

    Graphics::CDIBBitmap m_samples;
    std::uint32_t* m_pPixels = nullptr;
    int m_nStride = 0;
    int m_nPreparedColumns = 0;
    int m_nPreparedRows = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    // The samples scaled to the drawn size, and for each column and row of
    // it the sample it shows.
    Graphics::CDIBBitmap m_scaled;
    std::vector<int> m_sourceColumns;
    std::vector<int> m_sourceRows;
};

// The base of the colour plots: an opaque graphics whose samples take
// their colours from a two-colour HSV gradient, from the low colour (black
// at first) to the high colour (white at first), and are drawn as a
// CColorSampleGrid.
class CColorPlotGraphics : public Graphics::C2DGraphicsBase
{
public:
    ~CColorPlotGraphics() override;

    // True everywhere.
    bool HitTest(const Core::C2DPoint& point) const override;
    // False.
    bool IsTransparent() const override;

    // Each setter stores a different value and calls SettingsChanged.
    void SetLowColor(const Graphics::CColor& color);
    void SetHighColor(const Graphics::CColor& color);
    const Graphics::CColor& GetLowColor() const { return m_lowColor; }
    const Graphics::CColor& GetHighColor() const { return m_highColor; }

protected:
    CColorPlotGraphics();

    // Asks for a full redraw.
    virtual void SettingsChanged();
    // The gradient's colour at a fraction, limited to 0..1 (NaN gives 0).
    Graphics::CColor ColorAt(float fraction) const
    {
        Graphics::CColor color;
        m_gradient.ColorBytesAt(fraction, color);
        return color;
    }
    CColorSampleGrid& GetSamples() const { return m_samples; }
    // Draws the last completed samples over the graphics, or fills it with
    // the low colour while there are none.
    void DrawSamples(Graphics::IDrawSurface& surface) const;

private:
    Graphics::CColor m_lowColor{0, 0, 0};
    Graphics::CColor m_highColor{255, 255, 255};
    Graphics::CHSVGradient m_gradient;
    mutable CColorSampleGrid m_samples;
};

// A strip showing which colour stands for which value of a parameter: the
// whole range of the described parameter, minimum at the left (or bottom),
// maximum at the right (or top), each value in the colour of the gradient
// at the value's fraction of the range, through the viewer configuration's
// mapping. A configuration with positions shows one equal band per
// position; a continuous one one band per pixel (at most
// kMaxColorScaleBands bands). The strip is worked out again at every
// drawing.
//
// Before any strip was worked out (a first drawing with fewer than two
// bands) the rectangle is filled with the low colour; later drawings with
// fewer than two bands show the last strip again. A description whose
// minimum equals its maximum takes value - minimum as the fraction. The
// configuration is not owned and must outlive the graphics.
class CColorScaleGraphics : public CColorPlotGraphics
{
public:
    explicit CColorScaleGraphics(Controls::IParamViewerConfig& config);
    ~CColorScaleGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;

    // 0 horizontal, any other value vertical (the maximum on top). Stores a
    // different value and asks for a full redraw.
    void SetOrientation(int orientation);
    int GetOrientation() const { return m_nOrientation; }

    Controls::IParamViewerConfig& GetViewerConfig() { return *m_pConfig; }

private:
    void OnConfigChanged();

    Controls::IParamViewerConfig* m_pConfig;
    int m_nOrientation = 0;
    Core::TCommand<CColorScaleGraphics> m_redrawCommand;
};

// The colour scale widget over one parameter description: it owns the
// viewer configuration (rebind it with GetViewerConfig().SetParamInfo) and
// the strip drawn on it. Display-only: the pointer passes through.
class CGUIColorScaleViewer : public GUI::CLightWidget
{
public:
    explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info);
    ~CGUIColorScaleViewer() override;

    CColorScaleGraphics& GetGraphics() override;
    using GUI::CLightWidget::GetGraphics;
    Controls::CParamViewerConfig& GetViewerConfig() { return m_config; }

private:
    Controls::CParamViewerConfig m_config;
    CColorScaleGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
