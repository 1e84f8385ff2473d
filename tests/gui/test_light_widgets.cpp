// Light widget trees on a test host: redraw requests, ownership, state,
// focus and capture, and the light targets.

#include "GUITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ZarvoTest;

using ZarvoTest::Colours::kRed;

// Counts raises of a plain event.
class CRaiseCounter : public Zarvo::Core::ICommand
{
public:
    int count = 0;
    void Execute() override { ++count; }
};

// Records the rectangles of a redraw-request event.
class CRectRecorder : public Zarvo::Core::TIArgCommand<const C2DRectangle&>
{
public:
    std::vector<C2DRectangle> rects;
    void Execute(const C2DRectangle& rect) override { rects.push_back(rect); }
};

// A root 100 x 100 on a shown host with its input manager.
class LightTree : public ::testing::Test
{
protected:
    LightTree() : root(kRed, C2DSize(100, 100)) { root.AttachToNativeHost(&host, &input); }

    CProbeWidget* AddProbe(C2DPoint position, C2DSize size, bool transparent = false)
    {
        auto* child = new CProbeWidget(kRed, size, transparent);
        child->SetPosition(position);
        root.AddChild(*child, true);
        host.invalidated.clear();
        return child;
    }

public:
    CTestHost host;
    CTestInputManager input;
    CProbeWidget root;
};

TEST_F(LightTree, SettersGivenTheCurrentValueRedrawNothingAndRaiseNothing)
{
    CProbeWidget* child = AddProbe(C2DPoint(5, 5), C2DSize(10, 10));
    CRaiseCounter visibility, opacity, invalidated;
    child->GetVisibilityChangedProvider().AddListener(&visibility);
    child->GetOpacityChangedProvider().AddListener(&opacity);
    child->GetInvalidatedProvider().AddListener(&invalidated);

    child->SetPosition(C2DPoint(5, 5));
    child->Move(C2DPoint(0, 0));
    child->SetOpacity(1.0f);
    child->SetVisible(true);

    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_EQ(visibility.count + opacity.count + invalidated.count, 0);
}

TEST_F(LightTree, MovingAShownWidgetRedrawsItsOldAndNewRectangles)
{
    CProbeWidget* child = AddProbe(C2DPoint(5, 5), C2DSize(10, 10));
    CRectRecorder requests;
    child->GetRedrawRequestProvider().AddListener(&requests);
    child->Move(C2DPoint(20, 0));
    EXPECT_EQ(child->GetPosition(), C2DPoint(25, 5));
    EXPECT_EQ(host.invalidated, (std::vector<C2DRectangle>{C2DRectangle(5, 5, 10, 10), C2DRectangle(25, 5, 10, 10)}));
    EXPECT_EQ(requests.rects.size(), 2u);

    host.invalidated.clear();
    host.shown = false;
    child->SetPosition(C2DPoint(0, 0));
    EXPECT_EQ(child->GetPosition(), C2DPoint(0, 0));
    EXPECT_TRUE(host.invalidated.empty());
}

TEST_F(LightTree, InvalidateStopsAtEmptyRectanglesHiddenWidgetsAndHiddenParents)
{
    CProbeWidget* group = AddProbe(C2DPoint(10, 10), C2DSize(50, 50));
    auto* leaf = new CProbeWidget(kRed, C2DSize(10, 10));
    group->AddChild(*leaf, true);
    host.invalidated.clear();
    CRaiseCounter leafEvents;
    leaf->GetInvalidatedProvider().AddListener(&leafEvents);

    leaf->Invalidate(C2DRectangle(0, 0, 0, 5));
    EXPECT_EQ(leafEvents.count, 0);

    leaf->SetVisible(false);
    leafEvents.count = 0;
    leaf->InvalidateAll();
    EXPECT_EQ(leafEvents.count, 0);
    leaf->SetVisible(true);
    host.invalidated.clear();
    leafEvents.count = 0;

    group->SetVisible(false);
    host.invalidated.clear();
    leaf->InvalidateAll();
    EXPECT_EQ(leafEvents.count, 1);
    EXPECT_TRUE(host.invalidated.empty());
}

struct CTrimCase
{
    const char* name;
    C2DRectangle sibling; // position and size of the sibling
    bool above;
    bool transparent;
    bool hidden;
    C2DRectangle expected; // what reaches the host
};

