#include "Platform/Display/Headless/Headless.h"

#include "Platform/Display/Core.h"
#include "Platform/Display/Headless/HeadlessBackend.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Cursor.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace Platform::Display::Headless
{

namespace
{

enum class EInjected
{
    kEvent,
    kPointerLeft,
    kActivation,
};

struct Injected
{
    EInjected kind;
    CWindow* window;
    EventRecord event;
    bool active;
};

class CHeadlessBackend : public IBackend
{
public:
    ~CHeadlessBackend() override
    {
        if (m_cursor)
            Graphics::Release(m_cursor);
    }

    SRect GetScreenFrame() override { return SRect{0, 0, 1920, 1080}; }
    SPoint GetPointerLocation() override { return m_pointer; }

    void ShowCursor(Graphics::CNativeCursor* cursor) override
    {
        if (cursor)
            Graphics::Retain(cursor);
        if (m_cursor)
            Graphics::Release(m_cursor);
        m_cursor = cursor;
        ++m_cursorShows;
    }

    bool ShowMessageBox(int style, const char* title, const char* text, CWindow* owner) override
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        m_messageBoxes.push_back(MessageBoxRecord{style, title, text, owner});
        return m_messageBoxMode != kMessageBoxShow;
    }

    void DocumentOpening(const char* path) override
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        m_documents.emplace_back(path);
    }

    bool AnswerFileDialog(const FileDialogRequest& request, bool& chosen, std::string& path) override
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        m_fileDialogs.push_back(request);
        if (m_fileDialogAnswers.empty())
            return false;
        chosen = m_fileDialogAnswers.front().chosen;
        path = m_fileDialogAnswers.front().path;
        m_fileDialogAnswers.pop_front();
        return true;
    }

    int GetEventFd() override { return -1; }

    void ProcessEvents() override
    {
        // Windows closed by one event stay in memory until the batch ends,
        // so that the events after it can see that they are gone.
        DispatchScope scope;
        std::deque<Injected> batch;
        batch.swap(m_pending);
        for (const Injected& item : batch)
        {
            if (!item.window || !item.window->IsAlive())
                continue;
            switch (item.kind)
            {
            case EInjected::kEvent:
                item.window->DispatchEvent(item.event);
                break;
            case EInjected::kPointerLeft:
                item.window->DispatchPointerLeft();
                break;
            case EInjected::kActivation:
                if (item.active)
                    item.window->MakeKeyWindow();
                else
                    item.window->ResignKeyWindow();
                break;
            }
        }
    }

    void WindowCreated(CWindow&) override {}

    void WindowDestroyed(CWindow& window) override
    {
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [&](const Injected& item) { return item.window == &window; }),
                        m_pending.end());
    }

    void WindowChanged(CWindow&) override {}
    void WindowPainted(CWindow&, const SRect&) override {}

    SPoint m_pointer{0, 0};
    Graphics::CNativeCursor* m_cursor = nullptr;
    int m_cursorShows = 0;
    std::deque<Injected> m_pending;
    std::mutex m_recordLock;
    std::vector<MessageBoxRecord> m_messageBoxes;
    EMessageBoxMode m_messageBoxMode = kMessageBoxRecord;
    std::vector<std::string> m_documents;
    struct FileDialogAnswer
    {
        bool chosen;
        std::string path;
    };
    std::vector<FileDialogRequest> m_fileDialogs;
    std::deque<FileDialogAnswer> m_fileDialogAnswers;
};

CHeadlessBackend* Instance() { return dynamic_cast<CHeadlessBackend*>(&GetBackend()); }

void Queue(EInjected kind, CWindow* window, const EventRecord& event, bool active)
{
    CHeadlessBackend* backend = Instance();
    if (!backend || !window || !window->IsAlive())
        return;
    backend->m_pending.push_back(Injected{kind, window, event, active});
}

} // namespace

std::unique_ptr<IBackend> CreateBackend() { return std::make_unique<CHeadlessBackend>(); }

bool Select()
{
    SelectBackend(CreateBackend());
    return Instance() != nullptr;
}

void SetPointerLocation(SPoint screenPoint)
{
    if (CHeadlessBackend* backend = Instance())
        backend->m_pointer = screenPoint;
}

void InjectEvent(CWindow* window, const EventRecord& event)
{
    if (!window || !window->IsAlive())
        return;
    const int type = event.type;
    if (IsMouseDownType(type) || IsMouseUpType(type) || IsMouseDragType(type) || type == kEventMouseMoved ||
        type == kEventScrollWheel)
    {
        SetPointerLocation(window->ConvertToScreen(SPoint{static_cast<int>(event.windowX),
                                                          static_cast<int>(event.windowY)}));
    }
    Queue(EInjected::kEvent, window, event, false);
}

