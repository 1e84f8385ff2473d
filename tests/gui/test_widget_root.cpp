// The widget root on a minimal widget over a headless view: stored properties
// without a view, applied at creation, and what reaches the view afterwards.

#include "HeadlessWidget.h"

#include "Zarvo/Core/Command.h"

namespace
{

using namespace ZarvoTest;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;

class CRootRaiseCounter : public Zarvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

class WidgetRootTest : public HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        window = D::CWindow::Create(D::SRect{0, 0, 400, 300});
    }

    D::CWindow* window = nullptr;
};

TEST_F(WidgetRootTest, WithoutAViewEveryPropertyIsStored)
{
    CHeadlessWidget widget;
    EXPECT_FALSE(widget.HasNativeHandle());
    EXPECT_TRUE(widget.IsShown());
    EXPECT_TRUE(widget.IsTransparent());
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(widget.GetParentWindow(), nullptr);
    EXPECT_EQ(widget.GetParent(), nullptr);

    widget.SetSize(C2DSize(30, 40));
    widget.SetPosition(C2DPoint(5, 6));
    widget.Move(C2DPoint(1, -2));
    EXPECT_EQ(widget.GetSize(), C2DSize(30, 40));
    EXPECT_EQ(widget.GetClientSize(), C2DSize(30, 40));
    EXPECT_EQ(widget.GetClientRect(), C2DRectangle(0, 0, 30, 40));
    EXPECT_EQ(widget.GetPosition(), C2DPoint(6, 4));
    EXPECT_EQ(widget.GetScreenPosition(), C2DPoint(6, 4));
    EXPECT_EQ(widget.GetNativePosition(), C2DPoint(6, 4));

    widget.SetVisible(false);
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_TRUE(widget.IsShown());
    widget.SetFocus(true);
    widget.SetFocus(false);
    widget.InvalidateAll();
    EXPECT_TRUE(widget.invalidated.empty());
}

TEST_F(WidgetRootTest, StoredPropertiesAreAppliedAtCreation)
{
    CHeadlessWidget widget;
    widget.SetSize(C2DSize(30, 40));
    widget.SetPosition(C2DPoint(5, 6));
    widget.SetVisible(false);
    widget.SetEnabled(false);

    widget.Create(window->GetContentView());

    ASSERT_TRUE(widget.HasNativeHandle());
    EXPECT_EQ(widget.View()->GetFrame(), (D::SRect{5, 6, 30, 40}));
    EXPECT_TRUE(widget.View()->IsHidden());
    EXPECT_FALSE(widget.View()->IsEnabled());
    EXPECT_FALSE(widget.IsShown());
    EXPECT_EQ(widget.GetParentWindow(), window);

    widget.SetVisible(true);
    widget.SetEnabled(true);
    EXPECT_FALSE(widget.View()->IsHidden());
    EXPECT_TRUE(widget.View()->IsEnabled());
    EXPECT_TRUE(widget.IsShown());
}

TEST_F(WidgetRootTest, SetPositionToTheCurrentPositionDoesNothing)
{
    CHeadlessWidget widget;
    widget.SetSize(C2DSize(30, 40));
    widget.SetPosition(C2DPoint(5, 6));
    widget.Create(window->GetContentView());
    window->DisplayIfNeeded();
    CRootRaiseCounter visibility;
    widget.GetVisibilityChangedProvider().AddListener(&visibility);

    widget.SetPosition(C2DPoint(5, 6));
    EXPECT_FALSE(window->NeedsDisplay());
    EXPECT_EQ(visibility.count, 0);

    widget.SetPosition(C2DPoint(7, 8));
    EXPECT_EQ(widget.View()->GetFrame(), (D::SRect{7, 8, 30, 40}));
    EXPECT_EQ(widget.GetPosition(), C2DPoint(7, 8));
    EXPECT_TRUE(window->NeedsDisplay());
    widget.GetVisibilityChangedProvider().RemoveListener(&visibility);
}

TEST_F(WidgetRootTest, SizeFollowsTheView)
{
    CHeadlessWidget widget;
    widget.SetSize(C2DSize(30, 40));
    widget.Create(window->GetContentView());

    widget.SetSize(C2DSize(50, 60));
    EXPECT_EQ(widget.View()->GetFrame(), (D::SRect{0, 0, 50, 60}));
    widget.View()->SetFrameSize(D::SSize{70, 80});
    EXPECT_EQ(widget.GetSize(), C2DSize(70, 80));
    EXPECT_EQ(widget.GetClientRect(), C2DRectangle(0, 0, 70, 80));
}

TEST_F(WidgetRootTest, OpacityIsClampedWithOneEventPerChange)
{
    CHeadlessWidget widget;
    widget.SetSize(C2DSize(30, 40));
    widget.Create(window->GetContentView());
    CRootRaiseCounter opacity;
    widget.GetOpacityChangedProvider().AddListener(&opacity);

    struct Step
    {
        float value;
        float stored;
        int events;
        size_t invalidations;
    };
    // Starting at 1: 1.7 clamps to 1 (no change), -0.2 to 0, again nothing.
    const Step steps[] = {{1.7f, 1.0f, 0, 0}, {-0.2f, 0.0f, 1, 1}, {-0.2f, 0.0f, 1, 1},
                          {1.7f, 1.0f, 2, 2}, {1.7f, 1.0f, 2, 2},  {0.25f, 0.25f, 3, 3}};
    for (const Step& s : steps)
    {
        widget.SetOpacity(s.value);
        EXPECT_EQ(widget.GetOpacity(), s.stored) << s.value;
        EXPECT_EQ(opacity.count, s.events) << s.value;
        EXPECT_EQ(widget.invalidated.size(), s.invalidations) << s.value;
    }
    EXPECT_EQ(widget.invalidated.back(), C2DRectangle(0, 0, 30, 40));
    widget.GetOpacityChangedProvider().RemoveListener(&opacity);
}

