#pragma once

// The editing widgets on the headless display layer: film strips whose
// frames are flat colours naming their state and frame, a host-side
// parameter behind a timer proxy (so that gestures show as the host sees
// them), and a window whose light-widget adapter hosts a root with the
// widget under test, driven by injected input.

#include "../gui/GUITestSupport.h"
#include "../gui/HeadlessWidget.h"

#include "FakeHostParam.h"
#include "ManualTimerProvider.h"

#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Image.h"

#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZarvoTest
{

using Kinds = std::vector<std::string>;

// The colour of frame `frame` of the strip of state `state`, opaque.
inline std::uint32_t FrameColour(int state, int frame)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(state * 40 + 20) << 16) |
           (static_cast<std::uint32_t>(frame * 30 + 10) << 8) | 0x80u;
}

// An opaque image of width x height whose pixel (x, y) is colour(x, y), a
// 0xAARRGGBB word.
template <class Colour> Gr::CSharedImage* MakeImage(int width, int height, Colour colour)
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[static_cast<std::size_t>(y) * width + x] = colour(x, y);
    return new Gr::CSharedImage(Platform::Graphics::CreateImage(words.data(), width, height, 4 * width));
}

// An image of width x height in one colour.
inline Gr::CSharedImage* MakeFlatImage(std::uint32_t colour, int width, int height)
{
    return MakeImage(width, height, [colour](int, int) { return colour; });
}

// A hit-test mask of width x height that takes the pointer where
// takes(x, y) holds.
template <class Takes> Gr::CDIBBitmap* MakeMask(int width, int height, Takes takes)
{
    auto* mask = new Gr::CDIBBitmap(C2DSize(width, height), 8);
    std::unique_ptr<Gr::IRGBPixelAccess> access(mask->CreatePixelAccess());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            access->SetPixel(C2DPoint(x, y), takes(x, y) ? Gr::CColor{255, 255, 255} : Gr::CColor{0, 0, 0});
    return mask;
}

// A strip of `frames` frames of width x height, stacked top to bottom
// (vertical) or side by side, each filled with FrameColour(state, frame).
inline Gr::CSharedImage* MakeStrip(int state, int frames, int width, int height, bool vertical = true)
{
    return MakeImage(vertical ? width : frames * width, vertical ? frames * height : height,
                     [=](int x, int y) { return FrameColour(state, vertical ? y / height : x / width); });
}

// Gives the graphics one image of width x height per state, each a strip of
// one frame in FrameColour(state, 0), kept in `images`, and sizes them.
template <class Graphics>
void SetFlatStateImages(Graphics& graphics, int states, int width, int height,
                        std::vector<std::unique_ptr<Gr::CSharedImage>>& images)
{
    for (int state = 0; state < states; ++state)
    {
        images.emplace_back(MakeStrip(state, 1, width, height));
        graphics.SetStateImage(state, *images.back(), nullptr);
    }
    graphics.UpdateSize();
}

// A host parameter "Gain", real, 0 to 100 dB, default 50, at 0 (or another
// one), seen through a timer proxy as the editor sees it.
struct SHostParam
{
    SHostParam() = default;
    // Another description and value.
    SHostParam(const Zarvo::DataModel::Objects::CParamInfo& info, float value) : host(info, value) {}

    CManualTimerProvider timers;
    CFakeHostParam host{Zarvo::DataModel::Objects::CParamInfo(2, "Gain", "dB", "", nullptr, 0.0f, 100.0f, 50.0f),
                        0.0f};
    Zarvo::DataModel::Objects::CCaptureParamTimerProxy proxy{&host, &timers};

    int Count(const std::string& kind) const { return host.CountCalls(kind); }
};

// An enabled action that counts its runs.
struct SCountingAction
{
    struct SCommand : Zarvo::Core::ICommand
    {
        int runs = 0;
        void Execute() override { ++runs; }
    };
    SCommand* command = new SCommand;
    Zarvo::DataModel::Objects::CAction action{command, 1};

    int Runs() const { return command->runs; }
};

// A shown, key window of 300 x 300 at (100, 100) whose content view holds a
// light-widget adapter at (0, 0) over a white root of the window's size that
// takes no pointer itself: positions in the root are window positions.
class LightTreeFixture : public HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        window = D::CWindow::Create(D::SRect{100, 100, 300, 300});
        window->OrderFront();
        window->MakeKeyWindow();
        root = new CProbeWidget(Gr::CColor{255, 255, 255}, C2DSize(300, 300));
        root->Probe().hits = false;
        adapter = std::make_unique<G::CLightWidgetAdapter>(root, true);
        ASSERT_TRUE(adapter->Create(G::GetWidgetOfView(window->GetContentView())));
        Pump();
    }

    void TearDown() override
    {
        adapter.reset();
        HeadlessFixture::TearDown();
    }

    static void Pump() { D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault); }

    void Mouse(int type, int x, int y, std::uint32_t flags = 0, int clicks = 1)
    {
        D::Headless::InjectMouse(window, type, D::SPoint{x, y}, flags, clicks);
        Pump();
    }
    void Press(int x, int y, std::uint32_t flags = 0) { Mouse(D::kEventLeftMouseDown, x, y, flags); }
    void Drag(int x, int y, std::uint32_t flags = 0) { Mouse(D::kEventLeftMouseDragged, x, y, flags); }
    void Release(int x, int y, std::uint32_t flags = 0) { Mouse(D::kEventLeftMouseUp, x, y, flags); }
    void Wheel(int x, int y, double delta, std::uint32_t flags = 0)
    {
        D::Headless::InjectWheel(window, D::SPoint{x, y}, delta, 0.0, flags);
        Pump();
    }
    void KeyDown(char16_t key, std::uint32_t flags = 0)
    {
        D::Headless::InjectKey(window, D::kEventKeyDown, std::u16string(1, key), std::u16string(1, key), flags);
        Pump();
    }
    void KeyUp(char16_t key, std::uint32_t flags = 0)
    {
        D::Headless::InjectKey(window, D::kEventKeyUp, std::u16string(1, key), std::u16string(1, key), flags);
        Pump();
    }
    void Key(char16_t key, std::uint32_t flags = 0)
    {
        KeyDown(key, flags);
        KeyUp(key, flags);
    }
    // The pointer moves onto the point from the pixel left of it, so that
    // the widget there is entered.
    void MoveOnto(int x, int y)
    {
        Mouse(D::kEventMouseMoved, x - 1, y);
        Mouse(D::kEventMouseMoved, x, y);
    }
    // The modifier keys go down or up as the flags say.
    void Modifiers(std::uint32_t flags)
    {
        D::Headless::InjectFlagsChanged(window, flags);
        Pump();
    }
    std::uint32_t Pixel(int x, int y) { return D::Headless::GetPixel(window, x, y); }

    D::CWindow* window = nullptr;
    CProbeWidget* root = nullptr;
    std::unique_ptr<G::CLightWidgetAdapter> adapter;
};

} // namespace ZarvoTest
