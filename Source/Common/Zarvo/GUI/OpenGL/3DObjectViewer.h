#pragma once

#include "Zarvo/GUI/OpenGL/3DObject.h"
#include "Zarvo/GUI/OpenGL/OpenGLWidget.h"

// The 3-D view of a skin: a camera widget whose scene is one object tree,
// owned, redrawn whenever the tree reports a change.
namespace Zarvo
{
namespace GUI
{
namespace OpenGL
{

class CGUI3DObjectViewer : public COpenGLWidget
{
public:
    // Takes the object (may be null: an empty scene).
    explicit CGUI3DObjectViewer(I3DObject* object);
    // Deletes the tree.
    ~CGUI3DObjectViewer() override;

    I3DObject* GetObject() const { return m_object; }
    void DrawScene() override;

private:
    I3DObject* m_object;
    Core::TCommand<CWidgetBase> m_redrawCommand;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Zarvo
