#include "Platform/Display/Controls/KeyViewLoop.h"

#include "Platform/Display/Core.h"
#include "Platform/Display/Event.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace Platform::Display::Controls
{

namespace
{

// Tab, and the back-tab character that some keyboards give for Shift+Tab.
constexpr char16_t kTab = 0x09;
constexpr char16_t kBackTab = 0x19;

struct SKeyView
{
    CView* view;
    SPoint origin;
    int order;
};

bool ReadsBefore(const SKeyView& a, const SKeyView& b)
{
    return std::tie(a.origin.y, a.origin.x, a.order) < std::tie(b.origin.y, b.origin.x, b.order);
}

bool CanTakeFocus(CView& view)
{
    CViewDelegate* delegate = view.GetDelegate() ? view.GetDelegate() : &GetDefaultViewDelegate();
    return view.IsEnabled() && delegate->CanBecomeKeyView(view) && view.AcceptsFirstResponder();
}

// Every shown view of the tree in tree order; the candidates among them.
void Collect(CView* view, int& order, CView* responder, std::vector<SKeyView>& candidates, SKeyView& current)
{
    if (!view->IsAlive() || view->IsHidden())
        return;
    const SKeyView entry{view, view->ConvertToWindow(SPoint{0, 0}), order++};
    if (view == responder)
        current = entry;
    if (CanTakeFocus(*view))
        candidates.push_back(entry);
    const std::vector<CView*> subviews = view->GetSubviews();
    for (CView* subview : subviews)
        if (subview->GetSuperview() == view)
            Collect(subview, order, responder, candidates, current);
}

} // namespace

bool SelectNextKeyView(CWindow& window, bool backwards)
{
    if (!window.IsAlive() || !window.GetContentView())
        return false;
    DispatchScope scope;
    CView* responder = window.GetFirstResponder();
    std::vector<SKeyView> candidates;
    SKeyView current{nullptr, SPoint{}, -1};
    int order = 0;
    Collect(window.GetContentView(), order, responder, candidates, current);
    if (candidates.empty())
        return false;
    std::stable_sort(candidates.begin(), candidates.end(), ReadsBefore);
    const int count = static_cast<int>(candidates.size());
    // Where the search starts: just after (or before) the first responder in
    // reading order, which need not be a candidate itself; at the start (or
    // the end) without one.
    int start = backwards ? count - 1 : 0;
    if (current.view)
    {
        if (backwards)
        {
            start = count - 1;
            for (int i = count - 1; i >= 0; --i)
                if (ReadsBefore(candidates[static_cast<size_t>(i)], current))
                {
                    start = i;
                    break;
                }
        }
        else
        {
            start = 0;
            for (int i = 0; i < count; ++i)
                if (ReadsBefore(current, candidates[static_cast<size_t>(i)]))
                {
                    start = i;
                    break;
                }
        }
    }
    for (int step = 0; step < count; ++step)
    {
        const int index = backwards ? (start - step + count) % count : (start + step) % count;
        CView* view = candidates[static_cast<size_t>(index)].view;
        if (!window.IsAlive())
            return false;
        if (view == window.GetFirstResponder())
            return true;
        if (view->IsAlive() && view->GetWindow() == &window && window.MakeFirstResponder(view))
            return true;
    }
    return false;
}

bool HandleKeyViewLoopKey(CWindow& window, const EventRecord& event)
{
    if (event.type != kEventKeyDown || event.charactersIgnoringModifiers.size() != 1)
        return false;
    if ((event.modifierFlags & (kModifierCommand | kModifierOption)) != 0)
        return false;
    const char16_t key = event.charactersIgnoringModifiers[0];
    if (key != kTab && key != kBackTab)
        return false;
    SelectNextKeyView(window, key == kBackTab || (event.modifierFlags & kModifierShift) != 0);
    return true;
}

} // namespace Platform::Display::Controls
