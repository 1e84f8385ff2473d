#include "Platform/Display/Controls/Button.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Core.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Context.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace Platform::Display::Controls
{

namespace
{

// The side of a check box's box, and the gap between it and its title.
constexpr int kBoxSide = 14;
constexpr int kBoxGap = 4;

class CButtonData : public CControlData
{
public:
    std::string title;
    std::function<void()> action;
    int type = kButtonMomentaryLight;
    int bezel = kBezelRounded;
    int state = kButtonStateOff;
    // Pressed with the left button and not yet released.
    bool tracking = false;
    // Shown pressed.
    bool highlighted = false;
};

CButtonData* FindData(CView* view)
{
    if (!view || !view->IsAlive())
        return nullptr;
    return dynamic_cast<CButtonData*>(view->GetControlData());
}

// The button's state, made on first use; null for a null or ended view and
// for a view that another control keeps its state in.
CButtonData* ButtonData(CView* view)
{
    if (!view || !view->IsAlive())
        return nullptr;
    if (CButtonData* data = FindData(view))
        return data;
    if (view->GetControlData())
        return nullptr;
    view->SetControlData(std::make_unique<CButtonData>());
    return FindData(view);
}

// The default button of each window. An entry counts only while its view is
// alive and in that window; entries go when their view ends, and the ones
// whose window has gone are dropped at every change.
std::unordered_map<CWindow*, CView*>& DefaultButtons()
{
    static std::unordered_map<CWindow*, CView*> buttons;
    return buttons;
}

void ForgetDefaultButton(CView* view)
{
    auto& buttons = DefaultButtons();
    for (auto it = buttons.begin(); it != buttons.end();)
        it = it->second == view ? buttons.erase(it) : std::next(it);
}

void DropEndedWindows()
{
    const std::vector<CWindow*> windows = CWindow::GetAll();
    auto& buttons = DefaultButtons();
    for (auto it = buttons.begin(); it != buttons.end();)
    {
        const bool live = std::find(windows.begin(), windows.end(), it->first) != windows.end();
        it = live ? std::next(it) : buttons.erase(it);
    }
}

bool IsToggling(int type)
{
    return type == kButtonPushOnPushOff || type == kButtonSwitch;
}

bool IsButtonFirstResponder(CView& view)
{
    CWindow* window = view.GetWindow();
    return window && window->GetFirstResponder() == &view;
}

void SetHighlighted(CView& view, CButtonData& data, bool highlighted)
{
    if (data.highlighted == highlighted)
        return;
    data.highlighted = highlighted;
    view.SetNeedsDisplay();
}

// Flips a toggling state and runs the action. The action may end the view
// (and with it the data): it runs from a copy, and nothing is touched after.
void Click(CView& view)
{
    DispatchScope scope;
    CButtonData* data = FindData(&view);
    if (!data)
        return;
    if (IsToggling(data->type))
    {
        data->state = data->state == kButtonStateOn ? kButtonStateOff : kButtonStateOn;
        view.SetNeedsDisplay();
    }
    const std::function<void()> action = data->action;
    if (action)
        action();
}

bool InsideBounds(CView& view, const EventRecord& event)
{
    const SPoint p = view.ConvertFromWindow(
        SPoint{static_cast<int>(std::floor(event.windowX)), static_cast<int>(std::floor(event.windowY))});
    return view.GetBounds().Contains(p);
}

uint32_t TextColour(CView& view)
{
    return view.IsEnabled() ? kColourText : kColourTextDisabled;
}

// A push or push-on/push-off button: the face fills the view, a one-pixel
// border (two pixels for the default button), the focus ring just inside it
// and the title centred.
void DrawPushButton(CView& view, Graphics::CNativeContext* context, const CButtonData& data)
{
    const SRect bounds = view.GetBounds();
    const bool on = data.type == kButtonPushOnPushOff && data.state == kButtonStateOn;
    uint32_t face = kColourFace;
    if (data.highlighted)
        face = kColourFacePressed;
    else if (on)
        face = kColourFaceChecked;
    FillRect(context, bounds, face);
    CWindow* window = view.GetWindow();
    const bool isDefault = window && GetDefaultButton(window) == &view;
    if (isDefault)
        FrameRect(context, bounds, kColourDefaultBorder, 2);
    else
        FrameRect(context, bounds, kColourBorder, 1);
    if (IsButtonFirstResponder(view))
        FrameRect(context, SRect{2, 2, bounds.width - 4, bounds.height - 4}, kColourFocus, 1);
    const uint32_t text = on && !data.highlighted && view.IsEnabled() ? kColourTextBackground : TextColour(view);
    DrawLabel(context, GetControlFont(), data.title.c_str(), SRect{4, 2, bounds.width - 8, bounds.height - 4}, text,
              kAlignCentre);
}

// The box of a check box: at the left, centred vertically, two pixels in so
// that the focus ring fits around it.
SRect BoxRect(CView& view)
{
    const SRect bounds = view.GetBounds();
    const int side = std::max(0, std::min(kBoxSide, bounds.height - 4));
    return SRect{2, (bounds.height - side) / 2, side, side};
}

void DrawCheckBox(CView& view, Graphics::CNativeContext* context, const CButtonData& data)
{
    const SRect box = BoxRect(view);
    const bool on = data.state == kButtonStateOn;
    uint32_t face = view.IsEnabled() ? kColourTextBackground : kColourFace;
    if (data.highlighted)
        face = kColourFacePressed;
    else if (on)
        face = kColourFaceChecked;
    FillRect(context, box, face);
    FrameRect(context, box, kColourBorder, 1);
    if (on && box.width >= 8)
    {
        // A two-pixel tick: down to the lower third, then up to the top right.
        const double left = box.x + 3.5, bottom = box.y + box.height - 4.5;
        const double middle = box.x + std::floor(box.width * 0.4) + 0.5;
        const double right = box.x + box.width - 3.5, top = box.y + 3.5;
        const double start = bottom - (middle - left);
        Graphics::SetStrokeColor(context, 1.0, 1.0, 1.0, 1.0);
        for (int dy = 0; dy < 2; ++dy)
        {
            Graphics::StrokeLineSegment(context, left, start - dy, middle, bottom - dy);
            Graphics::StrokeLineSegment(context, middle, bottom - dy, right, top - dy);
        }
    }
    if (IsButtonFirstResponder(view))
        FrameRect(context, SRect{box.x - 2, box.y - 2, box.width + 4, box.height + 4}, kColourFocus, 1);
    const SRect bounds = view.GetBounds();
    const int textX = box.x + box.width + kBoxGap;
    DrawLabel(context, GetControlFont(), data.title.c_str(), SRect{textX, 0, bounds.width - textX, bounds.height},
              TextColour(view), kAlignLeft);
}

class CButtonDelegate : public CViewDelegate
{
public:
    void Draw(CView& view, Graphics::CNativeContext* context, const SRect*, int) override
    {
        if (CButtonData* data = ButtonData(&view))
        {
            if (data->type == kButtonSwitch)
                DrawCheckBox(view, context, *data);
            else
                DrawPushButton(view, context, *data);
        }
    }

    bool IsOpaque(CView& view) override
    {
        CButtonData* data = ButtonData(&view);
        return data && data->type != kButtonSwitch;
    }

    bool AcceptsFirstResponder(CView& view) override { return view.IsEnabled(); }
    bool CanBecomeKeyView(CView& view) override { return view.IsEnabled() && !view.IsHiddenOrHasHiddenAncestor(); }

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

    void MouseEvent(CView& view, const EventRecord& event) override
    {
        CButtonData* data = ButtonData(&view);
        const int type = event.type;
        const bool left = type == kEventLeftMouseDown || type == kEventLeftMouseDragged || type == kEventLeftMouseUp;
        if (!data || !left)
        {
            CView::PassToNextResponder(view, event);
            return;
        }
        if (type == kEventLeftMouseDown)
        {
            if (!view.IsEnabled())
                return;
            data->tracking = true;
            SetHighlighted(view, *data, true);
            return;
        }
        // A release may reach the button more than once (through the layers
        // above it); only the first one after a press counts.
        if (!data->tracking)
            return;
        const bool inside = InsideBounds(view, event);
        if (type == kEventLeftMouseDragged)
        {
            SetHighlighted(view, *data, inside);
            return;
        }
        data->tracking = false;
        SetHighlighted(view, *data, false);
        if (inside && view.IsEnabled())
            Click(view);
    }

    void KeyEvent(CView& view, const EventRecord& event) override
    {
        const bool space = event.type == kEventKeyDown && event.charactersIgnoringModifiers == u" " &&
                           (event.modifierFlags & (kModifierControl | kModifierOption | kModifierCommand)) == 0;
        if (space && view.IsEnabled() && FindData(&view))
        {
            if (!event.isRepeat)
                PerformClick(&view);
            return;
        }
        CView::PassToNextResponder(view, event);
    }

    void SetEnabled(CView& view, bool enabled) override
    {
        CViewDelegate::SetEnabled(view, enabled);
        if (CButtonData* data = FindData(&view); data && !enabled)
        {
            data->tracking = false;
            data->highlighted = false;
        }
        view.SetNeedsDisplay();
    }

    void Dealloc(CView& view) override { ForgetDefaultButton(&view); }
};

} // namespace

CViewDelegate& ButtonDelegate()
{
    static CButtonDelegate delegate;
    return delegate;
}

bool IsButtonView(CView* view)
{
    return FindData(view) != nullptr;
}

void SetButtonTitle(CView* view, const char* utf8Title)
{
    if (CButtonData* data = ButtonData(view))
    {
        data->title = utf8Title ? utf8Title : "";
        view->SetNeedsDisplay();
    }
}

std::string GetButtonTitle(CView* view)
{
    CButtonData* data = FindData(view);
    return data ? data->title : std::string();
}

void SetButtonType(CView* view, int type)
{
    if (type != kButtonMomentaryLight && type != kButtonPushOnPushOff && type != kButtonSwitch)
        return;
    if (CButtonData* data = ButtonData(view); data && data->type != type)
    {
        data->type = type;
        view->SetNeedsDisplay();
    }
}

int GetButtonType(CView* view)
{
    CButtonData* data = FindData(view);
    return data ? data->type : kButtonMomentaryLight;
}

void SetBezelStyle(CView* view, int style)
{
    if (CButtonData* data = ButtonData(view))
        data->bezel = style;
}

int GetBezelStyle(CView* view)
{
    CButtonData* data = FindData(view);
    return data ? data->bezel : kBezelRounded;
}

void SetButtonState(CView* view, int state)
{
    const int value = state == kButtonStateOff ? kButtonStateOff : kButtonStateOn;
    if (CButtonData* data = ButtonData(view); data && data->state != value)
    {
        data->state = value;
        view->SetNeedsDisplay();
    }
}

int GetButtonState(CView* view)
{
    CButtonData* data = FindData(view);
    return data ? data->state : kButtonStateOff;
}

bool IsButtonHighlighted(CView* view)
{
    CButtonData* data = FindData(view);
    return data && data->highlighted;
}

void SetButtonAction(CView* view, std::function<void()> action)
{
    if (CButtonData* data = ButtonData(view))
        data->action = std::move(action);
}

void PerformClick(CView* view)
{
    CButtonData* data = ButtonData(view);
    if (!data || !view->IsEnabled())
        return;
    DispatchScope scope;
    // Shown pressed for one paint of the window, then released and clicked.
    const bool wasHighlighted = data->highlighted;
    SetHighlighted(*view, *data, true);
    view->DisplayIfNeeded();
    if (!view->IsAlive())
        return;
    if (CButtonData* after = FindData(view))
        SetHighlighted(*view, *after, wasHighlighted);
    Click(*view);
}

void SetDefaultButton(CWindow* window, CView* view)
{
    if (!window || !window->IsAlive())
        return;
    if (view && (!IsButtonView(view) || view->GetWindow() != window))
        return;
    DropEndedWindows();
    auto& buttons = DefaultButtons();
    CView* previous = GetDefaultButton(window);
    if (previous == view)
        return;
    if (view)
        buttons[window] = view;
    else
        buttons.erase(window);
    if (previous)
        previous->SetNeedsDisplay();
    if (view)
        view->SetNeedsDisplay();
}

CView* GetDefaultButton(CWindow* window)
{
    auto& buttons = DefaultButtons();
    auto found = buttons.find(window);
    if (found == buttons.end())
        return nullptr;
    CView* view = found->second;
    return view->IsAlive() && view->GetWindow() == window ? view : nullptr;
}

bool HandleDefaultButtonKey(CWindow& window, const EventRecord& event)
{
    if (event.type != kEventKeyDown || event.isRepeat || event.charactersIgnoringModifiers != u"\r" ||
        (event.modifierFlags & (kModifierControl | kModifierOption | kModifierCommand)) != 0)
        return false;
    CView* view = GetDefaultButton(&window);
    if (!view || !view->IsEnabled() || view->IsHiddenOrHasHiddenAncestor())
        return false;
    PerformClick(view);
    return true;
}

} // namespace Platform::Display::Controls