TEST_F(LightTree, RedrawRequestsAreClippedToTheParentAndTrimmedByOpaqueSiblingsAbove)
{
    // The widget covers (60, 10, 60, 20) in the root, which is 100 wide.
    const CTrimCase cases[] = {
        {"no sibling", C2DRectangle(0, 90, 1, 1), true, false, false, C2DRectangle(60, 10, 40, 20)},
        {"covers the top strip", C2DRectangle(50, 0, 50, 20), true, false, false, C2DRectangle(60, 20, 40, 10)},
        {"covers the left strip", C2DRectangle(50, 0, 20, 50), true, false, false, C2DRectangle(70, 10, 30, 20)},
        {"covers all", C2DRectangle(0, 0, 100, 100), true, false, false, C2DRectangle()},
        {"transparent", C2DRectangle(50, 0, 50, 20), true, true, false, C2DRectangle(60, 10, 40, 20)},
        {"hidden", C2DRectangle(50, 0, 50, 20), true, false, true, C2DRectangle(60, 10, 40, 20)},
        {"below", C2DRectangle(50, 0, 50, 20), false, false, false, C2DRectangle(60, 10, 40, 20)},
        {"partial overlap", C2DRectangle(70, 15, 10, 5), true, false, false, C2DRectangle(60, 10, 40, 20)},
    };
    for (const CTrimCase& c : cases)
    {
        root.RemoveAllChildren();
        CProbeWidget* sibling = nullptr;
        if (!c.above)
            sibling = AddProbe(C2DPoint(c.sibling.x, c.sibling.y), C2DSize(c.sibling.width, c.sibling.height),
                               c.transparent);
        CProbeWidget* widget = AddProbe(C2DPoint(60, 10), C2DSize(60, 20));
        if (c.above)
            sibling = AddProbe(C2DPoint(c.sibling.x, c.sibling.y), C2DSize(c.sibling.width, c.sibling.height),
                               c.transparent);
        sibling->SetVisible(!c.hidden);
        host.invalidated.clear();
        widget->InvalidateAll();
        if (c.expected.width == 0)
            EXPECT_TRUE(host.invalidated.empty()) << c.name;
        else
            EXPECT_EQ(host.invalidated, std::vector<C2DRectangle>{c.expected}) << c.name;
    }
}

// A probe widget that tells when it is destroyed.
class CMortalWidget : public CProbeWidget
{
public:
    explicit CMortalWidget(bool& destroyed) : CProbeWidget(kRed, C2DSize(10, 10)), m_destroyed(destroyed) {}
    ~CMortalWidget() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

TEST_F(LightTree, ChildrenOwnershipFollowsAddRemoveAndBringToFront)
{
    bool ownedGone = false, keptGone = false;
    auto* owned = new CMortalWidget(ownedGone);
    CMortalWidget kept(keptGone);
    owned->SetPosition(C2DPoint(1, 2));
    root.AddChild(*owned, true);
    EXPECT_EQ(host.invalidated, std::vector<C2DRectangle>{C2DRectangle(1, 2, 10, 10)});
    root.AddChild(kept, false);
    host.invalidated.clear();

    // Adding a listed child only changes its flag.
    root.AddChild(kept, true);
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_TRUE(root.RemoveChild(kept));
    EXPECT_EQ(kept.GetParent(), nullptr);
    EXPECT_FALSE(root.RemoveChild(kept));
    root.AddChild(kept, false);

    // Bringing the owned child to the front keeps it owned and on top.
    owned->BringToFront();
    std::unique_ptr<Zarvo::Containers::TI2WaysIterator<G::ILightWidget>> it(root.GetChildrenIterator());
    it->Last();
    EXPECT_EQ(&it->Get(), owned);
    it->Previous();
    EXPECT_EQ(&it->Get(), &kept);
    it->Previous();
    EXPECT_TRUE(it->IsEnd());
    it.reset();

    host.invalidated.clear();
    root.RemoveAllChildren();
    EXPECT_TRUE(ownedGone);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(kept.GetParent(), nullptr);
    EXPECT_EQ(host.invalidated.size(), 2u);
}

// Counts the steps of every iterator over its children: the work that
// redraw requests and the placing of children spend on siblings.
class CCountingParent : public CProbeWidget
{
public:
    CCountingParent() : CProbeWidget(kRed, C2DSize(400, 400)) {}

    Zarvo::Containers::TI2WaysIterator<G::ILightWidget>* GetChildrenIterator() override
    {
        return new CCountingIterator(CProbeWidget::GetChildrenIterator(), steps);
    }

