// The window and view functions over the headless back end: geometry kept in
// framework coordinates, z-order, focus, re-parenting, redraws, cursors and
// the document opener.

#include "DisplayFixture.h"

#include "Platform/Graphics/Cursor.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/GUI/Native/KeyWindow.h"
#include "Zarvo/GUI/Native/Utilities.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

using namespace DisplayTest;
namespace N = Zarvo::GUI::Native;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;

class NativeUtilitiesTest : public DisplayFixture
{
protected:
    D::CWindow* MakeWindow(const D::SRect& frame = D::SRect{100, 200, 300, 150})
    {
        return D::CWindow::Create(frame);
    }
};

TEST_F(NativeUtilitiesTest, ResizingAContentViewResizesItsWindowKeepingTheTopEdge)
{
    D::CWindow* window = MakeWindow();
    void* content = window->GetContentView();

    N::SetViewSize(content, C2DSize(340, 180));

    EXPECT_EQ(window->GetFrame(), (D::SRect{100, 200, 340, 180}));
    EXPECT_EQ(N::GetViewFrame(content), C2DSize(340, 180));
    EXPECT_EQ(N::GetViewPosition(content), C2DPoint(0, 0));

    N::SetViewSize(content, C2DSize(10, 5));
    EXPECT_EQ(window->GetFrame(), (D::SRect{100, 200, 10, 5}));
}

TEST_F(NativeUtilitiesTest, ResizingAChildKeepsItsTopLeftCorner)
{
    D::CWindow* window = MakeWindow();
    D::CView* child = AddView(window->GetContentView(), D::SRect{5, 6, 20, 30}, nullptr);

    N::SetViewSize(child, C2DSize(40, 10));

    EXPECT_EQ(child->GetFrame(), (D::SRect{5, 6, 40, 10}));
    EXPECT_EQ(window->GetFrame(), (D::SRect{100, 200, 300, 150}));
}

TEST_F(NativeUtilitiesTest, SetWindowSizeKeepsTheTopEdgeAndPositionMovesTheCorner)
{
    D::CWindow* window = MakeWindow();

    N::SetWindowSize(window, C2DSize(50, 400));
    EXPECT_EQ(window->GetFrame(), (D::SRect{100, 200, 50, 400}));
    EXPECT_EQ(N::GetWindowFrameSize(window), C2DSize(50, 400));
    EXPECT_EQ(N::GetWindowClientRect(window), C2DRectangle(100, 200, 50, 400));

    N::SetWindowPosition(window, C2DPoint(7, 8));
    EXPECT_EQ(window->GetFrame(), (D::SRect{7, 8, 50, 400}));

    N::MoveWindowBy(window, C2DPoint(3, -4));
    EXPECT_EQ(window->GetFrame(), (D::SRect{10, 4, 50, 400}));
}

TEST_F(NativeUtilitiesTest, SetViewParentKeepsThePositionAndIgnoresTheCurrentParent)
{
    D::CWindow* window = MakeWindow();
    D::CView* content = window->GetContentView();
    auto& firstParentDelegate = Make("first");
    auto& secondParentDelegate = Make("second");
    D::CView* first = AddView(content, D::SRect{10, 10, 100, 100}, &firstParentDelegate);
    D::CView* second = AddView(content, D::SRect{150, 20, 100, 100}, &secondParentDelegate);
    D::CView* child = AddView(first, D::SRect{12, 13, 20, 20}, nullptr);
    window->DisplayIfNeeded();
    const int firstDraws = firstParentDelegate.draws;

    N::SetViewParent(child, first);
    EXPECT_FALSE(window->NeedsDisplay());
    EXPECT_EQ(child->GetSuperview(), first);
    EXPECT_EQ(firstParentDelegate.draws, firstDraws);

    N::SetViewParent(child, second);
    EXPECT_EQ(child->GetSuperview(), second);
    EXPECT_EQ(N::GetViewPosition(child), C2DPoint(12, 13));
    EXPECT_EQ(child->GetRetainCount(), 1);
    window->DisplayIfNeeded();
    EXPECT_GT(firstParentDelegate.draws, firstDraws);
    EXPECT_GT(secondParentDelegate.draws, 0);
    EXPECT_TRUE(first->GetSubviews().empty());

    // A view cannot go under itself or one of its descendants.
    N::SetViewParent(second, child);
    EXPECT_EQ(second->GetSuperview(), content);
}

