#include "Zarvo/GUI/GUIUtilities.h"

#include "Zarvo/GUI/Button.h"
#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/GUI/WidgetRoot.h"
#include "Zarvo/System/ThreadLocal.h"

namespace Zarvo
{
namespace GUI
{

Graphics::CColor GetSystemColor(int kind)
{
    switch (kind)
    {
    case 0:
        return Graphics::CColor{0, 0, 0};
    case 1:
    case 2:
        return Graphics::CColor{255, 255, 255};
    default:
        return Graphics::CColor{0, 0, 0};
    }
}

void* GetSystemCursor(int kind)
{
    return Native::GetSystemCursor(kind);
}

void* LoadCursor(const char* fileName)
{
    return Native::LoadCursor(fileName);
}

Core::C2DPoint GetMouseLocation()
{
    return Native::GetMouseLocation();
}

void SetCursor(void* cursor)
{
    Native::SetCursor(cursor);
}

void* GetCurrentCursor()
{
    return Native::GetCurrentCursor();
}

namespace
{

ZARVO_THREAD_LOCAL CMessageKeeper* t_pKeeper = nullptr;
ZARVO_THREAD_LOCAL std::vector<SKeptMessage>* t_pKept = nullptr;
ZARVO_THREAD_LOCAL CMessageOwnerScope* t_pOwnerScope = nullptr;

} // namespace

struct SMessageRouting
{
    static void* Owner(void* parent)
    {
        if (Native::IsViewInWindow(parent) || t_pOwnerScope == nullptr)
            return parent;
        return t_pOwnerScope->m_pParent;
    }
};

namespace
{

void ShowOrKeep(int style, void* parent, const char* text, const char* title)
{
    if (t_pKept != nullptr)
    {
        t_pKept->push_back(SKeptMessage{style, title != nullptr ? title : "", text != nullptr ? text : ""});
        return;
    }
    Native::ShowMessageBox(style, title, text, SMessageRouting::Owner(parent));
}

} // namespace

CMessageOwnerScope::CMessageOwnerScope(void* parent) : m_pParent(parent), m_pPrevious(t_pOwnerScope)
{
    t_pOwnerScope = this;
}

CMessageOwnerScope::~CMessageOwnerScope()
{
    t_pOwnerScope = m_pPrevious;
}

void ShowErrorMessage(void* parent, const char* text, const char* title)
{
    ShowOrKeep(2, parent, text, title);
}

void ShowWarningMessage(void* parent, const char* text, const char* title)
{
    ShowOrKeep(0, parent, text, title);
}

void ShowInformationMessage(void* parent, const char* text, const char* title)
{
    ShowOrKeep(1, parent, text, title);
}

CMessageKeeper::CMessageKeeper(std::vector<SKeptMessage>& kept) : m_pKept(&kept), m_pPrevious(t_pKeeper)
{
    t_pKeeper = this;
    t_pKept = m_pKept;
}

CMessageKeeper::~CMessageKeeper()
{
    t_pKeeper = m_pPrevious;
    t_pKept = m_pPrevious != nullptr ? m_pPrevious->m_pKept : nullptr;
}

bool CMessageKeeper::IsKeeping()
{
    return t_pKeeper != nullptr;
}

void ShowKeptMessages(void* parent, std::vector<SKeptMessage>& kept)
{
    // A box may run work that keeps more (or shows the list again): the
    // list is taken first.
    std::vector<SKeptMessage> shown;
    shown.swap(kept);
    for (const SKeptMessage& message : shown)
        ShowOrKeep(message.style, parent, message.text.c_str(), message.title.c_str());
}

bool IsViewInWindow(void* view)
{
    return Native::IsViewInWindow(view);
}

bool IsWindowOpaque(void* window)
{
    return Native::GetWindowAlpha(window);
}

void SetWindowOpacity(void* window, float opacity)
{
    Native::SetWindowAlpha(window, opacity);
}

void SetWidgetParent(void* view, void* parentView)
{
    IWidget* widget = Native::GetWidgetObject(view);
    IWidget* parent = Native::GetWidgetObject(parentView);
    if (widget && parent)
        widget->SetParent(*parent);
    else
        Native::SetViewParent(view, parentView);
}

void ScreenToView(void* view, Core::C2DPoint& point)
{
    point = Native::ScreenToView(view, point);
}

// ---- Default button manager -------------------------------------------------

CDefaultButtonManager::~CDefaultButtonManager()
{
    while (!m_buttons.empty())
        ForgetButton(m_buttons.front().button);
}

void CDefaultButtonManager::SetDefaultButton(IButton* button)
{
    if (!button)
    {
        m_defaultButton = nullptr;
        return;
    }
    bool registered = false;
    for (const SEntry& entry : m_buttons)
        registered = registered || entry.button == button;
    if (!registered)
        AddButton(button);
    if (m_defaultButton)
        m_defaultButton->SetDefault(false);
    button->SetDefault(true);
    m_defaultButton = button;
}

void CDefaultButtonManager::AddButton(IButton* button)
{
    SEntry entry{button, new CButtonFocusCommand(*this, *button), &button->GetFocusChangedProvider(), nullptr,
                 nullptr};
    entry.focusEvent->AddListener(entry.focusCommand);
    if (auto* root = dynamic_cast<CWidgetRoot*>(button))
    {
        entry.goneCommand = new CButtonGoneCommand(*this, *button);
        entry.destroyingEvent = &root->GetDestroyingProvider();
        entry.destroyingEvent->AddListener(entry.goneCommand);
    }
    m_buttons.push_back(entry);
}

void CDefaultButtonManager::ForgetButton(IButton* button)
{
    if (m_defaultButton == button)
        m_defaultButton = nullptr;
    for (auto it = m_buttons.begin(); it != m_buttons.end();)
    {
        if (it->button != button)
        {
            ++it;
            continue;
        }
        SEntry entry = *it;
        it = m_buttons.erase(it);
        // A button being destroyed still has its events: the destruction
        // event is raised first thing in its root's destructor.
        entry.focusEvent->RemoveListener(entry.focusCommand, true);
        if (entry.destroyingEvent != nullptr)
            entry.destroyingEvent->RemoveListener(entry.goneCommand, true);
    }
}

} // namespace GUI
} // namespace Zarvo
