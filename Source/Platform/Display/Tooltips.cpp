#include "Platform/Display/Tooltips.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Module/LibraryRegistry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace Platform::Display
{

namespace
{

// Space between the border and the text, and below the pointer.
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 2;
constexpr int kBelowPointer = 20;

struct SEntry
{
    int tag;
    SRect rect;
    ITooltipOwner* owner;
    void* userData;
};

// A rectangle under the pointer.
struct SCandidate
{
    CView* view;
    int tag;
};

bool operator==(const SCandidate& a, const SCandidate& b) { return a.view == b.view && a.tag == b.tag; }

struct STooltips
{
    std::unordered_map<const CView*, std::vector<SEntry>> rects;
    int nextTag = 1;
    bool observing = false;

    // The rectangles under the pointer, in the order they are asked, and
    // where the pointer rests (screen coordinates).
    std::vector<SCandidate> candidates;
    SPoint screenPoint;
    CRunLoop::TimerId timer = 0;
    // Hidden by a press or a key: nothing shows until the pointer leaves.
    bool suppressed = false;
    // Moves on with every change of the rectangles or of the pointer's
    // place, so that a show notices an owner that changed them meanwhile.
    uint64_t generation = 0;

    // The tooltip shown.
    CWindow* window = nullptr;
    int shownTag = -1;
    std::string shownText;

    bool IsIdle() const { return rects.empty() && window == nullptr && timer == 0; }
};

// Views may end (and remove their rectangles) after the library's statics
// are destroyed: the state lives until the library is unloaded and the last
// rectangle and tooltip have gone (Platform/Module/LibraryRegistry.h).
TLibraryRegistry<STooltips> g_tooltips;
const TLibraryRegistryUnload<STooltips> g_tooltipsUnload(g_tooltips);

// The state, made on first use; the handle keeps it while the caller works.
TLibraryRegistry<STooltips>::CHandle TooltipState()
{
    return g_tooltips.Get();
}

class CTooltipData : public CControlData
{
public:
    std::vector<std::string> lines;
    int lineHeight = 0;
};

class CTooltipViewDelegate : public CViewDelegate
{
public:
    void Draw(CView& view, Graphics::CNativeContext* context, const SRect*, int) override
    {
        const SRect bounds = view.GetBounds();
        Controls::FillRect(context, bounds, kColourTooltipBackground);
        Controls::FrameRect(context, bounds, kColourTooltipBorder);
        const auto* data = static_cast<const CTooltipData*>(view.GetControlData());
        if (!data)
            return;
        const int left = 1 + kPaddingX;
        for (size_t i = 0; i < data->lines.size(); ++i)
        {
            const SRect line{left, 1 + kPaddingY + static_cast<int>(i) * data->lineHeight, bounds.width - 2 * left,
                             data->lineHeight};
            Controls::DrawLabel(context, Controls::GetControlFont(), data->lines[i].c_str(), line,
                                kColourTooltipText);
        }
    }
    bool IsOpaque(CView&) override { return true; }
};

CTooltipViewDelegate& ViewDelegate()
{
    static CTooltipViewDelegate delegate;
    return delegate;
}

class CTooltipWindowDelegate : public CWindowDelegate
{
public:
    bool CanBecomeKeyWindow(CWindow&) override { return false; }
    void Dealloc(CWindow& window) override
    {
        const auto s = g_tooltips.Find();
        if (s && s->window == &window)
        {
            s->window = nullptr;
            s->shownTag = -1;
            s->shownText.clear();
        }
    }
};

CTooltipWindowDelegate& WindowDelegate()
{
    static CTooltipWindowDelegate delegate;
    return delegate;
}

SEntry* FindEntry(const CView* view, int tag)
{
    const auto s = TooltipState();
    auto it = s->rects.find(view);
    if (it == s->rects.end())
        return nullptr;
    for (SEntry& entry : it->second)
        if (entry.tag == tag)
            return &entry;
    return nullptr;
}

void CancelTimer()
{
    const auto s = TooltipState();
    if (s->timer != 0)
        CRunLoop::Get().RemoveTimer(s->timer);
    s->timer = 0;
}

void CloseWindow()
{
    const auto s = TooltipState();
    CWindow* window = s->window;
    s->window = nullptr;
    s->shownTag = -1;
    s->shownText.clear();
    if (window)
        window->Close();
}

// Forgets everything about the pointer and hides the tooltip.
void Reset()
{
    const auto s = TooltipState();
    ++s->generation;
    CancelTimer();
    CloseWindow();
    s->candidates.clear();
    s->suppressed = false;
}

// Whether a modal window keeps input from the window (as dispatch does).
bool IsBlockedByModal(const CWindow* window)
{
    const CWindow* modal = CWindow::GetModalWindow();
    if (!modal)
        return false;
    for (const CWindow* w = window; w; w = w->GetParentWindow())
        if (w == modal)
            return false;
    return true;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

void Show(const std::string& text, int tag)
{
    const auto s = TooltipState();
    auto data = std::make_unique<CTooltipData>();
    data->lines = SplitLines(text);
    Graphics::CNativeFont* font = Controls::GetControlFont();
    Graphics::CTextMetrics metrics;
    data->lineHeight = font && Graphics::MeasureTextLine(font, "Ag", metrics)
                           ? static_cast<int>(std::ceil(metrics.ascent + metrics.descent))
                           : 14;
    int textWidth = 0;
    for (const std::string& line : data->lines)
        textWidth = std::max(textWidth, Controls::MeasureLabel(font, line.c_str()));
    const int width = textWidth + 2 * (1 + kPaddingX);
    const int height = static_cast<int>(data->lines.size()) * data->lineHeight + 2 * (1 + kPaddingY);

    // Below the pointer, kept on the screen: above the pointer when there is
    // no room below, moved left when there is none on the right.
    const SRect screen = GetScreenFrame();
    SRect frame{s->screenPoint.x, s->screenPoint.y + kBelowPointer, width, height};
    if (frame.y + frame.height > screen.y + screen.height)
        frame.y = s->screenPoint.y - height - 4;
    if (frame.x + frame.width > screen.x + screen.width)
        frame.x = screen.x + screen.width - frame.width;
    frame.x = std::max(frame.x, screen.x);
    frame.y = std::max(frame.y, screen.y);

    if (!s->window)
    {
        CWindow* window = CWindow::Create(frame, kWindowAboveNormal | kWindowPopUp, &WindowDelegate());
        window->SetLevel(kWindowLevelAboveNormal);
        window->GetContentView()->SetDelegate(&ViewDelegate());
        s->window = window;
    }
    else
    {
        s->window->SetFrame(frame);
    }
    CView* content = s->window->GetContentView();
    content->SetControlData(std::move(data));
    content->SetNeedsDisplay();
    s->shownTag = tag;
    s->shownText = text;
    s->window->OrderFront();
}

// The delay has passed: the owners under the pointer are asked in turn.
void Fire()
{
    const auto s = TooltipState();
    CancelTimer();
    if (s->window || s->suppressed)
        return;
    const uint64_t generation = s->generation;
    const std::vector<SCandidate> candidates = s->candidates;
    for (const SCandidate& candidate : candidates)
    {
        const SEntry* entry = FindEntry(candidate.view, candidate.tag);
        CView* view = candidate.view;
        if (!entry || !view->IsAlive())
            continue;
        CWindow* window = view->GetWindow();
        if (!window || !window->IsAlive() || !window->IsVisible() || IsBlockedByModal(window) ||
            view->IsHiddenOrHasHiddenAncestor())
            continue;
        const SPoint point = view->ConvertFromWindow(window->ConvertFromScreen(s->screenPoint));
        if (!entry->rect.Contains(point))
            continue;
        ITooltipOwner* owner = entry->owner;
        void* userData = entry->userData;
        const int tag = entry->tag;
        std::string text;
        const bool answered = owner->GetTooltipText(*view, tag, point, userData, text);
        // An owner that changed the rectangles leaves the choice to the
        // pointer's next move.
        if (s->generation != generation)
            return;
        if (answered && !text.empty())
        {
            Show(text, tag);
            return;
        }
    }
}

void Arm()
{
    const auto s = TooltipState();
    CancelTimer();
    s->timer = CRunLoop::Get().AddTimer(kTooltipDelayMs, &Fire, kTimerModal);
}

std::vector<SCandidate> FindCandidates(CWindow& window, SPoint point)
{
    const auto s = TooltipState();
    std::vector<SCandidate> found;
    CView* content = window.GetContentView();
    if (!content || s->rects.empty())
        return found;
    for (CView* view = content->HitTest(point); view; view = view->GetSuperview())
    {
        auto it = s->rects.find(view);
        if (it == s->rects.end())
            continue;
        const SPoint local = view->ConvertFromWindow(point);
        for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry)
            if (entry->rect.Contains(local))
                found.push_back(SCandidate{view, entry->tag});
    }
    return found;
}

// Answers whether the rectangles under the pointer changed; when they did,
// the tooltip hides and the new ones are kept.
bool UpdateCandidates(CWindow& window, const EventRecord& event)
{
    const auto s = TooltipState();
    const SPoint point{static_cast<int>(std::floor(event.windowX)), static_cast<int>(std::floor(event.windowY))};
    std::vector<SCandidate> found = FindCandidates(window, point);
    if (!window.IsAlive())
    {
        Reset();
        return true;
    }
    const SPoint screenPoint = window.ConvertToScreen(point);
    if (found == s->candidates)
    {
        if (!s->window)
            s->screenPoint = screenPoint;
        return false;
    }
    Reset();
    s->candidates = std::move(found);
    s->screenPoint = screenPoint;
    return true;
}

void Observe(CWindow& window, const EventRecord& event)
{
    const auto s = TooltipState();
    const int type = event.type;
    if (&window == s->window)
    {
        // The pointer over the tooltip itself: a press hides it.
        if (IsMouseDownType(type))
            Reset();
        return;
    }
    if (type == kEventMouseMoved || type == kEventMouseEntered)
    {
        // While another window (a menu) holds the input, nothing under it shows.
        const CWindow* grab = CWindow::GetInputGrab();
        if (grab && grab != &window)
        {
            Reset();
            return;
        }
        UpdateCandidates(window, event);
        // Resting starts again with every move until the tooltip shows.
        if (!s->window && !s->suppressed && !s->candidates.empty())
            Arm();
        return;
    }
    if (IsMouseDownType(type) || type == kEventKeyDown)
    {
        if (IsMouseDownType(type))
            UpdateCandidates(window, event);
        ++s->generation;
        CancelTimer();
        CloseWindow();
        s->suppressed = true;
        return;
    }
    if (IsMouseDragType(type) || type == kEventMouseExited)
        Reset();
}

} // namespace

int AddTooltipRect(CView* view, const SRect& rect, ITooltipOwner* owner, void* userData)
{
    if (!view || !view->IsAlive() || !owner)
        return -1;
    const auto s = TooltipState();
    if (!s->observing)
    {
        CWindow::AddEventObserver(&Observe);
        s->observing = true;
    }
    const int tag = s->nextTag++;
    s->rects[view].push_back(SEntry{tag, rect, owner, userData});
    ++s->generation;
    return tag;
}

void RemoveTooltip(CView* view, int tag)
{
    const auto s = g_tooltips.Find();
    if (!s)
        return;
    auto it = s->rects.find(view);
    if (it == s->rects.end())
        return;
    std::vector<SEntry>& entries = it->second;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [tag](const SEntry& e) { return e.tag == tag; });
    if (entry == entries.end())
        return;
    entries.erase(entry);
    if (entries.empty())
        s->rects.erase(it);
    ++s->generation;
    if (s->shownTag == tag)
        CloseWindow();
    s->candidates.erase(std::remove_if(s->candidates.begin(), s->candidates.end(),
                                       [tag](const SCandidate& c) { return c.tag == tag; }),
                        s->candidates.end());
    if (s->candidates.empty())
        CancelTimer();
}

