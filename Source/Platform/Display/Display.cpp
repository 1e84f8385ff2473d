#include "Platform/Display/Display.h"

#include "Platform/Display/Backend.h"
#include "Platform/Display/Controls/MessageBoxWindow.h"
#include "Platform/Display/Core.h"
#include "Platform/Display/Headless/HeadlessBackend.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Cursor.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

namespace Platform::Display
{

namespace
{

struct CoreState
{
    std::mutex backendLock;
    std::unique_ptr<IBackend> backend;
    bool backendInUse = false;

    int dispatchDepth = 0;
    std::vector<CView*> deadViews;
    std::vector<CWindow*> deadWindows;
    std::vector<CWindow*> windows;
    CWindow* keyWindow = nullptr;
    Graphics::CNativeCursor* cursor = nullptr;

    std::mutex childLock;
    std::vector<pid_t> children;

    ~CoreState()
    {
        if (cursor)
            Graphics::Release(cursor);
    }
};

CoreState& State()
{
    static CoreState state;
    return state;
}

} // namespace

bool SelectBackend(std::unique_ptr<IBackend> backend)
{
    CoreState& state = State();
    std::lock_guard<std::mutex> lock(state.backendLock);
    if (!backend || state.backendInUse)
        return false;
    state.backend = std::move(backend);
    return true;
}

bool IsBackendChosen()
{
    CoreState& state = State();
    std::lock_guard<std::mutex> lock(state.backendLock);
    return state.backend != nullptr;
}

IBackend& GetBackend()
{
    CoreState& state = State();
    std::lock_guard<std::mutex> lock(state.backendLock);
    if (!state.backend)
        state.backend = Headless::CreateBackend();
    state.backendInUse = true;
    return *state.backend;
}

void DisplayCore::BeginDispatch() { ++State().dispatchDepth; }

void DisplayCore::EndDispatch()
{
    CoreState& state = State();
    if (--state.dispatchDepth > 0)
        return;
    // Freeing never calls a delegate, so nothing ends while this runs.
    std::vector<CView*> views;
    views.swap(state.deadViews);
    std::vector<CWindow*> windows;
    windows.swap(state.deadWindows);
    for (CView* view : views)
        delete view;
    for (CWindow* window : windows)
        delete window;
}

void DisplayCore::Free(CView* view) { State().deadViews.push_back(view); }
void DisplayCore::Free(CWindow* window) { State().deadWindows.push_back(window); }
std::vector<CWindow*>& DisplayCore::Windows() { return State().windows; }
CWindow*& DisplayCore::KeyWindow() { return State().keyWindow; }

void DisplayCore::ReapChildren(bool wait)
{
    CoreState& state = State();
    std::lock_guard<std::mutex> lock(state.childLock);
    auto finished = [wait](pid_t pid) {
        int status = 0;
        pid_t result;
        do
            result = waitpid(pid, &status, wait ? 0 : WNOHANG);
        while (result < 0 && errno == EINTR);
        // Gone (reaped now or by someone else) or still running.
        return result != 0;
    };
    state.children.erase(std::remove_if(state.children.begin(), state.children.end(), finished),
                         state.children.end());
}

void WaitForStartedChildren() { DisplayCore::ReapChildren(true); }

SRect CScreen::GetFrame() const { return GetBackend().GetScreenFrame(); }

CScreen* GetMainScreen()
{
    static CScreen screen;
    return &screen;
}

SRect GetScreenFrame() { return GetBackend().GetScreenFrame(); }
SPoint GetPointerLocation() { return GetBackend().GetPointerLocation(); }

void SetCursor(Graphics::CNativeCursor* cursor)
{
    CoreState& state = State();
    if (cursor == state.cursor)
        return;
    if (cursor)
        Graphics::Retain(cursor);
    if (state.cursor)
        Graphics::Release(state.cursor);
    state.cursor = cursor;
    GetBackend().ShowCursor(cursor);
}

Graphics::CNativeCursor* GetCurrentCursor() { return State().cursor; }

void ShowMessageBox(int style, const char* title, const char* text, CWindow* owner)
{
    const std::vector<CWindow*> windows = CWindow::GetAll();
    if (owner && std::find(windows.begin(), windows.end(), owner) == windows.end())
        owner = nullptr;
    if (!GetBackend().ShowMessageBox(style, title ? title : "", text ? text : "", owner))
        Controls::RunMessageBox(style, title, text, owner);
}

bool OpenDocument(const char* path)
{
    if (!path || !*path)
        return false;
    GetBackend().DocumentOpening(path);
    // No shell: the path reaches the opener as one argument, whatever it holds.
    char program[] = "xdg-open";
    std::string argument(path);
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    CoreState& state = State();
    std::lock_guard<std::mutex> lock(state.childLock);
    state.children.push_back(pid);
    return true;
}

} // namespace Platform::Display