TEST_F(NativeUtilitiesTest, MoveViewByZeroDoesNotRedraw)
{
    D::CWindow* window = MakeWindow();
    auto& delegate = Make("child", 0xFF00FF00);
    D::CView* child = AddView(window->GetContentView(), D::SRect{10, 10, 20, 20}, &delegate);
    window->DisplayIfNeeded();
    const int draws = delegate.draws;

    N::MoveViewBy(child, C2DPoint(0, 0));
    EXPECT_FALSE(window->NeedsDisplay());
    window->DisplayIfNeeded();
    EXPECT_EQ(delegate.draws, draws);

    N::MoveViewBy(child, C2DPoint(5, -3));
    EXPECT_EQ(child->GetFrame(), (D::SRect{15, 7, 20, 20}));
    EXPECT_TRUE(window->NeedsDisplay());
}

TEST_F(NativeUtilitiesTest, WindowAlphaIsOpaqueOnlyAtOne)
{
    D::CWindow* window = MakeWindow();
    struct Case
    {
        float alpha;
        bool opaque;
    };
    const Case cases[] = {{0.5f, false}, {1.0f, true}, {0.999f, false}, {1.5f, false}, {0.0f, false}};
    for (const Case& c : cases)
    {
        N::SetWindowAlpha(window, c.alpha);
        EXPECT_EQ(window->GetAlpha(), static_cast<double>(c.alpha)) << c.alpha;
        EXPECT_EQ(N::GetWindowAlpha(window), c.opaque) << c.alpha;
    }
    EXPECT_FALSE(N::GetWindowAlpha(nullptr));
}

TEST_F(NativeUtilitiesTest, ViewAndScreenPointsRoundTrip)
{
    D::CWindow* window = MakeWindow();
    D::CView* parent = AddView(window->GetContentView(), D::SRect{10, 20, 100, 100}, nullptr);
    D::CView* child = AddView(parent, D::SRect{3, 4, 50, 50}, nullptr);

    EXPECT_EQ(N::GetViewScreenPosition(child), C2DPoint(113, 224));
    EXPECT_EQ(N::ViewToScreen(child, C2DPoint(1, 2)), C2DPoint(114, 226));
    for (const C2DPoint& p : {C2DPoint(0, 0), C2DPoint(-5, 7), C2DPoint(49, 49), C2DPoint(1000, -1000)})
    {
        EXPECT_EQ(N::ScreenToView(child, N::ViewToScreen(child, p)), p);
        EXPECT_EQ(N::ScreenToWindow(window, N::WindowToScreen(window, p)), p);
    }
    EXPECT_EQ(N::GetWindowScreenPosition(window), C2DPoint(100, 200));

    // Outside a window, and for null, points pass unchanged.
    D::CView* loose = D::CView::Create(D::SRect{5, 5, 10, 10});
    EXPECT_EQ(N::ViewToScreen(loose, C2DPoint(1, 2)), C2DPoint(1, 2));
    EXPECT_EQ(N::ScreenToView(loose, C2DPoint(1, 2)), C2DPoint(1, 2));
    EXPECT_EQ(N::ViewToScreen(nullptr, C2DPoint(1, 2)), C2DPoint(1, 2));
    loose->Release();
}

TEST_F(NativeUtilitiesTest, NullAndForeignHandlesGiveNeutralAnswers)
{
    int foreign = 0;
    for (void* handle : {static_cast<void*>(nullptr), static_cast<void*>(&foreign)})
    {
        EXPECT_FALSE(N::IsKeyWindow(handle));
        EXPECT_EQ(N::GetParentWindow(handle), nullptr);
        EXPECT_FALSE(N::IsWindowVisible(handle));
        EXPECT_EQ(N::GetWindowFrameSize(handle), C2DSize());
        EXPECT_EQ(N::GetViewWindow(handle), nullptr);
        EXPECT_EQ(N::GetParentView(handle), nullptr);
        EXPECT_FALSE(N::IsViewOpaque(handle));
        EXPECT_TRUE(N::IsViewShown(handle));
        EXPECT_FALSE(N::HasKeyFocus(handle));
        EXPECT_FALSE(N::HitTestView(handle, C2DPoint(0, 0)));
        EXPECT_EQ(N::GetViewPosition(handle), C2DPoint());
        EXPECT_EQ(N::GetViewClientRect(handle), C2DRectangle());
        EXPECT_EQ(N::GetWidgetObject(handle), nullptr);
        Zarvo::Core::CCharString title("x");
        N::GetWindowTitle(handle, title);
        EXPECT_STREQ(title.GetString(), "");
        // Setters on them do nothing (and do not crash).
        N::SetViewSize(handle, C2DSize(1, 1));
        N::MoveViewBy(handle, C2DPoint(1, 1));
        N::SetViewParent(handle, handle);
        N::FocusView(handle);
        N::CloseWindow(handle);
    }
}

