#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/GraphicsBase.h"

#include <cmath>
#include <vector>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// What the plotting views (curve graph, grid, XY curves) share: the bound on
// the work of one drawing, the conversion of plotted coordinates into
// surface coordinates, and the base of their graphics.

// The most samples, points or lines of one kind that one drawing takes,
// whatever the sample rate or positions count asks for: counts come from
// skin attributes and published values and must not make a drawing allocate
// or loop without bound.
constexpr int kMaxPlotCount = 65536;

// Coordinates are not clamped to the widget (the surface's clip cuts what
// lies outside), but far-away ones are brought within this many pixels of
// the origin so that they stay representable by the surfaces' integer and
// fixed-point arithmetic. Beyond the clip the difference does not show.
constexpr int kFarPixel = 1 << 22;

// Truncates a coordinate toward zero, with far values (infinities included)
// held at kFarPixel. False for NaN.
inline bool TruncToPixel(double a, int& pixel)
{
    if (std::isnan(a))
        return false;
    if (a > kFarPixel)
        pixel = kFarPixel;
    else if (a < -kFarPixel)
        pixel = -kFarPixel;
    else
        pixel = static_cast<int>(a);
    return true;
}

// Rounds a coordinate to its pixel as the views do, trunc(a + 0.5), with
// far values held at kFarPixel. False for NaN.
inline bool RoundToPixel(double a, int& pixel)
{
    return TruncToPixel(a + 0.5, pixel);
}

// A sub-pixel coordinate held within kFarPixel of the origin; NaN stays NaN.
inline float NearCoordinate(float a)
{
    if (a > static_cast<float>(kFarPixel))
        return static_cast<float>(kFarPixel);
    if (a < -static_cast<float>(kFarPixel))
        return -static_cast<float>(kFarPixel);
    return a;
}

// Stores a value that differs from the field's; true when it did.
template <class T> bool StoreChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Sets the surface's pen: colour and style.
inline void SetPen(Graphics::IDrawSurface& surface, const Graphics::CColor& color, int style)
{
    surface.SetPenColor(color);
    surface.SetPenStyle(style);
}

// The base of the plotting graphics: a transparent graphics with a pen
// (colour and style), redrawn whole when what it plots changes, and an
// offset-range event raised when its size or a zoom it depends on changes.
// The event sources handed to RedrawOn and AnnounceOffsetRangeOn must
// outlive the graphics.
class CPlotGraphicsBase : public Graphics::C2DGraphicsBase
{
public:
    ~CPlotGraphicsBase() override;

    bool IsTransparent() const override;

    // Each setter stores a different value and asks for a full redraw.
    void SetColor(const Graphics::CColor& color);
    const Graphics::CColor& GetColor() const { return m_color; }
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; handed to the
    // surface as it is.
    void SetPenStyle(int style);
    int GetPenStyle() const { return m_nPenStyle; }

    // Raised when the size or a zoom that the offset ranges depend on
    // changed.
    Core::IEventProvider& GetOffsetRangeEvent() { return m_offsetRangeEvent; }

protected:
    CPlotGraphicsBase();

    // Asks for a full redraw whenever the event is raised.
    void RedrawOn(Core::IEventProvider& event);
    // Raises the offset-range event whenever the event is raised.
    void AnnounceOffsetRangeOn(Core::IEventProvider& event);
    // Stores a value that differs from the field's and asks for a full
    // redraw.
    template <class T> void Change(T& field, const T& value)
    {
        if (StoreChanged(field, value))
            RequestRedraw();
    }
    // Transparent text and the pen.
    void UsePen(Graphics::IDrawSurface& surface) const;
    // How many pixels an axis of `length` pixels reaches beyond it when
    // zoomed: (zoom - 1) x length.
    static float OffsetRange(const Controls::IParamViewerConfig& config, int length);

private:
    void OnRedraw();
    void OnOffsetRangeChanged();

    Graphics::CColor m_color{0, 0, 0};
    int m_nPenStyle = 0;
    Core::CEventProvider m_offsetRangeEvent;
    Core::TCommand<CPlotGraphicsBase> m_redrawCommand;
    Core::TCommand<CPlotGraphicsBase> m_offsetRangeCommand;
    std::vector<Core::IEventProvider*> m_redrawSources;
    std::vector<Core::IEventProvider*> m_offsetRangeSources;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
