// The GUI utility calls over the headless display layer: system colours and
// cursors, the pointer, message boxes, window opacity and re-parenting.

#include "HeadlessWidget.h"

#include "Platform/Display/Display.h"
#include "Platform/Graphics/Cursor.h"
#include "Zarvo/GUI/GUIUtilities.h"

namespace
{

using namespace ZarvoTest;
namespace G = Zarvo::GUI;
using Zarvo::Core::C2DPoint;

class GUIUtilitiesTest : public HeadlessFixture
{
};

TEST_F(GUIUtilitiesTest, SystemColoursByKind)
{
    struct Case
    {
        int kind;
        int red, green, blue;
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 255, 255, 255}, {2, 255, 255, 255}, {5, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const Case& c : cases)
    {
        const Zarvo::Graphics::CColor colour = G::GetSystemColor(c.kind);
        EXPECT_EQ(colour.red, c.red) << c.kind;
        EXPECT_EQ(colour.green, c.green) << c.kind;
        EXPECT_EQ(colour.blue, c.blue) << c.kind;
    }
}

TEST_F(GUIUtilitiesTest, CursorsFromFilesAreNotMade)
{
    EXPECT_EQ(G::LoadCursor("hand.png"), nullptr);
    EXPECT_EQ(G::LoadCursor(""), nullptr);
    EXPECT_EQ(G::LoadCursor(nullptr), nullptr);
}

TEST_F(GUIUtilitiesTest, SystemCursorsAndTheCurrentCursor)
{
    struct Case
    {
        int kind;
        int shown;
    };
    const Case cases[] = {{1, Platform::Graphics::kCursorPointingHand},
                          {12, Platform::Graphics::kCursorIBeam},
                          {3, Platform::Graphics::kCursorArrow},
                          {99, Platform::Graphics::kCursorArrow}};
    for (const Case& c : cases)
    {
        auto* cursor = static_cast<Platform::Graphics::CNativeCursor*>(G::GetSystemCursor(c.kind));
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(Platform::Graphics::GetCursorKind(cursor), c.shown) << c.kind;
        const int shows = D::Headless::GetCursorShowCount();
        G::SetCursor(cursor);
        EXPECT_EQ(G::GetCurrentCursor(), cursor);
        EXPECT_EQ(D::Headless::GetShownCursor(), cursor);
        G::SetCursor(cursor);
        EXPECT_EQ(D::Headless::GetCursorShowCount(), shows + 1) << c.kind;
        // The layer keeps its own reference while the cursor is current.
        Platform::Graphics::Release(cursor);
        EXPECT_EQ(G::GetCurrentCursor(), cursor);
    }
    G::SetCursor(nullptr);
    EXPECT_EQ(G::GetCurrentCursor(), nullptr);
}

TEST_F(GUIUtilitiesTest, MouseLocationIsTheInjectedPointer)
{
    for (const D::SPoint& p : {D::SPoint{0, 0}, D::SPoint{1919, 1079}, D::SPoint{640, 12}})
    {
        D::Headless::SetPointerLocation(p);
        EXPECT_EQ(G::GetMouseLocation(), C2DPoint(p.x, p.y));
    }
    D::CWindow* window = D::CWindow::Create(D::SRect{100, 50, 200, 200});
    D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{10, 20});
    D::CRunLoop::Get().PumpOnce(0);
    EXPECT_EQ(G::GetMouseLocation(), C2DPoint(110, 70));
}

TEST_F(GUIUtilitiesTest, MessageBoxesAreRecordedWithStyleHeadlineAndText)
{
    G::ShowErrorMessage(nullptr, "The preset could not be read.", "Load Preset Error");
    G::ShowWarningMessage(reinterpret_cast<void*>(0x1234), "Unknown attribute", "Skin Parsing Warning");
    G::ShowInformationMessage(nullptr, nullptr, nullptr);

    const std::vector<D::Headless::MessageBoxRecord> boxes = D::Headless::GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].style, D::kMessageBoxCritical);
    EXPECT_EQ(boxes[0].title, "Load Preset Error");
    EXPECT_EQ(boxes[0].text, "The preset could not be read.");
    EXPECT_EQ(boxes[1].style, D::kMessageBoxWarning);
    EXPECT_EQ(boxes[1].title, "Skin Parsing Warning");
    EXPECT_EQ(boxes[1].text, "Unknown attribute");
    EXPECT_EQ(boxes[2].style, D::kMessageBoxInformation);
    EXPECT_EQ(boxes[2].title, "");
    EXPECT_EQ(boxes[2].text, "");
}

TEST_F(GUIUtilitiesTest, WindowOpacityIsSetUnclampedAndOpaqueOnlyAtOne)
{
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 50, 50});
    struct Case
    {
        float opacity;
        bool opaque;
    };
    const Case cases[] = {{0.999f, false}, {1.0f, true}, {0.5f, false}, {1.7f, false}, {-0.2f, false}};
    for (const Case& c : cases)
    {
        G::SetWindowOpacity(window, c.opacity);
        EXPECT_EQ(window->GetAlpha(), static_cast<double>(c.opacity)) << c.opacity;
        EXPECT_EQ(G::IsWindowOpaque(window), c.opaque) << c.opacity;
    }
    EXPECT_FALSE(G::IsWindowOpaque(nullptr));
    G::SetWindowOpacity(nullptr, 0.5f);
}

TEST_F(GUIUtilitiesTest, SetWidgetParentGoesThroughTheWidgetsOrTheViews)
{
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 300, 300});
    CHeadlessWidget first;
    CHeadlessWidget second;
    CHeadlessWidget child;
    first.SetPosition(C2DPoint(10, 10));
    first.SetSize(Zarvo::Core::C2DSize(100, 100));
    second.SetPosition(C2DPoint(150, 10));
    second.SetSize(Zarvo::Core::C2DSize(100, 100));
    child.SetPosition(C2DPoint(5, 6));
    child.SetSize(Zarvo::Core::C2DSize(10, 10));
    first.Create(window->GetContentView());
    second.Create(window->GetContentView());
    child.Create(first.View());

    G::SetWidgetParent(child.View(), second.View());
    EXPECT_EQ(child.View()->GetSuperview(), second.View());
    EXPECT_EQ(child.GetParent(), &second);
    EXPECT_EQ(child.GetPosition(), C2DPoint(5, 6));

    // A view without a widget moves natively.
    D::CView* plain = D::CView::Create(D::SRect{1, 2, 3, 4});
    first.View()->AddSubview(plain);
    plain->Release();
    G::SetWidgetParent(plain, second.View());
    EXPECT_EQ(plain->GetSuperview(), second.View());
    EXPECT_EQ(plain->GetFrame(), (D::SRect{1, 2, 3, 4}));

    C2DPoint point(160, 20);
    G::ScreenToView(second.View(), point);
    EXPECT_EQ(point, C2DPoint(10, 10));
}

} // namespace
