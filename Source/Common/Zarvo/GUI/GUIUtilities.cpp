#include "Zarvo/GUI/GUIUtilities.h"

#include "Zarvo/GUI/Button.h"
#include "Zarvo/GUI/Native/Utilities.h"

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

void ShowErrorMessage(void*, const char* text, const char* title)
{
    Native::ShowMessageBox(2, title, text);
}

void ShowWarningMessage(void*, const char* text, const char* title)
{
    Native::ShowMessageBox(0, title, text);
}

void ShowInformationMessage(void*, const char* text, const char* title)
{
    Native::ShowMessageBox(1, title, text);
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
    for (SEntry& entry : m_buttons)
        entry.button->GetFocusChangedProvider().RemoveListener(entry.focusCommand, true);
    m_buttons.clear();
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
    Core::ICommand* command = new CButtonFocusCommand(*this, *button);
    button->GetFocusChangedProvider().AddListener(command);
    m_buttons.push_back(SEntry{button, command});
}

} // namespace GUI
} // namespace Zarvo
