#include "Zarvo/GUI/Native/ViewClasses.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Zarvo
{
namespace GUI
{
namespace NativeClasses
{

namespace D = Platform::Display;

namespace
{

struct SRegistry
{
    std::recursive_mutex lock;
    std::unordered_map<std::string, std::unique_ptr<CViewClass>> classes;
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}

} // namespace

CViewClass::CViewClass(const char* name, D::CViewDelegate* superclass)
    : m_name(name ? name : ""), m_superclass(superclass ? superclass : &D::GetDefaultViewDelegate())
{
}

std::string GetClassName(const D::CViewDelegate* delegate)
{
    if (delegate == nullptr || delegate == &D::GetDefaultViewDelegate())
        return "NSView";
    if (auto* viewClass = dynamic_cast<const CViewClass*>(delegate))
        return viewClass->GetName();
    char name[40];
    std::snprintf(name, sizeof name, "Delegate%p", static_cast<const void*>(delegate));
    return name;
}

std::string MakeClassName(const char* baseName, const D::CViewDelegate* superclass)
{
    return std::string(baseName ? baseName : "") + "_" + GetClassName(superclass);
}

CViewClass* GetClassByName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    SRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    auto found = registry.classes.find(name);
    return found == registry.classes.end() ? nullptr : found->second.get();
}

bool RegisterClass(CViewClass* viewClass)
{
    if (viewClass == nullptr)
        return false;
    std::unique_ptr<CViewClass> owned(viewClass);
    SRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    return registry.classes.emplace(viewClass->GetName(), std::move(owned)).second;
}

CViewClass* GetViewClassOf(const D::CView* view)
{
    return view ? dynamic_cast<CViewClass*>(view->GetDelegate()) : nullptr;
}

size_t GetRegisteredClassCount()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    return registry.classes.size();
}

} // namespace NativeClasses
} // namespace GUI
} // namespace Zarvo
