#pragma once

#include "Zarvo/GUI/Native/Widget.h"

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
};

} // namespace GUI
} // namespace Zarvo
