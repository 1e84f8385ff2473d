#include "Zarvo/GUI/Widgets/TabWidget.h"

#include "Zarvo/GUI/Native/Conversions.h"

#include "Platform/Display/Controls/TabView.h"
#include "Platform/Display/View.h"

namespace Zarvo
{
namespace GUI
{
namespace Widgets
{

namespace Controls = Platform::Display::Controls;

CTabWidget::CTabWidget()
{
    SetSize(Core::C2DSize(200, 200));
    SetCanBecomeKeyView(true);
}

CTabWidget::~CTabWidget() = default;

bool CTabWidget::DoCreate(IWidget* parent)
{
    return CreateViewOfClass(parent ? parent->GetNativeHandle() : nullptr, &Controls::TabViewDelegate(),
                             "CTabWidget");
}

void CTabWidget::AddTab(IWidget* page, const char* label)
{
    Platform::Display::CView* view = GetView();
    if (!view)
        return;
    auto* pageView =
        page ? static_cast<Platform::Display::CView*>(Native::AsNSView(page->GetNativeHandle())) : nullptr;
    Controls::AddTabItem(view, label, pageView);
    if (page)
        page->SetPosition(Core::C2DPoint(0, 0));
}

void CTabWidget::RemoveAllTabs()
{
    if (Platform::Display::CView* view = GetView())
        Controls::RemoveAllTabItems(view);
}

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
