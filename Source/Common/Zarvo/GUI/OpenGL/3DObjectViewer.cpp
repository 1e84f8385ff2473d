#include "Zarvo/GUI/OpenGL/3DObjectViewer.h"

namespace Zarvo
{
namespace GUI
{
namespace OpenGL
{

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* object)
    : m_object(object), m_redrawCommand(&CWidgetBase::InvalidateAll, this)
{
    if (m_object)
        m_object->GetChangedEvent().AddListener(static_cast<Core::ICommand*>(&m_redrawCommand));
}

CGUI3DObjectViewer::~CGUI3DObjectViewer()
{
    if (m_object)
    {
        m_object->GetChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_redrawCommand));
        delete m_object;
        m_object = nullptr;
    }
}

void CGUI3DObjectViewer::DrawScene()
{
    if (m_object && m_object->IsVisible())
        m_object->Render();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zarvo
