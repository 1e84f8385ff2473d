#include "Zarvo/Layout/GroupLayoutCell.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Zarvo
{
namespace Layout
{

using Core::C2DPoint;
using Core::C2DSize;
namespace Align = Core::Align;

C2DSize EffectiveSize(const CLayoutEntry& entry)
{
    C2DSize size = entry.cell->GetSize();
    if (entry.options.widthPercent >= 0.0f)
        size.width = 0;
    if (entry.options.heightPercent >= 0.0f)
        size.height = 0;
    return size;
}

bool ApplyPercentSizes(CLayoutEntry& entry, const C2DSize& inner, int rowHeight)
{
    const C2DSize current = entry.cell->GetSize();
    C2DSize size = current;
    // A percentage of any size gives a length that an int holds.
    if (entry.options.widthPercent >= 0.0f)
        size.width = ToLayoutLength(static_cast<float>(inner.width) * entry.options.widthPercent);
    if (entry.options.heightPercent >= 0.0f)
    {
        const int base = rowHeight >= 0 ? rowHeight : inner.height;
        size.height = ToLayoutLength(static_cast<float>(base) * entry.options.heightPercent);
    }
    if (size == current)
        return false;
    entry.cell->SetSize(size);
    return true;
}

// ---------------------------------------------------------------------------
// CBaseGroupLayoutCell

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin)
    : m_relayoutCommand(&CBaseGroupLayoutCell::RequestRelayout, this), m_nHMargin(hMargin), m_nVMargin(vMargin)
{
}

void CBaseGroupLayoutCell::RequestRelayout()
{
    Relayout();
}

void CBaseGroupLayoutCell::SetInternalAlign(const std::pair<Align::EHAlign, Align::EVAlign>& align)
{
    if (align.first == m_internalHAlign && align.second == m_internalVAlign)
        return;
    m_internalHAlign = align.first;
    m_internalVAlign = align.second;
    Relayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(Align::EHAlign align)
{
    if (align == m_internalHAlign)
        return;
    m_internalHAlign = align;
    Relayout();
}

Align::EHAlign CBaseGroupLayoutCell::GetInternalHAlign() const
{
    return m_internalHAlign;
}

void CBaseGroupLayoutCell::SetInternalVAlign(Align::EVAlign align)
{
    if (align == m_internalVAlign)
        return;
    m_internalVAlign = align;
    Relayout();
}

Align::EVAlign CBaseGroupLayoutCell::GetInternalVAlign() const
{
    return m_internalVAlign;
}

void CBaseGroupLayoutCell::SetAutoWidth(bool autoWidth)
{
    if (autoWidth == m_bAutoWidth)
        return;
    m_bAutoWidth = autoWidth;
    Relayout();
}

void CBaseGroupLayoutCell::SetAutoSize(bool autoSize)
{
    if (m_bAutoWidth == autoSize && m_bAutoHeight == autoSize)
        return;
    m_bAutoWidth = autoSize;
    m_bAutoHeight = autoSize;
    Relayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool autoHeight)
{
    if (autoHeight == m_bAutoHeight)
        return;
    m_bAutoHeight = autoHeight;
    Relayout();
}

void CBaseGroupLayoutCell::SetFixedSize(const C2DSize& size)
{
    if (size == m_fixedSize)
        return;
    m_fixedSize = size;
    Relayout();
}

void CBaseGroupLayoutCell::SetHMargin(int margin)
{
    if (margin == m_nHMargin)
        return;
    m_nHMargin = margin;
    Relayout();
}

int CBaseGroupLayoutCell::GetHMargin() const
{
    return m_nHMargin;
}

void CBaseGroupLayoutCell::SetVMargin(int margin)
{
    if (margin == m_nVMargin)
        return;
    m_nVMargin = margin;
    Relayout();
}

int CBaseGroupLayoutCell::GetVMargin() const
{
    return m_nVMargin;
}

void CBaseGroupLayoutCell::UpdateSize()
{
    if (!IsLayoutNeeded())
        return;
    ComputeContentSize(true);
    C2DSize size = m_contentSize;
    if (!m_bAutoWidth)
        size.width = m_fixedSize.width;
    if (!m_bAutoHeight)
        size.height = m_fixedSize.height;
    SetSize(size);
    ClearLayoutNeeded();
}

// ---------------------------------------------------------------------------
// CGroupLayoutCell

CGroupLayoutCell::CGroupLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int spacing,
                                   ELayoutType type)
    : CBaseGroupLayoutCell(hMargin, vMargin), m_insertion(m_entries.end()), m_nSpacing(spacing), m_type(type)
{
    m_fixedSize = C2DSize(fixedWidth, fixedHeight);
}

CGroupLayoutCell::~CGroupLayoutCell()
{
    for (CLayoutEntry& entry : m_entries)
    {
        entry.options.GetChangedProvider().RemoveListener(&m_relayoutCommand);
        if (entry.owned == 1)
            delete entry.cell;
        else if (entry.cell != nullptr)
            entry.cell->SetParent(nullptr); // no link to a group that is gone
    }
    m_entries.clear();
}

ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned)
{
    if (cell == nullptr)
        return nullptr;
    auto entry = m_entries.emplace(m_insertion, cell, options, owned);
    cell->SetParent(this);
    Relayout();
    entry->options.GetChangedProvider().AddListener(&m_relayoutCommand);
    // The insertion position stays in front of the same entry, which is now
    // just behind the new one.
    return &entry->options;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteIfOwned)
{
    // Cells leave mostly the last added first (a skin taken down, collection
    // items destroyed from the high end): the search starts at the end, so
    // that taking n cells out of one group costs in proportion to n.
    auto found = std::find_if(m_entries.rbegin(), m_entries.rend(),
                              [cell](const CLayoutEntry& entry) { return entry.cell == cell; });
    if (found == m_entries.rend() || cell == nullptr)
    {
        m_insertion = m_entries.end();
        return;
    }
    auto it = std::next(found).base();
    it->options.GetChangedProvider().RemoveListener(&m_relayoutCommand);
    const bool destroy = it->owned == 1 && deleteIfOwned;
    m_entries.erase(it);
    if (destroy)
        delete cell;
    else
        cell->SetParent(nullptr); // the group no longer holds it
    m_insertion = m_entries.end();
    Relayout();
}

