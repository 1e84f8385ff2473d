#include "Zarvo/GUI/Native/WidgetAdapter.h"

#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/GUI/Native/Utilities.h"

#include "Platform/Display/View.h"

#include <mutex>
#include <thread>
#include <unordered_map>

namespace Zarvo
{
namespace GUI
{

namespace D = Platform::Display;

namespace
{

struct SAdapterMap
{
    std::recursive_mutex lock;
    std::unordered_map<const void*, CWidgetAdapter*> adapters;
};

SAdapterMap& AdapterMap()
{
    static SAdapterMap map;
    return map;
}

} // namespace

IWidget* FindWidgetOfView(void* view)
{
    if (view == nullptr)
        return nullptr;
    if (void* live = Native::AsNSView(view))
    {
        if (IWidget* widget = Native::GetWidgetObject(live))
            return widget;
    }
    return CWidgetAdapter::FindAdapter(view);
}

IWidget* GetWidgetOfView(void* view)
{
    if (view == nullptr)
        return nullptr;
    if (IWidget* widget = FindWidgetOfView(view))
        return widget;
    return new CWidgetAdapter(view);
}

// ---- Adapter ------------------------------------------------------------------

CWidgetAdapter::CWidgetAdapter(void* view)
{
    AdaptView(view);
    SetLastSize(GetSize());
    GetAdapterList().Add(this);
}

CWidgetAdapter::~CWidgetAdapter()
{
    if (D::CView* view = GetView())
    {
        GetAdapterList().Remove(this);
        ForgetView(view);
        // The view is whole again, whatever becomes of it.
        if (GetNativeSuperclass())
            view->SetDelegate(GetNativeSuperclass());
    }
}

CoreUtilities::COwnedObjectsList& CWidgetAdapter::GetAdapterList()
{
    // The class registry and the map are made first, so that they outlive
    // the list, which gives the adopted views back when it goes.
    NativeClasses::GetRegisteredClassCount();
    AdapterMap();
    static CoreUtilities::COwnedObjectsList list;
    return list;
}

CWidgetAdapter* CWidgetAdapter::FindAdapter(const void* view)
{
    SAdapterMap& map = AdapterMap();
    std::lock_guard<std::recursive_mutex> guard(map.lock);
    auto found = map.adapters.find(view);
    return found == map.adapters.end() ? nullptr : found->second;
}

void CWidgetAdapter::ForgetView(const void* view)
{
    SAdapterMap& map = AdapterMap();
    std::lock_guard<std::recursive_mutex> guard(map.lock);
    map.adapters.erase(view);
}

void CWidgetAdapter::AdaptView(void* handle)
{
    if (CWidgetBase::FindWidget(static_cast<D::CView*>(Native::AsNSView(handle))))
        return;
    auto* view = static_cast<D::CView*>(Native::AsNSView(handle));
    SetNativeView(view);
    if (view)
    {
        D::CViewDelegate* previous = view->GetDelegate() ? view->GetDelegate() : &D::GetDefaultViewDelegate();
        SetCanBecomeKeyView(previous->CanBecomeKeyView(*view));
        view->SetDelegate(GetViewClass(previous, "GUIWidgetAdapter"));
        GetOSXThreadInvoker().SetThread(std::this_thread::get_id());
    }
    StartNativeObservation();
    SAdapterMap& map = AdapterMap();
    std::lock_guard<std::recursive_mutex> guard(map.lock);
    map.adapters.emplace(handle, this);
}

void CWidgetAdapter::Detach()
{
    StopNativeObservation();
    D::CView* view = GetView();
    if (view && GetNativeSuperclass())
        view->SetDelegate(GetNativeSuperclass());
    ForgetView(view);
    CWidgetBase::ForgetView();
}

void CWidgetAdapter::OnNativeDealloc(const INativeEvent& event)
{
    D::CView* view = GetView();
    if (view && GetNativeSuperclass())
        view->SetDelegate(GetNativeSuperclass());
    ForgetView(view);
    CWidgetBase::OnNativeDealloc(event);
    CWidgetBase::ForgetView();
    GetAdapterList().Remove(this);
    delete this;
}

// ---- Iterator -------------------------------------------------------------------

void CWidgetIterator::MoveTo(int position)
{
    m_position = position;
    m_current = nullptr;
    auto* view = static_cast<D::CView*>(Native::AsNSView(m_widget->GetNativeHandle()));
    if (!view || position < 0 || position >= static_cast<int>(view->GetSubviews().size()))
        return;
    m_current = GetWidgetOfView(view->GetSubviews()[static_cast<size_t>(position)]);
}

void CWidgetIterator::Last()
{
    auto* view = static_cast<D::CView*>(Native::AsNSView(m_widget->GetNativeHandle()));
    MoveTo(view ? static_cast<int>(view->GetSubviews().size()) - 1 : -1);
}

namespace Native
{

void ConvertPointToWindow(IWidget& widget, Core::C2DPoint& point)
{
    point = ViewToScreen(widget.GetNativeHandle(), point);
}

} // namespace Native

} // namespace GUI
} // namespace Zarvo
