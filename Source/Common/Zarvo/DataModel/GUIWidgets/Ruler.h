#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/Controls/ParamTextViewer.h"
#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Graphics/GraphicsBase.h"
#include "Zarvo/Graphics/TextDrawer.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// Writes the display texts of an axis's values along the axis: one label
// per visible position, anchored on the position of the axis's default value
// and one position step apart, so that the labels sit on the main lines of a
// grid over the same axis. Every position from half a step before the
// window to half a step after it gets a label; labels are not tested for
// overlap, and what crosses the edge is cut by the surface.
//
// A horizontal ruler puts each label's left edge (or, centred, its middle)
// on its position, `margin` pixels kept free at both ends. A vertical ruler
// puts each label's top edge (or, centred, its middle) on its position, the
// axis's minimum at the bottom, and aligns every label's right edge with the
// last column but one. A continuous axis counts one position per pixel of
// the width, whatever the orientation; at most kMaxPlotCount positions are
// labelled in one drawing, and an axis with one visible position or fewer,
// or whose default value has no finite position, draws nothing.
//
// One label parameter, text viewer and text drawer serve every label: the
// parameter takes each label's value in turn (its description is copied
// from the axis's before every drawing, so that range, unit and
// value-to-text follow the axis), and the drawer, sized to its text, is
// drawn at the label's place. The configuration is not owned and must
// outlive the graphics.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase
{
public:
    explicit CGUIRulerGraphics(Controls::IParamViewerConfig& config);
    ~CGUIRulerGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override;
    // True everywhere.
    bool HitTest(const Core::C2DPoint& point) const override;
    // True: only the labels are drawn.
    bool IsTransparent() const override;

    // 0 horizontal (labels along the width), any other value vertical
    // (labels along the height). Stores a different value and asks for a
    // full redraw, as do SetMargin and SetTextAlignment.
    void SetOrientation(int orientation);
    int GetOrientation() const { return m_nOrientation; }
    // Pixels kept free at both ends of the axis.
    void SetMargin(int margin);
    int GetMargin() const { return m_nMargin; }
    // True centres each label on its position; false puts its left (or top)
    // edge there.
    void SetTextAlignment(bool centred);
    bool IsCentred() const { return m_bCentred; }
    // The labels' font (the drawer keeps a clone); always asks for a redraw.
    void SetFont(const Graphics::IFont& font);
    // The labels' text colour; a redraw when it changed.
    void SetColor(const Graphics::CColor& color);
    // Makes the graphics as high as a label (its current text measured in
    // the labels' font), keeping its width; nothing when the label measures
    // 0 high.
    void FitHeightToLabel();

    // The labels' formatter (template, number format, unit prefixes,
    // significant digits): the value-to-text settings of a skin go here.
    Objects::CParamDataToText& GetValueToText() { return m_labelText.GetValueToText(); }
    Controls::IParamViewerConfig& GetViewerConfig() { return *m_pConfig; }

private:
    struct SLayout;

    // Sets the label parameter to the value shown at `position` and brings
    // the drawer's text and size up to date.
    void SetLabel(float position) const;
    void OnConfigChanged();

    int m_nOrientation = 0;
    Controls::IParamViewerConfig* m_pConfig;
    // The label objects change while the ruler draws.
    mutable Objects::CCaptureParam m_label;
    int m_nMargin = 0;
    bool m_bCentred = true;
    mutable Controls::CParamTextViewer m_labelText;
    mutable Graphics::CTextDrawer m_labelDrawer;
    Core::TCommand<CGUIRulerGraphics> m_redrawCommand;
};

// The ruler widget over one parameter description: it owns the viewer
// configuration of the axis (rebind it with GetViewerConfig().SetParamInfo)
// and the ruler drawn on it. Display-only: the pointer passes through.
class CGUIRuler : public GUI::CLightWidget
{
public:
    explicit CGUIRuler(const Objects::IConstParamInfo& info);
    ~CGUIRuler() override;

    CGUIRulerGraphics& GetGraphics() override;
    using GUI::CLightWidget::GetGraphics;
    Controls::CParamViewerConfig& GetViewerConfig() { return m_config; }

private:
    Controls::CParamViewerConfig m_config;
    CGUIRulerGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
