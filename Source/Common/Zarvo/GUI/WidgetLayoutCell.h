#pragma once

#include "Zarvo/GUI/GUIObject.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Layout/GroupLayoutCell.h"

// The layout cells that carry a widget: they give the widget the cell's place
// and size, lay out the cells of the widgets inside it in the widget's own
// coordinates, and hide the widget whenever the cell is not displayed. A
// cell never owns its widget. Beside them, the geometry of a light widget
// seen from the native widget that hosts its tree.
namespace Zarvo
{
namespace GUI
{

// Places and sizes a native widget. The cell itself (the outer group, a
// column) holds one child, the content group, at the origin of the widget's
// client rectangle; the group operations that concern children (adding,
// removing, the insertion position, internal alignment, margins, spacing and
// layout type) act on the content group, while auto size, fixed size,
// visibility, attachment, UpdateSize and Place act on the cell.
class CWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    // The cell starts at the widget's current size, with both auto axes off,
    // and the show flag is the widget's visibility.
    CWidgetLayoutCell(IWidget& widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType layoutType);
    ~CWidgetLayoutCell() override;

    // Children of the widget: the content group's.
    Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell, const Layout::CLayoutOptions& options,
                                    int owned) override;
    void RemoveCell(Layout::ILayoutCell* cell, bool deleteIfOwned) override;
    void SetCurrent(Layout::ILayoutCell* cell) override;
    Layout::ILayoutCell* GetCurrent() const override;
    void RemoveAll() override;
    void SetInternalAlign(const std::pair<Core::Align::EHAlign, Core::Align::EVAlign>& align) override;
    void SetInternalHAlign(Core::Align::EHAlign align) override;
    Core::Align::EHAlign GetInternalHAlign() const override;
    void SetInternalVAlign(Core::Align::EVAlign align) override;
    Core::Align::EVAlign GetInternalVAlign() const override;
    void SetHMargin(int margin) override;
    int GetHMargin() const override;
    void SetVMargin(int margin) override;
    int GetVMargin() const override;
    int GetSpacing() const override { return m_content.GetSpacing(); }
    void SetSpacing(int spacing) override { m_content.SetSpacing(spacing); }
    Layout::ELayoutType GetLayoutType() const override { return m_content.GetLayoutType(); }
    void SetLayoutType(Layout::ELayoutType type) override { m_content.SetLayoutType(type); }

    // The cell's own size.
    void SetFixedSize(const Core::C2DSize& size) override;
    // The first call freezes the widget's size at that moment as the fixed
    // size, unless one was set. An auto axis follows the content and grows
    // by what the widget's frame has around its client area.
    void UpdateSize() override;
    // Moves and resizes the widget (the position is in the reference
    // widget's coordinates when one is set) and lays the content out inside
    // it.
    void Place(const Core::C2DPoint& position) override;

    // Removes a child of the content group, deleting it when it is owned.
    virtual void RemoveContentCell(Layout::ILayoutCell* cell);
    // The widget is visible while the flag is on and the cell is displayed;
    // the cell keeps its place in the layout either way.
    virtual void SetShown(bool shown);
    virtual bool IsShown() const;

    // The light widget in whose coordinates the cell's positions are given
    // when the widget's view lies in that light widget's native host; null:
    // the native parent's coordinates. Not owned.
    void SetWidget(IWidgetBase* reference) { m_pReference = reference; }

private:
    IWidget* m_pWidget;
    IWidgetBase* m_pReference = nullptr;
    Layout::CGroupLayoutCell m_content;
    bool m_bFixedSizeSet = false;
    bool m_bShown;
};

// Places and sizes a light widget; the cell is itself the group of the cells
// inside the light widget, laid out in the widget's own coordinates.
class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    // The cell starts at the size of the widget's graphics, with both auto
    // axes off, and the show flag is the widget's visibility.
    CLightWidgetLayoutCell(ILightWidget& lightWidget, int hMargin, int vMargin, int spacing,
                           Layout::ELayoutType layoutType);
    ~CLightWidgetLayoutCell() override = default;

    void SetFixedSize(const Core::C2DSize& size) override;
    // The first call freezes the graphics' size at that moment as the fixed
    // size, unless one was set.
    void UpdateSize() override;
    // Moves the widget, gives its graphics the cell's size and lays the
    // children out inside it.
    void Place(const Core::C2DPoint& position) override;

    // The widget is visible while the flag is on and the cell is displayed.
    virtual void SetShown(bool shown);
    virtual bool IsShown() const;

private:
    ILightWidget* m_pLightWidget;
    bool m_bFixedSizeSet = false;
    bool m_bShown;
};

// The widget's rectangle in the coordinates of its tree's host, clipped by
// every ancestor.
Core::C2DRectangle GetRootPosition(ILightWidget& widget);
// A point of the widget's coordinates on the screen (top left of the main
// screen); unchanged when the widget has no native host.
Core::C2DPoint ToHostCoordinates(ILightWidget& widget, Core::C2DPoint point);
// The widget's top-left corner on the screen.
Core::C2DPoint GetHostPosition(ILightWidget& widget);

} // namespace GUI
} // namespace Zarvo
