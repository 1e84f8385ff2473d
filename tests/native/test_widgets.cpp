// Native widgets on the display layer: creation from stored properties,
// clicks and keys through the targets, drawing straight and through the
// bitmap cache, hit testing, redraw passes, view loss, tracking, and the
// adapters and iterator for views that no widget made.
#include "WidgetFixture.h"

#include "Zarvo/DataModel/Wrappers/OpenCommands.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/Graphics/Bitmap.h"

using namespace WidgetTest;

namespace
{

using Log = std::vector<std::string>;

TEST_F(WidgetFixture, ViewIsMadeFromTheStoredProperties)
{
    CTestWidget widget(log, C2DRectangle(10, 20, 30, 40));
    widget.SetVisible(false);
    widget.SetEnabled(false);
    widget.SetOpacity(0.5f);
    CreateIn(widget);
    D::CView* view = widget.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSuperview(), parentView);
    EXPECT_EQ(view->GetFrame(), (D::SRect{10, 20, 30, 40}));
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->IsEnabled());
    EXPECT_DOUBLE_EQ(view->GetAlpha(), 0.5);
    EXPECT_EQ(G::FindWidgetOfView(view), &widget);
    EXPECT_EQ(widget.GetParent(), parent);
    EXPECT_EQ(log, (Log{"create"}));
    EXPECT_TRUE(widget.GetOSXThreadInvoker().IsBound());
}

TEST_F(WidgetFixture, WidgetsOfOneKindShareTheirViewClass)
{
    CTestWidget first(log, 0), second(log, 7);
    CreateIn(first);
    const size_t classes = G::NativeClasses::GetRegisteredClassCount();
    CreateIn(second);
    EXPECT_EQ(G::NativeClasses::GetRegisteredClassCount(), classes);
    EXPECT_EQ(first.View()->GetDelegate(), second.View()->GetDelegate());
    EXPECT_STREQ(G::NativeClasses::GetViewClassOf(first.View())->GetName(), "CWidget_NSView");
}

TEST_F(WidgetFixture, CreationFailsWithoutParentViewOrWhenRefused)
{
    G::CIsolationWidget isolation;
    EXPECT_FALSE(isolation.CreateInNativeView(nullptr));
    EXPECT_FALSE(isolation.HasNativeHandle());

    CTestWidget refused(log, C2DRectangle(0, 0, 10, 10));
    refused.events.allowCreate = false;
    EXPECT_FALSE(refused.Create(parent));
    EXPECT_FALSE(refused.HasNativeHandle());
    EXPECT_TRUE(parentView->GetSubviews().empty());
    // A refused widget can be created later.
    refused.events.allowCreate = true;
    EXPECT_TRUE(refused.Create(parent));
}

TEST_F(WidgetFixture, ClicksFollowTheClickCountAndTheButtonThatWasPressed)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> events; // type, click count
        Log expected;
    };
    const Case cases[] = {
        {"single", {{D::kEventLeftMouseDown, 1}, {D::kEventLeftMouseUp, 1}}, {"down", "up", "click"}},
        {"double",
         {{D::kEventLeftMouseDown, 1}, {D::kEventLeftMouseUp, 1}, {D::kEventLeftMouseDown, 2},
          {D::kEventLeftMouseUp, 2}},
         {"down", "up", "click", "up", "double"}},
        {"third click", {{D::kEventLeftMouseDown, 3}, {D::kEventLeftMouseUp, 3}}, {"up"}},
        {"right", {{D::kEventRightMouseDown, 1}, {D::kEventRightMouseUp, 1}}, {"rdown", "rup", "rclick"}},
        {"right double", {{D::kEventRightMouseDown, 2}, {D::kEventRightMouseUp, 2}}, {"rup", "rdouble"}},
    };
    for (const Case& c : cases)
    {
        Log caseLog;
        CTestWidget widget(caseLog, C2DRectangle(10, 10, 50, 50));
        CreateIn(widget);
        caseLog.clear();
        for (const auto& [type, count] : c.events)
            D::Headless::InjectMouse(window, type, D::SPoint{20, 20}, 0, count);
        Pump();
        EXPECT_EQ(caseLog, c.expected) << c.name;
    }
}

