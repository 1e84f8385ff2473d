#include "Zarvo/GUI/Widgets/ScrollablePane.h"

#include "Zarvo/GUI/Native/Conversions.h"

#include "Platform/Display/Controls/ScrollView.h"
#include "Platform/Display/View.h"

namespace Zarvo
{
namespace GUI
{
namespace Widgets
{

namespace Controls = Platform::Display::Controls;
namespace D = Platform::Display;

namespace
{

D::CView* NativeViewOf(IWidget* widget)
{
    return widget ? static_cast<D::CView*>(Native::AsNSView(widget->GetNativeHandle())) : nullptr;
}

} // namespace

CScrollablePane::CScrollablePane()
    : CMouseTarget(&CWidget::GetMouseTarget()), CKeyboardTarget(&CWidget::GetKeyboardTarget())
{
}

CScrollablePane::~CScrollablePane()
{
    m_content.Reset();
}

bool CScrollablePane::DoCreate(IWidget* parent)
{
    const std::weak_ptr<int> alive = GetLifeToken();
    const bool created = CreateViewOfClass(parent ? parent->GetNativeHandle() : nullptr,
                                           &Controls::ScrollViewDelegate(), "CScrollablePane");
    D::CView* view = GetView();
    if (!created || alive.expired() || !view)
        return created;
    Controls::SetAutohidesScrollers(view, true);
    Controls::SetHasHorizontalScroller(view, m_hasHorizontalScroller);
    Controls::SetHasVerticalScroller(view, m_hasVerticalScroller);
    Controls::SetHorizontalLineScroll(view, m_horizontalLineScroll);
    Controls::SetVerticalLineScroll(view, m_verticalLineScroll);
    IWidget* content = m_content.Get();
    if (content && !content->GetNativeHandle())
    {
        if (auto* creatable = dynamic_cast<IChildCreate*>(content))
            creatable->Create(this);
        if (alive.expired())
            return false;
    }
    ApplyContent();
    return created;
}

void CScrollablePane::SetContent(IWidget* content, bool owned)
{
    m_content.Set(content, owned ? 1 : 0);
    ApplyContent();
}

void CScrollablePane::ApplyContent()
{
    if (D::CView* view = GetView())
        Controls::SetDocumentView(view, NativeViewOf(m_content.Get()));
}

void CScrollablePane::SetHorizontalLineScroll(int pixels)
{
    m_horizontalLineScroll = pixels;
    if (D::CView* view = GetView())
        Controls::SetHorizontalLineScroll(view, pixels);
}

void CScrollablePane::SetVerticalLineScroll(int pixels)
{
    m_verticalLineScroll = pixels;
    if (D::CView* view = GetView())
        Controls::SetVerticalLineScroll(view, pixels);
}

void CScrollablePane::SetHasHorizontalScroller(bool has)
{
    m_hasHorizontalScroller = has;
    if (D::CView* view = GetView())
        Controls::SetHasHorizontalScroller(view, has);
}

void CScrollablePane::SetHasVerticalScroller(bool has)
{
    m_hasVerticalScroller = has;
    if (D::CView* view = GetView())
        Controls::SetHasVerticalScroller(view, has);
}

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
