#include "Zarvo/GUI/WidgetLayoutCell.h"

#include "Zarvo/GUI/Native/Utilities.h"

namespace Zarvo
{
namespace GUI
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
namespace Align = Core::Align;

// ---------------------------------------------------------------------------
// CWidgetLayoutCell

CWidgetLayoutCell::CWidgetLayoutCell(IWidget& widget, int hMargin, int vMargin, int spacing,
                                     Layout::ELayoutType layoutType)
    : CGroupLayoutCell(widget.GetSize().width, widget.GetSize().height, 0, 0, 0, Layout::kLayoutColumn),
      m_pWidget(&widget), m_content(0, 0, hMargin, vMargin, spacing, layoutType), m_bShown(widget.IsVisible())
{
    SetAutoWidth(false);
    SetAutoHeight(false);
    const C2DRectangle client = widget.GetClientRect();
    Layout::CLayoutOptions options;
    options.SetHPosition(client.x);
    options.SetVPosition(client.y);
    CGroupLayoutCell::AddCell(&m_content, options, 0);
}

CWidgetLayoutCell::~CWidgetLayoutCell()
{
    // The content group is a member, gone before the base group's destructor
    // runs, which would still reach it through its entry: take it out first,
    // detached so that the removal relayouts nothing (the widget may be gone).
    CLayoutCell::SetAttached(false);
    CGroupLayoutCell::RemoveCell(&m_content, false);
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* cell, const Layout::CLayoutOptions& options,
                                                   int owned)
{
    return m_content.AddCell(cell, options, owned);
}

void CWidgetLayoutCell::RemoveCell(Layout::ILayoutCell* cell, bool deleteIfOwned)
{
    m_content.RemoveCell(cell, deleteIfOwned);
}

void CWidgetLayoutCell::SetCurrent(Layout::ILayoutCell* cell)
{
    m_content.SetCurrent(cell);
}

Layout::ILayoutCell* CWidgetLayoutCell::GetCurrent() const
{
    return m_content.GetCurrent();
}

void CWidgetLayoutCell::RemoveAll()
{
    m_content.RemoveAll();
}

void CWidgetLayoutCell::SetInternalAlign(const std::pair<Align::EHAlign, Align::EVAlign>& align)
{
    m_content.SetInternalAlign(align);
}

void CWidgetLayoutCell::SetInternalHAlign(Align::EHAlign align)
{
    m_content.SetInternalHAlign(align);
}

Align::EHAlign CWidgetLayoutCell::GetInternalHAlign() const
{
    return m_content.GetInternalHAlign();
}

void CWidgetLayoutCell::SetInternalVAlign(Align::EVAlign align)
{
    m_content.SetInternalVAlign(align);
}

Align::EVAlign CWidgetLayoutCell::GetInternalVAlign() const
{
    return m_content.GetInternalVAlign();
}

void CWidgetLayoutCell::SetHMargin(int margin)
{
    m_content.SetHMargin(margin);
}

int CWidgetLayoutCell::GetHMargin() const
{
    return m_content.GetHMargin();
}

void CWidgetLayoutCell::SetVMargin(int margin)
{
    m_content.SetVMargin(margin);
}

int CWidgetLayoutCell::GetVMargin() const
{
    return m_content.GetVMargin();
}

void CWidgetLayoutCell::SetFixedSize(const C2DSize& size)
{
    m_bFixedSizeSet = true;
    CGroupLayoutCell::SetFixedSize(size);
}

void CWidgetLayoutCell::UpdateSize()
{
    // Stored directly rather than through SetFixedSize: the size is
    // recomputed just below, and a relayout from inside UpdateSize would
    // place the tree before this cell has its size.
    if (!m_bFixedSizeSet)
    {
        m_fixedSize = m_pWidget->GetSize();
        m_bFixedSizeSet = true;
    }
    if (!IsLayoutNeeded())
        return;
    // The outer content is the client origin plus the content group's size.
    ComputeContentSize(true);
    const C2DRectangle client = m_pWidget->GetClientRect();
    const C2DSize frame = m_pWidget->GetSize();
    C2DSize size = m_contentSize;
    // One SetSize with the final value: the frame around the client area is
    // added to the content on the auto axes, and only when the content was
    // measured afresh, so that repeated updates do not add it again.
    size.width = m_bAutoWidth ? frame.width - client.width - client.x + size.width : m_fixedSize.width;
    size.height = m_bAutoHeight ? frame.height - client.height - client.y + size.height : m_fixedSize.height;
    SetSize(size);
    ClearLayoutNeeded();
}

void CWidgetLayoutCell::Place(const C2DPoint& position)
{
    m_pWidget->SetVisible(IsDisplayed() && m_bShown);

    C2DPoint target = position;
    if (m_pWidget->GetNativeHandle() != nullptr && m_pReference != nullptr)
        target += m_pReference->GetAbsolutePosition();
    if (IWidget* parent = m_pWidget->GetParent())
    {
        const C2DRectangle parentClient = parent->GetClientRect();
        target.x -= parentClient.x;
        target.y -= parentClient.y;
    }
    m_pWidget->SetPosition(target);
    m_pWidget->SetSize(GetSize());

    // The content lies in the widget's own coordinates.
    m_content.SetSize(m_pWidget->GetClientSize());
    CGroupLayoutCell::Place(C2DPoint(0, 0));
    StorePosition(position);
}

void CWidgetLayoutCell::RemoveContentCell(Layout::ILayoutCell* cell)
{
    m_content.RemoveCell(cell, true);
}

void CWidgetLayoutCell::SetShown(bool shown)
{
    m_bShown = shown;
    m_pWidget->SetVisible(shown && IsDisplayed());
}

bool CWidgetLayoutCell::IsShown() const
{
    return m_bShown;
}

// ---------------------------------------------------------------------------
// CLightWidgetLayoutCell

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget& lightWidget, int hMargin, int vMargin, int spacing,
                                               Layout::ELayoutType layoutType)
    : CGroupLayoutCell(lightWidget.GetGraphics().GetSize().width, lightWidget.GetGraphics().GetSize().height,
                       hMargin, vMargin, spacing, layoutType),
      m_pLightWidget(&lightWidget), m_bShown(lightWidget.IsVisible())
{
    SetAutoWidth(false);
    SetAutoHeight(false);
}

