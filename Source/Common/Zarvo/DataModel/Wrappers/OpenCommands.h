#pragma once

#include "Zarvo/Core/Command.h"

// The deferred opening of widgets and tooltips that the skin user interface
// builder queues while it reads a skin and runs once the skin is built. The
// GUI's interfaces are only named here: the builder, which includes them,
// instantiates these commands.

namespace Zarvo
{
namespace GUI
{
class IChildCreate;
class ICreatableWidget;
class ILightWidget;
class IWidget;
} // namespace GUI

namespace DataModel
{

// The creation operation of IChildCreate that fits a parent kind: a light
// widget parent (CreateInLightWidget) or a native widget parent (Create).
// The operation's answer is not looked at: an object that cannot create
// itself stays unopened.
template <class P> struct TCreateInParent;

template <> struct TCreateInParent<GUI::ILightWidget>
{
    template <class Child, class Face = GUI::IChildCreate>
    static void Create(Child& child, GUI::ILightWidget* parent)
    {
        static_cast<Face&>(child).CreateInLightWidget(parent);
    }
};

template <> struct TCreateInParent<GUI::IWidget>
{
    template <class Child, class Face = GUI::IChildCreate>
    static void Create(Child& child, GUI::IWidget* parent)
    {
        static_cast<Face&>(child).Create(parent);
    }
};

} // namespace DataModel
} // namespace Zarvo

// Opens a widget inside its parent (P: GUI::ILightWidget or GUI::IWidget)
// and, when a sibling below is given, places the widget's native view
// directly above that sibling's. Holds nothing it owns.
template <class P, class Widget = Zarvo::GUI::ICreatableWidget, class Below = Zarvo::GUI::IWidget>
class TOpenWidgetCommand : public virtual Zarvo::Core::ICommand
{
public:
    TOpenWidgetCommand(Widget* widget, P* parent, Below* below)
        : m_pWidget(widget), m_pParent(parent), m_pBelow(below)
    {
    }

    void Execute() override
    {
        Zarvo::DataModel::TCreateInParent<P>::Create(*m_pWidget, m_pParent);
        if (m_pBelow != nullptr)
            static_cast<Below&>(*m_pWidget).PlaceAbove(*m_pBelow);
    }

private:
    Widget* m_pWidget;
    P* m_pParent;
    Below* m_pBelow;
};

// Opens a tooltip (or any object that creates itself in a parent) inside its
// parent (P: GUI::ILightWidget or GUI::IWidget). Holds nothing it owns.
template <class P, class Child = Zarvo::GUI::IChildCreate>
class TOpenWindowCommand : public virtual Zarvo::Core::ICommand
{
public:
    TOpenWindowCommand(Child* object, P* parent) : m_pObject(object), m_pParent(parent) {}

    void Execute() override { Zarvo::DataModel::TCreateInParent<P>::Create(*m_pObject, m_pParent); }

private:
    Child* m_pObject;
    P* m_pParent;
};
