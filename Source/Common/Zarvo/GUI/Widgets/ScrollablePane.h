#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/GUI/Native/Widget.h"

namespace Zarvo
{
namespace GUI
{
namespace Widgets
{

// A native scroll view that scrolls one content widget, kept at the top left
// of the visible area while it is smaller. Its scroll bars hide themselves
// while the content fits. Mouse and keyboard input goes to the native scroll
// view through the pane's own targets, which derived panes may override.
class CScrollablePane : public CWidget, protected CMouseTarget, protected CKeyboardTarget
{
public:
    // Line scrolls of 1 pixel, no content; the size is CWidget's.
    CScrollablePane();
    // An owned content is deleted first.
    ~CScrollablePane() override;

    bool DoCreate(IWidget* parent) override;

    IMouseTarget& GetMouseTarget() override { return static_cast<CMouseTarget&>(*this); }
    IKeyboardTarget& GetKeyboardTarget() override { return static_cast<CKeyboardTarget&>(*this); }

    // The content (may be null) replaces the current one, which is deleted
    // when it was owned (the content must not be the current one when that
    // is owned). Once the pane exists, the content's native view becomes the
    // scrolled view. A content set before the pane exists is shown from its
    // creation: made in the pane when it has no native view yet.
    void SetContent(IWidget* content, bool owned);

    // Pixels per line of the wheel.
    void SetHorizontalLineScroll(int pixels);
    void SetVerticalLineScroll(int pixels);
    // Whether each scroll bar may show at all (both may at first).
    void SetHasHorizontalScroller(bool has);
    void SetHasVerticalScroller(bool has);

private:
    void ApplyContent();

    int m_horizontalLineScroll = 1;
    int m_verticalLineScroll = 1;
    bool m_hasHorizontalScroller = true;
    bool m_hasVerticalScroller = true;
    Core::TOwnership<IWidget> m_content;
};

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
