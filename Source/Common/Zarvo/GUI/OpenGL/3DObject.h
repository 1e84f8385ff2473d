#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"

#include <vector>

// The objects of a 3-D scene, drawn with fixed-function OpenGL in immediate
// mode. Objects form a tree under one composite root; every object raises its
// changed event when its look changes, and the change climbs to the viewer,
// which redraws. Coordinates are normalised view positions (0 at the start of
// an axis range, 1 at its end); the viewer places, turns and scales the scene.
namespace Zarvo
{
namespace GUI
{
namespace OpenGL
{

struct C3DPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    C3DPoint() = default;
    C3DPoint(float px, float py, float pz) : x(px), y(py), z(pz) {}
};

// The most positions of an axis that a grid or a surface draws in one
// drawing: an axis of millions of positions would stall the editor, and a
// view of this size cannot show more.
constexpr int kMax3DAxisPositions = 1024;

class I3DObject
{
public:
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual void SetPosition(const C3DPoint& position) = 0;
    // Draws the object at its position, then its visible children; called
    // with the OpenGL context current.
    virtual void Render() = 0;
    // The object owns the child from now on.
    virtual void AddChild(I3DObject* child) = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~I3DObject() = default;
    // The object's own drawing, without children and position.
    virtual void Draw() = 0;
};

class C3DObjectBase : public virtual I3DObject
{
public:
    C3DObjectBase();
    // Deletes the children in order.
    ~C3DObjectBase() override;

    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;

    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    // Raises the changed event only while visible.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    // Raises the changed event once more while visible.
    void SetPosition(const C3DPoint& position) override;
    const C3DPoint& GetPosition() const { return m_position; }
    void Render() override;
    void AddChild(I3DObject* child) override;
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }
    // The children, in the order they were added.
    const std::vector<I3DObject*>& GetChildren() const { return m_children; }

    // Raises the changed event when the object is visible.
    void NotifyChanged();

protected:
    // Registered with the children's changed events, and in the subclasses
    // with those of the data sources.
    Core::TCommand<C3DObjectBase> m_changeCommand;

private:
    float m_opacity = 1.0f;
    bool m_visible = true;
    C3DPoint m_position;
    Core::CEventProvider m_changedEvent;
    std::vector<I3DObject*> m_children;
};

// Groups its children and draws nothing itself.
class C3DCompositeObject : public C3DObjectBase
{
public:
    C3DCompositeObject() = default;
    void Draw() override {}
};

} // namespace OpenGL
} // namespace GUI
} // namespace Zarvo