TEST_F(WidgetFixture, ReleaseWithoutPressGivesNoClick)
{
    CTestWidget widget(log, C2DRectangle(10, 10, 50, 50));
    CreateIn(widget);
    log.clear();
    // The release reaches the view directly, as after a press elsewhere.
    D::EventRecord up;
    up.type = D::kEventLeftMouseUp;
    up.window = window;
    up.windowX = up.windowY = 20;
    up.clickCount = 1;
    widget.View()->GetDelegate()->MouseEvent(*widget.View(), up);
    EXPECT_EQ(log, (Log{"up"}));
}

TEST_F(WidgetFixture, PressReportsTheLeftButtonDownAndDragsReachTheWidgetOutside)
{
    CTestWidget widget(log, C2DRectangle(10, 10, 50, 50));
    CreateIn(widget);
    log.clear();
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{20, 30});
    D::Headless::InjectMouse(window, D::kEventLeftMouseDragged, D::SPoint{300, 250});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{300, 250});
    Pump();
    EXPECT_EQ(log, (Log{"down", "move", "up", "click"}));
    ASSERT_EQ(widget.mouse.positions.size(), 4u);
    EXPECT_EQ(widget.mouse.positions[0], C2DPoint(10, 20));
    EXPECT_EQ(widget.mouse.positions[1], C2DPoint(290, 240));
}

TEST_F(WidgetFixture, OptionAndShiftGiveModifierKeysAndTheDefaultStillRuns)
{
    CTestWidget widget(log, C2DRectangle(10, 10, 50, 50));
    CreateIn(widget);
    widget.SetFocus(true);
    ASSERT_TRUE(widget.HasFocus());
    log.clear();
    D::Headless::InjectFlagsChanged(window, D::kModifierOption);
    D::Headless::InjectFlagsChanged(window, 0);
    D::Headless::InjectFlagsChanged(window, D::kModifierShift | D::kModifierOption);
    Pump();
    EXPECT_EQ(log, (Log{"keydown 6", "keyup 6", "keydown 6", "keydown 5"}));
    // Every modifier change also reached the parent's native handling.
    EXPECT_EQ(std::count(parentDelegate.ownLog.begin(), parentDelegate.ownLog.end(), "parent 12"), 3);

    // Keys the target refuses go on to the parent.
    widget.keys.accepts = false;
    log.clear();
    D::Headless::InjectKey(window, D::kEventKeyDown, u"a", u"a");
    Pump();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(parentDelegate.ownLog.back(), "parent 10");
    widget.keys.accepts = true;
    D::Headless::InjectKey(window, D::kEventKeyDown, u"\x1b", u"\x1b");
    Pump();
    EXPECT_EQ(log, (Log{"keydown 4"}));
}

TEST_F(WidgetFixture, DefaultTargetsHandMouseAndKeysToTheViewBelow)
{
    G::CIsolationWidget isolation;
    isolation.SetSize(C2DSize(50, 50));
    ASSERT_TRUE(isolation.Create(parent));
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{20, 20});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{20, 20});
    Pump();
    // The release reaches the default once, though the default target hands
    // both its button-up and its click on.
    EXPECT_EQ(parentDelegate.ownLog, (Log{"parent 1", "parent 2"}));
}

TEST_F(WidgetFixture, HitTestingOffLetsThePressThroughToTheViewBelow)
{
    CTestWidget widget(log, C2DRectangle(10, 10, 50, 50));
    CreateIn(widget);
    widget.SetHitTestEnabled(false);
    log.clear();
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{20, 20});
    Pump();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(parentDelegate.ownLog.back(), "parent 1");
    EXPECT_EQ(window->GetContentView()->HitTest(D::SPoint{20, 20}), parentView);
    widget.SetHitTestEnabled(true);
    EXPECT_EQ(window->GetContentView()->HitTest(D::SPoint{20, 20}), widget.View());
}

