#pragma once

#include "Zarvo/GUI/Native/OwnedObjectsList.h"
#include "Zarvo/GUI/Native/WidgetBase.h"

// Widgets for views that this system did not make (a host's view, a
// window's content view, views of plain layer delegates): the view is
// adopted on demand by an adapter that takes over its delegate, chaining to
// the previous one, and lives until the view ends or the library's statics
// go, when the view gets its previous delegate back.
namespace Zarvo
{
namespace GUI
{

// The widget of a view (its own widget, else its adapter); null for none.
IWidget* FindWidgetOfView(void* view);
// The same, adopting a view without widget; null only for null.
IWidget* GetWidgetOfView(void* view);

class CWidgetAdapter : public CWidgetBase, public virtual IObjectAdapter
{
public:
    // Adopts the view (a handle that is not a live view gives an adapter
    // without view) and enters the adapter list.
    explicit CWidgetAdapter(void* view);
    // Leaves the list while it still has a view; the view leaves its parent.
    ~CWidgetAdapter() override;

    // The list of adapters made on demand; destroying it gives every view
    // its previous delegate back.
    static CoreUtilities::COwnedObjectsList& GetAdapterList();
    static CWidgetAdapter* FindAdapter(const void* view);
    static void ForgetView(const void* view);

    // IObjectAdapter: the view gets its previous delegate back and the
    // adapter forgets it.
    void Detach() override;

    void OnNativeDealloc(const INativeEvent& event) override;
    void SetOffscreenType(int) override {}
    void Reserved() override {}

private:
    void AdaptView(void* view);
};

// Iterates over the views inside a widget's view, giving the widget of each
// (adopting foreign views).
class CWidgetIterator : public Containers::TI2WaysIterator<IWidget>
{
public:
    explicit CWidgetIterator(IWidget& widget) : m_widget(&widget) {}

    bool IsEnd() const override { return m_current == nullptr; }
    void SetEnd() override { m_current = nullptr; }
    void First() override { MoveTo(0); }
    void Next() override { MoveTo(m_position + 1); }
    // Only while not at the end.
    const IWidget& Get() const override { return *m_current; }
    IWidget& Get() override { return *m_current; }
    void Last() override;
    void Previous() override { MoveTo(m_position - 1); }

private:
    void MoveTo(int position);

    IWidget* m_widget;
    IWidget* m_current = nullptr;
    int m_position = -1;
};

namespace Native
{
// The point, in the widget's top-left coordinates, to screen coordinates
// (top-left of the main screen), in place.
void ConvertPointToWindow(IWidget& widget, Core::C2DPoint& point);
} // namespace Native

} // namespace GUI
} // namespace Zarvo
