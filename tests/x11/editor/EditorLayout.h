#pragma once

// The test editor's layout, which the x11 tests read back from the screen.
namespace TestEditor
{

// Where the pieces are (editor coordinates) and how they look; the x11 tests
// read the same numbers.
struct SLayout
{
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 180;
    // The light-widget adapter and, inside it, the drag control.
    static constexpr int kAdapterX = 20, kAdapterY = 20, kAdapterSize = 140;
    static constexpr int kControlX = 40, kControlY = 40, kControlSize = 60;
    // The text box.
    static constexpr int kTextX = 180, kTextY = 24, kTextWidth = 160, kTextHeight = 23;
    // Colours, 0xRRGGBB.
    static constexpr unsigned kPanelColour = 0x304050;
    static constexpr unsigned kAdapterColour = 0x808080;
    static constexpr unsigned kControlColour = 0xE03020;
    // The pixels of the control's drag per full range of the parameter.
    static constexpr int kDragRange = 100;
};

} // namespace TestEditor
