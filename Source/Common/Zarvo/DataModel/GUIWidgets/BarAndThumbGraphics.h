#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/LinearBitmapDrawer.h"
#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/ImageDrawers.h"
#include "Zarvo/Graphics/Region.h"

#include <algorithm>
#include <memory>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// A bar with a thumb riding on its value line, shared by the slider and the
// linear meter: the bar (background and filled images, margins, orientation)
// shows the view's displayed position and the thumb sits where the position
// lies along the bar. One image per state in each of the three image sets;
// MapState turns the source state (the widget's own) into that index.
//
// Geometry. The bar centre is the line of the bar image that the thumb
// centre follows across the axis; the thumb centre is the point of the thumb
// image that sits on the value line. A centre coordinate of -1 means the
// middle of its image. The graphics are large enough to hold the bar and the
// thumb at both ends of the range; resizing them along the axis stretches
// the bar, across it the bar keeps its size.
//
// StateCount is the number of images per set; the source state is read
// through a value that the owner keeps alive. Main thread only.
template <class TState, int StateCount, class TSource>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The view and the state source are not owned and must outlive the
    // graphics. The owner calls RefreshState and RefreshValue once after
    // construction (MapState is virtual).
    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& view, Core::TIConstValue<TSource>& state)
        : m_barCenter(-1, -1), m_thumbCenter(-1, -1), m_pView(&view), m_pState(&state),
          m_valueCommand(&TGUISkinParamLinearMeterGraphics::RefreshValue, this),
          m_stateCommand(&TGUISkinParamLinearMeterGraphics::RefreshState, this),
          m_drawerRedraw(&TGUISkinParamLinearMeterGraphics::OnDrawerRedraw, this)
    {
        m_bar.GetBackgroundCatalog().SetCount(StateCount);
        m_bar.GetFilledCatalog().SetCount(StateCount);
        m_thumb.GetCatalog().SetCount(StateCount);
        m_pView->GetChangedEvent().AddListener(&m_valueCommand);
        m_pView->GetReverseChangedEvent().AddListener(&m_valueCommand);
        m_pState->GetValueChangedEvent().AddListener(&m_stateCommand);
        m_bar.GetRedrawRequestProvider().AddListener(&m_drawerRedraw);
        m_thumb.GetRedrawRequestProvider().AddListener(&m_drawerRedraw);
    }

    ~TGUISkinParamLinearMeterGraphics() override
    {
        m_thumb.GetRedrawRequestProvider().RemoveListener(&m_drawerRedraw);
        m_bar.GetRedrawRequestProvider().RemoveListener(&m_drawerRedraw);
        m_pState->GetValueChangedEvent().RemoveListener(&m_stateCommand);
        m_pView->GetReverseChangedEvent().RemoveListener(&m_valueCommand);
        m_pView->GetChangedEvent().RemoveListener(&m_valueCommand);
    }

    // The image index of a source state.
    virtual int MapState(TSource state) const = 0;

    // The bar shows the view's position, anchored as the view runs.
    void RefreshValue()
    {
        {
            const SQuiet quiet(*this);
            m_bar.SetValue(m_pView->GetDisplayedValue());
            m_bar.SetReversed(m_pView->IsReversed());
        }
        RequestRedraw();
    }

    // The bar and the thumb show the images of the source's state.
    void RefreshState()
    {
        const int index = MapState(m_pState->GetValue());
        {
            const SQuiet quiet(*this);
            m_bar.SetStateIndex(index);
            m_thumb.SetIndex(index);
        }
        RequestRedraw();
    }

    // "h_center" and "v_center" of the bar image, -1 for its middle.
    void SetBarCenter(const Core::C2DPoint& center) { m_barCenter = center; }
    Core::C2DPoint GetBarCenter() const { return m_barCenter; }
    // "thumb_h_center" and "thumb_v_center" of the thumb image, -1 for its
    // middle.
    void SetThumbCenter(const Core::C2DPoint& center) { m_thumbCenter = center; }
    Core::C2DPoint GetThumbCenter() const { return m_thumbCenter; }

    CMultiBitmapLinearDrawer& GetBar() { return m_bar; }
    const CMultiBitmapLinearDrawer& GetBar() const { return m_bar; }
    Graphics::CMultiImageDrawer& GetThumb() { return m_thumb; }
    const Graphics::CMultiImageDrawer& GetThumb() const { return m_thumb; }

    // The size that holds the bar and the thumb at both ends of the range.
    Core::C2DSize ComputeGeometry() const
    {
        const SGeometry g = Geometry();
        if (m_bar.IsHorizontal())
        {
            const int height = std::max(g.bar.height - g.cy, g.thumb.height - g.uy) + std::max(g.uy, g.cy);
            const int width = g.thumb.width == 0 ? g.bar.width : g.bar.width + g.Leading() + g.Trailing();
            return Core::C2DSize(width, height);
        }
        const int width = std::max(g.bar.width - g.cx, g.thumb.width - g.ux) + std::max(g.ux, g.cx);
        const int height = g.thumb.height == 0 ? g.bar.height : g.bar.height + g.Leading() + g.Trailing();
        return Core::C2DSize(width, height);
    }

    // The top-left corner of the bar in graphics coordinates.
    Core::C2DPoint GetBarOrigin() const
    {
        const SGeometry g = Geometry();
        if (m_bar.IsHorizontal())
            return Core::C2DPoint(g.Leading(), std::max(g.cy, g.uy) - g.cy);
        return Core::C2DPoint(std::max(g.cx, g.ux) - g.cx, g.Leading());
    }

    // The top-left corner of the thumb in graphics coordinates: its centre on
    // the first pixel after the before margin at position 0, on the last one
    // before the after margin at position 1.
    Core::C2DPoint GetThumbOrigin() const
    {
        const SGeometry g = Geometry();
        const Core::C2DPoint bar = GetBarOrigin();
        const int before = m_bar.GetMarginBefore();
        const int after = m_bar.GetMarginAfter();
        const float value = m_bar.GetValue();
        if (m_bar.IsHorizontal())
        {
            const int r = Round(g.bar.width - before - after - 1, value);
            return Core::C2DPoint(bar.x + before + r - g.ux, std::max(g.cy, g.uy) - g.uy);
        }
        const int r = Round(g.bar.height - after - before - 1, 1.0f - value);
        return Core::C2DPoint(std::max(g.cx, g.ux) - g.ux, bar.y + after + r - g.uy);
    }

    // Stores the size, then gives the bar what is left along the axis once
    // the thumb's overhang at both ends is taken off (the bar's size-changed
    // event fires only when that changed).
    void SetSize(const Core::C2DSize& size) override
    {
        Graphics::C2DGraphicsBase::SetSize(size);
        const Core::C2DSize stored = GetSize();
        const SGeometry g = Geometry();
        Core::C2DSize bar = g.bar;
        if (m_bar.IsHorizontal())
            bar.width = g.thumb.width == 0 ? stored.width : stored.width - g.Leading() - g.Trailing();
        else
            bar.height = g.thumb.height == 0 ? stored.height : stored.height - g.Leading() - g.Trailing();
        bar.width = std::max(0, bar.width);
        bar.height = std::max(0, bar.height);
        if (bar != g.bar)
            m_bar.SetSize(bar);
    }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override
    {
        std::unique_ptr<Graphics::ISimple2DRegion> region;
        if (clip != nullptr)
            region.reset(clip->Clone());
        else
        {
            const Core::C2DSize size = GetSize();
            region.reset(new Graphics::CSimple2DRegion(Core::C2DRectangle(0, 0, size.width, size.height)));
        }
        const Core::C2DPoint bar = GetBarOrigin();
        region->Offset(Core::C2DPoint(-bar.x, -bar.y));
        surface.Translate(bar);
        m_bar.Draw(surface, region.get());
        surface.Translate(Core::C2DPoint(-bar.x, -bar.y));

        const Core::C2DPoint thumb = GetThumbOrigin();
        surface.Translate(thumb);
        m_thumb.Draw(surface, nullptr);
        surface.Translate(Core::C2DPoint(-thumb.x, -thumb.y));
    }

    bool HitTest(const Core::C2DPoint& point) const override
    {
        const Core::C2DPoint bar = GetBarOrigin();
        if (m_bar.HitTest(Core::C2DPoint(point.x - bar.x, point.y - bar.y)))
            return true;
        return HitsThumb(point);
    }

    // Whether the point (in graphics coordinates) lies on the thumb.
    bool HitsThumb(const Core::C2DPoint& point) const
    {
        const Core::C2DPoint thumb = GetThumbOrigin();
        return m_thumb.HitTest(Core::C2DPoint(point.x - thumb.x, point.y - thumb.y));
    }

    // The bar lets what lies behind show, or the graphics are larger than
    // the bar (the area beside it is not painted).
    bool IsTransparent() const override
    {
        if (m_bar.IsTransparent())
            return true;
        const Core::C2DSize needed = ComputeGeometry();
        const Core::C2DSize bar = m_bar.GetSize();
        return needed.width > bar.width || needed.height > bar.height;
    }

