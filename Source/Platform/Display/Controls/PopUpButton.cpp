#include "Platform/Display/Controls/PopUpButton.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Font.h"

#include <cmath>

namespace Platform::Display::Controls
{

namespace
{

constexpr int kTextInset = 6;
constexpr int kArrowArea = 16;
constexpr int kArrowWidth = 7;

class CPopUpData : public CControlData
{
public:
    ~CPopUpData() override
    {
        if (font)
            Graphics::Release(font);
    }

    CMenu menu;
    int selected = -1;
    Graphics::CNativeFont* font = nullptr;
    // A left press began inside and has not been released yet.
    bool tracking = false;
    // The face shows pressed: the pointer is inside during such a press.
    bool pressed = false;
    bool open = false;
};

CPopUpData* PopUpData(CView* view)
{
    if (!view || !view->IsAlive())
        return nullptr;
    if (CControlData* data = view->GetControlData())
        return dynamic_cast<CPopUpData*>(data);
    view->SetControlData(std::make_unique<CPopUpData>());
    return static_cast<CPopUpData*>(view->GetControlData());
}

Graphics::CNativeFont* FontOf(const CPopUpData& data) { return data.font ? data.font : GetControlFont(); }

SPoint PointInView(const CView& view, const EventRecord& event)
{
    return view.ConvertFromWindow(
        SPoint{static_cast<int>(std::floor(event.windowX)), static_cast<int>(std::floor(event.windowY))});
}

bool HasFocus(CView& view)
{
    CWindow* window = view.GetWindow();
    return window && window->IsKeyWindow() && window->GetFirstResponder() == &view;
}

// A small triangle pointing down, its top edge kArrowWidth pixels wide.
void DrawArrow(Graphics::CNativeContext* context, int centreX, int centreY, uint32_t colour)
{
    const int rows = (kArrowWidth + 1) / 2;
    const int top = centreY - rows / 2;
    for (int row = 0; row < rows; ++row)
    {
        const int half = rows - 1 - row;
        FillRect(context, SRect{centreX - half, top + row, 2 * half + 1, 1}, colour);
    }
}

// Shows the list under the button, and when the user chooses an item selects
// it and runs its action. The view is kept while the list runs, so that its
// items outlive a handler that lets the control go.
void OpenList(CView& view)
{
    CPopUpData* data = PopUpData(&view);
    if (!data || data->open || data->menu.GetItemCount() == 0 || !view.IsEnabled() || !view.GetWindow())
        return;
    view.Retain();
    data->open = true;
    view.SetNeedsDisplay();
    int chosen;
    {
        CMenuWindow list(data->menu, FontOf(*data));
        list.PlaceBelow(view, view.GetBounds());
        chosen = list.Track(data->selected);
    }
    if (view.IsAlive())
    {
        data->open = false;
        data->pressed = false;
        data->tracking = false;
        view.SetNeedsDisplay();
        if (CMenuItem* item = data->menu.GetItem(chosen))
        {
            data->selected = chosen;
            item->Perform();
        }
    }
    view.Release();
}

class CPopUpButtonDelegate : public CViewDelegate
{
public:
    bool IsOpaque(CView&) override { return true; }
    bool AcceptsFirstResponder(CView&) override { return true; }

    void Draw(CView& view, Graphics::CNativeContext* context, const SRect*, int) override
    {
        CPopUpData* data = PopUpData(&view);
        if (!data)
            return;
        const SRect bounds = view.GetBounds();
        const bool enabled = view.IsEnabled();
        FillRect(context, bounds, data->pressed || data->open ? kColourFacePressed : kColourFace);
        FrameRect(context, bounds, HasFocus(view) ? kColourFocus : kColourBorder);
        const uint32_t textColour = enabled ? kColourText : kColourTextDisabled;
        if (const CMenuItem* item = data->menu.GetItem(data->selected))
        {
            const SRect title{kTextInset, 1, bounds.width - kTextInset - kArrowArea, bounds.height - 2};
            DrawLabel(context, FontOf(*data), item->GetTitle().c_str(), title, textColour);
        }
        DrawArrow(context, bounds.width - kArrowArea / 2 - 1, bounds.height / 2, textColour);
    }