    long steps = 0;

private:
    class CCountingIterator : public Zarvo::Containers::TI2WaysIterator<G::ILightWidget>
    {
    public:
        CCountingIterator(Zarvo::Containers::TI2WaysIterator<G::ILightWidget>* inner, long& steps)
            : m_inner(inner), m_steps(steps)
        {
        }
        bool IsEnd() const override { return m_inner->IsEnd(); }
        void SetEnd() override { m_inner->SetEnd(); }
        void First() override { m_inner->First(); }
        void Next() override { ++m_steps, m_inner->Next(); }
        void Last() override { m_inner->Last(); }
        void Previous() override { ++m_steps, m_inner->Previous(); }
        const G::ILightWidget& Get() const override { return m_inner->Get(); }
        G::ILightWidget& Get() override { return m_inner->Get(); }

    private:
        std::unique_ptr<Zarvo::Containers::TI2WaysIterator<G::ILightWidget>> m_inner;
        long& m_steps;
    };
};

// Thousands of children: each added, moved and redrawn at a cost that does
// not grow with the number of its siblings, in the order they were added,
// a child added again neither listed twice nor moved.
TEST_F(LightTree, ChildrenAddedMovedAndRedrawnCostTheSameAmongThousandsOfSiblings)
{
    constexpr int kCount = 4000;
    CCountingParent parent;
    root.AddChild(parent, false);
    std::vector<CMortalWidget*> children;
    std::unique_ptr<bool[]> gone(new bool[kCount]());
    for (int i = 0; i < kCount; ++i)
    {
        auto* child = new CMortalWidget(gone[i]);
        children.push_back(child);
        parent.AddChild(*child, true);
        child->SetPosition(C2DPoint(i % 40 * 10, i / 40 * 4));
        child->InvalidateAll();
    }
    // Every redraw request looks at a bounded number of siblings (moving a
    // child redraws its old and its new place).
    EXPECT_LE(parent.steps, 4L * kCount * (CProbeWidget::kMaxOccludingSiblings + 1));

    // Added again with another ownership: kept in its place, not owned.
    CMortalWidget* middle = children[kCount / 2];
    parent.AddChild(*middle, false);
    std::vector<G::ILightWidget*> listed;
    std::unique_ptr<Zarvo::Containers::TI2WaysIterator<G::ILightWidget>> it(parent.GetChildrenIterator());
    for (it->First(); !it->IsEnd(); it->Next())
        listed.push_back(&it->Get());
    it.reset();
    EXPECT_TRUE(std::equal(listed.begin(), listed.end(), children.begin(), children.end()));
    EXPECT_FALSE(parent.RemoveChild(*middle));
    std::unique_ptr<CMortalWidget> kept(middle);

    // The topmost opaque child still trims a request of the bottom one.
    auto* cover = new CProbeWidget(kRed, C2DSize(400, 400));
    parent.AddChild(*cover, true);
    host.invalidated.clear();
    children.front()->InvalidateAll();
    EXPECT_TRUE(host.invalidated.empty());

    // Children deleted while listed leave the list, the others go with it.
    delete children.back();
    parent.RemoveAllChildren();
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(std::count(gone.get(), gone.get() + kCount, true), kCount - 1);
}

TEST_F(LightTree, StateFollowsPriorityMouseOverThenFocusWithDisabledOverAll)
{
    CProbeWidget* child = AddProbe(C2DPoint(0, 0), C2DSize(10, 10));
    auto state = [&] { return child->GetStateValue().GetValue(); };
    CRaiseCounter stateEvents;
    child->GetStateValue().GetValueChangedEvent().AddListener(&stateEvents);
    const CTestMouseEvent event(C2DPoint(1, 1));

    child->SetFocus(true);
    EXPECT_EQ(state(), G::IWidgetBase::kWidgetStateFocused);
    child->GetLightMouseTarget().OnMouseEnter(event);
    EXPECT_EQ(state(), G::IWidgetBase::kWidgetStateMouseOver);
    child->GetLightMouseTarget().OnMouseLeave(event);
    EXPECT_EQ(state(), G::IWidgetBase::kWidgetStateFocused);
    child->GetLightMouseTarget().OnMouseInside(event);
    child->SetEnabled(false);
    EXPECT_EQ(state(), G::IWidgetBase::kWidgetStateDisabled);
    child->SetEnabled(true);
    EXPECT_EQ(state(), G::IWidgetBase::kWidgetStateMouseOver);
    // A release does not clear the mouse-over flag.
    child->GetLightMouseTarget().OnLeftButtonUp(event);
    EXPECT_EQ(state(), G::IWidgetBase::kWidgetStateMouseOver);
    child->GetLightMouseTarget().OnMouseLeave(event);
    child->SetFocus(false);
    EXPECT_EQ(state(), G::IWidgetBase::kWidgetStateNormal);
    EXPECT_EQ(stateEvents.count, 8);

    // Giving up the focus it does not have changes nothing.
    CProbeWidget* other = AddProbe(C2DPoint(20, 0), C2DSize(10, 10));
    other->SetFocus(true);
    child->SetFocus(false);
    EXPECT_EQ(input.GetFocused(), other);
}

// A user mouse target that records handlers and whether the input event
// had already been raised when it ran.
class CUserWidget : public CProbeWidget
{
public:
    CUserWidget() : CProbeWidget(kRed, C2DSize(10, 10)), m_target(*this) {}
    G::IMouseTarget& GetMouseTarget() override { return m_target; }