void CGroupLayoutCell::SetCurrent(ILayoutCell* cell)
{
    if (GetCurrent() == cell)
        return;
    if (cell == nullptr)
    {
        m_insertion = m_entries.begin();
        return;
    }
    auto it = m_entries.begin();
    while (it != m_entries.end() && it->cell != cell)
        ++it;
    m_insertion = it == m_entries.end() ? it : std::next(it);
}

ILayoutCell* CGroupLayoutCell::GetCurrent() const
{
    if (m_insertion == m_entries.begin())
        return nullptr;
    return std::prev(CEntries::const_iterator(m_insertion))->cell;
}

void CGroupLayoutCell::RemoveAll()
{
    CEntries entries;
    entries.swap(m_entries);
    for (CLayoutEntry& entry : entries)
    {
        entry.options.GetChangedProvider().RemoveListener(&m_relayoutCommand);
        entry.cell->RemoveAll();
        if (entry.owned == 1)
            delete entry.cell;
        else
            entry.cell->SetParent(nullptr);
    }
    entries.clear();
    m_insertion = m_entries.end();
    Relayout();
}

void CGroupLayoutCell::SetAttached(bool attached)
{
    for (CLayoutEntry& entry : m_entries)
        entry.cell->SetAttached(attached);
    CLayoutCell::SetAttached(attached);
}

void CGroupLayoutCell::SetSpacing(int spacing)
{
    if (spacing == m_nSpacing)
        return;
    m_nSpacing = spacing;
    Relayout();
}

void CGroupLayoutCell::SetLayoutType(ELayoutType type)
{
    if (type == m_type)
        return;
    m_type = type;
    Relayout();
}

