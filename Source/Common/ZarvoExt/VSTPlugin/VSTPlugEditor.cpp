#include "ZarvoExt/VSTPlugin/VSTPlugEditor.h"

#include "ZarvoExt/VSTPlugin/VSTPlug.h"

#include <cstdlib>
#include <limits>

#include "Platform/Display/Backend.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Display/X11/X11.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

namespace D = Platform::Display;

namespace
{

int16_t ToCoordinate(int value)
{
    if (value < 0)
        return 0;
    return value > std::numeric_limits<int16_t>::max() ? std::numeric_limits<int16_t>::max()
                                                       : static_cast<int16_t>(value);
}

// The display layer's back end, chosen once before the layer's first use: the
// X11 one when DISPLAY names a display and nothing chose a back end before
// (a program that links the layer itself, like the headless tests, may have);
// otherwise the layer's default, the headless one. Choosing does not connect:
// the X11 back end connects when the first window is made. True when the
// X11 back end is the layer's.
bool UsesX11()
{
    static const bool x11 = [] {
        const char* display = std::getenv("DISPLAY");
        return display != nullptr && *display != '\0' && D::X11::Select();
    }();
    return x11;
}

// Whether the editor can be shown at all: in the X11 back end, or in a back
// end that the program chose (or used) before the editor's first call, as
// the tests choose the headless one. A plug-in in a host without a display
// makes no window and touches nothing of the display layer: its editor is
// empty and cannot be opened.
bool CanShowEditor()
{
    static const bool can = [] {
        const bool chosenBefore = D::IsBackendChosen();
        return UsesX11() || chosenBefore;
    }();
    return can;
}

// One turn of the run loop on the calling thread, the host's user-interface
// thread, without waiting.
void Pump()
{
    UsesX11();
    D::CRunLoop& loop = D::CRunLoop::Get();
    loop.BindToCurrentThread();
    loop.PumpOnce(0);
}

} // namespace

// Forgets the window when the layer ends it.
class VSTPlugEditor::CWindowDelegate : public D::CWindowDelegate
{
public:
    explicit CWindowDelegate(VSTPlugEditor& owner) : m_owner(owner) {}
    void Dealloc(D::CWindow& window) override
    {
        if (m_owner.m_pWindow == &window)
            m_owner.m_pWindow = nullptr;
    }

private:
    VSTPlugEditor& m_owner;
};

VSTPlugEditor::VSTPlugEditor(AudioEffectX* effect, Zarvo::Audio::Plugin::IPluginGUI* gui)
    : AEffEditor(effect), m_pGUI(gui), m_pEffect(effect), m_bOpened(false), m_bClosePending(false),
      m_rect(), m_pSizeListener(nullptr), m_pPrivateParent(nullptr), m_pWindow(nullptr),
      m_windowDelegate(new CWindowDelegate(*this))
{
    if (m_pGUI != nullptr)
    {
        m_pSizeListener = new Zarvo::Core::TCommand<VSTPlugEditor>(&VSTPlugEditor::OnGUISizeChanged, this);
        m_pGUI->GetSizeChangedEvent().AddListener(m_pSizeListener);
    }
}

VSTPlugEditor::~VSTPlugEditor()
{
    // A host that never closed the editor leaves no window behind; a close
    // made from inside an input handler ends here when nothing ended it
    // since.
    if (m_pWindow != nullptr || m_bClosePending)
    {
        m_bClosePending = false;
        if (m_pGUI != nullptr)
            m_pGUI->Close();
        CloseWindow();
    }
    if (m_pSizeListener != nullptr)
    {
        if (m_pGUI != nullptr)
        {
            Zarvo::Core::ICommand* listener = m_pSizeListener;
            m_pGUI->GetSizeChangedEvent().RemoveListener(listener, true);
        }
        else
        {
            delete m_pSizeListener;
        }
        m_pSizeListener = nullptr;
    }
    m_pGUI = nullptr;
    if (m_pPrivateParent != nullptr)
    {
        m_pPrivateParent->Release();
        m_pPrivateParent = nullptr;
    }
}

void* VSTPlugEditor::GetPrivateParent() const
{
    // Made when first needed: a view in no window touches neither the back
    // end nor X.
    if (m_pPrivateParent == nullptr)
        m_pPrivateParent = D::CView::Create(D::SRect{0, 0, 1, 1});
    return m_pPrivateParent;
}

bool VSTPlugEditor::getRect(ERect** rect)
{
    int width = 0;
    int height = 0;
    if (CanShowEditor())
    {
        if (!IsHandlingInput())
        {
            FinishPendingClose();
            Pump();
        }
        if (!m_bOpened)
            open(GetPrivateParent());
        if (m_pGUI != nullptr)
            m_pGUI->GetSize(width, height);
    }
    m_rect.top = 0;
    m_rect.left = 0;
    m_rect.bottom = ToCoordinate(height);
    m_rect.right = ToCoordinate(width);
    if (rect != nullptr)
        *rect = &m_rect;
    return true;
}