TEST_F(WidgetRootTest, MoveByZeroLeavesTheViewAlone)
{
    CHeadlessWidget widget;
    widget.SetSize(C2DSize(30, 40));
    widget.SetPosition(C2DPoint(5, 6));
    widget.Create(window->GetContentView());
    window->DisplayIfNeeded();

    widget.Move(C2DPoint(0, 0));
    EXPECT_FALSE(window->NeedsDisplay());
    EXPECT_EQ(widget.View()->GetFrame(), (D::SRect{5, 6, 30, 40}));

    // The offset is in framework coordinates: y grows downwards.
    widget.Move(C2DPoint(3, 4));
    EXPECT_EQ(widget.GetPosition(), C2DPoint(8, 10));
    EXPECT_TRUE(window->NeedsDisplay());
}

TEST_F(WidgetRootTest, TransparencyFollowsTheView)
{
    CHeadlessWidget widget;
    widget.SetSize(C2DSize(30, 40));
    widget.Create(window->GetContentView());
    EXPECT_TRUE(widget.IsTransparent());
    widget.opaque = true;
    EXPECT_FALSE(widget.IsTransparent());
}

TEST_F(WidgetRootTest, FocusIsTakenAndGivenUp)
{
    CHeadlessWidget widget;
    CHeadlessWidget other;
    widget.SetSize(C2DSize(30, 40));
    other.SetSize(C2DSize(30, 40));
    widget.Create(window->GetContentView());
    other.Create(window->GetContentView());
    CRootRaiseCounter focus;
    widget.GetFocusChangedProvider().AddListener(&focus);

    widget.SetFocus(true);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_TRUE(window->IsKeyWindow());
    EXPECT_EQ(focus.count, 1);

    // Giving up the focus of a widget without it changes nothing.
    other.SetFocus(false);
    EXPECT_TRUE(widget.HasFocus());

    widget.SetFocus(false);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(window->GetFirstResponder(), nullptr);
    EXPECT_EQ(focus.count, 2);
    widget.SetFocus(false);
    EXPECT_EQ(focus.count, 2);
    widget.GetFocusChangedProvider().RemoveListener(&focus);
}

TEST_F(WidgetRootTest, TreeOperationsReachTheViews)
{
    CHeadlessWidget parent;
    CHeadlessWidget a;
    CHeadlessWidget b;
    parent.SetSize(C2DSize(200, 200));
    parent.SetPosition(C2DPoint(10, 20));
    a.SetSize(C2DSize(10, 10));
    b.SetSize(C2DSize(10, 10));
    parent.Create(window->GetContentView());
    a.Create(parent.View());
    b.Create(parent.View());

    EXPECT_EQ(a.GetParent(), &parent);
    EXPECT_EQ(parent.GetParent(), nullptr);
    a.BringToFront();
    EXPECT_EQ(parent.View()->GetSubviews().back(), a.View());
    a.PlaceAbove(b);
    EXPECT_EQ(parent.View()->GetSubviews().back(), a.View());
    b.PlaceAbove(a);
    EXPECT_EQ(parent.View()->GetSubviews().back(), b.View());

    a.SetPosition(C2DPoint(3, 4));
    EXPECT_EQ(a.GetScreenPosition(), C2DPoint(13, 24));
    EXPECT_EQ(a.GetNativePosition(), C2DPoint(3, 4));
    EXPECT_TRUE(a.HitTest(C2DPoint(0, 0)));
    EXPECT_FALSE(a.HitTest(C2DPoint(10, 0)));

    a.DestroyNative();
    EXPECT_FALSE(a.HasNativeHandle());
    EXPECT_EQ(parent.View()->GetSubviews().size(), 1u);
    EXPECT_EQ(a.GetPosition(), C2DPoint(3, 4));
}

TEST_F(WidgetRootTest, DestructionRaisesTheDestroyingEventFirst)
{
    CRootRaiseCounter destroying;
    {
        CHeadlessWidget widget;
        widget.GetDestroyingProvider().AddListener(&destroying);
    }
    EXPECT_EQ(destroying.count, 1);
}

} // namespace

namespace
{

using namespace ZarvoTest;

class WidgetEndedInItsHandlerTest : public HeadlessFixture
{
};

TEST_F(WidgetEndedInItsHandlerTest, AWidgetAndItsWindowEndedInsideTheViewsHandlerAreFreedAfterTheDispatch)
{
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 100, 100});
    auto* widget = new CHeadlessWidget;
    widget->SetSize(Zarvo::Core::C2DSize(50, 50));
    widget->Create(window->GetContentView());
    struct CDestroyed : Zarvo::Core::ICommand
    {
        void Execute() override { ++count; }
        int count = 0;
    } destroyed;
    widget->GetDestroyingProvider().AddListener(&destroyed);
    int calls = 0;
    widget->onMouseEvent = [&]()
    {
        ++calls;
        delete widget;
        widget = nullptr;
        window->Close();
    };

    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{10, 10});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{10, 10});
    D::CRunLoop::Get().PumpOnce(0);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_TRUE(D::CWindow::GetAll().empty());
}

} // namespace