TEST_F(WidgetFixture, OpaqueFollowsTransparency)
{
    CTestWidget widget(log, C2DRectangle(0, 0, 20, 20));
    CreateIn(widget);
    EXPECT_TRUE(widget.IsTransparent()); // a plain view paints nothing
    EXPECT_FALSE(widget.View()->IsOpaque());
    CCountingColour colour(255, 0, 0);
    widget.graphics = &colour;
    EXPECT_FALSE(widget.IsTransparent());
    EXPECT_TRUE(widget.View()->IsOpaque());
    widget.SetOpacity(0.5f);
    EXPECT_TRUE(widget.IsTransparent());
    EXPECT_FALSE(widget.View()->IsOpaque());
}

TEST_F(WidgetFixture, DrawsItsGraphicsStraightOrThroughTheBitmapCache)
{
    CCountingColour colour(0, 0, 255);
    CTestWidget widget(log, C2DRectangle(10, 10, 40, 30));
    widget.graphics = &colour;
    CreateIn(widget);
    window->DisplayIfNeeded();
    EXPECT_EQ(D::Headless::GetPixel(window, 20, 20), 0xFF0000FFu);
    EXPECT_EQ(D::Headless::GetPixel(window, 60, 20), 0u);
    EXPECT_FALSE(widget.HasBitmapCache());

    widget.SetOffscreenType(G::IWidgetBase::kOffscreenBuffered);
    colour.SetColor(Zarvo::Graphics::CColor{0, 255, 0});
    widget.InvalidateAll();
    window->DisplayIfNeeded();
    ASSERT_TRUE(widget.HasBitmapCache());
    EXPECT_EQ(widget.GetBitmapCache()->GetSize(), C2DSize(40, 30));
    EXPECT_EQ(D::Headless::GetPixel(window, 20, 20), 0xFF00FF00u);

    // Only the dirty rectangle is drawn and copied.
    colour.clips.clear();
    colour.SetColor(Zarvo::Graphics::CColor{255, 0, 0});
    widget.Invalidate(C2DRectangle(0, 0, 5, 5));
    window->DisplayIfNeeded();
    ASSERT_FALSE(colour.clips.empty());
    EXPECT_EQ(colour.clips.back(), C2DRectangle(0, 0, 5, 5));
    EXPECT_EQ(D::Headless::GetPixel(window, 12, 12), 0xFFFF0000u);
    EXPECT_EQ(D::Headless::GetPixel(window, 30, 30), 0xFF00FF00u);

    widget.SetOffscreenType(G::IWidgetBase::kOffscreenCard);
    EXPECT_FALSE(widget.HasBitmapCache());

    // An empty widget in buffered mode draws nothing.
    widget.SetOffscreenType(G::IWidgetBase::kOffscreenBuffered);
    widget.SetSize(C2DSize(0, 5));
    const int draws = colour.draws;
    widget.InvalidateAll();
    window->DisplayIfNeeded();
    EXPECT_EQ(colour.draws, draws);
    EXPECT_EQ(widget.GetBitmapCache(), nullptr);
}

TEST_F(WidgetFixture, ImmediateRedrawPostsOneDisplayPassAtATime)
{
    CTestWidget widget(log, C2DRectangle(0, 0, 20, 20));
    CCountingColour colour(1, 2, 3);
    widget.graphics = &colour;
    CreateIn(widget);
    window->DisplayIfNeeded();
    widget.SetImmediateRedraw(true);
    widget.Invalidate(C2DRectangle(0, 0, 5, 5));
    widget.InvalidateAll();
    EXPECT_TRUE(widget.IsRedrawPosted());
    EXPECT_EQ(widget.GetOSXThreadInvoker().GetPendingCount(), 1u);
    const int draws = colour.draws;
    Pump();
    EXPECT_FALSE(widget.IsRedrawPosted());
    EXPECT_EQ(colour.draws, draws + 1);
    widget.InvalidateAll();
    EXPECT_TRUE(widget.IsRedrawPosted());
    EXPECT_EQ(widget.GetOSXThreadInvoker().GetPendingCount(), 1u);
}