void CLightWidgetLayoutCell::SetFixedSize(const C2DSize& size)
{
    m_bFixedSizeSet = true;
    CGroupLayoutCell::SetFixedSize(size);
}

void CLightWidgetLayoutCell::UpdateSize()
{
    // Stored directly for the same reason as in the widget cell.
    if (!m_bFixedSizeSet)
    {
        m_fixedSize = m_pLightWidget->GetGraphics().GetSize();
        m_bFixedSizeSet = true;
    }
    CGroupLayoutCell::UpdateSize();
}

void CLightWidgetLayoutCell::Place(const C2DPoint& position)
{
    m_pLightWidget->SetVisible(IsDisplayed() && m_bShown);
    m_pLightWidget->SetPosition(position);
    m_pLightWidget->GetGraphics().SetSize(GetSize());
    // The children lie in the widget's own coordinates.
    CGroupLayoutCell::Place(C2DPoint(0, 0));
    StorePosition(position);
}

void CLightWidgetLayoutCell::SetShown(bool shown)
{
    m_bShown = shown;
    m_pLightWidget->SetVisible(shown && IsDisplayed());
}

bool CLightWidgetLayoutCell::IsShown() const
{
    return m_bShown;
}

// ---------------------------------------------------------------------------
// Light-widget geometry

C2DRectangle GetRootPosition(ILightWidget& widget)
{
    C2DRectangle rect;
    rect.Set(widget.GetPosition(), widget.GetSize());
    for (const ILightWidget* ancestor = widget.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        const C2DPoint origin = ancestor->GetPosition();
        rect.x += origin.x;
        rect.y += origin.y;
        C2DRectangle bounds;
        bounds.Set(origin, ancestor->GetSize());
        rect = rect.Intersection(bounds);
    }
    return rect;
}

C2DPoint ToHostCoordinates(ILightWidget& widget, C2DPoint point)
{
    IWidget* host = widget.GetNativeHost();
    if (host == nullptr)
        return point;
    point += widget.GetAbsolutePosition();
    return Native::ViewToScreen(host->GetNativeHandle(), point);
}

C2DPoint GetHostPosition(ILightWidget& widget)
{
    return ToHostCoordinates(widget, C2DPoint(0, 0));
}

} // namespace GUI
} // namespace Zarvo
