#pragma once

#include "Zarvo/Layout/GroupLayoutCell.h"

#include <list>
#include <vector>

namespace Zarvo
{
namespace Layout
{

// A row of a table as its users see it.
class ITableLayoutRow
{
public:
    // Removes the row from its table, which deletes it.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() = default;
};

// The height of a new row: a fraction of the table's inner height, or a
// fixed height in pixels (which wins); negative means unset.
struct CTableRowOptions
{
    float heightPercent = -1.0f;
    int height = -1;
};

// Cells in rows and columns: the n-th visible cell of every row is in
// column n, every column as wide as its widest cell and every row as high as
// its highest unless the row has a fixed or percentage height.
class CTableLayoutCell : public CBaseGroupLayoutCell
{
public:
    class CRow : public ITableLayoutRow
    {
    public:
        CRow(CTableLayoutCell& table, const CTableRowOptions& options);
        // Deletes the owned cells.
        ~CRow() override;
        void Remove() override;

    private:
        friend class CTableLayoutCell;

        std::list<CLayoutEntry> m_cells;
        float m_fHeightPercent;
        int m_nHeight;
        int m_nCellCount = 0;
        CTableLayoutCell* m_pTable;
    };

    CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing, int vSpacing);
    // Detaches every cell, then deletes the rows and their owned cells.
    ~CTableLayoutCell() override;

    void RemoveAll() override;
    void Place(const Core::C2DPoint& position) override;
    void SetAttached(bool attached) override;
    void ComputeContentSize(bool updateChildren) override;

    virtual void RemoveRow(ITableLayoutRow* row);
    virtual void SetCurrentRow(ITableLayoutRow* row);
    virtual ITableLayoutRow* GetCurrentRow() const;
    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned) override;
    void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) override;
    void SetCurrent(ILayoutCell* cell) override;
    ILayoutCell* GetCurrent() const override;

    // Adds a row in front of the row insertion position and makes it current.
    void AddRow(const CTableRowOptions& options);

    int GetColumnCount() const { return m_nColumnCount; }
    int GetRowCount() const { return m_nRowCount; }

private:
    using CRows = std::list<CRow*>;

    CRow* CurrentRow() const;
    // Both insertion positions at the end: behind the last row's last cell.
    void MoveInsertionToEnd();
    void RecountColumns();
    static bool HasFixedHeight(const CRow& row) { return row.m_nHeight >= 0; }
    static bool HasPercentHeight(const CRow& row) { return row.m_nHeight < 0 && row.m_fHeightPercent >= 0.0f; }

    int m_nHSpacing;
    int m_nVSpacing;
    int m_nColumnCount = 0;
    int m_nRowCount = 0;
    std::vector<int> m_columnWidths;
    std::vector<int> m_rowHeights;
    CRows m_rows;
    std::list<CLayoutEntry>::iterator m_cellInsertion;
    CRows::iterator m_rowInsertion;
};

} // namespace Layout
} // namespace Zarvo
