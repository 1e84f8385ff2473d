// A full recursive draw of a tree of 200 light widgets (image and text
// drawers in groups) into an editor-sized 32-bit bitmap.

#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Image.h"
#include "Zarvo/Graphics/PlainDrawers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{

using namespace Zarvo::GUI::LightWidgets;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DSize;
namespace Gr = Zarvo::Graphics;

void BM_DrawLightWidgetTree(benchmark::State& state)
{
    const C2DSize editor(800, 500);
    Gr::CDIBBitmap target(editor, 32);
    std::unique_ptr<Gr::IDrawSurface> surface(target.GetDrawSurface());

    // A 40 x 40 knob face to show in every image widget.
    Gr::CDIBBitmap face(C2DSize(40, 40), 32);
    {
        std::unique_ptr<Gr::IDrawSurface> faceSurface(face.GetDrawSurface());
        faceSurface->SetFillColor(Gr::CColor{90, 120, 160});
        faceSurface->FillRectangle(Zarvo::Core::C2DRectangle(4, 4, 32, 32));
    }
    std::unique_ptr<Gr::ISharedImage> image(face.CreateImage());

    CGraphicsLightWidget root(new Gr::CColorDrawer(Gr::CColor{30, 30, 30}, true), true);
    root.SetSize(editor);
    // 20 panels of 4 images and 5 texts: 1 + 20 * (1 + 9) = 201 widgets.
    char label[32];
    for (int panel = 0; panel < 20; ++panel)
    {
        auto* group = new CGraphicsLightWidget(new Gr::CColorDrawer(Gr::CColor{50, 50, 50}, true), true);
        group->SetSize(C2DSize(190, 115));
        group->SetPosition(C2DPoint(5 + (panel % 4) * 198, 5 + (panel / 4) * 98));
        root.AddChild(*group, true);
        for (int i = 0; i < 4; ++i)
        {
            auto* knob = new CBitmapLightWidget;
            knob->GetImageGraphics().SetMaskedImage(*image, nullptr);
            knob->GetImageGraphics().SetSizeFromImage();
            knob->SetPosition(C2DPoint(5 + i * 46, 5));
            group->AddChild(*knob, true);
        }
        for (int i = 0; i < 5; ++i)
        {
            auto* text = new CTextLightWidget(i % 2 == 0);
            std::snprintf(label, sizeof label, "%d.%d dB", panel, i);
            text->GetText().SetValue(label);
            text->SetPosition(C2DPoint(5 + (i % 4) * 46, 50 + (i / 4) * 20));
            group->AddChild(*text, true);
        }
    }

    for (auto _ : state)
        root.GetRecursiveGraphics().Draw(*surface, nullptr);
    state.counters["widgets"] = 201;
}
BENCHMARK(BM_DrawLightWidgetTree)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
