#include "Zarvo/GUI/OpenGL/3DObject.h"

#include "Platform/Display/OpenGL/Functions.h"

namespace Zarvo
{
namespace GUI
{
namespace OpenGL
{

using Platform::Display::OpenGL::GL;

C3DObjectBase::C3DObjectBase() : m_changeCommand(&C3DObjectBase::NotifyChanged, this) {}

C3DObjectBase::~C3DObjectBase()
{
    for (I3DObject* child : m_children)
    {
        child->GetChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_changeCommand));
        delete child;
    }
    m_children.clear();
}

void C3DObjectBase::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_changedEvent.Notify();
}

void C3DObjectBase::SetOpacity(float opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    NotifyChanged();
}

void C3DObjectBase::SetPosition(const C3DPoint& position)
{
    m_position = position;
    NotifyChanged();
    m_changedEvent.Notify();
}

void C3DObjectBase::Render()
{
    const auto& gl = GL();
    gl.PushMatrix();
    gl.Translatef(m_position.x, m_position.y, m_position.z);
    Draw();
    for (I3DObject* child : m_children)
    {
        if (child->IsVisible())
            child->Render();
    }
    gl.PopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child)
{
    if (!child)
        return;
    child->GetChangedEvent().AddListener(static_cast<Core::ICommand*>(&m_changeCommand));
    m_children.push_back(child);
    m_changedEvent.Notify();
}

void C3DObjectBase::NotifyChanged()
{
    if (m_visible)
        m_changedEvent.Notify();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zarvo
