#include "Zarvo/DataModel/GUIWidgets/Ruler.h"

#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"

#include <algorithm>
#include <cmath>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Core::C2DSize;

namespace
{

// Walks from the origin start beyond this distance (in positions) from the
// window 0 .. 1: labels further out lie more than a whole window away, and
// an origin far outside the window would otherwise make the walk towards it
// unbounded.
constexpr double kWalkReach = 1.0;

} // namespace

// The labels of one drawing: positions `step` apart anchored on `origin`,
// position p lying `p x span` pixels from the start of the axis.
struct CGUIRulerGraphics::SLayout
{
    double origin = 0.0;
    double step = 0.0;
    double span = 0.0;
};

CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig& config)
    : m_pConfig(&config), m_labelText(m_label), m_labelDrawer(&m_labelText),
      m_redrawCommand(&CGUIRulerGraphics::OnConfigChanged, this)
{
    m_labelDrawer.SetTransparent(true);
    m_pConfig->GetConfigChangedEvent().AddListener(&m_redrawCommand);
}

CGUIRulerGraphics::~CGUIRulerGraphics()
{
    m_pConfig->GetConfigChangedEvent().RemoveListener(&m_redrawCommand);
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
    const C2DSize size = GetSize();
    const float visible = m_pConfig->GetVisiblePositionsCount();
    double count = visible < 0.0f ? size.width : visible;
    count = std::min(count, static_cast<double>(kMaxPlotCount));
    if (!(count > 1.0))
        return;
    SLayout layout;
    layout.origin = m_pConfig->GetDefaultPosition(false);
    if (!std::isfinite(layout.origin))
        return;
    layout.step = 1.0 / (count - 1.0);
    const bool vertical = m_nOrientation != 0;
    const double margin = m_nMargin;
    layout.span = static_cast<double>(vertical ? size.height : size.width) - 1.0 - 2.0 * margin;

    surface.SaveState();
    surface.SetTextMode(true);
    // Range, unit and value-to-text follow the axis.
    m_label.GetEditableInfo().CopyFrom(m_pConfig->GetParamInfo());

    // The surface's origin is moved from label to label; `at` is where it
    // stands relative to the graphics.
    C2DPoint at(0, 0);
    const auto drawLabel = [&](double position) {
        SetLabel(static_cast<float>(position));
        const C2DSize label = m_labelDrawer.GetSize();
        int pixel = 0;
        RoundToPixel(position * layout.span, pixel);
        double x;
        double y;
        if (vertical)
        {
            x = (size.width - 1.0) - label.width;
            y = (size.height - margin) - pixel - (m_bCentred ? label.height / 2 : 0);
        }
        else
        {
            x = pixel + margin - (m_bCentred ? label.width / 2 : 0);
            y = 0.0;
        }
        C2DPoint target;
        TruncToPixel(x, target.x);
        TruncToPixel(y, target.y);
        surface.Translate(C2DPoint(target.x - at.x, target.y - at.y));
        at = target;
        m_labelDrawer.Draw(surface, nullptr);
    };

    drawLabel(layout.origin);
    // Upwards to half a step beyond the end, then downwards to half a step
    // before the start.
    const double last = 1.0 + layout.step / 2.0;
    const double first = -layout.step / 2.0;
    // No walk takes more labels than the reach holds, also when the origin
    // lies so far out that its steps are lost in rounding.
    const double maxLabels = (1.0 + 2.0 * kWalkReach) * count + 2.0;
    const double upFrom = std::max(1.0, std::ceil((-kWalkReach - layout.origin) / layout.step));
    for (double k = upFrom; k < upFrom + maxLabels && layout.origin + k * layout.step <= last; ++k)
        drawLabel(layout.origin + k * layout.step);
    const double downFrom = std::max(1.0, std::ceil((layout.origin - 1.0 - kWalkReach) / layout.step));
    for (double k = downFrom; k < downFrom + maxLabels && layout.origin - k * layout.step >= first; ++k)
        drawLabel(layout.origin - k * layout.step);
    surface.RestoreState();
}

void CGUIRulerGraphics::SetLabel(float position) const
{
    m_label.SetValue(m_pConfig->PositionToValue(position));
    // The text viewer follows the parameter's value; the drawer follows the
    // text and sizes itself to it.
    m_labelText.Update();
}

bool CGUIRulerGraphics::HitTest(const C2DPoint&) const
{
    return true;
}

bool CGUIRulerGraphics::IsTransparent() const
{
    return true;
}

void CGUIRulerGraphics::SetOrientation(int orientation)
{
    if (StoreChanged(m_nOrientation, orientation))
        RequestRedraw();
}

void CGUIRulerGraphics::SetMargin(int margin)
{
    if (StoreChanged(m_nMargin, margin))
        RequestRedraw();
}

void CGUIRulerGraphics::SetTextAlignment(bool centred)
{
    if (StoreChanged(m_bCentred, centred))
        RequestRedraw();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font)
{
    m_labelDrawer.SetFont(font);
    RequestRedraw();
}

void CGUIRulerGraphics::SetColor(const Graphics::CColor& color)
{
    const int packed = color.red | (color.green << 8) | (color.blue << 16);
    if (packed == m_labelDrawer.GetTextColor())
        return;
    m_labelDrawer.SetTextColor(color);
    RequestRedraw();
}

void CGUIRulerGraphics::FitHeightToLabel()
{
    const int height = m_labelDrawer.MeasureText(0, nullptr).height;
    if (height != 0)
        SetSize(C2DSize(GetSize().width, height));
}

void CGUIRulerGraphics::OnConfigChanged()
{
    RequestRedraw();
}

// ---------------------------------------------------------------------------
// CGUIRuler

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info) : m_config(info), m_graphics(m_config)
{
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CGUIRuler::~CGUIRuler()
{
    DisconnectGraphics();
}

CGUIRulerGraphics& CGUIRuler::GetGraphics()
{
    return m_graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
