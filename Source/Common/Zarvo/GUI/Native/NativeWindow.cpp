#include "Zarvo/GUI/Native/NativeWindow.h"

#include "Platform/Display/Display.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"

#include <cstring>

namespace Zarvo
{
namespace GUI
{

namespace D = Platform::Display;

namespace
{

// Selector names of the window messages.
const char* const kKeyDownSelector = "keyDown:";
const char* const kCanBecomeKeyWindowSelector = "canBecomeKeyWindow";
const char* const kBecomeKeyWindowSelector = "becomeKeyWindow";
const char* const kResignKeyWindowSelector = "resignKeyWindow";
const char* const kDeallocSelector = "dealloc";

// How long one turn of a modal run waits for something to do.
const int kModalWaitMs = 20;

// The window object of a layer window that calls its delegate: the layer
// tells its delegate of a window's end after the window left the list of
// live windows, so the link is read from the window itself.
CWindowBase* ObjectOf(D::CWindow& window)
{
    return static_cast<CWindowBase*>(window.GetUserData());
}

bool IsSelector(const void* selector, const char* name)
{
    return selector != nullptr && std::strcmp(static_cast<const char*>(selector), name) == 0;
}

} // namespace

namespace Private
{

void COSXNativeWindowEvent::CallDefault(void* nativeClass) const
{
    D::CWindow* window = GetWindow();
    void* selector = GetSelector();
    if (nativeClass == nullptr || window == nullptr || selector == nullptr)
        return;
    auto* superclass = static_cast<D::CWindowDelegate*>(nativeClass);
    if (IsSelector(selector, kKeyDownSelector))
    {
        if (const D::EventRecord* event = GetRecord())
            superclass->KeyEvent(*window, *event);
    }
    else if (IsSelector(selector, kBecomeKeyWindowSelector))
        superclass->BecameKey(*window);
    else if (IsSelector(selector, kResignKeyWindowSelector))
        superclass->ResignedKey(*window);
    else if (IsSelector(selector, kDeallocSelector))
        superclass->Dealloc(*window);
}

void COSXNativeWindowBoolReturnEvent::CallDefault(void* nativeClass) const
{
    D::CWindow* window = GetWindow();
    if (nativeClass != nullptr && window != nullptr && IsSelector(GetSelector(), kCanBecomeKeyWindowSelector))
        m_result = static_cast<D::CWindowDelegate*>(nativeClass)->CanBecomeKeyWindow(*window);
}

} // namespace Private

// ---- The window class ------------------------------------------------------

void CWindowBase::CWindowClass::KeyEvent(D::CWindow& window, const D::EventRecord& event)
{
    CWindowBase* object = ObjectOf(window);
    if (object == nullptr)
        return;
    if (event.type != D::kEventKeyDown)
    {
        m_superclass->KeyEvent(window, event);
        return;
    }
    Private::COSXNativeWindowEvent record(&window, kKeyDownSelector, &event);
    // The handler may delete the object: nothing of it is touched afterwards.
    object->OnNativeInputEvent(record);
}

bool CWindowBase::CWindowClass::CanBecomeKeyWindow(D::CWindow& window)
{
    CWindowBase* object = ObjectOf(window);
    if (object == nullptr)
        return false;
    Private::COSXNativeWindowBoolReturnEvent record(&window, kCanBecomeKeyWindowSelector);
    object->OnNativeCanBecomeKeyWindow(record);
    return record.GetResult();
}

void CWindowBase::CWindowClass::BecameKey(D::CWindow& window)
{
    m_superclass->BecameKey(window);
    if (CWindowBase* object = ObjectOf(window))
        object->NotifyFocusChanged();
}

void CWindowBase::CWindowClass::ResignedKey(D::CWindow& window)
{
    m_superclass->ResignedKey(window);
    if (CWindowBase* object = ObjectOf(window))
        object->NotifyFocusChanged();
}

void CWindowBase::CWindowClass::DidResize(D::CWindow& window)
{
    CWindowBase* object = ObjectOf(window);
    if (object != nullptr && object->IsObserving())
        object->HandleResize();
}

void CWindowBase::CWindowClass::Dealloc(D::CWindow& window)
{
    CWindowBase* object = ObjectOf(window);
    if (object == nullptr)
    {
        m_superclass->Dealloc(window);
        return;
    }
    // The layer ends a window when it closes: the will-close notification
    // comes first, then the end.
    const std::weak_ptr<int> life = object->GetLifeToken();
    if (object->IsObserving())
    {
        object->OnNativeWillClose();
        if (life.expired())
            return;
    }
    Private::COSXNativeWindowEvent record(&window, kDeallocSelector);
    object->OnNativeDealloc(record);
}

// ---- CWindowBase -------------------------------------------------------------

CWindowBase::CWindowBase()
    : m_timerProvider(&D::CRunLoop::Get()), m_invoker(std::this_thread::get_id()),
      m_lifeToken(std::make_shared<int>(0))
{
}

CWindowBase::~CWindowBase()
{
    if (D::CWindow* window = GetLayerWindow())
    {
        Native::SetWindowObject(window, nullptr);
        StopNativeObservation();
        ForgetWindow();
        Native::CloseWindow(window);
    }
    m_invoker.CancelAll();
}

CWindowBase* CWindowBase::FindWindow(const void* window)
{
    return static_cast<CWindowBase*>(Native::GetWindowObject(const_cast<void*>(window)));
}

CWindowBase::CWindowClass& CWindowBase::GetWindowClass()
{
    static D::CWindowDelegate superclass;
    static CWindowClass windowClass(superclass);
    return windowClass;
}

void CWindowBase::ForgetWindow()
{
    SetNativeHandle(nullptr);
    m_superclass = nullptr;
}

void CWindowBase::DestroyNative()
{
    D::CWindow* window = GetLayerWindow();
    if (window == nullptr)
        return;
    const std::weak_ptr<int> life = m_lifeToken;
    // Closing ends the layer window, which runs OnNativeDealloc and forgets
    // it, unless the window no longer leads to this object.
    Native::CloseWindow(window);
    if (life.expired() || GetLayerWindow() != window)
        return;
    NotifyClosing();
    if (life.expired())
        return;
    Private::COSXNativeWindowEvent record(nullptr, nullptr);
    OnNativeDestroy(record);
    if (life.expired())
        return;
    Native::SetWindowObject(window, nullptr);
    StopNativeObservation();
    ForgetWindow();
}

void CWindowBase::OnNativeDealloc(const INativeEvent& event)
{
    const std::weak_ptr<int> life = m_lifeToken;
    NotifyClosing();
    if (life.expired())
        return;
    OnNativeDestroy(event);
    if (life.expired())
        return;
    StopNativeObservation();
    if (const IEvent* input = dynamic_cast<const IEvent*>(&event))
    {
        NotifyInput(*input);
        if (life.expired())
            return;
    }
    CallNativeDefault(event);
    ForgetWindow();
}

void CWindowBase::OnNativeInputEvent(const INativeEvent& event)
{
    if (event.GetNSEvent() != nullptr)
        OnNativeKeyDown(event);
}

void CWindowBase::CallNativeDefault(const INativeEvent& event)
{
    if (GetNativeHandle() != nullptr && m_superclass != nullptr)
        event.CallDefault(m_superclass);
}

void CWindowBase::OnNativeDestroy(const INativeEvent&)
{
    m_invoker.SetThread(std::thread::id());
    m_invoker.CancelAll();
}

void CWindowBase::HandleResize()
{
    const std::weak_ptr<int> life = m_lifeToken;
    RefreshStoredSize();
    const Core::C2DSize size = GetStoredSize();
    // The content widget fills the client area, as the content view does.
    if (IWidget* content = GetHeldContentWidget())
    {
        void* view = content->GetNativeHandle();
        void* contentView = Native::GetWindowContentView(GetNativeHandle());
        if (view != nullptr && contentView != nullptr && Native::GetParentView(view) == contentView)
        {
            const Core::C2DSize client = GetClientSize();
            if (Native::GetViewFrame(view) != client)
                Native::SetViewSize(view, client);
        }
    }
    OnNativeResized(size);
    if (life.expired())
        return;
    NotifySizeChanged();
    if (life.expired())
        return;
    Private::CDummyEvent dummy;
    NotifyInput(dummy);
}

IWidget* CWindowBase::GetContentWidget()
{
    if (IWidget* widget = GetHeldContentWidget())
        return widget;
    void* contentView = Native::GetWindowContentView(GetNativeHandle());
    return contentView != nullptr ? GetWidgetOfView(contentView) : nullptr;
}

void CWindowBase::SetContentWidget(IWidget* widget, bool owned)
{
    HoldContentWidget(widget, owned);
    void* contentView = Native::GetWindowContentView(GetNativeHandle());
    D::CView* view = widget != nullptr ? static_cast<D::CView*>(Native::AsNSView(widget->GetNativeHandle())) : nullptr;
    if (contentView == nullptr || view == nullptr)
        return;
    auto* content = static_cast<D::CView*>(contentView);
    if (view == content)
        return;
    if (view->GetSuperview() != content)
    {
        // The old superview lets go of its reference: hold one across the move.
        view->Retain();
        view->RemoveFromSuperview();
        content->AddSubview(view);
        view->Release();
    }
    view->SetFrame(content->GetBounds());
    view->SetNeedsDisplay();
}

bool CWindowBase::CreateWindowOfClass(void* parentWindow, uint32_t flags)
{
    const std::weak_ptr<int> life = m_lifeToken;
    if (HasNativeHandle())
    {
        DestroyNative();
        if (life.expired())
            return false;
    }
    const Core::C2DPoint position = GetStoredPosition();
    const Core::C2DSize size = GetStoredSize();
    CWindowClass& windowClass = GetWindowClass();
    m_superclass = windowClass.GetSuperclass();
    D::CWindow* window =
        D::CWindow::Create(D::SRect{position.x, position.y, size.width, size.height}, flags, &windowClass);
    Native::SetWindowObject(window, this);
    if (auto* parent = static_cast<D::CWindow*>(Native::AsNSWindow(parentWindow)))
    {
        parent->AddChildWindow(window);
        if (window->GetLevel() < parent->GetLevel())
            window->SetLevel(parent->GetLevel());
    }
    SetNativeHandle(window);
    SetInvokerThread(std::this_thread::get_id());

    Private::COSXOpenEvent openEvent(Core::C2DRectangle(position.x, position.y, size.width, size.height));
    const bool accepted = OnNativeCreate(openEvent);
    if (life.expired())
        return false;
    if (!accepted)
    {
        DestroyNative();
        if (life.expired())
            return false;
        ForgetWindow();
        return false;
    }
    if (HasNativeHandle())
    {
        StartNativeObservation();
        CDefaultButtonManager& buttons = GetDefaultButtonManager();
        buttons.SetDefaultButton(buttons.GetDefaultButton());
        Native::ShowWindow(GetNativeHandle(), IsVisible());
        Native::SetWindowTitle(GetNativeHandle(), GetStoredTitle());
        Native::SetWindowAlpha(GetNativeHandle(), GetOpacity());
    }
    return HasNativeHandle();
}

// ---- CWindow -------------------------------------------------------------------

CWindow::CWindow() : m_eventsHandler(*this), m_keyboardTarget(*this) {}

CWindow::~CWindow() = default;

void CWindow::Center(IWindow& window)
{
    if (!window.HasNativeHandle())
        return;
    const D::SRect screen = D::GetScreenFrame();
    const Core::C2DSize size = window.GetSize();
    window.SetPosition(
        Core::C2DPoint(screen.x + (screen.width - size.width) / 2, screen.y + (screen.height - size.height) / 2));
}

bool CWindow::DoCreateInLightWidget(ILightWidget* parent)
{
    IWidget* host = parent != nullptr ? parent->GetNativeHost() : nullptr;
    if (host == nullptr)
        return false;
    Move(parent->GetAbsolutePosition());
    return DoCreate(host);
}

bool CWindow::DoCreateInWindow(IWindow* parent)
{
    return CreateWithParent(parent != nullptr ? parent->GetNativeHandle() : nullptr);
}

bool CWindow::DoCreate(IWidget* parent)
{
    return CreateWithParent(parent != nullptr ? parent->GetParentWindow() : nullptr);
}

bool CWindow::CreatePanel(void* parentWindow)
{
    if (!CreateWindowOfClass(parentWindow, D::kWindowTitled | D::kWindowUtility))
        return false;
    D::CWindow* window = GetLayerWindow();
    window->SetFlags(window->GetFlags() | D::kWindowMiniaturizeButtonHidden | D::kWindowZoomButtonHidden);
    if (D::CWindow* parent = window->GetParentWindow())
        parent->RemoveChildWindow(window);
    return true;
}

bool CWindow::CreateWindow(void* parentWindow)
{
    return CreateWindowOfClass(parentWindow, D::kWindowTitled | D::kWindowClosable);
}

void CWindow::RunModal()
{
    D::CWindow* window = GetLayerWindow();
    if (window == nullptr)
        return;
    const std::weak_ptr<int> life = GetLifeToken();
    D::CWindow* const previousModal = D::CWindow::GetModalWindow();
    D::CWindow* const previousKey = D::CWindow::GetKeyWindow();
    m_modal = true;
    m_stopModal = false;
    D::CWindow::SetModalWindow(window);
    // Only the modal window gets keys during the run, so it takes the
    // keyboard: on a desktop without a window manager nothing else would
    // give it the focus, and its keys would go to a window that ignores them.
    window->MakeKeyWindow();
    D::CRunLoop& loop = D::CRunLoop::Get();
    for (;;)
    {
        loop.PumpOnce(kModalWaitMs, D::kRunModeModal);
        // A handler may have deleted the object: then only the layer's modal
        // window is put back.
        if (life.expired() || m_stopModal || GetLayerWindow() != window)
            break;
    }
    // The modal run that this one interrupted goes on, if its window is still
    // there; the window that had the keyboard gets it back when no other has
    // taken it.
    bool previousAlive = false;
    bool previousKeyAlive = false;
    for (D::CWindow* w : D::CWindow::GetAll())
    {
        previousAlive = previousAlive || w == previousModal;
        previousKeyAlive = previousKeyAlive || w == previousKey;
    }
    D::CWindow::SetModalWindow(previousAlive ? previousModal : nullptr);
    if (previousKeyAlive && previousKey != window &&
        (D::CWindow::GetKeyWindow() == nullptr || D::CWindow::GetKeyWindow() == window))
        previousKey->MakeKeyWindow();
    if (life.expired())
        return;
    m_modal = false;
    m_stopModal = false;
}

void CWindow::OnNativeDestroy(const INativeEvent& event)
{
    const std::weak_ptr<int> life = GetLifeToken();
    Private::CEvent destroyEvent(event);
    GetEventsTarget().OnDestroy(destroyEvent);
    if (life.expired())
        return;
    CWindowBase::OnNativeDestroy(event);
}

void CWindow::OnNativeKeyDown(const INativeEvent& event)
{
    const auto* record = dynamic_cast<const Private::COSXNativeNSEvent*>(&event);
    const D::EventRecord* input = record != nullptr ? record->GetRecord() : nullptr;
    if (input == nullptr || input->type != D::kEventKeyDown)
    {
        CallNativeDefault(event);
        return;
    }
    Private::COSXKeyEvent keyEvent(*record);
    if (keyEvent.GetKeyCode() == kKeyEscape && IsCloseOnEscape())
        DestroyNative();
    else
        CallNativeDefault(event);
}

void CWindow::OnNativeCanBecomeKeyWindow(const Private::COSXNativeWindowBoolReturnEvent& event)
{
    event.SetResult(true);
}

void CWindow::OnNativeWillClose()
{
    if (m_modal)
        m_stopModal = true;
}

} // namespace GUI
} // namespace Zarvo
