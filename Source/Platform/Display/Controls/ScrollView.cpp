#include "Platform/Display/Controls/ScrollView.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/View.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Platform::Display::Controls
{

namespace
{

// What a press on a bar started: nothing, a press on a track, or a drag of
// the vertical or the horizontal thumb.
enum EBarPress
{
    kPressNone = 0,
    kPressTrack,
    kPressVerticalThumb,
    kPressHorizontalThumb,
};

class CScrollData : public CControlData
{
public:
    ~CScrollData() override
    {
        if (clip)
            clip->Release();
    }

    // A subview of the scroll view, below any other; held here as well.
    CView* clip = nullptr;
    bool hasVertical = true;
    bool hasHorizontal = true;
    bool autohides = true;
    int verticalLine = 1;
    int horizontalLine = 1;
    // The layout made by the last tiling.
    bool verticalShown = false;
    bool horizontalShown = false;
    SPoint scroll;
    EBarPress press = kPressNone;
    // Where the pointer took the thumb, from the thumb's start.
    int grab = 0;
};

// The clip view: the face colour where the document does not cover it.
class CClipViewDelegate : public CViewDelegate
{
public:
    void Draw(CView& view, Graphics::CNativeContext* context, const SRect*, int) override
    {
        FillRect(context, view.GetBounds(), kColourFace);
    }
    bool IsOpaque(CView&) override { return true; }
};

CClipViewDelegate& ClipViewDelegate()
{
    static CClipViewDelegate delegate;
    return delegate;
}

// The state of a scroll view, made with its clip view on first use; null for
// the view of another control.
CScrollData* ScrollData(CView* view)
{
    if (!view || !view->IsAlive())
        return nullptr;
    if (auto* data = dynamic_cast<CScrollData*>(view->GetControlData()))
        return data;
    if (view->GetControlData())
        return nullptr;
    auto made = std::make_unique<CScrollData>();
    CScrollData* data = made.get();
    view->SetControlData(std::move(made));
    CView* clip = CView::Create(view->GetBounds(), &ClipViewDelegate());
    view->AddSubview(clip, kOrderBelow, nullptr);
    // The superview's reference and ours.
    data->clip = clip;
    return data;
}

CView* Document(const CScrollData& data)
{
    if (!data.clip->IsAlive() || data.clip->GetSubviews().empty())
        return nullptr;
    return data.clip->GetSubviews().front();
}

int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

// How far the document can scroll on each axis.
SPoint MaxScroll(const CScrollData& data)
{
    const CView* document = Document(data);
    if (!document)
        return SPoint{};
    const SRect clip = data.clip->GetFrame();
    const SRect frame = document->GetFrame();
    return SPoint{std::max(0, frame.width - clip.width), std::max(0, frame.height - clip.height)};
}

void Tile(CView& view, CScrollData& data)
{
    if (!data.clip->IsAlive())
        return;
    const SRect bounds = view.GetBounds();
    CView* document = Document(data);
    const SRect frame = document ? document->GetFrame() : SRect{};
    // Showing one bar narrows the room for the document on the other axis:
    // settled after three rounds at most, as bars only ever appear.
    bool vertical = false;
    bool horizontal = false;
    for (int round = 0; round < 3; ++round)
    {
        const int width = bounds.width - (vertical ? kScrollBarBreadth : 0);
        const int height = bounds.height - (horizontal ? kScrollBarBreadth : 0);
        vertical = data.hasVertical && (!data.autohides || frame.height > height);
        horizontal = data.hasHorizontal && (!data.autohides || frame.width > width);
    }
    const SRect clip{0, 0, std::max(0, bounds.width - (vertical ? kScrollBarBreadth : 0)),
                     std::max(0, bounds.height - (horizontal ? kScrollBarBreadth : 0))};
    bool changed = vertical != data.verticalShown || horizontal != data.horizontalShown;
    data.verticalShown = vertical;
    data.horizontalShown = horizontal;
    if (data.clip->GetFrame() != clip)
    {
        changed = true;
        data.clip->SetFrame(clip);
    }
    SPoint scroll;
    if (document)
    {
        // The document's position is the scroll position: kept within reach.
        const SPoint most = MaxScroll(data);
        scroll = SPoint{Clamp(-frame.x, 0, most.x), Clamp(-frame.y, 0, most.y)};
        document->SetFrameOrigin(SPoint{-scroll.x, -scroll.y});
    }
    if (scroll != data.scroll)
    {
        changed = true;
        data.scroll = scroll;
    }
    if (changed)
        view.SetNeedsDisplay();
}

// A bar's track in the scroll view's coordinates; empty when hidden.
SRect Track(const CScrollData& data, bool vertical)
{
    if (vertical ? !data.verticalShown : !data.horizontalShown)
        return SRect{};
    const SRect clip = data.clip->GetFrame();
    return vertical ? SRect{clip.width, 0, kScrollBarBreadth, clip.height}
                    : SRect{0, clip.height, clip.width, kScrollBarBreadth};
}

// The thumb along its track: start (from the track's start), length and how
// far it can travel. False when the bar is hidden or the document fits.
bool Thumb(const CScrollData& data, bool vertical, int& start, int& length, int& travel)
{
    const SRect track = Track(data, vertical);
    const CView* document = Document(data);
    if (track.IsEmpty() || !document)
        return false;
    const SRect clip = data.clip->GetFrame();
    const int visible = vertical ? clip.height : clip.width;
    const int extent = vertical ? document->GetFrame().height : document->GetFrame().width;
    const int trackLength = vertical ? track.height : track.width;
    if (extent <= visible || visible <= 0 || trackLength <= 0)
        return false;
    const int proportional =
        static_cast<int>(std::lround(static_cast<double>(trackLength) * visible / extent));
    length = Clamp(proportional, std::min(kScrollThumbMinLength, trackLength), trackLength);
    travel = trackLength - length;
    const int most = extent - visible;
    const int scroll = vertical ? data.scroll.y : data.scroll.x;
    start = travel > 0 ? static_cast<int>(std::lround(static_cast<double>(travel) * scroll / most)) : 0;
    return true;
}

// The thumb as drawn: inset across its track.
SRect ThumbRect(const CScrollData& data, bool vertical)
{
    int start = 0, length = 0, travel = 0;
    if (!Thumb(data, vertical, start, length, travel))
        return SRect{};
    const SRect track = Track(data, vertical);
    constexpr int inset = 3;
    return vertical ? SRect{track.x + inset, track.y + start, track.width - 2 * inset, length}
                    : SRect{track.x + start, track.y + inset, length, track.height - 2 * inset};
}

void ScrollTo(CView& view, CScrollData& data, SPoint point)
{
    CView* document = Document(data);
    if (!document)
        return;
    const SPoint most = MaxScroll(data);
    const SPoint scroll{Clamp(point.x, 0, most.x), Clamp(point.y, 0, most.y)};
    document->SetFrameOrigin(SPoint{-scroll.x, -scroll.y});
    Tile(view, data);
}

void DrawBar(Graphics::CNativeContext* context, const CScrollData& data, bool vertical)
{
    const SRect track = Track(data, vertical);
    if (track.IsEmpty())
        return;
    FillRect(context, track, kColourScrollTrack);
    // A line between the bar and the document.
    FillRect(context,
             vertical ? SRect{track.x, track.y, 1, track.height} : SRect{track.x, track.y, track.width, 1},
             kColourBorder);
    FillRect(context, ThumbRect(data, vertical), kColourScrollThumb);
}

class CScrollViewDelegate : public CViewDelegate
{
public:
    void Draw(CView& view, Graphics::CNativeContext* context, const SRect*, int) override
    {
        CScrollData* data = ScrollData(&view);
        if (!data)
            return;
        Tile(view, *data);
        FillRect(context, view.GetBounds(), kColourFace);
        DrawBar(context, *data, true);
        DrawBar(context, *data, false);
    }

    bool IsOpaque(CView&) override { return true; }

    CView* HitTest(CView& view, SPoint pointInSuperview) override
    {
        // The bars are where the layout says now.
        if (CScrollData* data = ScrollData(&view))
            Tile(view, *data);
        return CViewDelegate::HitTest(view, pointInSuperview);
    }

    void MouseEvent(CView& view, const EventRecord& event) override
    {
        CScrollData* data = ScrollData(&view);
        if (!data || !Handle(view, *data, event))
            CView::PassToNextResponder(view, event);
    }

    void ScrollWheel(CView& view, const EventRecord& event) override
    {
        CScrollData* data = ScrollData(&view);
        if (!data)
            return;
        Tile(view, *data);
        const SPoint most = MaxScroll(*data);
        const int dx = static_cast<int>(std::lround(event.deltaX * data->horizontalLine));
        const int dy = static_cast<int>(std::lround(event.deltaY * data->verticalLine));
        // A wheel turned along an axis that cannot scroll goes on outwards.
        if ((dx == 0 || most.x == 0) && (dy == 0 || most.y == 0))
        {
            CView::PassToNextResponder(view, event);
            return;
        }
        // Positive deltas go up and left: towards the document's start.
        ScrollTo(view, *data, SPoint{data->scroll.x - dx, data->scroll.y - dy});
    }

private:
    // True when the event belonged to the bars.
    static bool Handle(CView& view, CScrollData& data, const EventRecord& event)
    {
        Tile(view, data);
        const SPoint p = view.ConvertFromWindow(
            SPoint{static_cast<int>(std::floor(event.windowX)), static_cast<int>(std::floor(event.windowY))});
        if (event.type == kEventLeftMouseDown)
        {
            for (const bool vertical : {true, false})
            {
                if (Track(data, vertical).Contains(p))
                {
                    PressBar(view, data, vertical, p);
                    return true;
                }
            }
            return false;
        }
        if (data.press == kPressNone)
            return false;
        if (event.type == kEventLeftMouseDragged)
        {
            if (data.press == kPressVerticalThumb || data.press == kPressHorizontalThumb)
                DragThumb(view, data, data.press == kPressVerticalThumb, p);
        }
        else if (event.type == kEventLeftMouseUp)
            data.press = kPressNone;
        return true;
    }

    static void PressBar(CView& view, CScrollData& data, bool vertical, SPoint p)
    {
        data.press = kPressTrack;
        int start = 0, length = 0, travel = 0;
        if (!Thumb(data, vertical, start, length, travel))
            return;
        const SRect track = Track(data, vertical);
        const int along = vertical ? p.y - track.y : p.x - track.x;
        if (along >= start && along < start + length)
        {
            data.press = vertical ? kPressVerticalThumb : kPressHorizontalThumb;
            data.grab = along - start;
            return;
        }
        // A page towards the click, keeping one line of the old page in view.
        const SRect clip = data.clip->GetFrame();
        const int line = vertical ? data.verticalLine : data.horizontalLine;
        const int page = std::max(line, (vertical ? clip.height : clip.width) - line);
        const int step = along < start ? -page : page;
        ScrollTo(view, data,
                 vertical ? SPoint{data.scroll.x, data.scroll.y + step}
                          : SPoint{data.scroll.x + step, data.scroll.y});
    }

    static void DragThumb(CView& view, CScrollData& data, bool vertical, SPoint p)
    {
        int start = 0, length = 0, travel = 0;
        if (!Thumb(data, vertical, start, length, travel) || travel <= 0)
            return;
        const SRect track = Track(data, vertical);
        const int along = Clamp((vertical ? p.y - track.y : p.x - track.x) - data.grab, 0, travel);
        const SPoint most = MaxScroll(data);
        const int scroll =
            static_cast<int>(std::lround(static_cast<double>(along) * (vertical ? most.y : most.x) / travel));
        ScrollTo(view, data, vertical ? SPoint{data.scroll.x, scroll} : SPoint{scroll, data.scroll.y});
    }
};

// The state of a scroll view, its layout fitted first.
CScrollData* Tiled(CView* scrollView)
{
    CScrollData* data = ScrollData(scrollView);
    if (data)
        Tile(*scrollView, *data);
    return data;
}

} // namespace

CViewDelegate& ScrollViewDelegate()
{
    static CScrollViewDelegate delegate;
    return delegate;
}

void SetDocumentView(CView* scrollView, CView* document)
{
    CScrollData* data = ScrollData(scrollView);
    if (!data || !data->clip->IsAlive())
        return;
    if (document && (!document->IsAlive() || data->clip->IsDescendantOf(document) || document == data->clip))
        return;
    CView* previous = Document(*data);
    if (previous != document)
    {
        if (previous)
            previous->RemoveFromSuperview();
        if (document)
            data->clip->AddSubview(document);
    }
    if (document)
        document->SetFrameOrigin(SPoint{0, 0});
    data->press = kPressNone;
    Tile(*scrollView, *data);
    scrollView->SetNeedsDisplay();
}

CView* GetDocumentView(CView* scrollView)
{
    CScrollData* data = ScrollData(scrollView);
    return data ? Document(*data) : nullptr;
}

CView* GetClipView(CView* scrollView)
{
    CScrollData* data = ScrollData(scrollView);
    return data && data->clip->IsAlive() ? data->clip : nullptr;
}

namespace
{

void SetFlag(CView* scrollView, bool CScrollData::*flag, bool value)
{
    CScrollData* data = ScrollData(scrollView);
    if (!data || data->*flag == value)
        return;
    data->*flag = value;
    Tile(*scrollView, *data);
}

} // namespace

void SetHasVerticalScroller(CView* scrollView, bool has)
{
    SetFlag(scrollView, &CScrollData::hasVertical, has);
}
void SetHasHorizontalScroller(CView* scrollView, bool has)
{
    SetFlag(scrollView, &CScrollData::hasHorizontal, has);
}
void SetAutohidesScrollers(CView* scrollView, bool autohides)
{
    SetFlag(scrollView, &CScrollData::autohides, autohides);
}

bool HasVerticalScroller(CView* scrollView)
{
    CScrollData* data = ScrollData(scrollView);
    return data && data->hasVertical;
}

bool HasHorizontalScroller(CView* scrollView)
{
    CScrollData* data = ScrollData(scrollView);
    return data && data->hasHorizontal;
}

bool GetAutohidesScrollers(CView* scrollView)
{
    CScrollData* data = ScrollData(scrollView);
    return data && data->autohides;
}

void SetVerticalLineScroll(CView* scrollView, int pixels)
{
    if (CScrollData* data = ScrollData(scrollView))
        data->verticalLine = std::max(1, pixels);
}

int GetVerticalLineScroll(CView* scrollView)
{
    CScrollData* data = ScrollData(scrollView);
    return data ? data->verticalLine : 0;
}

void SetHorizontalLineScroll(CView* scrollView, int pixels)
{
    if (CScrollData* data = ScrollData(scrollView))
        data->horizontalLine = std::max(1, pixels);
}

int GetHorizontalLineScroll(CView* scrollView)
{
    CScrollData* data = ScrollData(scrollView);
    return data ? data->horizontalLine : 0;
}

SPoint GetScrollPosition(CView* scrollView)
{
    CScrollData* data = Tiled(scrollView);
    return data ? data->scroll : SPoint{};
}

void ScrollToPoint(CView* scrollView, SPoint point)
{
    if (CScrollData* data = Tiled(scrollView))
        ScrollTo(*scrollView, *data, point);
}

bool IsVerticalScrollerShown(CView* scrollView)
{
    CScrollData* data = Tiled(scrollView);
    return data && data->verticalShown;
}

bool IsHorizontalScrollerShown(CView* scrollView)
{
    CScrollData* data = Tiled(scrollView);
    return data && data->horizontalShown;
}

SRect GetScrollerRect(CView* scrollView, bool vertical)
{
    CScrollData* data = Tiled(scrollView);
    return data ? Track(*data, vertical) : SRect{};
}

SRect GetScrollerThumbRect(CView* scrollView, bool vertical)
{
    CScrollData* data = Tiled(scrollView);
    return data ? ThumbRect(*data, vertical) : SRect{};
}

void TileScrollView(CView* scrollView)
{
    Tiled(scrollView);
}

} // namespace Platform::Display::Controls