TEST_F(WidgetFixture, VisibilityFollowsTheViewOnceAndOnlyOnChange)
{
    CTestWidget widget(log, C2DRectangle(0, 0, 20, 20));
    CreateIn(widget);
    int events = 0;
    struct CCounter : Zarvo::Core::ICommand
    {
        int* n;
        explicit CCounter(int* n) : n(n) {}
        void Execute() override { ++*n; }
    } counter(&events);
    widget.GetVisibilityChangedProvider().AddListener(&counter);
    widget.View()->SetHidden(true);
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_EQ(events, 1);
    widget.SetVisible(true);
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_FALSE(widget.View()->IsHidden());
    EXPECT_EQ(events, 2);
    // A hidden ancestor changes the view's state, not the widget's flag.
    parentView->SetHidden(true);
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_FALSE(widget.IsShown());
    EXPECT_EQ(events, 2);
    widget.GetVisibilityChangedProvider().RemoveListener(&counter);
}

TEST_F(WidgetFixture, SizeEventsAndTheEventsTargetFollowTheFrame)
{
    CTestWidget widget(log, C2DRectangle(0, 0, 20, 20));
    CreateIn(widget);
    widget.events.sizes.clear();
    widget.SetSize(C2DSize(30, 25));
    ASSERT_FALSE(widget.events.sizes.empty());
    EXPECT_EQ(widget.events.sizes.back(), C2DSize(30, 25));
    EXPECT_EQ(widget.View()->GetFrame(), (D::SRect{0, 0, 30, 25}));
}

TEST_F(WidgetFixture, DestroyNativeKeepsTheWidgetAndCanBeRepeated)
{
    CTestWidget widget(log, C2DRectangle(5, 6, 20, 20));
    CreateIn(widget);
    log.clear();
    widget.DestroyNative();
    EXPECT_FALSE(widget.HasNativeHandle());
    EXPECT_TRUE(parentView->GetSubviews().empty());
    EXPECT_EQ(log, (Log{"destroy"}));
    EXPECT_FALSE(widget.GetOSXThreadInvoker().IsBound());
    widget.DestroyNative();
    EXPECT_EQ(log, (Log{"destroy"}));
    // The stored properties make the next view.
    EXPECT_EQ(widget.GetPosition(), C2DPoint(5, 6));
    CreateIn(widget);
    EXPECT_EQ(widget.View()->GetFrame(), (D::SRect{5, 6, 20, 20}));
}

TEST_F(WidgetFixture, DestroyingAParentViewTakesTheChildViewsAndTheirWidgetsLiveOn)
{
    CTestWidget outer(log, C2DRectangle(0, 0, 100, 100));
    CreateIn(outer);
    CTestWidget inner(log, C2DRectangle(10, 10, 20, 20));
    ASSERT_TRUE(inner.Create(&outer));
    int closing = 0;
    struct CCounter : Zarvo::Core::ICommand
    {
        int* n;
        explicit CCounter(int* n) : n(n) {}
        void Execute() override { ++*n; }
    } counter(&closing);
    inner.GetClosingProvider().AddListener(&counter);
    outer.DestroyNative();
    EXPECT_FALSE(outer.HasNativeHandle());
    EXPECT_FALSE(inner.HasNativeHandle());
    EXPECT_EQ(closing, 1);
    inner.GetClosingProvider().RemoveListener(&counter);
    // Both can be made again.
    CreateIn(outer);
    EXPECT_TRUE(inner.Create(&outer));
}

