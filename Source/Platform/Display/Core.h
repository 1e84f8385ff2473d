#pragma once

// Internal bookkeeping of the display layer, shared by its sources and back
// ends: the windows, the key window, and the dispatch depth that keeps views
// and windows ended during a dispatch in memory until it has returned.
#include <vector>

namespace Platform::Display
{

class CView;
class CWindow;

struct DisplayCore
{
    static void BeginDispatch();
    // At the outermost end, frees what ended meanwhile.
    static void EndDispatch();
    // Frees the ended object at the end of the outermost dispatch.
    static void Free(CView* view);
    static void Free(CWindow* window);
    static std::vector<CWindow*>& Windows();
    static CWindow*& KeyWindow();
    // Reaps the openers that finished (or waits for all of them).
    static void ReapChildren(bool wait);
};

class DispatchScope
{
public:
    DispatchScope() { DisplayCore::BeginDispatch(); }
    ~DispatchScope() { DisplayCore::EndDispatch(); }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

} // namespace Platform::Display
