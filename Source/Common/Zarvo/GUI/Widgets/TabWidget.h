#pragma once

#include "Zarvo/GUI/Native/Widget.h"

namespace Zarvo
{
namespace GUI
{
namespace Widgets
{

// A native tab view whose tabs each show one widget (a page). The tabs live
// in the native view: they are added once the tab widget exists and go with
// RemoveAllTabs or with the view.
class CTabWidget : public CWidget
{
public:
    // 200 x 200 pixels, able to become the key view.
    CTabWidget();
    ~CTabWidget() override;

    bool DoCreate(IWidget* parent) override;

    // Adds a tab labelled with the UTF-8 text showing the page, which must
    // have its native view (create the page in the tab widget first); the
    // page moves to the top left of the tab's area. The first tab added is
    // selected. The tab view keeps the page's view, the caller the widget.
    // Nothing happens before the tab widget has its view.
    void AddTab(IWidget* page, const char* label);
    // Removes every tab; nothing happens without the view.
    void RemoveAllTabs();
};

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
