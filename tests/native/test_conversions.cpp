// Conversions between the display layer's values and the framework's: class
// tests on handles, the main screen, strings, colours and coordinates on
// top-left views.

#include "DisplayFixture.h"

#include "Platform/Graphics/Cursor.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Image.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/GUI/Native/NativeClasses.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace
{

using namespace DisplayTest;
namespace N = Zarvo::GUI::Native;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;

class ConversionsTest : public DisplayFixture
{
};

TEST_F(ConversionsTest, ClassTestsAnswerLiveObjectsOfTheirKindOnly)
{
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 100, 100});
    D::CView* view = D::CView::Create(D::SRect{0, 0, 10, 10});
    int other = 0;

    EXPECT_EQ(N::AsNSView(view), view);
    EXPECT_EQ(N::AsNSView(window->GetContentView()), window->GetContentView());
    EXPECT_EQ(N::AsNSWindow(window), window);
    EXPECT_EQ(N::AsNSView(window), nullptr);
    EXPECT_EQ(N::AsNSWindow(view), nullptr);
    EXPECT_EQ(N::AsNSView(&other), nullptr);
    EXPECT_EQ(N::AsNSWindow(&other), nullptr);
    EXPECT_EQ(N::AsNSView(nullptr), nullptr);
    EXPECT_EQ(N::AsNSWindow(nullptr), nullptr);

    view->Release();
    window->Close();
    Pump();
    EXPECT_EQ(N::AsNSView(view), nullptr);
    EXPECT_EQ(N::AsNSWindow(window), nullptr);
}

TEST_F(ConversionsTest, EventCursorAndFontTestsAnswerTheirKindOnly)
{
    namespace G = Platform::Graphics;
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 100, 100});
    D::CView* view = D::CView::Create(D::SRect{0, 0, 10, 10});
    auto event = std::make_unique<D::EventRecord>();
    const D::EventRecord copied = *event;
    G::CNativeCursor* cursor = G::CreateSystemCursor(G::kCursorIBeam);
    G::CNativeFont* font = G::CreateDefaultFont();
    const std::uint32_t pixel = 0xFF000000u;
    G::CNativeImage* image = G::CreateImage(&pixel, 1, 1, 4);
    int other = 0;
    ASSERT_NE(font, nullptr);
    ASSERT_NE(image, nullptr);

    enum EKind
    {
        kView,
        kWindow,
        kEvent,
        kCursor,
        kFont,
        kNone,
    };
    const struct
    {
        void* handle;
        EKind kind;
    } handles[] = {
        {view, kView},
        {window, kWindow},
        {event.get(), kEvent},
        {const_cast<D::EventRecord*>(&copied), kEvent},
        {cursor, kCursor},
        {font, kFont},
        {image, kNone},
        {&other, kNone},
        {nullptr, kNone},
    };
    void* (*const tests[])(void*) = {N::AsNSView, N::AsNSWindow, N::AsNSEvent, N::AsNSCursor, N::AsNSFont};
    for (std::size_t row = 0; row < std::size(handles); ++row)
        for (int kind = kView; kind <= kFont; ++kind)
            EXPECT_EQ(tests[kind](handles[row].handle), handles[row].kind == kind ? handles[row].handle : nullptr)
                << "handle " << row << ", test " << kind;

    // Ended objects are no longer of any kind.
    void* const ended[] = {event.get(), cursor, font};
    event.reset();
    G::Release(cursor);
    G::Release(font);
    G::Release(image);
    for (void* handle : ended)
        for (auto* test : tests)
            EXPECT_EQ(test(handle), nullptr);
    view->Release();
    window->Close();
    Pump();
}

TEST_F(ConversionsTest, MainScreenFrameIsTheLayersScreen)
{
    ASSERT_NE(N::GetMainScreen(), nullptr);
    EXPECT_EQ(N::GetMainScreen(), D::GetMainScreen());
    const N::NSRect frame = N::GetMainScreenFrame();
    EXPECT_EQ(frame.origin.x, 0.0);
    EXPECT_EQ(frame.origin.y, 0.0);
    EXPECT_EQ(frame.size.width, 1920.0);
    EXPECT_EQ(frame.size.height, 1080.0);
}

TEST_F(ConversionsTest, NewStringsAreCallerOwnedCopies)
{
    namespace C = Zarvo::GUI::NativeClasses;
    char text[] = "Gain \xC3\xBC";
    const struct
    {
        const char* source;
        const char* expected;
    } rows[] = {{text, "Gain \xC3\xBC"}, {"", ""}, {nullptr, ""}};
    for (const auto& row : rows)
    {
        char* string = C::NewNSString(row.source);
        ASSERT_NE(string, nullptr);
        EXPECT_STREQ(string, row.expected);
        EXPECT_NE(string, row.source);
        C::ReleaseNSString(string);
    }
    // A copy: changing the source later leaves the string alone.
    char* string = C::NewNSString(text);
    text[0] = 'X';
    EXPECT_STREQ(string, "Gain \xC3\xBC");
    C::ReleaseNSString(string);
    C::ReleaseNSString(nullptr);
}