TEST_F(WidgetFixture, PendingWorkIsCancelledWithTheViewAndAWidgetDeletedByItsHandlerIsLeftAlone)
{
    auto* widget = new CTestWidget(log, C2DRectangle(0, 0, 20, 20));
    CreateIn(*widget);
    bool ran = false;
    struct CFlag : Zarvo::Core::ICommand
    {
        bool* flag;
        explicit CFlag(bool* flag) : flag(flag) {}
        void Execute() override { *flag = true; }
    };
    EXPECT_TRUE(widget->GetThreadInvoker().InvokeAsync(new CFlag(&ran), true));
    widget->DestroyNative();
    Pump();
    EXPECT_FALSE(ran);

    // A click whose handler deletes the widget: the dispatch stops there.
    CreateIn(*widget);
    log.clear();
    widget->mouse.onUp = [&widget] {
        CTestWidget* doomed = widget;
        widget = nullptr;
        delete doomed;
    };
    Click(D::SPoint{5, 5});
    EXPECT_EQ(widget, nullptr);
    EXPECT_TRUE(parentView->GetSubviews().empty());
    EXPECT_EQ(log, (Log{"down", "up"})); // no click after the deletion
}

TEST_F(WidgetFixture, TrackingGivesEnterHoverLeaveAndAChildViewClearsTheParentsMouseOver)
{
    CTestWidget outer(log, C2DRectangle(0, 0, 100, 100));
    CreateIn(outer);
    CTestWidget inner(log, C2DRectangle(50, 50, 20, 20));
    ASSERT_TRUE(inner.Create(&outer));
    log.clear();
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{10, 10}); // entered
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{11, 10});
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{12, 10});
    Pump();
    EXPECT_EQ(log, (Log{"enter", "hover", "hover"}));
    EXPECT_TRUE(outer.IsMouseOver());
    log.clear();
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{55, 55}); // over the child
    Pump();
    EXPECT_FALSE(outer.IsMouseOver());
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{56, 55});
    D::Headless::InjectPointerLeft(window);
    Pump();
    EXPECT_FALSE(inner.IsMouseOver());
    // The parent's last move over the child is still a hover; then its
    // mouse-over state ends without a leave, as the child takes the pointer.
    EXPECT_EQ(log, (Log{"hover", "enter", "hover", "leave"}));
}

TEST_F(WidgetFixture, ForeignViewsGetOneAdapterUntilTheyEnd)
{
    auto& foreign = Make("foreign");
    D::CView* view = AddView(parentView, D::SRect{0, 0, 10, 10}, &foreign);
    G::IWidget* first = G::GetWidgetOfView(view);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(G::GetWidgetOfView(view), first);
    EXPECT_EQ(G::FindWidgetOfView(view), first);
    EXPECT_NE(view->GetDelegate(), &foreign);
    // The adopted view still behaves as before.
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{5, 5});
    Pump();
    EXPECT_EQ(foreign.ownLog.back(), "foreign 1");

    view->RemoveFromSuperview(); // ends it
    EXPECT_EQ(foreign.ownLog.back(), "foreign dealloc");
    D::CView* again = AddView(parentView, D::SRect{0, 0, 10, 10}, &foreign);
    G::IWidget* second = G::GetWidgetOfView(again);
    EXPECT_EQ(second, G::FindWidgetOfView(again));
    EXPECT_EQ(G::CWidgetAdapter::FindAdapter(view == again ? nullptr : view), nullptr);

    // Handles that are no views give an adapter without view.
    int notAView = 0;
    G::IWidget* odd = G::GetWidgetOfView(&notAView);
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->HasNativeHandle());
    EXPECT_EQ(G::GetWidgetOfView(&notAView), odd);
    G::CWidgetAdapter::GetAdapterList().Remove(dynamic_cast<G::IObjectAdapter*>(odd));
    delete odd;
}