void RemoveAllTooltips(CView* view)
{
    const auto s = g_tooltips.Find();
    if (!s)
        return;
    auto it = s->rects.find(view);
    if (it == s->rects.end())
        return;
    const std::vector<SEntry> entries = it->second;
    for (const SEntry& entry : entries)
        RemoveTooltip(view, entry.tag);
}

std::vector<SRect> GetTooltipRects(const CView* view)
{
    std::vector<SRect> rects;
    const auto s = TooltipState();
    auto it = s->rects.find(view);
    if (it != s->rects.end())
        for (const SEntry& entry : it->second)
            rects.push_back(entry.rect);
    return rects;
}

size_t GetTooltipCount(const CView* view)
{
    const auto s = TooltipState();
    auto it = s->rects.find(view);
    return it == s->rects.end() ? 0 : it->second.size();
}

std::string GetTooltipTextAt(CView* view, SPoint point)
{
    if (!view || !view->IsAlive())
        return std::string();
    const auto s = TooltipState();
    auto it = s->rects.find(view);
    if (it == s->rects.end())
        return std::string();
    // A copy: an owner may change the rectangles while it answers.
    const std::vector<SEntry> entries = it->second;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    {
        if (!entry->rect.Contains(point) || !FindEntry(view, entry->tag) || !view->IsAlive())
            continue;
        std::string text;
        if (entry->owner->GetTooltipText(*view, entry->tag, point, entry->userData, text) && !text.empty())
            return text;
    }
    return std::string();
}

CWindow* GetTooltipWindow()
{
    const auto s = TooltipState();
    return s->window && s->window->IsAlive() && s->window->IsVisible() ? s->window : nullptr;
}

std::string GetShownTooltipText()
{
    return GetTooltipWindow() ? TooltipState()->shownText : std::string();
}

void HideTooltip() { Reset(); }

} // namespace Platform::Display
