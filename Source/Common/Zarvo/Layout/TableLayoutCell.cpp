#include "Zarvo/Layout/TableLayoutCell.h"

#include <algorithm>
#include <iterator>

namespace Zarvo
{
namespace Layout
{

using Core::C2DPoint;
using Core::C2DSize;
namespace Align = Core::Align;

CTableLayoutCell::CRow::CRow(CTableLayoutCell& table, const CTableRowOptions& options)
    : m_fHeightPercent(options.heightPercent), m_nHeight(options.height), m_pTable(&table)
{
}

CTableLayoutCell::CRow::~CRow()
{
    for (CLayoutEntry& entry : m_cells)
    {
        entry.options.GetChangedProvider().RemoveListener(&m_pTable->m_relayoutCommand);
        if (entry.owned == 1)
            delete entry.cell;
        else
            entry.cell->SetParent(nullptr); // no link to a table that let it go
    }
}

void CTableLayoutCell::CRow::Remove()
{
    m_pTable->RemoveRow(this);
}

CTableLayoutCell::CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing,
                                   int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), m_nHSpacing(hSpacing), m_nVSpacing(vSpacing),
      m_rowInsertion(m_rows.end())
{
    m_fixedSize = C2DSize(fixedWidth, fixedHeight);
}

CTableLayoutCell::~CTableLayoutCell()
{
    SetAttached(false);
    RemoveAll();
}

CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow() const
{
    if (m_rowInsertion == m_rows.begin())
        return nullptr;
    return *std::prev(CRows::const_iterator(m_rowInsertion));
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() const
{
    return CurrentRow();
}

void CTableLayoutCell::MoveInsertionToEnd()
{
    m_rowInsertion = m_rows.end();
    if (!m_rows.empty())
        m_cellInsertion = m_rows.back()->m_cells.end();
}

void CTableLayoutCell::RecountColumns()
{
    m_nColumnCount = 0;
    for (const CRow* row : m_rows)
        m_nColumnCount = std::max(m_nColumnCount, row->m_nCellCount);
}

void CTableLayoutCell::AddRow(const CTableRowOptions& options)
{
    auto* row = new CRow(*this, options);
    m_rows.insert(m_rowInsertion, row);
    m_cellInsertion = row->m_cells.end();
    ++m_nRowCount;
    Relayout();
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row)
{
    if (GetCurrentRow() == row)
        return;
    auto it = m_rows.begin();
    while (it != m_rows.end() && *it != row)
        ++it;
    if (row == nullptr || it == m_rows.end())
    {
        m_rowInsertion = m_rows.begin();
        return;
    }
    m_rowInsertion = std::next(it);
    m_cellInsertion = (*it)->m_cells.end();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
    auto it = m_rows.begin();
    while (it != m_rows.end() && *it != row)
        ++it;
    if (it != m_rows.end())
    {
        CRow* found = *it;
        m_rows.erase(it);
        --m_nRowCount;
        if (found->m_nCellCount >= m_nColumnCount)
            RecountColumns();
        delete found;
        MoveInsertionToEnd();
        Relayout();
    }
    MoveInsertionToEnd();
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned)
{
    CRow* row = CurrentRow();
    if (cell == nullptr || row == nullptr)
        return nullptr;
    auto entry = row->m_cells.emplace(m_cellInsertion, cell, options, owned);
    cell->SetParent(this);
    ++row->m_nCellCount;
    m_nColumnCount = std::max(m_nColumnCount, row->m_nCellCount);
    Relayout();
    entry->options.GetChangedProvider().AddListener(&m_relayoutCommand);
    return &entry->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteIfOwned)
{
    if (cell == nullptr)
        return;
    for (CRow* row : m_rows)
    {
        auto it = row->m_cells.begin();
        while (it != row->m_cells.end() && it->cell != cell)
            ++it;
        if (it == row->m_cells.end())
            continue;
        it->options.GetChangedProvider().RemoveListener(&m_relayoutCommand);
        const bool destroy = it->owned == 1 && deleteIfOwned;
        row->m_cells.erase(it);
        if (destroy)
            delete cell;
        else
            cell->SetParent(nullptr); // the table no longer holds it
        const bool longest = row->m_nCellCount == m_nColumnCount;
        --row->m_nCellCount;
        if (longest)
            RecountColumns();
        if (row == CurrentRow())
            m_cellInsertion = row->m_cells.end();
        Relayout();
        return;
    }
}

void CTableLayoutCell::SetCurrent(ILayoutCell* cell)
{
    if (GetCurrent() == cell)
        return;
    if (cell == nullptr)
    {
        if (CRow* row = CurrentRow())
            m_cellInsertion = row->m_cells.begin();
        return;
    }
    for (auto rowIt = m_rows.begin(); rowIt != m_rows.end(); ++rowIt)
    {
        auto& cells = (*rowIt)->m_cells;
        for (auto it = cells.begin(); it != cells.end(); ++it)
        {
            if (it->cell == cell)
            {
                m_rowInsertion = std::next(rowIt);
                m_cellInsertion = std::next(it);
                return;
            }
        }
    }
    MoveInsertionToEnd();
}

ILayoutCell* CTableLayoutCell::GetCurrent() const
{
    CRow* row = CurrentRow();
    if (row == nullptr || row->m_cells.empty() || m_cellInsertion == row->m_cells.begin())
        return nullptr;
    return std::prev(m_cellInsertion)->cell;
}

void CTableLayoutCell::RemoveAll()
{
    CRows rows;
    rows.swap(m_rows);
    for (CRow* row : rows)
        delete row;
    m_nColumnCount = 0;
    m_nRowCount = 0;
    m_columnWidths.clear();
    m_rowHeights.clear();
    MoveInsertionToEnd();
    Relayout();
}

void CTableLayoutCell::SetAttached(bool attached)
{
    CLayoutCell::SetAttached(attached);
    for (CRow* row : m_rows)
        for (CLayoutEntry& entry : row->m_cells)
            entry.cell->SetAttached(attached);
}

void CTableLayoutCell::ComputeContentSize(bool updateChildren)
{
    if (m_nColumnCount == 0)
        return;
    m_columnWidths.assign(static_cast<std::size_t>(m_nColumnCount), 0);
    m_rowHeights.resize(static_cast<std::size_t>(m_nRowCount), 0);

    std::size_t i = 0;
    for (CRow* row : m_rows)
    {
        const bool automatic = !HasFixedHeight(*row) && !HasPercentHeight(*row);
        if (automatic)
            m_rowHeights[i] = 0;
        std::size_t column = 0;
        for (CLayoutEntry& entry : row->m_cells)
        {
            if (!entry.cell->IsVisible())
                continue;
            if (updateChildren)
                entry.cell->UpdateSize();
            const C2DSize size = EffectiveSize(entry);
            m_columnWidths[column] = std::max(m_columnWidths[column], size.width);
            if (automatic)
                m_rowHeights[i] = std::max(m_rowHeights[i], size.height);
            ++column;
        }
        if (HasFixedHeight(*row))
            m_rowHeights[i] = row->m_nHeight;
        else if (HasPercentHeight(*row) && updateChildren)
            m_rowHeights[i] = 0;
        ++i;
    }

    int width = (m_nColumnCount - 1) * m_nHSpacing + 2 * m_nHMargin;
    for (int columnWidth : m_columnWidths)
        width += columnWidth;
    int height = (m_nRowCount - 1) * m_nVSpacing + 2 * m_nVMargin;
    i = 0;
    for (CRow* row : m_rows)
    {
        if (!HasPercentHeight(*row) || !updateChildren)
            height += m_rowHeights[i];
        ++i;
    }
    m_contentSize = C2DSize(width, height);
}

void CTableLayoutCell::Place(const C2DPoint& position)
{
    StorePosition(position);
    if (static_cast<std::size_t>(m_nColumnCount) != m_columnWidths.size() ||
        static_cast<std::size_t>(m_nRowCount) != m_rowHeights.size())
        return;

    const C2DSize own = GetSize();
    const C2DSize inner(own.width - 2 * m_nHMargin, own.height - 2 * m_nVMargin);
    bool changed = false;
    std::size_t i = 0;
    for (CRow* row : m_rows)
    {
        if (HasPercentHeight(*row))
        {
            const int height = ToLayoutLength(static_cast<float>(inner.height) * row->m_fHeightPercent);
            changed = changed || height != m_rowHeights[i];
            m_rowHeights[i] = height;
        }
        for (CLayoutEntry& entry : row->m_cells)
            if (entry.cell->IsVisible())
                changed = ApplyPercentSizes(entry, inner, m_rowHeights[i]) || changed;
        ++i;
    }
    if (changed)
        ComputeContentSize(false);

    int y = position.y + m_nVMargin;
    int rowStartX = position.x + m_nHMargin;
    if (own.height != m_contentSize.height)
    {
        const int difference = own.height - m_contentSize.height;
        if (m_internalVAlign == Align::kVAlignCenter)
            y += difference / 2;
        else if (m_internalVAlign == Align::kVAlignBottom)
            y += difference;
    }
    if (own.width != m_contentSize.width)
    {
        const int difference = own.width - m_contentSize.width;
        if (m_internalHAlign == Align::kHAlignCenter)
            rowStartX += difference / 2;
        else if (m_internalHAlign == Align::kHAlignRight)
            rowStartX += difference;
    }

    i = 0;
    for (CRow* row : m_rows)
    {
        int x = rowStartX;
        std::size_t column = 0;
        const int boxHeight = m_rowHeights[i];
        for (CLayoutEntry& entry : row->m_cells)
        {
            if (!entry.cell->IsVisible())
            {
                entry.cell->Place(C2DPoint(0, 0));
                continue;
            }
            const C2DSize size = entry.cell->GetSize();
            const int boxWidth = m_columnWidths[column];
            int cx = x;
            if (entry.options.hAlign == Align::kHAlignRight)
                cx += boxWidth - size.width;
            else if (entry.options.hAlign != Align::kHAlignLeft)
                cx += (boxWidth - size.width) / 2;
            int cy = y;
            if (entry.options.vAlign == Align::kVAlignBottom)
                cy += boxHeight - size.height;
            else if (entry.options.vAlign != Align::kVAlignTop)
                cy += (boxHeight - size.height) / 2;
            entry.cell->Place(C2DPoint(cx, cy));
            x += boxWidth + m_nHSpacing;
            ++column;
        }
        y += boxHeight + m_nVSpacing;
        ++i;
    }
}

} // namespace Layout
} // namespace Zarvo