void InjectMouse(CWindow* window, int type, SPoint windowPoint, uint32_t modifierFlags, int clickCount)
{
    EventRecord event;
    event.type = type;
    event.windowX = windowPoint.x;
    event.windowY = windowPoint.y;
    event.modifierFlags = modifierFlags;
    if (IsMouseDownType(type) || IsMouseUpType(type))
        event.clickCount = clickCount;
    switch (type)
    {
    case kEventRightMouseDown:
    case kEventRightMouseUp:
    case kEventRightMouseDragged:
        event.buttonNumber = 1;
        break;
    case kEventOtherMouseDown:
    case kEventOtherMouseUp:
    case kEventOtherMouseDragged:
        event.buttonNumber = 2;
        break;
    default:
        break;
    }
    InjectEvent(window, event);
}

void InjectKey(CWindow* window, int type, const std::u16string& characters,
               const std::u16string& charactersIgnoringModifiers, uint32_t modifierFlags)
{
    EventRecord event;
    event.type = type;
    event.characters = characters;
    event.charactersIgnoringModifiers = charactersIgnoringModifiers;
    event.modifierFlags = modifierFlags;
    InjectEvent(window, event);
}

void InjectFlagsChanged(CWindow* window, uint32_t modifierFlags)
{
    EventRecord event;
    event.type = kEventFlagsChanged;
    event.modifierFlags = modifierFlags;
    InjectEvent(window, event);
}

void InjectWheel(CWindow* window, SPoint windowPoint, double deltaY, double deltaX, uint32_t modifierFlags)
{
    EventRecord event;
    event.type = kEventScrollWheel;
    event.windowX = windowPoint.x;
    event.windowY = windowPoint.y;
    event.deltaX = deltaX;
    event.deltaY = deltaY;
    event.modifierFlags = modifierFlags;
    InjectEvent(window, event);
}

void InjectPointerLeft(CWindow* window) { Queue(EInjected::kPointerLeft, window, EventRecord{}, false); }
void InjectActivation(CWindow* window, bool active) { Queue(EInjected::kActivation, window, EventRecord{}, active); }

size_t GetPendingEventCount()
{
    CHeadlessBackend* backend = Instance();
    return backend ? backend->m_pending.size() : 0;
}

uint32_t GetPixel(CWindow* window, int x, int y)
{
    if (!window || !window->IsAlive())
        return 0;
    window->DisplayIfNeeded();
    const SSize size = window->GetPixelSize();
    if (x < 0 || y < 0 || x >= size.width || y >= size.height)
        return 0;
    return window->GetPixels()[static_cast<size_t>(y) * size.width + x];
}

Graphics::CNativeCursor* GetShownCursor()
{
    CHeadlessBackend* backend = Instance();
    return backend ? backend->m_cursor : nullptr;
}

int GetCursorShowCount()
{
    CHeadlessBackend* backend = Instance();
    return backend ? backend->m_cursorShows : 0;
}

std::vector<MessageBoxRecord> GetMessageBoxes()
{
    CHeadlessBackend* backend = Instance();
    if (!backend)
        return {};
    std::lock_guard<std::mutex> lock(backend->m_recordLock);
    return backend->m_messageBoxes;
}

void SetMessageBoxMode(EMessageBoxMode mode)
{
    CHeadlessBackend* backend = Instance();
    if (!backend)
        return;
    std::lock_guard<std::mutex> lock(backend->m_recordLock);
    backend->m_messageBoxMode = mode;
}

EMessageBoxMode GetMessageBoxMode()
{
    CHeadlessBackend* backend = Instance();
    if (!backend)
        return kMessageBoxRecord;
    std::lock_guard<std::mutex> lock(backend->m_recordLock);
    return backend->m_messageBoxMode;
}

std::vector<std::string> GetOpenedDocuments()
{
    CHeadlessBackend* backend = Instance();
    if (!backend)
        return {};
    std::lock_guard<std::mutex> lock(backend->m_recordLock);
    return backend->m_documents;
}

void QueueFileDialogAnswer(const char* path)
{
    CHeadlessBackend* backend = Instance();
    if (!backend)
        return;
    std::lock_guard<std::mutex> lock(backend->m_recordLock);
    backend->m_fileDialogAnswers.push_back({path != nullptr, path ? path : ""});
}

std::vector<FileDialogRequest> GetFileDialogRequests()
{
    CHeadlessBackend* backend = Instance();
    if (!backend)
        return {};
    std::lock_guard<std::mutex> lock(backend->m_recordLock);
    return backend->m_fileDialogs;
}

void ClearRecords()
{
    CHeadlessBackend* backend = Instance();
    if (!backend)
        return;
    std::lock_guard<std::mutex> lock(backend->m_recordLock);
    backend->m_messageBoxes.clear();
    backend->m_documents.clear();
    backend->m_fileDialogs.clear();
    backend->m_fileDialogAnswers.clear();
    backend->m_messageBoxMode = kMessageBoxRecord;
}

} // namespace Platform::Display::Headless