TEST_F(NativeUtilitiesTest, TreeLinksAndZOrder)
{
    D::CWindow* window = MakeWindow();
    D::CView* content = window->GetContentView();
    D::CView* a = AddView(content, D::SRect{0, 0, 10, 10}, nullptr);
    D::CView* b = AddView(content, D::SRect{0, 0, 10, 10}, nullptr);
    D::CView* c = AddView(content, D::SRect{0, 0, 10, 10}, nullptr);

    EXPECT_EQ(N::GetParentView(content), nullptr);
    EXPECT_EQ(N::GetParentView(a), content);
    EXPECT_EQ(N::GetViewWindow(a), window);

    N::BringViewToFront(a);
    EXPECT_EQ(content->GetSubviews(), (std::vector<D::CView*>{b, c, a}));
    N::PlaceViewAbove(b, c);
    EXPECT_EQ(content->GetSubviews(), (std::vector<D::CView*>{c, b, a}));

    N::SetViewPosition(content, C2DPoint(5, 5));
    EXPECT_EQ(content->GetFrame().x, 0);
    N::SetViewPosition(b, C2DPoint(5, 6));
    EXPECT_EQ(N::GetViewPosition(b), C2DPoint(5, 6));

    N::SetViewVisible(content, false);
    EXPECT_FALSE(N::IsViewShown(b));
    N::SetViewVisible(content, true);
    EXPECT_TRUE(N::IsViewShown(b));
    N::SetViewVisible(b, false);
    EXPECT_FALSE(N::HitTestView(b, C2DPoint(1, 1)));
    N::SetViewVisible(b, true);
    EXPECT_TRUE(N::HitTestView(b, C2DPoint(1, 1)));
    EXPECT_FALSE(N::HitTestView(b, C2DPoint(10, 1)));

    N::RemoveView(a);
    EXPECT_EQ(content->GetSubviews().size(), 2u);
}

TEST_F(NativeUtilitiesTest, FocusFollowsTheViewAndTheKeyWindow)
{
    D::CWindow* window = MakeWindow();
    D::CWindow* other = MakeWindow();
    auto& delegate = Make("field");
    delegate.acceptsFocus = true;
    D::CView* field = AddView(window->GetContentView(), D::SRect{0, 0, 10, 10}, &delegate);

    N::FocusView(field);
    EXPECT_TRUE(N::HasKeyFocus(field));
    EXPECT_TRUE(N::IsKeyWindow(window));

    N::MakeKeyWindow(other);
    EXPECT_FALSE(N::HasKeyFocus(field));
    EXPECT_EQ(window->GetFirstResponder(), field);

    N::FocusView(field);
    N::UnfocusView(field);
    EXPECT_EQ(window->GetFirstResponder(), nullptr);
    EXPECT_FALSE(N::HasKeyFocus(field));
}

// The framework object's window handle is the layer's window.
class CObjectInWindow : public Zarvo::GUI::IObject
{
public:
    explicit CObjectInWindow(void* window) : m_window(window) {}
    Zarvo::GUI::NativeWindowHandle GetParentWindow() const override { return m_window; }
    void SetVisible(bool) override {}
    bool IsVisible() const override { return true; }
    bool IsShown() const override { return true; }
    Zarvo::Core::IEventProvider& GetVisibilityChangedProvider() override { return m_event; }
    void SetPosition(const C2DPoint&) override {}
    void Move(const C2DPoint&) override {}
    C2DPoint GetPosition() const override { return C2DPoint(); }
    void BringToFront() override {}
    bool IsTransparent() const override { return false; }
    void SetFocus(bool) override {}
    bool HasFocus() const override { return false; }
    Zarvo::Core::IEventProvider& GetFocusChangedProvider() override { return m_event; }
    void SetOpacity(float) override {}
    float GetOpacity() const override { return 1.0f; }
    Zarvo::Core::IEventProvider& GetOpacityChangedProvider() override { return m_event; }
    Zarvo::Core::TIArgEventProvider<const Zarvo::GUI::IEvent&>& GetInputEventProvider() override
    {
        return m_inputEvent;
    }
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    Zarvo::Core::IEventProvider& GetEnableChangedEvent() override { return m_event; }
    void SetSize(const C2DSize&) override {}
    C2DSize GetSize() const override { return C2DSize(); }
    Zarvo::Core::IEventProvider& GetSizeChangedProvider() const override { return m_event; }

private:
    void* m_window;
    mutable Zarvo::Core::CEventProvider m_event;
    Zarvo::Core::TArgEventProvider<const Zarvo::GUI::IEvent&> m_inputEvent;
};

