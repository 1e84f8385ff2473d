// Pictures on the display's own visual, whatever its depth: the launcher's
// --depth gives the server a root of depth 16 (5-6-5) or 30 (10-10-10) for
// the entries x11_test_x11_depths_16 and _30; the plain entry runs at 24.
// A known picture's colours are read back through the visual's masks.

#include "X11Fixture.h"

namespace X11Test
{
namespace
{

class DepthsTest : public X11Fixture
{
protected:
    // The visual of the root window.
    const xcb_visualtype_t* RootVisual()
    {
        for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
             xcb_depth_next(&depths))
            for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == screen->root_visual)
                    return visuals.data;
        return nullptr;
    }

    // The pixel at the point, as 8-bit red, green and blue through the masks.
    uint32_t ReadColour(xcb_window_t window, int x, int y, const xcb_visualtype_t& visual)
    {
        Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(
            host,
            xcb_get_image(host, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          1, 1, ~0u),
            nullptr));
        if (!image)
            return 0xDEADBEEF;
        const int length = xcb_get_image_data_length(image.get());
        const uint8_t* bytes = xcb_get_image_data(image.get());
        const bool little = xcb_get_setup(host)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
        const int size = screen->root_depth <= 16 ? 2 : 4;
        if (length < size)
            return 0xDEADBEEF;
        uint32_t raw = 0;
        for (int b = 0; b < size; ++b)
            raw |= static_cast<uint32_t>(bytes[b]) << (little ? 8 * b : 8 * (size - 1 - b));
        uint32_t colour = 0;
        const uint32_t masks[3] = {visual.red_mask, visual.green_mask, visual.blue_mask};
        for (int c = 0; c < 3; ++c)
        {
            const int shift = __builtin_ctz(masks[c]);
            const uint32_t top = masks[c] >> shift;
            const uint32_t value = ((raw & masks[c]) >> shift) * 255 / top;
            colour |= value << (16 - 8 * c);
        }
        return colour;
    }

    static bool Near(uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift = 0; shift <= 16; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }
};

TEST_F(DepthsTest, AKnownPictureShowsItsColoursOnTheRootVisual)
{
    const xcb_visualtype_t* visual = RootVisual();
    ASSERT_NE(visual, nullptr);
    ASSERT_EQ(visual->_class, XCB_VISUAL_CLASS_TRUE_COLOR);
    // A step of the narrowest channel, and a little rounding.
    const int bits = std::min({__builtin_popcount(visual->red_mask), __builtin_popcount(visual->green_mask),
                               __builtin_popcount(visual->blue_mask)});
    const int tolerance = (255 >> bits) + 1;
    SCOPED_TRACE("depth " + std::to_string(screen->root_depth));

    D::CWindow* window = Embed(200, 120);
    const xcb_window_t id = D::X11::GetWindowId(window);
    ASSERT_NE(id, 0u);
    D::CView* content = window->GetContentView();
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF336699, 0xFFF0A030};
    for (int i = 0; i < 5; ++i)
    {
        D::CView* view = D::CView::Create(D::SRect{i * 40, 0, 40, 120}, &Make("band", colours[i]));
        content->AddSubview(view);
        view->Release();
    }
    for (int i = 0; i < 5; ++i)
    {
        const uint32_t expected = colours[i] & 0xFFFFFF;
        EXPECT_TRUE(WaitUntil([&] { return Near(ReadColour(id, i * 40 + 20, 60, *visual), expected, tolerance); },
                              5000))
            << std::hex << "expected " << expected << ", shown " << ReadColour(id, i * 40 + 20, 60, *visual);
    }
}

} // namespace
} // namespace X11Test
