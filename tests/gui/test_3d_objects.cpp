// The 3-D objects: change events, rendering of the tree, and the grid's lines,
// counted on a recording table of GL entry points.

#include "RecordingGL.h"

#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/GUI/OpenGL/3DGrid.h"
#include "Zarvo/GUI/OpenGL/3DObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace Zarvo;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::C3DObjectBase;
using GUI::OpenGL::C3DPoint;
using ZarvoTest::CRecordingGL;
using ZarvoTest::SGLCall;

class CListeningCounter : public Core::ICommand
{
public:
    explicit CListeningCounter(Core::IEventProvider& event) : m_event(event) { m_event.AddListener(this); }
    ~CListeningCounter() override { m_event.RemoveListener(static_cast<Core::ICommand*>(this)); }
    void Execute() override { ++count; }
    int Take()
    {
        const int n = count;
        count = 0;
        return n;
    }
    int count = 0;

private:
    Core::IEventProvider& m_event;
};

// Draws one point tagged with its id (the x of the vertex), and notes its end.
class CTagObject : public C3DObjectBase
{
public:
    CTagObject(int id, std::vector<int>* ended = nullptr) : m_id(id), m_ended(ended) {}
    ~CTagObject() override
    {
        if (m_ended)
            m_ended->push_back(m_id);
    }
    void Draw() override { Platform::Display::OpenGL::GL().Vertex3f(float(m_id), 0.0f, 0.0f); }

private:
    int m_id;
    std::vector<int>* m_ended;
};

std::vector<int> DrawnTags()
{
    std::vector<int> tags;
    for (const SGLCall& call : CRecordingGL::Only("glVertex3f"))
        tags.push_back(int(call.args[0]));
    return tags;
}

TEST(ThreeDObjects, ChangeEventsFollowVisibility)
{
    CTagObject object(1);
    CListeningCounter changed(object.GetChangedEvent());
    EXPECT_TRUE(object.IsVisible());
    EXPECT_EQ(object.GetOpacity(), 1.0f);

    object.SetOpacity(0.5f);
    EXPECT_EQ(changed.Take(), 1);
    object.SetOpacity(0.5f);
    EXPECT_EQ(changed.Take(), 0);
    object.SetPosition(C3DPoint(1, 2, 3));
    EXPECT_EQ(changed.Take(), 2) << "a visible object raises twice";

    object.SetVisible(false);
    EXPECT_EQ(changed.Take(), 1);
    object.SetVisible(false);
    EXPECT_EQ(changed.Take(), 0);
    object.SetOpacity(0.25f);
    EXPECT_EQ(changed.Take(), 0) << "stored without an event";
    EXPECT_EQ(object.GetOpacity(), 0.25f);
    object.SetPosition(C3DPoint(4, 5, 6));
    EXPECT_EQ(changed.Take(), 1) << "an invisible object raises once";
    object.NotifyChanged();
    EXPECT_EQ(changed.Take(), 0);
    object.SetVisible(true);
    EXPECT_EQ(changed.Take(), 1);
}

TEST(ThreeDObjects, ChangesClimbFromVisibleChildren)
{
    C3DCompositeObject root;
    CListeningCounter changed(root.GetChangedEvent());
    auto* group = new C3DCompositeObject();
    auto* leaf = new CTagObject(2);
    root.AddChild(group);
    EXPECT_EQ(changed.Take(), 1);
    group->AddChild(leaf);
    EXPECT_EQ(changed.Take(), 1) << "the group's change climbs";
    leaf->SetOpacity(0.5f);
    EXPECT_EQ(changed.Take(), 1);
    group->SetVisible(false);
    EXPECT_EQ(changed.Take(), 1) << "becoming invisible is itself a change";
    leaf->SetOpacity(0.75f);
    EXPECT_EQ(changed.Take(), 0) << "the invisible group stops it";
    root.SetVisible(false);
    changed.Take();
    auto* late = new CTagObject(3);
    root.AddChild(late);
    EXPECT_EQ(changed.Take(), 1) << "adding a child always raises";
}

TEST(ThreeDObjects, RenderDrawsAtThePositionAndSkipsInvisibleSubtrees)
{
    CRecordingGL gl;
    std::vector<int> ended;
    {
        C3DCompositeObject root;
        auto* a = new CTagObject(1, &ended);
        auto* b = new CTagObject(2, &ended);
        auto* bChild = new CTagObject(3, &ended);
        auto* c = new CTagObject(4, &ended);
        root.AddChild(a);
        root.AddChild(b);
        b->AddChild(bChild);
        root.AddChild(c);
        root.SetPosition(C3DPoint(0.5f, 0.25f, -1.0f));

        root.Render();
        EXPECT_EQ(DrawnTags(), (std::vector<int>{1, 2, 3, 4}));
        const std::vector<SGLCall> first = gl.Calls();
        ASSERT_GE(first.size(), 3u);
        EXPECT_EQ(first[0].name, "glPushMatrix");
        EXPECT_EQ(first[1].name, "glTranslatef");
        EXPECT_EQ(first[1].args, (std::vector<double>{0.5, 0.25, -1.0}));
        EXPECT_EQ(first.back().name, "glPopMatrix");
        EXPECT_EQ(gl.Count("glPushMatrix"), gl.Count("glPopMatrix"));

        gl.Clear();
        b->SetVisible(false);
        root.Render();
        EXPECT_EQ(DrawnTags(), (std::vector<int>{1, 4})) << "the invisible child's own child goes with it";
        EXPECT_TRUE(ended.empty());
    }
    EXPECT_EQ(ended, (std::vector<int>{1, 2, 3, 4})) << "the tree is deleted in order";
}