private:
    // The sizes and effective centres that the placement works from.
    struct SGeometry
    {
        Core::C2DSize bar;
        Core::C2DSize thumb;
        int cx, cy, ux, uy;
        int before, after;
        bool horizontal;

        // How far the thumb reaches past the bar's first drawn pixel (left,
        // or the top, where the after margin lies) at its end of the range...
        int Leading() const { return horizontal ? std::max(0, ux - before) : std::max(0, uy - after); }
        // ...and past its last drawn pixel (right, or bottom).
        int Trailing() const
        {
            return horizontal ? std::max(0, thumb.width - 1 - ux - after) : std::max(0, thumb.height - 1 - uy - before);
        }
    };

    // Keeps the drawers' own redraw requests from reaching the widget while
    // a refresh raises one for the whole graphics.
    struct SQuiet
    {
        explicit SQuiet(TGUISkinParamLinearMeterGraphics& owner) : m_owner(owner) { m_owner.m_bQuiet = true; }
        ~SQuiet() { m_owner.m_bQuiet = false; }
        SQuiet(const SQuiet&) = delete;
        SQuiet& operator=(const SQuiet&) = delete;
        TGUISkinParamLinearMeterGraphics& m_owner;
    };

    static int Round(int length, float value)
    {
        return static_cast<int>(static_cast<double>(static_cast<float>(length) * value) + 0.5);
    }

    SGeometry Geometry() const
    {
        SGeometry g;
        g.bar = m_bar.GetSize();
        g.thumb = m_thumb.GetMaxImageSize();
        g.cx = m_barCenter.x == -1 ? (g.bar.width - 1) / 2 : m_barCenter.x;
        g.cy = m_barCenter.y == -1 ? (g.bar.height - 1) / 2 : m_barCenter.y;
        g.ux = m_thumbCenter.x == -1 ? (g.thumb.width - 1) / 2 : m_thumbCenter.x;
        g.uy = m_thumbCenter.y == -1 ? (g.thumb.height - 1) / 2 : m_thumbCenter.y;
        g.before = m_bar.GetMarginBefore();
        g.after = m_bar.GetMarginAfter();
        g.horizontal = m_bar.IsHorizontal();
        return g;
    }

    // A drawer's own request (a setter called on it directly): margins,
    // orientation and images move the thumb too, so all of it is redrawn.
    void OnDrawerRedraw(const Core::C2DRectangle&)
    {
        if (!m_bQuiet)
            RequestRedraw();
    }

    Core::C2DPoint m_barCenter;
    Core::C2DPoint m_thumbCenter;
    CMultiBitmapLinearDrawer m_bar;
    Graphics::CMultiImageDrawer m_thumb;
    Controls::IParamViewer* m_pView;
    Core::TIConstValue<TSource>* m_pState;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_valueCommand;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_stateCommand;
    Core::TArgCommand<TGUISkinParamLinearMeterGraphics, const Core::C2DRectangle&> m_drawerRedraw;
    bool m_bQuiet = false;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