void CGroupLayoutCell::ComputeContentSize(bool updateChildren)
{
    const int hm = m_nHMargin;
    const int vm = m_nVMargin;
    if (m_type == kLayoutRow || m_type == kLayoutColumn)
    {
        const bool row = m_type == kLayoutRow;
        // "along" is the axis of the run, "across" the other one.
        const int alongMargin = row ? hm : vm;
        const int acrossMargin = row ? vm : hm;
        int running = alongMargin;
        int across = 0;
        int counted = 0;
        for (CLayoutEntry& entry : m_entries)
        {
            if (!entry.cell->IsVisible())
                continue;
            if (updateChildren)
                entry.cell->UpdateSize();
            const C2DSize size = EffectiveSize(entry);
            const int alongSize = row ? size.width : size.height;
            const int acrossSize = row ? size.height : size.width;
            const bool alongSet = row ? entry.options.hPositionSet : entry.options.vPositionSet;
            const bool acrossSet = row ? entry.options.vPositionSet : entry.options.hPositionSet;
            const int alongPosition = row ? entry.options.hPosition : entry.options.vPosition;
            const int acrossPosition = row ? entry.options.vPosition : entry.options.hPosition;
            ++counted;
            running = alongSet ? alongPosition + alongSize : running + alongSize;
            running += m_nSpacing;
            const int candidate =
                acrossSet ? acrossPosition + acrossSize + acrossMargin : acrossSize + 2 * acrossMargin;
            across = std::max(across, candidate);
        }
        const int along = counted == 0 ? 2 * alongMargin : running - m_nSpacing + alongMargin;
        if (counted == 0)
            across = 0;
        m_contentSize = row ? C2DSize(along, across) : C2DSize(across, along);
    }
    else if (m_type == kLayoutLayerStack)
    {
        C2DSize content;
        for (CLayoutEntry& entry : m_entries)
        {
            if (!entry.cell->IsVisible())
                continue;
            if (updateChildren)
                entry.cell->UpdateSize();
            const C2DSize size = EffectiveSize(entry);
            const int width = entry.options.hPositionSet ? entry.options.hPosition + hm + size.width
                                                         : size.width + 2 * hm;
            const int height = entry.options.vPositionSet ? entry.options.vPosition + vm + size.height
                                                          : size.height + 2 * vm;
            content.width = std::max(content.width, width);
            content.height = std::max(content.height, height);
        }
        m_contentSize = content;
    }
    else
    {
        m_contentSize = C2DSize(hm, vm);
    }
}

void CGroupLayoutCell::RunFlex(float flexSum, bool horizontal)
{
    const C2DSize own = GetSize();
    const int spare = horizontal ? own.width - m_contentSize.width : own.height - m_contentSize.height;
    if (spare == 0)
        return;
    const float unit = static_cast<float>(spare) / flexSum;
    float remainder = 0.0f;
    bool resized = false;
    for (CLayoutEntry& entry : m_entries)
    {
        const float weight = FlexWeight(entry.options.flex);
        if (!entry.cell->IsVisible() || weight == 0.0f)
            continue;
        // Flex values so small that the unit overflows share the spare length
        // by their part of the sum instead.
        const float extra = std::isfinite(unit) ? unit * weight + remainder
                                                : static_cast<float>(spare * (double(weight) / flexSum)) + remainder;
        const double halfAway = extra >= 0.0f ? static_cast<double>(extra) + 0.5 : static_cast<double>(extra) - 0.5;
        const int rounded = ToLayoutLength(halfAway);
        remainder = extra - static_cast<float>(rounded);
        if (!std::isfinite(remainder))
            remainder = 0.0f;
        const C2DSize current = entry.cell->GetSize();
        C2DSize size = current;
        // A negative spare length shrinks the child, never below 0; no flex
        // makes it longer than kMaxLayoutLength.
        int& length = horizontal ? size.width : size.height;
        length = static_cast<int>(std::clamp(static_cast<long long>(length) + rounded, 0LL,
                                             static_cast<long long>(std::max(length, kMaxLayoutLength))));
        if (size != current)
        {
            entry.cell->SetSize(size);
            resized = true;
        }
    }
    if (resized)
        ComputeContentSize(false);
}

