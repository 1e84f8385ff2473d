#pragma once

// The setting of the skin fuzz targets: a shown 640 x 400 window of the
// headless back end (nothing reaches an X server) with an isolation widget
// in it, as the editor hosts its skin, a skin file path in the scratch
// folder, a few small PNG files beside it (the names the factory skin and
// the skin builder's tests use), and one build of the skin file by a skin
// window, drawn once into the window's picture. Parse reports go to the
// headless back end's message boxes, which only record them (the records
// are dropped after each build), so nothing waits for a person.

#include "FuzzSupport.h"

#include "../graphics/PngFixtures.h"

#include "GLDriverPin.h"

#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/Window.h"
#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/SkinEngine/UI/SkinWindow.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define ZARVO_FUZZ_HAS_LSAN 1
#endif
#endif


namespace SkinFuzz
{

namespace D = Platform::Display;
using namespace Zarvo;

// The window a skin is built into: 640 x 400, the factory skin's size.
struct SSetting
{
    D::CWindow* window = nullptr;
    std::unique_ptr<GUI::CIsolationWidget> host;
    std::string skinPath;
};

inline void WritePng(const std::string& folder, const char* name, int width, int height, std::uint32_t colour)
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = (i / static_cast<std::size_t>(width)) % 2 == 0 ? colour : (colour & 0x00FFFFFFu) | 0x80000000u;
    const std::vector<std::uint8_t> bytes = ZarvoTest::CPngWriter::EncodeRGBA(width, height, words);
    ZARVO_FUZZ_CHECK(ZarvoFuzz::WriteBytes(folder + "/" + name, bytes.data(), bytes.size()), "a picture is written");
}

inline void Pump()
{
    D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault);
}

// Loads the skin file into a new skin window, draws the window once and
// takes everything down again.
inline void BuildAndDraw(SSetting& setting)
{
    {
        SkinEngine::CGUISkinWindow skin;
        if (skin.CreateForSkinFile(setting.host.get(), setting.skinPath.c_str(), true))
        {
            setting.window->DisplayIfNeeded();
            (void)D::Headless::GetPixel(setting.window, 20, 20);
        }
    }
    // Views closed above are freed at the end of the next dispatch.
    Pump();
    D::Headless::ClearRecords();
}

inline SSetting& Setting()
{
    static SSetting setting = []
    {
        SSetting made;
        // Nothing of the run reaches an X server.
        unsetenv("DISPLAY");
        ZARVO_FUZZ_CHECK(D::Headless::Select(), "the headless back end is the display layer's");
        const std::string& folder = ZarvoFuzz::CScratchFolder::Path();
        // Small pictures: one frame, three frames of 12 x 12 stacked, a strip.
        const char* single[] = {"pic.png", "background.png", "back.png", "tile.png", "frame.png", "mask.png",
                                "thumb.png", "thumb_hover.png", "track.png", "image.png"};
        for (const char* name : single)
            WritePng(folder, name, 24, 16, 0xFF4080C0u);
        const char* framed[] = {"knob.png", "button.png", "switch.png", "menu.png", "bypass.png", "sel.png",
                                "halves.png", "knob_hover.png"};
        for (const char* name : framed)
            WritePng(folder, name, 12, 36, 0xFFC08020u);
        made.skinPath = folder + "/skin.xml";
        made.window = D::CWindow::Create(D::SRect{0, 0, 640, 400});
        made.window->OrderFront();
        made.window->MakeKeyWindow();
        made.host = std::make_unique<GUI::CIsolationWidget>();
        made.host->SetSize(Core::C2DSize(640, 400));
        ZARVO_FUZZ_CHECK(made.host->CreateInNativeView(made.window->GetContentView()), "the host view is made");
        return made;
    }();
    return setting;
}

// Sets the display layer, the font and picture caches, the 3-D views'
// renderer and GLib's type system up with one skin that uses text,
// pictures and a 3-D view, before the run:
// what they keep for the process is not a leak of an input.
inline void WarmUp()
{
#ifdef ZARVO_FUZZ_HAS_LSAN
    __lsan::ScopedDisabler setting;
#endif
    SSetting& made = Setting();
    // The 3-D views' renderer stays loaded (its globals stay readable).
    ZarvoTest::PinOpenGLDriver();
    const std::string warmUp = "<?xml version=\"1.0\"?><SKIN background_image=\"background.png\" font_face=\"DejaVu "
                               "Sans\"><PARAM id=\"p\"/><TEXT value=\"Gain\"/><IMAGE_PARAM_KNOB param_id=\"p\" "
                               "image=\"knob.png\" images_count=\"3\"/><PARAM_TEXT param_id=\"p\"/>"
                               "<VIEW_3D id=\"v\" width=\"40\" height=\"30\"/></SKIN>";
    ZARVO_FUZZ_CHECK(ZarvoFuzz::WriteBytes(made.skinPath, warmUp.data(), warmUp.size()), "the skin is written");
    BuildAndDraw(made);
}

} // namespace SkinFuzz
