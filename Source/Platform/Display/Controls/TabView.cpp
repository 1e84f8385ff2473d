#include "Platform/Display/Controls/TabView.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Display::Controls
{

namespace
{

// Room on each side of a label inside its tab; the narrowest tab.
constexpr int kLabelPadding = 10;
constexpr int kMinTabWidth = 32;

struct STabItem
{
    std::string label;
    // Held by the item; null for an item without a page.
    CView* page = nullptr;
};

class CTabData : public CControlData
{
public:
    ~CTabData() override
    {
        for (STabItem& item : items)
            if (item.page)
                item.page->Release();
        if (content)
            content->Release();
    }

    // A subview of the tab view, held here as well.
    CView* content = nullptr;
    std::vector<STabItem> items;
    int selected = -1;
    // A press began on the strip: the drags and the release are ours.
    bool pressed = false;
};

// The tab view's state, made with its content view on first use; null for
// the view of another control.
CTabData* TabData(CView* view)
{
    if (!view || !view->IsAlive())
        return nullptr;
    if (auto* data = dynamic_cast<CTabData*>(view->GetControlData()))
        return data;
    if (view->GetControlData())
        return nullptr;
    auto made = std::make_unique<CTabData>();
    CTabData* data = made.get();
    view->SetControlData(std::move(made));
    CView* content = CView::Create(SRect{});
    view->AddSubview(content);
    // The superview's reference and ours.
    data->content = content;
    return data;
}

// The framed area under the strip (its top line is the strip's last row).
SRect ContentArea(const CView& view)
{
    const SRect bounds = view.GetBounds();
    return SRect{0, kTabStripHeight - 1, bounds.width, std::max(0, bounds.height - kTabStripHeight + 1)};
}

// The content view fills the area inside the frame but for the padding on
// the left and right.
void Layout(CView& view, CTabData& data)
{
    if (!data.content->IsAlive())
        return;
    const SRect area = ContentArea(view);
    data.content->SetFrame(SRect{kTabPageInset, kTabStripHeight, std::max(0, area.width - 2 * kTabPageInset),
                                 std::max(0, area.height - 2)});
}

// The labels' tabs from the left, each sharing its left border with the
// previous one's right border.
std::vector<SRect> LabelRects(const CTabData& data)
{
    std::vector<SRect> rects;
    int x = 0;
    for (const STabItem& item : data.items)
    {
        const int width =
            std::max(kMinTabWidth, MeasureLabel(GetControlFont(), item.label.c_str()) + 2 * kLabelPadding);
        rects.push_back(SRect{x, 0, width, kTabStripHeight});
        x += width - 1;
    }
    return rects;
}

bool Valid(const CTabData& data, int index)
{
    return index >= 0 && index < static_cast<int>(data.items.size());
}

void ShowPage(CView* page, bool show)
{
    if (!page || !page->IsAlive())
        return;
    if (!show)
    {
        // Keys must not go on to a control that no longer shows.
        CWindow* window = page->GetWindow();
        CView* responder = window ? window->GetFirstResponder() : nullptr;
        if (responder && responder->IsDescendantOf(page))
            window->MakeFirstResponder(nullptr);
    }
    page->SetHidden(!show);
}

void Select(CView& view, CTabData& data, int index)
{
    if (!Valid(data, index) || index == data.selected)
        return;
    if (Valid(data, data.selected))
        ShowPage(data.items[static_cast<size_t>(data.selected)].page, false);
    data.selected = index;
    ShowPage(data.items[static_cast<size_t>(index)].page, true);
    view.SetNeedsDisplayInRect(SRect{0, 0, view.GetBounds().width, kTabStripHeight});
}

class CTabViewDelegate : public CViewDelegate
{
public:
    void Draw(CView& view, Graphics::CNativeContext* context, const SRect*, int) override
    {
        CTabData* data = TabData(&view);
        if (!data)
            return;
        Layout(view, *data);
        const SRect area = ContentArea(view);
        FillRect(context, area, kColourFace);
        FrameRect(context, area, kColourBorder);
        const std::vector<SRect> rects = LabelRects(*data);
        const bool enabled = view.IsEnabled();
        for (size_t i = 0; i < rects.size(); ++i)
        {
            const bool selected = static_cast<int>(i) == data->selected;
            FillRect(context, rects[i], selected ? kColourFaceChecked : kColourFace);
            FrameRect(context, rects[i], kColourBorder);
            const uint32_t text = !enabled   ? kColourTextDisabled
                                  : selected ? kColourTextBackground
                                             : kColourText;
            const SRect inside{rects[i].x + 1, rects[i].y + 1, rects[i].width - 2, rects[i].height - 2};
            DrawLabel(context, GetControlFont(), data->items[i].label.c_str(), inside, text, kAlignCentre);
        }
    }

    CView* HitTest(CView& view, SPoint pointInSuperview) override
    {
        if (CTabData* data = TabData(&view))
            Layout(view, *data);
        return CViewDelegate::HitTest(view, pointInSuperview);
    }

    void MouseEvent(CView& view, const EventRecord& event) override
    {
        CTabData* data = TabData(&view);
        if (!data || !Handle(view, *data, event))
            CView::PassToNextResponder(view, event);
    }

private:
    // True when the event belonged to the strip.
    static bool Handle(CView& view, CTabData& data, const EventRecord& event)
    {
        Layout(view, data);
        if (event.type == kEventLeftMouseDown)
        {
            const SPoint p = view.ConvertFromWindow(SPoint{static_cast<int>(std::floor(event.windowX)),
                                                           static_cast<int>(std::floor(event.windowY))});
            if (p.y < 0 || p.y >= kTabStripHeight)
                return false;
            data.pressed = true;
            if (!view.IsEnabled())
                return true;
            const std::vector<SRect> rects = LabelRects(data);
            for (size_t i = 0; i < rects.size(); ++i)
            {
                if (rects[i].Contains(p))
                {
                    Select(view, data, static_cast<int>(i));
                    break;
                }
            }
            return true;
        }
        if (!data.pressed)
            return false;
        if (event.type == kEventLeftMouseUp)
            data.pressed = false;
        return true;
    }
};

} // namespace

CViewDelegate& TabViewDelegate()
{
    static CTabViewDelegate delegate;
    return delegate;
}

int AddTabItem(CView* tabView, const char* label, CView* page)
{
    CTabData* data = TabData(tabView);
    if (!data || !data->content->IsAlive())
        return -1;
    Layout(*tabView, *data);
    if (page && (!page->IsAlive() || data->content->IsDescendantOf(page) || page == data->content))
        page = nullptr;
    for (const STabItem& item : data->items)
        if (page && item.page == page)
            return -1;
    if (page)
    {
        page->Retain();
        page->SetHidden(!data->items.empty());
        data->content->AddSubview(page);
        page->SetFrameOrigin(SPoint{0, 0});
    }
    data->items.push_back(STabItem{label ? label : "", page});
    if (data->items.size() == 1)
    {
        data->selected = 0;
        ShowPage(page, true);
    }
    tabView->SetNeedsDisplayInRect(SRect{0, 0, tabView->GetBounds().width, kTabStripHeight});
    return static_cast<int>(data->items.size()) - 1;
}

void RemoveTabItem(CView* tabView, int index)
{
    CTabData* data = TabData(tabView);
    if (!data || !Valid(*data, index))
        return;
    const STabItem item = data->items[static_cast<size_t>(index)];
    data->items.erase(data->items.begin() + index);
    const bool wasSelected = index == data->selected;
    if (index < data->selected)
        --data->selected;
    else if (wasSelected)
    {
        data->selected = -1;
        // The item that took its place, or else the new last one.
        const int next = std::min(index, static_cast<int>(data->items.size()) - 1);
        if (next >= 0)
        {
            data->selected = next;
            ShowPage(data->items[static_cast<size_t>(next)].page, true);
        }
    }
    if (item.page)
    {
        if (wasSelected)
            ShowPage(item.page, false);
        if (item.page->GetSuperview() == data->content)
            item.page->RemoveFromSuperview();
        // Given back as it came.
        item.page->SetHidden(false);
        item.page->Release();
    }
    tabView->SetNeedsDisplayInRect(SRect{0, 0, tabView->GetBounds().width, kTabStripHeight});
}

void RemoveAllTabItems(CView* tabView)
{
    while (GetTabItemCount(tabView) > 0)
        RemoveTabItem(tabView, 0);
}

int GetTabItemCount(CView* tabView)
{
    CTabData* data = TabData(tabView);
    return data ? static_cast<int>(data->items.size()) : 0;
}

const char* GetTabItemLabel(CView* tabView, int index)
{
    CTabData* data = TabData(tabView);
    return data && Valid(*data, index) ? data->items[static_cast<size_t>(index)].label.c_str() : "";
}

CView* GetTabItemView(CView* tabView, int index)
{
    CTabData* data = TabData(tabView);
    return data && Valid(*data, index) ? data->items[static_cast<size_t>(index)].page : nullptr;
}

int GetSelectedTabItem(CView* tabView)
{
    CTabData* data = TabData(tabView);
    return data ? data->selected : -1;
}

void SelectTabItem(CView* tabView, int index)
{
    if (CTabData* data = TabData(tabView))
        Select(*tabView, *data, index);
}

CView* GetTabContentView(CView* tabView)
{
    CTabData* data = TabData(tabView);
    if (!data || !data->content->IsAlive())
        return nullptr;
    Layout(*tabView, *data);
    return data->content;
}

SRect GetTabItemLabelRect(CView* tabView, int index)
{
    CTabData* data = TabData(tabView);
    if (!data || !Valid(*data, index))
        return SRect{};
    return LabelRects(*data)[static_cast<size_t>(index)];
}

} // namespace Platform::Display::Controls