DataModel::Objects::CParamInfo ObjectAxis(float min, float max, float defaultValue, int type = 2)
{
    return DataModel::Objects::CParamInfo(type, "axis", "", "", nullptr, min, max, defaultValue);
}

TEST(ThreeDGrid, ContinuousAxesDrawLinesEveryTenthInThePlanesThroughTheDefaultPoint)
{
    CRecordingGL gl;
    const auto x = ObjectAxis(0.0f, 10.0f, 5.0f);
    const auto y = ObjectAxis(-1.0f, 1.0f, -0.6f);
    const auto z = ObjectAxis(0.0f, 1.0f, 0.2f);
    DataModel::GUIWidgets::C3DGrid grid(x, y, z);
    grid.SetOpacity(0.5f);
    gl.Clear();
    grid.Draw();

    ASSERT_EQ(gl.Count("glBegin"), 1);
    EXPECT_EQ(gl.Only("glBegin")[0].args[0], GL_LINES);
    EXPECT_EQ(gl.Count("glEnd"), 1);
    const std::vector<SGLCall> colours = gl.Only("glColor4f");
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_FLOAT_EQ(float(colours[0].args[0]), 225.0f / 255.0f);
    EXPECT_FLOAT_EQ(float(colours[0].args[3]), 0.5f);

    // 11 lines per axis in each of two planes: 3 x 11 x 2 segments.
    const std::vector<SGLCall> vertices = gl.Only("glVertex3f");
    ASSERT_EQ(vertices.size(), 3u * 11u * 2u * 2u);
    const double origin[3] = {0.5, 0.2, 0.2};
    std::set<long> values[3];
    for (size_t i = 0; i < vertices.size(); i += 2)
    {
        const std::vector<double>& a = vertices[i].args;
        const std::vector<double>& b = vertices[i + 1].args;
        // A segment runs along one axis; of the other two, one lies at the
        // default point (its plane) and one is the grid value.
        int along = -1;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(a[k] - b[k]) > 1e-6)
                along = k;
        ASSERT_GE(along, 0);
        EXPECT_NEAR(a[along], 0.0, 1e-6);
        EXPECT_NEAR(b[along], 1.0, 1e-6);
        const int axis = int(i / 44);
        EXPECT_NE(along, axis);
        const int plane = 3 - along - axis;
        EXPECT_NEAR(a[plane], origin[plane], 1e-6) << "segment " << i / 2;
        values[axis].insert(std::lround(a[axis] * 100.0));
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        // Every tenth from 0 to 1, counted once per plane.
        EXPECT_EQ(values[axis].size(), 11u) << axis;
        EXPECT_EQ(*values[axis].begin(), 0);
        EXPECT_EQ(*values[axis].rbegin(), 100);
    }
}

TEST(ThreeDGrid, AnAxisWithOnePositionDrawsNothingAndConfigurationChangesRaise)
{
    CRecordingGL gl;
    const auto x = ObjectAxis(0.0f, 1.0f, 0.0f);
    DataModel::GUIWidgets::C3DGrid grid(x, x, x);
    CListeningCounter changed(grid.GetChangedEvent());
    grid.GetZViewerConfig().SetPositionsCount(1);
    EXPECT_GE(changed.Take(), 1);
    gl.Clear();
    grid.Draw();
    EXPECT_TRUE(gl.Calls().empty());

    // Five positions: lines every quarter.
    grid.GetZViewerConfig().SetPositionsCount(5);
    gl.Clear();
    grid.Draw();
    EXPECT_EQ(gl.Count("glVertex3f"), (11 * 2 + 11 * 2 + 5 * 2) * 2);
}

// An axis of millions of positions draws no more lines than one of
// kMax3DAxisPositions.
TEST(ThreeDGrid, AxisPositionCountsAreCappedPerDrawing)
{
    CRecordingGL gl;
    const auto x = ObjectAxis(0.0f, 1.0f, 0.2f);
    DataModel::GUIWidgets::C3DGrid grid(x, x, x);
    grid.GetZViewerConfig().SetPositionsCount(Zarvo::GUI::OpenGL::kMax3DAxisPositions);
    gl.Clear();
    grid.Draw();
    const int capped = gl.Count("glVertex3f");
    EXPECT_GE(capped, (11 * 2 + 11 * 2 + Zarvo::GUI::OpenGL::kMax3DAxisPositions * 2) * 2);
    // The default value's position snaps to the count: one line more or
    // less (4 vertices).
    grid.GetZViewerConfig().SetPositionsCount(5000000);
    gl.Clear();
    grid.Draw();
    EXPECT_NEAR(gl.Count("glVertex3f"), capped, 4);
}

} // namespace
