#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Layout/LayoutCell.h"

#include <list>
#include <utility>

namespace Zarvo
{
namespace Layout
{

// How a group arranges its children.
enum ELayoutType : int
{
    kLayoutRow = 0,
    kLayoutColumn = 1,
    kLayoutLayerStack = 2,
};

// A cell that holds child cells and arranges them.
class IGroupLayoutCell : public virtual ILayoutCell
{
public:
    ~IGroupLayoutCell() override = default;

    // owned 1: the group deletes the child. Answers the group's own copy of
    // the options, or null when refused.
    virtual ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned) = 0;
    virtual void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) = 0;
    // Sets the insertion position just behind the cell (null: the front).
    virtual void SetCurrent(ILayoutCell* cell) = 0;
    // The cell just before the insertion position.
    virtual ILayoutCell* GetCurrent() const = 0;
    virtual void SetAutoWidth(bool autoWidth) = 0;
    virtual void SetAutoHeight(bool autoHeight) = 0;
    // The size on the axes that are not automatic.
    virtual void SetFixedSize(const Core::C2DSize& size) = 0;
    virtual void SetInternalAlign(const std::pair<Core::Align::EHAlign, Core::Align::EVAlign>& align) = 0;
    virtual void SetInternalHAlign(Core::Align::EHAlign align) = 0;
    virtual Core::Align::EHAlign GetInternalHAlign() const = 0;
    virtual void SetInternalVAlign(Core::Align::EVAlign align) = 0;
    virtual Core::Align::EVAlign GetInternalVAlign() const = 0;
    virtual void SetHMargin(int margin) = 0;
    virtual int GetHMargin() const = 0;
    virtual void SetVMargin(int margin) = 0;
    virtual int GetVMargin() const = 0;
};

// Margins, internal alignment, automatic or fixed size and the content size
// of every group. Setters relayout only on change.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell
{
public:
    CBaseGroupLayoutCell(int hMargin, int vMargin);
    ~CBaseGroupLayoutCell() override = default;

    void SetInternalAlign(const std::pair<Core::Align::EHAlign, Core::Align::EVAlign>& align) override;
    void SetInternalHAlign(Core::Align::EHAlign align) override;
    Core::Align::EHAlign GetInternalHAlign() const override;
    void SetInternalVAlign(Core::Align::EVAlign align) override;
    Core::Align::EVAlign GetInternalVAlign() const override;
    void SetAutoWidth(bool autoWidth) override;
    // Both axes at once.
    virtual void SetAutoSize(bool autoSize);
    void SetAutoHeight(bool autoHeight) override;
    void SetFixedSize(const Core::C2DSize& size) override;
    void SetHMargin(int margin) override;
    int GetHMargin() const override;
    void SetVMargin(int margin) override;
    int GetVMargin() const override;
    // Computes the size of the content, margins included; updateChildren
    // has the children update their own sizes first.
    virtual void ComputeContentSize(bool updateChildren) = 0;

    // The content size, or the fixed size on the axes that are not automatic.
    void UpdateSize() override;
    Core::C2DSize GetContentSize() const { return m_contentSize; }

protected:
    void RequestRelayout();

    Core::TCommand<CBaseGroupLayoutCell> m_relayoutCommand;
    int m_nHMargin;
    int m_nVMargin;
    Core::C2DSize m_fixedSize;
    Core::Align::EHAlign m_internalHAlign = Core::Align::kHAlignLeft;
    Core::Align::EVAlign m_internalVAlign = Core::Align::kVAlignTop;
    bool m_bAutoWidth = true;
    bool m_bAutoHeight = true;
    Core::C2DSize m_contentSize;
};

// One child of a group or table: the cell, the group's copy of its options
// and the ownership flag (1: the group deletes the cell).
struct CLayoutEntry
{
    CLayoutEntry(ILayoutCell* c, const CLayoutOptions& o, int own) : cell(c), options(o), owned(own) {}
    ILayoutCell* cell;
    CLayoutOptions options;
    int owned;
};

// A row, a column or a layer stack of child cells, with margins, spacing,
// internal alignment, per-child alignment, absolute positions, percentage
// sizes and flexible shares of the spare length.
class CGroupLayoutCell : public CBaseGroupLayoutCell
{
public:
    CGroupLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int spacing, ELayoutType type);
    // Deletes the owned children.
    ~CGroupLayoutCell() override;

    void RemoveAll() override;
    void Place(const Core::C2DPoint& position) override;
    // Attaches or detaches every child, then the group.
    void SetAttached(bool attached) override;
    void ComputeContentSize(bool updateChildren) override;

    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned) override;
    void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) override;
    void SetCurrent(ILayoutCell* cell) override;
    ILayoutCell* GetCurrent() const override;

    // Virtual so that a cell holding its children in an inner group (a
    // widget's cell) can pass them on.
    virtual int GetSpacing() const { return m_nSpacing; }
    virtual void SetSpacing(int spacing);
    virtual ELayoutType GetLayoutType() const { return m_type; }
    virtual void SetLayoutType(ELayoutType type);

private:
    using CEntries = std::list<CLayoutEntry>;

    void PlaceRun(const Core::C2DPoint& position, bool horizontal);
    void PlaceStack(const Core::C2DPoint& position);
    void RunFlex(float flexSum, bool horizontal);

    CEntries m_entries;
    CEntries::iterator m_insertion;
    int m_nSpacing;
    ELayoutType m_type;
};

// Shared by the group and the table: the percent pass over visible entries.
// Answers whether a child was resized. inner is the group's size minus the
// margins; rowHeight, when not negative, replaces the inner height as the
// base of height percentages.
bool ApplyPercentSizes(CLayoutEntry& entry, const Core::C2DSize& inner, int rowHeight);

// A child's size with the axes whose percentage is set counted as 0.
Core::C2DSize EffectiveSize(const CLayoutEntry& entry);

} // namespace Layout
} // namespace Zarvo