TEST_F(NativeUtilitiesTest, AnObjectIsInTheKeyWindowWhenItsWindowIsKey)
{
    D::CWindow* window = MakeWindow();
    D::CWindow* other = MakeWindow();
    CObjectInWindow inWindow(window);
    CObjectInWindow withoutWindow(nullptr);

    EXPECT_FALSE(N::IsInKeyWindow(inWindow));
    window->MakeKeyWindow();
    EXPECT_TRUE(N::IsInKeyWindow(inWindow));
    EXPECT_FALSE(N::IsInKeyWindow(withoutWindow));
    D::Headless::InjectActivation(other, true);
    Pump();
    EXPECT_FALSE(N::IsInKeyWindow(inWindow));
}

TEST_F(NativeUtilitiesTest, WindowStateCalls)
{
    D::CWindow* parent = MakeWindow();
    D::CWindow* window = MakeWindow();
    parent->AddChildWindow(window);

    N::SetWindowTitle(window, "Equaliser");
    Zarvo::Core::CCharString title;
    N::GetWindowTitle(window, title);
    EXPECT_STREQ(title.GetString(), "Equaliser");
    N::SetWindowTitle(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "");

    EXPECT_EQ(N::GetParentWindow(window), parent);
    N::ShowWindow(window, true);
    EXPECT_TRUE(N::IsWindowVisible(window));
    N::ShowWindow(window, false);
    EXPECT_FALSE(N::IsWindowVisible(window));

    N::RaiseWindow(window);
    EXPECT_TRUE(N::IsWindowVisible(window));
    EXPECT_TRUE(N::IsKeyWindow(window));
    EXPECT_EQ(window->GetLevel(), D::kWindowLevelAboveNormal);
    EXPECT_NE(window->GetFlags() & D::kWindowAboveNormal, 0u);

    N::CloseWindow(window);
    EXPECT_TRUE(parent->GetChildWindows().empty());
    Pump();
    EXPECT_EQ(N::AsNSWindow(window), nullptr);
}

TEST_F(NativeUtilitiesTest, CursorsAndPointer)
{
    EXPECT_EQ(N::LoadCursor("/tmp/hand.cur"), nullptr);
    EXPECT_EQ(N::LoadCursor(nullptr), nullptr);

    auto* hand = static_cast<Platform::Graphics::CNativeCursor*>(N::GetSystemCursor(1));
    EXPECT_EQ(Platform::Graphics::GetCursorKind(hand), Platform::Graphics::kCursorPointingHand);
    const int shows = D::Headless::GetCursorShowCount();
    N::SetCursor(hand);
    EXPECT_EQ(N::GetCurrentCursor(), hand);
    EXPECT_EQ(D::Headless::GetCursorShowCount(), shows + 1);
    // Setting the current cursor again shows nothing new.
    N::SetCursor(hand);
    EXPECT_EQ(D::Headless::GetCursorShowCount(), shows + 1);
    N::SetCursor(nullptr);
    Platform::Graphics::Release(hand);

    D::Headless::SetPointerLocation(D::SPoint{321, 654});
    EXPECT_EQ(N::GetMouseLocation(), C2DPoint(321, 654));
}

TEST_F(NativeUtilitiesTest, OpenDocumentHandsThePathToTheLayer)
{
    // With no opener on PATH the call fails, after the back end saw the path.
    char pattern[] = "/tmp/zarvo-noopen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const char* oldPath = getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", pattern, 1);
    const char* path = "/tmp/a b/\"q\" $(x) `y`.pdf";
    const bool started = N::OpenDocument(path);
    setenv("PATH", saved.c_str(), 1);
    rmdir(pattern);

    EXPECT_FALSE(started);
    EXPECT_EQ(D::Headless::GetOpenedDocuments(), (std::vector<std::string>{path}));
    EXPECT_FALSE(N::OpenDocument(nullptr));
    EXPECT_EQ(D::Headless::GetOpenedDocuments().size(), 1u);
}

} // namespace