TEST_F(WidgetFixture, TheAdapterListGivesEveryAdoptedViewItsDelegateBack)
{
    auto& a = Make("a");
    auto& b = Make("b");
    D::CView* first = AddView(parentView, D::SRect{0, 0, 10, 10}, &a);
    D::CView* second = AddView(parentView, D::SRect{10, 0, 10, 10}, &b);
    G::GetWidgetOfView(first);
    G::GetWidgetOfView(second);
    EXPECT_NE(first->GetDelegate(), &a);
    Zarvo::CoreUtilities::COwnedObjectsList& list = G::CWidgetAdapter::GetAdapterList();
    list.DestroyAll();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(first->GetDelegate(), &a);
    EXPECT_EQ(second->GetDelegate(), &b);
    EXPECT_EQ(parentView->GetDelegate(), &parentDelegate);
    EXPECT_EQ(G::FindWidgetOfView(first), nullptr);
    // The views stay where they were.
    EXPECT_EQ(first->GetSuperview(), parentView);
    parent = G::GetWidgetOfView(parentView);
}

TEST_F(WidgetFixture, OwnedListRemovesEveryEntryOfAPointer)
{
    struct CAdapter : G::IObjectAdapter
    {
        void Detach() override {}
    } adapter;
    Zarvo::CoreUtilities::COwnedObjectsList list;
    list.Add(&adapter);
    list.Add(&adapter);
    list.Remove(&adapter);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(WidgetFixture, IteratorWalksTheChildViewsBothWays)
{
    CTestWidget outer(log, C2DRectangle(0, 0, 100, 100));
    CreateIn(outer);
    CTestWidget a(log, C2DRectangle(0, 0, 5, 5)), b(log, C2DRectangle(10, 0, 5, 5));
    ASSERT_TRUE(a.Create(&outer));
    ASSERT_TRUE(b.Create(&outer));
    auto& foreign = Make("foreign");
    AddView(outer.View(), D::SRect{20, 0, 5, 5}, &foreign);

    std::unique_ptr<Zarvo::Containers::TIIterator<G::IWidget>> it(outer.GetChildrenIterator());
    auto* twoWays = dynamic_cast<Zarvo::Containers::TI2WaysIterator<G::IWidget>*>(it.get());
    ASSERT_NE(twoWays, nullptr);
    std::vector<G::IWidget*> forward, backward;
    for (it->First(); !it->IsEnd(); it->Next())
        forward.push_back(&it->Get());
    for (twoWays->Last(); !it->IsEnd(); twoWays->Previous())
        backward.push_back(&it->Get());
    ASSERT_EQ(forward.size(), 3u);
    EXPECT_EQ(forward[0], &a);
    EXPECT_EQ(forward[1], &b);
    EXPECT_EQ(forward[2], G::FindWidgetOfView(outer.View()->GetSubviews()[2]));
    EXPECT_EQ(backward, (std::vector<G::IWidget*>{forward[2], forward[1], forward[0]}));

    G::CIsolationWidget viewless;
    std::unique_ptr<Zarvo::Containers::TIIterator<G::IWidget>> none(viewless.GetChildrenIterator());
    none->First();
    EXPECT_TRUE(none->IsEnd());
}

TEST_F(WidgetFixture, ATreeMovesFromADetachedRootIntoAWindowWithItsInvokerAndTimers)
{
    D::CView* root = D::CView::Create(D::SRect{0, 0, 200, 150});
    G::CIsolationWidget isolation;
    isolation.SetVisible(false);
    isolation.SetSize(C2DSize(200, 150));
    ASSERT_TRUE(isolation.CreateInNativeView(root));
    CTestWidget content(log, C2DRectangle(10, 10, 50, 40));
    CCountingColour colour(200, 0, 0);
    content.graphics = &colour;
    ASSERT_TRUE(content.Create(&isolation));
    int ticks = 0;
    struct CTick : Zarvo::Core::ICommand
    {
        int* n;
        explicit CTick(int* n) : n(n) {}
        void Execute() override { ++*n; }
    } tick(&ticks);
    content.GetTimerProvider().StartTimer(0, &tick);
    Pump();
    EXPECT_GT(ticks, 0);

    // Into the window's view: the same views move, nothing is made again.
    D::CView* isolationView = static_cast<D::CView*>(isolation.GetNativeHandle());
    D::CView* contentView = content.View();
    isolation.SetParent(*parent);
    EXPECT_EQ(isolation.GetNativeHandle(), isolationView);
    EXPECT_EQ(isolationView->GetSuperview(), parentView);
    EXPECT_EQ(content.View(), contentView);
    EXPECT_TRUE(root->GetSubviews().empty());
    EXPECT_EQ(log, (Log{"create"}));
    isolation.SetVisible(true);
    const int before = ticks;
    Pump();
    EXPECT_GT(ticks, before);
    bool ran = false;
    struct CFlag : Zarvo::Core::ICommand
    {
        bool* flag;
        explicit CFlag(bool* flag) : flag(flag) {}
        void Execute() override { *flag = true; }
    };
    EXPECT_TRUE(content.GetThreadInvoker().InvokeAsync(new CFlag(&ran), true));
    Pump();
    EXPECT_TRUE(ran);
    window->DisplayIfNeeded();
    EXPECT_EQ(D::Headless::GetPixel(window, 20, 20), 0xFFC80000u);
    Zarvo::Core::ICommand* stop = &tick;
    content.GetTimerProvider().StopTimer(stop, false);
    root->Release();
}

TEST_F(WidgetFixture, OpenCommandsCreateRealWidgetsInAWidgetAndInALightWidget)
{
    CTestWidget host(log, C2DRectangle(0, 0, 300, 200));
    CreateIn(host);
    CTestWidget below(log, C2DRectangle(0, 0, 10, 10)), top(log, C2DRectangle(20, 0, 10, 10));
    ASSERT_TRUE(below.Create(&host));
    ASSERT_TRUE(top.Create(&host));

    CTestWidget opened(log, C2DRectangle(5, 5, 10, 10));
    TOpenWidgetCommand<G::IWidget> openInWidget(&opened, &host, &below);
    static_cast<Zarvo::Core::ICommand&>(openInWidget).Execute();
    ASSERT_TRUE(opened.HasNativeHandle());
    const auto& subviews = host.View()->GetSubviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[0], below.View());
    EXPECT_EQ(subviews[1], opened.View());
    EXPECT_EQ(subviews[2], top.View());

    // In a light widget: in its host, at its absolute position.
    CCountingColour colour(0, 0, 0);
    G::LightWidgets::CGraphicsLightWidget light(&colour, false);
    light.AttachToNativeHost(&host, nullptr);
    light.SetPosition(C2DPoint(0, 0));
    G::LightWidgets::CGraphicsLightWidget child(new CCountingColour(1, 1, 1), true);
    light.AddChild(child, false);
    child.SetPosition(C2DPoint(100, 50));
    CTestWidget inLight(log, C2DRectangle(10, 5, 10, 10));
    TOpenWidgetCommand<G::ILightWidget> openInLight(&inLight, &child, nullptr);
    static_cast<Zarvo::Core::ICommand&>(openInLight).Execute();
    ASSERT_TRUE(inLight.HasNativeHandle());
    EXPECT_EQ(inLight.View()->GetSuperview(), host.View());
    EXPECT_EQ(inLight.View()->GetFrame(), (D::SRect{110, 55, 10, 10}));
    light.RemoveChild(child);
    light.AttachToNativeHost(nullptr, nullptr);

    // Without a host nothing opens.
    G::LightWidgets::CGraphicsLightWidget orphan(new CCountingColour(1, 1, 1), true);
    CTestWidget unopened(log, C2DRectangle(0, 0, 10, 10));
    TOpenWidgetCommand<G::ILightWidget> openInOrphan(&unopened, &orphan, nullptr);
    static_cast<Zarvo::Core::ICommand&>(openInOrphan).Execute();
    EXPECT_FALSE(unopened.HasNativeHandle());
}

} // namespace
