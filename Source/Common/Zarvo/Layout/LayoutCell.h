#pragma once

#include "Zarvo/Core/Align.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Geometry.h"
#include "Zarvo/Graphics/Graphics2D.h"

namespace Zarvo
{
namespace Layout
{

class IGroupLayoutCell;

// The largest length in pixels that a layout computes from a percentage or a
// flex value: far beyond any screen, and far enough below the int range that
// sums and positions of cells cannot overflow.
constexpr int kMaxLayoutLength = 1 << 20;
// The largest weight a flex value counts with.
constexpr float kMaxFlex = 1.0e6f;

// A length computed in floating point as a whole number of pixels:
// truncated towards 0 and held to -kMaxLayoutLength..kMaxLayoutLength; NaN
// gives 0.
int ToLayoutLength(double length);
// The weight a flex value counts with: a negative or NaN flex counts as 0,
// a larger one than kMaxFlex as kMaxFlex.
float FlexWeight(float flex);

// A rectangle of a layout tree: a size, a position, a parent group, a
// visibility and the relayout rule by which a change travels up the tree.
class ILayoutCell : public virtual Graphics::I2DSize
{
public:
    ~ILayoutCell() override = default;

    // Removes every child cell.
    virtual void RemoveAll() = 0;
    // UpdateSize, then Place at the position.
    virtual void Layout(const Core::C2DPoint& position) = 0;
    // Layout at the current position.
    virtual void Replace() = 0;
    // Recomputes the size when a layout is needed.
    virtual void UpdateSize() = 0;
    // Stores the position and places the content.
    virtual void Place(const Core::C2DPoint& position) = 0;
    virtual bool HasParent() const = 0;
    // The group that holds the cell; not owned.
    virtual void SetParent(IGroupLayoutCell* parent) = 0;
    // Leaves the parent group.
    virtual void Detach() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Visible, and so are all its ancestors.
    virtual bool IsDisplayed() const = 0;
    virtual void SetAttached(bool attached) = 0;
    virtual bool IsAttached() const = 0;
    virtual void Relayout() = 0;
};

// What every cell has in common. Created detached, visible, needing a
// layout, at (0, 0) with size (0, 0).
class CLayoutCell : public virtual ILayoutCell
{
public:
    CLayoutCell();
    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;
    ~CLayoutCell() override = default;

    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedProvider() const override;
    // A different size is stored, marks a layout as needed and raises the
    // event; it does not relayout.
    void SetSize(const Core::C2DSize& size) override;
    void Layout(const Core::C2DPoint& position) override;
    void Replace() override;
    bool HasParent() const override;
    void SetParent(IGroupLayoutCell* parent) override;
    void Detach() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    bool IsDisplayed() const override;
    void SetAttached(bool attached) override;
    bool IsAttached() const override;
    // Marks a layout as needed; attached, recomputes the size and either has
    // the parent relayout (the size changed, or the visibility did) or
    // places the cell again where it is.
    void Relayout() override;

protected:
    bool IsLayoutNeeded() const { return m_dirty.IsDirty(); }
    void ClearLayoutNeeded() { m_dirty.ClearDirty(); }
    Core::C2DPoint GetStoredPosition() const { return m_position; }
    void StorePosition(const Core::C2DPoint& position) { m_position = position; }
    IGroupLayoutCell* GetParentGroup() const { return m_pParent; }

private:
    Core::CDirty m_dirty;
    Core::C2DPoint m_position;
    Core::C2DSize m_size;
    IGroupLayoutCell* m_pParent = nullptr;
    mutable Core::CEventProvider m_sizeChanged;
    bool m_bAttached = false;
    bool m_bVisible = true;
    bool m_bVisibilityChanged = false;
};

// How a group places one child.
class ILayoutOptions
{
public:
    virtual void SetVAlign(Core::Align::EVAlign align) = 0;
    virtual void SetHAlign(Core::Align::EHAlign align) = 0;
    // An absolute offset from the group's origin, used once set.
    virtual void SetHPosition(int position) = 0;
    virtual void SetVPosition(int position) = 0;
    // Fractions of the group's inner size; negative means unset.
    virtual void SetWidthPercent(float percent) = 0;
    virtual void SetHeightPercent(float percent) = 0;
    // Share of the spare length of a row or column; 0 means none.
    virtual void SetFlex(float flex) = 0;
    virtual Core::Align::EVAlign GetVAlign() const = 0;
    virtual Core::Align::EHAlign GetHAlign() const = 0;
    virtual int GetHPosition() const = 0;
    virtual int GetVPosition() const = 0;
    virtual float GetWidthPercent() const = 0;
    virtual float GetHeightPercent() const = 0;
    virtual float GetFlex() const = 0;
    // Raised after any option changed.
    virtual Core::IEventProvider& GetChangedProvider() = 0;
    virtual ~ILayoutOptions() = default;
};

// The options' values. Setters store and raise only on change; a position
// also counts as changed the first time it is set, and stays set.
class CLayoutOptions : public virtual ILayoutOptions
{
public:
    CLayoutOptions() = default;
    // Copies the values, not the listeners: the copy has a fresh event.
    CLayoutOptions(const CLayoutOptions& other);
    CLayoutOptions& operator=(const CLayoutOptions&) = delete;
    ~CLayoutOptions() override = default;

    void SetVAlign(Core::Align::EVAlign align) override;
    void SetHAlign(Core::Align::EHAlign align) override;
    void SetHPosition(int position) override;
    void SetVPosition(int position) override;
    void SetWidthPercent(float percent) override;
    void SetHeightPercent(float percent) override;
    void SetFlex(float flex) override;
    Core::Align::EVAlign GetVAlign() const override { return vAlign; }
    Core::Align::EHAlign GetHAlign() const override { return hAlign; }
    int GetHPosition() const override { return hPosition; }
    int GetVPosition() const override { return vPosition; }
    float GetWidthPercent() const override { return widthPercent; }
    float GetHeightPercent() const override { return heightPercent; }
    float GetFlex() const override { return flex; }
    Core::IEventProvider& GetChangedProvider() override { return m_changed; }

    // Groups read the values directly, the set flags included.
    Core::Align::EHAlign hAlign = Core::Align::kHAlignCenter;
    Core::Align::EVAlign vAlign = Core::Align::kVAlignCenter;
    int hPosition = 0;
    int vPosition = 0;
    bool hPositionSet = false;
    bool vPositionSet = false;
    float widthPercent = -1.0f;
    float heightPercent = -1.0f;
    float flex = 0.0f;

private:
    Core::CEventProvider m_changed;
};

} // namespace Layout
} // namespace Zarvo
