#pragma once

#include "Platform/Display/View.h"

#include <string>

// View classes: on the display layer what a view does is its delegate, so a
// "class" of views is one delegate object shared by every view of a kind.
// Each class chains to a superclass, the delegate that plain views of the
// layer (or the view before it was adopted) already had, and hands it what
// the framework does not handle.
//
// Classes are made once per name, kept in a registry for the life of the
// library and disposed of when its statics go; by then no view may use one
// any more (adopted views got their previous delegate back first).
namespace Zarvo
{
namespace GUI
{
namespace NativeClasses
{

class CViewClass : public Platform::Display::CViewDelegate
{
public:
    CViewClass(const char* name, Platform::Display::CViewDelegate* superclass);
    ~CViewClass() override = default;
    CViewClass(const CViewClass&) = delete;
    CViewClass& operator=(const CViewClass&) = delete;

    const char* GetName() const { return m_name.c_str(); }
    // Never null: the layer's default delegate when none was given.
    Platform::Display::CViewDelegate* GetSuperclass() const { return m_superclass; }

private:
    std::string m_name;
    Platform::Display::CViewDelegate* m_superclass;
};

// The name a delegate goes by as a superclass: a class's own name, "NSView"
// for the layer's default delegate, otherwise one made of its address.
std::string GetClassName(const Platform::Display::CViewDelegate* delegate);
// The class name of a kind over a superclass: base name + "_" + superclass name.
std::string MakeClassName(const char* baseName, const Platform::Display::CViewDelegate* superclass);
// The registered class of that name, or null (also for null).
CViewClass* GetClassByName(const char* name);
// The registry takes the class; false for null or a name already taken (the
// class is then deleted and the registered one stays).
bool RegisterClass(CViewClass* viewClass);
// The class of the view's delegate when it is one of ours, else null.
CViewClass* GetViewClassOf(const Platform::Display::CView* view);
// How many classes are registered (tests).
size_t GetRegisteredClassCount();

} // namespace NativeClasses
} // namespace GUI
} // namespace Zarvo