void CGroupLayoutCell::Place(const C2DPoint& position)
{
    StorePosition(position);
    const C2DSize own = GetSize();
    const C2DSize inner(own.width - 2 * m_nHMargin, own.height - 2 * m_nVMargin);

    float flexSum = 0.0f;
    bool resized = false;
    for (CLayoutEntry& entry : m_entries)
    {
        if (!entry.cell->IsVisible())
            continue;
        flexSum += FlexWeight(entry.options.flex);
        resized = ApplyPercentSizes(entry, inner, -1) || resized;
    }
    if (resized)
        ComputeContentSize(false);

    if (flexSum != 0.0f && (m_type == kLayoutRow || m_type == kLayoutColumn))
        RunFlex(flexSum, m_type == kLayoutRow);

    if (m_type == kLayoutRow || m_type == kLayoutColumn)
        PlaceRun(position, m_type == kLayoutRow);
    else if (m_type == kLayoutLayerStack)
        PlaceStack(position);
}

namespace
{

// Where a child of the given size sits across a box of the given size.
int AlignedOffset(int align, int box, int child, int margin)
{
    switch (align)
    {
    case Align::kHAlignLeft:
        return margin;
    case Align::kHAlignRight:
        return box - child - margin;
    default:
        return (box - child) / 2;
    }
}

} // namespace

void CGroupLayoutCell::PlaceRun(const C2DPoint& position, bool row)
{
    const C2DSize own = GetSize();
    const int ownAlong = row ? own.width : own.height;
    const int ownAcross = row ? own.height : own.width;
    const int contentAlong = row ? m_contentSize.width : m_contentSize.height;
    const int alongMargin = row ? m_nHMargin : m_nVMargin;
    const int acrossMargin = row ? m_nVMargin : m_nHMargin;
    const int origin = row ? position.x : position.y;
    const int acrossOrigin = row ? position.y : position.x;
    // Both enumerations number start, centre and end alike.
    const int internalAlign = row ? static_cast<int>(m_internalHAlign) : static_cast<int>(m_internalVAlign);

    int along = origin + alongMargin;
    if (ownAlong != contentAlong)
    {
        const int difference = ownAlong - contentAlong;
        if (internalAlign == Align::kHAlignCenter)
            along += difference / 2;
        else if (internalAlign == Align::kHAlignRight)
            along += difference;
    }
    for (CLayoutEntry& entry : m_entries)
    {
        if (!entry.cell->IsVisible())
        {
            entry.cell->Place(C2DPoint(0, 0));
            continue;
        }
        const C2DSize size = entry.cell->GetSize();
        const int childAlong = row ? size.width : size.height;
        const int childAcross = row ? size.height : size.width;
        const bool alongSet = row ? entry.options.hPositionSet : entry.options.vPositionSet;
        const bool acrossSet = row ? entry.options.vPositionSet : entry.options.hPositionSet;
        const int alongPosition = row ? entry.options.hPosition : entry.options.vPosition;
        const int acrossPosition = row ? entry.options.vPosition : entry.options.hPosition;
        const int childAlign = row ? static_cast<int>(entry.options.vAlign) : static_cast<int>(entry.options.hAlign);

        const int a = alongSet ? origin + alongPosition : along;
        const int c = acrossSet ? acrossOrigin + acrossPosition
                                : acrossOrigin + AlignedOffset(childAlign, ownAcross, childAcross, acrossMargin);
        entry.cell->Place(row ? C2DPoint(a, c) : C2DPoint(c, a));
        along = a + childAlong + m_nSpacing;
    }
}

void CGroupLayoutCell::PlaceStack(const C2DPoint& position)
{
    const C2DSize own = GetSize();
    for (CLayoutEntry& entry : m_entries)
    {
        const C2DSize size = entry.cell->GetSize();
        const int x = entry.options.hPositionSet
                          ? position.x + entry.options.hPosition
                          : position.x + AlignedOffset(entry.options.hAlign, own.width, size.width, m_nHMargin);
        const int y = entry.options.vPositionSet
                          ? position.y + entry.options.vPosition
                          : position.y + AlignedOffset(entry.options.vAlign, own.height, size.height, m_nVMargin);
        entry.cell->Place(C2DPoint(x, y));
    }
}

} // namespace Layout
} // namespace Zarvo