    std::vector<std::string> log;

private:
    class CTarget : public G::CMouseTarget
    {
    public:
        explicit CTarget(CUserWidget& owner) : CMouseTarget(nullptr), m_owner(owner) {}
        void OnLeftButtonDown(const G::IMouseEvent&) override { m_owner.log.push_back("user down"); }
        void OnMouseEnter(const G::IMouseEvent&) override { m_owner.log.push_back("user enter"); }
        void OnMouseInside(const G::IMouseEvent&) override { m_owner.log.push_back("user inside"); }

    private:
        CUserWidget& m_owner;
    };
    CTarget m_target;
};

TEST_F(LightTree, LightTargetsRunTheUserTargetThenRaiseTheWidgetsEvents)
{
    auto* widget = new CUserWidget;
    root.AddChild(*widget, true);
    struct CInputLog : Zarvo::Core::TIArgCommand<const G::IEvent&>
    {
        std::vector<std::string>* log;
        void Execute(const G::IEvent&) override { log->push_back("input"); }
    } inputLog;
    inputLog.log = &widget->log;
    struct CNamed : Zarvo::Core::ICommand
    {
        std::vector<std::string>* log;
        const char* name;
        void Execute() override { log->push_back(name); }
    } mouseOver{}, focus{};
    mouseOver.log = focus.log = &widget->log;
    mouseOver.name = "mouse over";
    focus.name = "focus";
    struct CPositionLog : Zarvo::Core::TIArgCommand<const C2DPoint&>
    {
        std::vector<C2DPoint> positions;
        void Execute(const C2DPoint& point) override { positions.push_back(point); }
    } positions;
    widget->GetInputEventProvider().AddListener(&inputLog);
    widget->GetMouseOverChangedProvider().AddListener(&mouseOver);
    widget->GetFocusChangedProvider().AddListener(&focus);
    widget->GetMousePositionProvider().AddListener(&positions);

    const CTestMouseEvent event(C2DPoint(3, 4), 1);
    widget->GetLightMouseTarget().OnLeftButtonDown(event);
    EXPECT_EQ(widget->log, (std::vector<std::string>{"user down", "input", "input", "focus"}));
    EXPECT_TRUE(widget->HasFocus());
    widget->log.clear();

    widget->GetLightMouseTarget().OnMouseEnter(event);
    widget->GetLightMouseTarget().OnMouseInside(event);
    EXPECT_EQ(widget->log, (std::vector<std::string>{"user enter", "input", "mouse over", "user inside", "input"}));
    EXPECT_EQ(positions.positions, std::vector<C2DPoint>{C2DPoint(3, 4)});
}

TEST_F(LightTree, AutoFocusActsOnlyWhenTheHostsWindowIsKey)
{
    CProbeWidget* widget = AddProbe(C2DPoint(0, 0), C2DSize(10, 10));
    widget->SetAutoFocus(true);
    widget->GetLightMouseTarget().OnMouseEnter(CTestMouseEvent(C2DPoint(1, 1)));
    EXPECT_TRUE(widget->IsMouseOver());
    EXPECT_FALSE(widget->HasFocus()); // the host has no window, so no key window
    // Switching auto focus on while the pointer is over the widget focuses it.
    widget->SetAutoFocus(false);
    widget->SetAutoFocus(true);
    EXPECT_TRUE(widget->HasFocus());
}

TEST_F(LightTree, AWidgetLeavingTheTreeIsNoLongerFocusedCapturedOrListed)
{
    struct CCase
    {
        const char* name;
        std::function<void(LightTree&, G::ILightWidget& group, G::ILightWidget* leaf)> leave;
        bool leafDestroyed;
    };
    const CCase cases[] = {
        {"RemoveChild of its parent", [](LightTree&, G::ILightWidget& group, G::ILightWidget*) {
             group.GetParent()->RemoveChild(group);
         }, false},
        {"SetParent to another tree", [](LightTree&, G::ILightWidget& group, G::ILightWidget*) {
             group.SetParent(nullptr, false);
         }, false},
        {"AttachToNativeHost elsewhere", [](LightTree&, G::ILightWidget& group, G::ILightWidget*) {
             static CTestHost otherHost;
             static CTestInputManager otherInput;
             group.AttachToNativeHost(&otherHost, &otherInput);
         }, false},
        {"RemoveAllChildren of its parent", [](LightTree& tree, G::ILightWidget&, G::ILightWidget*) {
             tree.root.RemoveAllChildren();
         }, false},
        {"destroyed", [](LightTree&, G::ILightWidget&, G::ILightWidget* leaf) { delete leaf; }, true},
    };
    for (const CCase& c : cases)
    {
        // The group is not owned, so that it outlives every way of leaving.
        CProbeWidget group(kRed, C2DSize(50, 50));
        root.AddChild(group, false);
        auto* leaf = new CProbeWidget(kRed, C2DSize(10, 10));
        group.AddChild(*leaf, true);
        leaf->SetFocus(true);
        input.SetCaptured(leaf);

        c.leave(*this, group, leaf);
        EXPECT_EQ(input.GetFocused(), nullptr) << c.name;
        EXPECT_EQ(input.GetCaptured(), nullptr) << c.name;
        if (c.leafDestroyed)
        {
            std::unique_ptr<Zarvo::Containers::TI2WaysIterator<G::ILightWidget>> it(group.GetChildrenIterator());
            it->First();
            EXPECT_TRUE(it->IsEnd()) << c.name;
        }
        // Redraws after the change touch nothing that is gone.
        group.InvalidateAll();
        root.InvalidateAll();
        root.RemoveChild(group);
    }
}

TEST_F(LightTree, DestroyingAWidgetWithChildrenLeavesItsParentClean)
{
    auto* group = new CProbeWidget(kRed, C2DSize(50, 50));
    root.AddChild(*group, false);
    CProbeWidget kept(kRed, C2DSize(5, 5));
    group->AddChild(kept, false);
    kept.SetFocus(true);
    delete group;
    EXPECT_EQ(input.GetFocused(), nullptr);
    EXPECT_EQ(kept.GetParent(), nullptr);
    std::unique_ptr<Zarvo::Containers::TI2WaysIterator<G::ILightWidget>> it(root.GetChildrenIterator());
    it->First();
    EXPECT_TRUE(it->IsEnd());
    root.InvalidateAll();
    kept.InvalidateAll();
}

TEST(LightWidget, WithoutAHostItIsNotShownAndItsFocusOperationsDoNothing)
{
    CProbeWidget widget(kRed, C2DSize(10, 10));
    EXPECT_FALSE(widget.IsShown());
    EXPECT_EQ(widget.GetParentWindow(), nullptr);
    EXPECT_EQ(widget.GetScreenPosition(), C2DPoint(0, 0));
    widget.SetFocus(true);
    EXPECT_FALSE(widget.HasFocus());
    // The opacity is stored as given.
    widget.SetOpacity(-0.5f);
    EXPECT_FLOAT_EQ(widget.GetOpacity(), -0.5f);
    EXPECT_TRUE(widget.IsTransparent());
    // A widget cannot become its own child, nor its child's.
    widget.AddChild(widget, false);
    EXPECT_EQ(widget.GetParent(), nullptr);
    CProbeWidget child(kRed, C2DSize(5, 5));
    widget.AddChild(child, false);
    widget.SetParent(&child, false);
    child.AddChild(widget, false);
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_EQ(child.GetParent(), &widget);
    widget.RemoveChild(child);
}

TEST(LightWidget, AbsoluteAndScreenPositionsSumTheAncestors)
{
    CTestHost host;
    CTestInputManager input;
    CProbeWidget root(kRed, C2DSize(100, 100));
    root.AttachToNativeHost(&host, &input);
    CProbeWidget group(kRed, C2DSize(50, 50));
    CProbeWidget leaf(kRed, C2DSize(5, 5));
    root.AddChild(group, false);
    group.AddChild(leaf, false);
    group.SetPosition(C2DPoint(10, 20));
    leaf.SetPosition(C2DPoint(1, 2));
    EXPECT_EQ(leaf.GetAbsolutePosition(), C2DPoint(11, 22));
    EXPECT_EQ(leaf.GetScreenPosition(), C2DPoint(111, 222));
    EXPECT_EQ(leaf.GetNativeHost(), &host);
    EXPECT_EQ(leaf.GetInputManager(), &input);
    group.RemoveChild(leaf);
    root.RemoveChild(group);
}

} // namespace