    void MouseEvent(CView& view, const EventRecord& event) override
    {
        CPopUpData* data = PopUpData(&view);
        if (!data || event.buttonNumber != 0)
        {
            CViewDelegate::MouseEvent(view, event);
            return;
        }
        const bool inside = view.GetBounds().Contains(PointInView(view, event));
        switch (event.type)
        {
        case kEventLeftMouseDown:
            if (!view.IsEnabled() || data->open)
                return;
            data->tracking = true;
            SetPressed(view, *data, true);
            break;
        case kEventLeftMouseDragged:
            if (data->tracking)
                SetPressed(view, *data, inside);
            break;
        case kEventLeftMouseUp:
            // The release may come twice (as the release and as the click);
            // only the first one after a press counts.
            if (!data->tracking)
                return;
            data->tracking = false;
            if (inside)
                OpenList(view);
            else
                SetPressed(view, *data, false);
            break;
        default:
            break;
        }
    }

    void KeyEvent(CView& view, const EventRecord& event) override
    {
        const char16_t key = event.charactersIgnoringModifiers.empty() ? 0 : event.charactersIgnoringModifiers[0];
        const bool opens = key == u' ' || key == kKeyUpArrow || key == kKeyDownArrow;
        if (!opens || !PopUpData(&view))
        {
            CViewDelegate::KeyEvent(view, event);
            return;
        }
        if (event.type == kEventKeyDown && !event.isRepeat)
            OpenList(view);
    }

    bool BecomeFirstResponder(CView& view) override
    {
        view.SetNeedsDisplay();
        return true;
    }

    bool ResignFirstResponder(CView& view) override
    {
        view.SetNeedsDisplay();
        return true;
    }

private:
    static void SetPressed(CView& view, CPopUpData& data, bool pressed)
    {
        if (data.pressed == pressed)
            return;
        data.pressed = pressed;
        view.SetNeedsDisplay();
    }
};

} // namespace

CViewDelegate& PopUpButtonDelegate()
{
    static CPopUpButtonDelegate delegate;
    return delegate;
}

CMenu* GetPopUpMenu(CView* view)
{
    CPopUpData* data = PopUpData(view);
    return data ? &data->menu : nullptr;
}

int GetPopUpItemCount(CView* view)
{
    CPopUpData* data = PopUpData(view);
    return data ? data->menu.GetItemCount() : 0;
}

CMenuItem* AddPopUpItem(CView* view, const char* title)
{
    CPopUpData* data = PopUpData(view);
    if (!data)
        return nullptr;
    CMenuItem* item = data->menu.AddItem(title);
    if (data->selected < 0)
        data->selected = data->menu.GetItemCount() - 1;
    view->SetNeedsDisplay();
    return item;
}

int GetPopUpSelectedIndex(CView* view)
{
    CPopUpData* data = PopUpData(view);
    return data ? data->selected : -1;
}

void SelectPopUpItem(CView* view, int index)
{
    CPopUpData* data = PopUpData(view);
    if (!data)
        return;
    const int selected = data->menu.GetItem(index) ? index : -1;
    if (selected == data->selected)
        return;
    data->selected = selected;
    view->SetNeedsDisplay();
}

void SynchronizePopUpTitle(CView* view)
{
    CPopUpData* data = PopUpData(view);
    if (!data)
        return;
    if (!data->menu.GetItem(data->selected))
        data->selected = -1;
    view->SetNeedsDisplay();
}

void SetPopUpFont(CView* view, Graphics::CNativeFont* font)
{
    CPopUpData* data = PopUpData(view);
    if (!data || font == data->font)
        return;
    if (font)
        Graphics::Retain(font);
    if (data->font)
        Graphics::Release(data->font);
    data->font = font;
    view->SetNeedsDisplay();
}

Graphics::CNativeFont* GetPopUpFont(CView* view)
{
    CPopUpData* data = PopUpData(view);
    return data ? FontOf(*data) : nullptr;
}

bool IsPopUpOpen(CView* view)
{
    CPopUpData* data = PopUpData(view);
    return data && data->open;
}

} // namespace Platform::Display::Controls