bool VSTPlugEditor::open(void* ptr)
{
    if (!CanShowEditor())
        return false;
    // From inside an input handler the loop below turns on; the editor's
    // views, kept by a close made there, move into the new window.
    const bool inside = IsHandlingInput();
    if (!inside)
    {
        FinishPendingClose();
        Pump();
    }
    if (ptr == nullptr)
        return false;
    if (ptr == m_pPrivateParent)
    {
        // The early open: no window, the editor is only built.
        systemWindow = ptr;
        if (m_pGUI != nullptr)
        {
            m_pGUI->Open(ptr);
            m_pGUI->SetVisible(true);
        }
        m_bOpened = true;
        return true;
    }
    const bool opened = OpenInHost(reinterpret_cast<std::uintptr_t>(ptr));
    if (!inside)
        Pump();
    return opened;
}

bool VSTPlugEditor::OpenInHost(std::uintptr_t hostWindow)
{
    // A second open without a close: the first window goes (with the
    // editor's views, unless an input handler runs below this call: they
    // move into the new window then).
    if (m_pWindow != nullptr)
    {
        if (IsHandlingInput())
            DetachFromHost();
        else
        {
            if (m_pGUI != nullptr)
                m_pGUI->Close();
            CloseWindow();
        }
    }
    int width = 0;
    int height = 0;
    if (m_pGUI != nullptr)
        m_pGUI->GetSize(width, height);
    // The host's `value` (some hosts' display) is not used: the layer has a
    // connection of its own.
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, width > 0 ? width : 1, height > 0 ? height : 1},
                                            D::kWindowEmbedded, m_windowDelegate.get(), hostWindow);
    if (UsesX11() && D::X11::GetWindowId(window) == 0)
    {
        // The parent is gone (or X is): there is nothing to show the editor in.
        window->Close();
        return false;
    }
    m_pWindow = window;
    systemWindow = reinterpret_cast<void*>(hostWindow);
    // Mapped, and the server has seen it, before the editor shows in it.
    window->OrderFront();
    if (m_pGUI != nullptr)
    {
        m_pGUI->Open(window->GetContentView());
        m_pGUI->SetVisible(true);
    }
    m_bOpened = true;
    // Views kept by a close from inside an input handler are shown again.
    m_bClosePending = false;
    // An editor that took another size while it opened: the window and the
    // host follow.
    if (FollowEditorSize() && m_pEffect != nullptr && m_pGUI != nullptr)
    {
        m_pGUI->GetSize(width, height);
        m_pEffect->sizeWindow(width, height);
    }
    return true;
}

void VSTPlugEditor::close()
{
    if (!CanShowEditor())
        return;
    if (IsHandlingInput())
    {
        // The host closes the editor from inside a call that a widget's input
        // handler made (the gesture's end of a knob drag): the handler goes
        // on with its objects once the host returns. The host's window is
        // left at once; the editor object closes at the adapter's next call.
        DetachFromHost();
        return;
    }
    Pump();
    m_bClosePending = false;
    if (m_pGUI != nullptr)
        m_pGUI->Close();
    CloseWindow();
    Pump();
}

bool VSTPlugEditor::IsHandlingInput() const
{
    return D::CWindow::IsDispatchingInput();
}

void VSTPlugEditor::DetachFromHost()
{
    // The editor's views move into the private parent, a view in no window,
    // where the early open builds them; the window in the host's goes with
    // every X resource. The widgets end with their views: moved out first,
    // the widget that handles the event (and every other) lives on until
    // the editor object closes.
    if (m_pWindow != nullptr && m_pGUI != nullptr)
    {
        auto* views = static_cast<D::CView*>(m_pGUI->GetNativeHandle());
        if (D::CView::IsView(views) && views->GetWindow() == m_pWindow)
            static_cast<D::CView*>(GetPrivateParent())->AddSubview(views);
    }
    CloseWindow();
    m_bClosePending = true;
}

void VSTPlugEditor::FinishPendingClose()
{
    if (!m_bClosePending)
        return;
    m_bClosePending = false;
    if (m_pGUI != nullptr)
        m_pGUI->Close();
}

void VSTPlugEditor::CloseWindow()
{
    if (m_pWindow == nullptr)
        return;
    D::CWindow* window = m_pWindow;
    m_pWindow = nullptr;
    window->Close();
}

bool VSTPlugEditor::FollowEditorSize()
{
    if (m_pWindow == nullptr || m_pGUI == nullptr)
        return false;
    int width = 0;
    int height = 0;
    m_pGUI->GetSize(width, height);
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    const D::SRect frame = m_pWindow->GetFrame();
    if (frame.width == width && frame.height == height)
        return false;
    m_pWindow->SetFrame(D::SRect{frame.x, frame.y, width, height});
    return true;
}

void VSTPlugEditor::idle()
{
    if (!CanShowEditor())
        return;
    if (!IsHandlingInput())
        FinishPendingClose();
    Pump();
    if (m_pGUI != nullptr)
        m_pGUI->OnIdle();
    // What the editor shows of the programs (the undo history) follows the
    // audio thread's program changes.
    if (auto* plug = dynamic_cast<CVSTPlug*>(m_pEffect))
        plug->CatchUpPrograms();
}

void VSTPlugEditor::OnGUISizeChanged()
{
    if (!m_bOpened || m_pGUI == nullptr || m_pEffect == nullptr)
        return;
    FollowEditorSize();
    int width = 0;
    int height = 0;
    m_pGUI->GetSize(width, height);
    m_pEffect->sizeWindow(width, height);
}

} // namespace VSTPlugin
} // namespace ZarvoExt
