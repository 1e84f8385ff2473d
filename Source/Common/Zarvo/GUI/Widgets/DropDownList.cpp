#include "Zarvo/GUI/Widgets/DropDownList.h"

#include "Zarvo/GUI/Native/MenuItemTarget.h"
#include "Zarvo/Graphics/Font.h"

#include "Platform/Display/Controls/PopUpButton.h"
#include "Platform/Display/View.h"

namespace Zarvo
{
namespace GUI
{
namespace Widgets
{

namespace Controls = Platform::Display::Controls;

CDropDownListWidgetBase::CDropDownListWidgetBase()
    : m_itemCommand(&CDropDownListWidgetBase::OnItemSelected, this),
      m_itemTarget(std::make_unique<CMenuItemTarget>(&m_itemCommand, nullptr))
{
    SetSize(Core::C2DSize(80, 25));
    SetCanBecomeKeyView(true);
}

CDropDownListWidgetBase::~CDropDownListWidgetBase()
{
    delete m_font;
    m_font = nullptr;
}

bool CDropDownListWidgetBase::DoCreate(IWidget* parent)
{
    if (!CreateViewOfClass(parent ? parent->GetNativeHandle() : nullptr, &Controls::PopUpButtonDelegate(),
                           "CDropDownListWidgetBase"))
        return false;
    Platform::Display::CView* view = GetView();
    if (m_font)
        Controls::SetPopUpFont(view, m_font->GetNativeFont());
    m_itemTarget->SetMenu(Controls::GetPopUpMenu(view));
    return true;
}

void CDropDownListWidgetBase::OnNativeDestroy(const INativeEvent& event)
{
    // The items go with the view.
    m_itemTarget->SetMenu(nullptr);
    CWidget::OnNativeDestroy(event);
}

int CDropDownListWidgetBase::AddItem(const char* title)
{
    Platform::Display::CView* view = GetView();
    if (!view)
        return -1;
    const int index = Controls::GetPopUpItemCount(view);
    Controls::CMenuItem* item = Controls::AddPopUpItem(view, title);
    if (!item)
        return -1;
    // The view may outlive the widget (a list that is showing keeps it).
    CMenuItemTarget* target = m_itemTarget.get();
    item->SetAction([target, alive = GetLifeToken()](Controls::CMenuItem& sender) {
        if (!alive.expired())
            target->OnMenuItemSelected(&sender);
    });
    return index;
}

int CDropDownListWidgetBase::GetItemCount() const
{
    return Controls::GetPopUpItemCount(GetView());
}

void CDropDownListWidgetBase::SelectItem(int index)
{
    if (Platform::Display::CView* view = GetView())
        Controls::SelectPopUpItem(view, index);
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font)
{
    // Cloned before the old clone goes, so that passing the list's own font
    // back is harmless.
    Graphics::IFont* clone = font.Clone();
    delete m_font;
    m_font = clone;
    if (Platform::Display::CView* view = GetView())
        Controls::SetPopUpFont(view, m_font ? m_font->GetNativeFont() : nullptr);
}

void CDropDownListWidgetBase::OnItemSelected(int index)
{
    if (Platform::Display::CView* view = GetView())
    {
        Controls::SelectPopUpItem(view, index);
        Controls::SynchronizePopUpTitle(view);
    }
    // The handler may let the widget go; it is asked anew before each call.
    const std::weak_ptr<int> alive = GetLifeToken();
    if (IDropDownListEventsHandler* handler = GetEventsHandler())
        handler->OnSelectionStart();
    if (alive.expired())
        return;
    if (IDropDownListEventsHandler* handler = GetEventsHandler())
        handler->OnSelectionChanged(index);
    if (alive.expired())
        return;
    if (IDropDownListEventsHandler* handler = GetEventsHandler())
        handler->OnSelectionEnd();
}

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
