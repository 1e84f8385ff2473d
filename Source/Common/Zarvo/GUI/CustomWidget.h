#pragma once

#include "Zarvo/GUI/Native/Widget.h"

#include <cstdint>
#include <vector>

// The two plain native widgets: a view of the framework's own class with no
// control inside. A custom widget is the base of widgets that draw
// themselves and host children (the skin window); an isolation widget is the
// one view the editor places in the host's view, so that the host sees a
// single view of the plug-in and the editor can move its content from one
// host view to the next.
namespace Zarvo
{
namespace GUI
{

class CCustomWidget : public CWidget
{
public:
    // The kind value is kept for the derived widget; it changes nothing.
    explicit CCustomWidget(int kind) : m_kind(kind) {}
    ~CCustomWidget() override = default;

    bool DoCreate(IWidget* parent) override { return CreateInParent(parent); }
    int GetKind() const { return m_kind; }

private:
    int m_kind;
};

class CIsolationWidget : public CWidget
{
public:
    CIsolationWidget() = default;
    ~CIsolationWidget() override = default;

    bool DoCreate(IWidget* parent) override { return CreateInParent(parent); }
    // Creates the view directly in a view that is no framework widget (the
    // host's); false for null.
    bool CreateInNativeView(void* parentView) { return CreateNativeView(parentView); }

    // While the content it hosts is rebuilt (its views gone, or not yet
    // painting), the view paints a backdrop under its children, so that its
    // area never shows what lies under an empty view (black in a window
    // embedded in a host's). With `still`, the backdrop is a still picture
    // of what the view's window shows of the view now; otherwise, and
    // wherever the picture does not reach (a part of the view that was not
    // visible, or one it grew by), the controls' face colour. A backdrop
    // kept before is replaced.
    void KeepBackdrop(bool still);
    // The children paint the view alone again.
    void DropBackdrop();
    bool HasBackdrop() const { return m_hasBackdrop; }
    // The memory that the still picture holds (0 without one).
    size_t GetStillPictureBytes() const { return m_still.capacity() * sizeof(uint32_t); }

    void Draw(const Private::COSXNativeDrawEvent& event) override;

private:
    bool m_hasBackdrop = false;
    // The still picture (premultiplied 0xAARRGGBB, row after row), empty
    // for none.
    std::vector<uint32_t> m_still;
    int m_stillWidth = 0;
    int m_stillHeight = 0;
};

} // namespace GUI
} // namespace Zarvo