TEST_F(ConversionsTest, PointsTruncateTowardZeroWithOrWithoutAView)
{
    D::CView* view = D::CView::Create(D::SRect{0, 0, 100, 100});
    struct Case
    {
        double x, y;
        int ex, ey;
    };
    const Case cases[] = {
        {10.7, 0.0, 10, 0},
        {10.0, 99.0, 10, 99},
        {-0.9, -1.5, 0, -1},
        {0.5, 0.4, 0, 0},
        {1e20, -1e20, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
        {std::nan(""), 3.0, 0, 3},
    };
    for (void* handle : {static_cast<void*>(view), static_cast<void*>(nullptr)})
    {
        for (const Case& c : cases)
        {
            EXPECT_EQ(N::FromNativeViewPoint(handle, N::NSPoint{c.x, c.y}), C2DPoint(c.ex, c.ey))
                << c.x << "," << c.y;
            EXPECT_EQ(N::FromNativePoint(handle, N::NSPoint{c.x, c.y}), C2DPoint(c.ex, c.ey))
                << c.x << "," << c.y;
        }
    }
    view->Release();
}

TEST_F(ConversionsTest, FrameworkPointsAndRectanglesRoundTripExactly)
{
    D::CView* view = D::CView::Create(D::SRect{0, 0, 100, 100});
    const C2DPoint points[] = {C2DPoint(10, 0), C2DPoint(0, 99), C2DPoint(-7, 250), C2DPoint(12345, -3)};
    const C2DRectangle rects[] = {C2DRectangle(0, 90, 20, 10), C2DRectangle(-5, -6, 0, 1),
                                  C2DRectangle(3, 4, 1920, 1080)};
    for (void* handle : {static_cast<void*>(view), static_cast<void*>(nullptr)})
    {
        for (const C2DPoint& p : points)
        {
            EXPECT_EQ(N::FromNativeViewPoint(handle, N::ToNativeViewPoint(handle, p)), p);
            EXPECT_EQ(N::FromNativePoint(handle, N::ToNativePoint(handle, p)), p);
        }
        for (const C2DRectangle& r : rects)
        {
            EXPECT_EQ(N::FromNativeViewRect(handle, N::ToNativeViewRect(handle, r)), r);
            EXPECT_EQ(N::FromNativeRect(N::ToNativeRect(handle, r), 100.0), r);
        }
    }
    const N::NSPoint native = N::ToNativeViewPoint(view, C2DPoint(10, 0));
    EXPECT_EQ(native.x, 10.0);
    EXPECT_EQ(native.y, 0.0);
    view->Release();
}

TEST_F(ConversionsTest, RectanglesTruncateTheOriginAndRoundTheSize)
{
    struct Case
    {
        N::NSRect rect;
        C2DRectangle expected;
    };
    const Case cases[] = {
        {{{0.0, 0.0}, {19.5, 9.4}}, C2DRectangle(0, 0, 20, 9)},
        {{{0.0, 0.0}, {20.0, 10.0}}, C2DRectangle(0, 0, 20, 10)},
        {{{2.9, -2.9}, {0.49, 0.5}}, C2DRectangle(2, -2, 0, 1)},
        {{{0.0, 0.0}, {0.5, 0.5}}, C2DRectangle(0, 0, 1, 1)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(N::FromNativeViewRect(nullptr, c.rect), c.expected);
        EXPECT_EQ(N::FromNativeRect(c.rect, 0.5), c.expected);
    }
}

TEST_F(ConversionsTest, ColoursScaleByteToUnitAndTruncateBack)
{
    std::unique_ptr<N::NSColor> colour(N::NewNSColor(Zarvo::Graphics::CColor{255, 128, 1}));
    ASSERT_NE(colour, nullptr);
    EXPECT_DOUBLE_EQ(colour->red, 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(colour->green), 128.0f / 255.0f);
    EXPECT_EQ(colour->alpha, 1.0);

    struct Case
    {
        N::NSColor colour;
        std::uint32_t packed;
    };
    const Case cases[] = {
        {{1.0, 0.0, 0.0, 1.0}, 0x0000FFu},
        {{0.0, 1.0, 0.0, 1.0}, 0x00FF00u},
        {{0.0, 0.0, 1.0, 1.0}, 0xFF0000u},
        // 255 x 0.999 = 254.745, truncated.
        {{0.999, 0.5, 0.0039, 1.0}, 0x007FFEu},
        // Out of range: the low byte of the truncated product (510 and -255).
        {{2.0, -1.0, std::nan(""), 1.0}, 0x0001FEu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(N::GetColorFromNSColor(&c.colour), c.packed) << std::hex << c.packed;
    EXPECT_EQ(N::GetColorFromNSColor(nullptr), 0u);
}

TEST_F(ConversionsTest, ByteColoursSurviveTheRoundTrip)
{
    for (int value = 0; value < 256; ++value)
    {
        const auto byte = static_cast<std::uint8_t>(value);
        std::unique_ptr<N::NSColor> colour(N::NewNSColor(Zarvo::Graphics::CColor{byte, 0, byte}));
        const std::uint32_t packed = N::GetColorFromNSColor(colour.get());
        // A single-precision factor may fall just short: at most one step down.
        EXPECT_LE(static_cast<int>(packed & 0xFF), value);
        EXPECT_GE(static_cast<int>(packed & 0xFF), value - 1);
        EXPECT_EQ(packed & 0xFF, (packed >> 16) & 0xFF);
    }
}

} // namespace
