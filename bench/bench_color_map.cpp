// Redraws of the plots that label and colour data, each drawn into a 32-bit
// bitmap:
// - the surface colour map of 200 x 100 pixels over a smooth surface, at a
//   resolution of 0.5, 1 and 2 samples per pixel (argument: samples per 4
//   pixels), which evaluates the surface width x height x resolution^2 times
//   per drawing;
// - the colour scale of 200 x 16 pixels, continuous;
// - a ruler of 400 x 16 pixels in DejaVu Sans over a 20 Hz .. 22 kHz axis
//   with 11 labels, and the same axis continuous (a label per pixel).

#include "Zarvo/DataModel/GUIWidgets/ColorScale.h"
#include "Zarvo/DataModel/GUIWidgets/Ruler.h"
#include "Zarvo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Font.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

using namespace Zarvo;
using Core::C2DSize;
using DataModel::Objects::CParamInfo;

// sin(x) cos(y) scaled into 0..1.
class CWaves : public Math::IBinaryFunction
{
public:
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return ""; }
    float GetValue(float x, float y) const override { return 0.5f + 0.5f * std::sin(x) * std::cos(y); }
    IBinaryFunction* Clone() const override { return new CWaves; }
};

CParamInfo Axis(float min, float max)
{
    return CParamInfo(2, "axis", "", "", nullptr, min, max, min);
}

template <class TGraphics> void Redraw(benchmark::State& state, TGraphics& graphics)
{
    Graphics::CDIBBitmap target(graphics.GetSize(), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(target.GetDrawSurface());
    for (auto _ : state)
    {
        graphics.Draw(*surface, nullptr);
        benchmark::ClobberMemory();
    }
}

void BM_SurfaceColorMapRedraw(benchmark::State& state)
{
    DataModel::Objects::CCaptureSurface surface;
    surface.GetEditableInfo().SetXInfo(Axis(0.0f, 10.0f));
    surface.GetEditableInfo().SetYInfo(Axis(0.0f, 10.0f));
    surface.GetEditableInfo().SetZInfo(Axis(0.0f, 1.0f));
    surface.SetValue(CWaves());
    DataModel::GUIWidgets::CGUISurfaceColorMap map(surface);
    map.SetSize(C2DSize(200, 100));
    const float resolution = static_cast<float>(state.range(0)) / 4.0f;
    map.GetGraphics().SetResolution(resolution);
    map.GetGraphics().SetLowColor(Graphics::CColor{0, 0, 255});
    map.GetGraphics().SetHighColor(Graphics::CColor{255, 0, 0});
    Redraw(state, map.GetGraphics());
    state.counters["samples"] = std::floor(200 * resolution) * std::floor(100 * resolution);
}
BENCHMARK(BM_SurfaceColorMapRedraw)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_ColorScaleRedraw(benchmark::State& state)
{
    const CParamInfo info = Axis(0.0f, 1.0f);
    DataModel::GUIWidgets::CGUIColorScaleViewer scale(info);
    scale.SetSize(C2DSize(200, 16));
    scale.GetGraphics().SetLowColor(Graphics::CColor{0, 0, 255});
    scale.GetGraphics().SetHighColor(Graphics::CColor{255, 0, 0});
    Redraw(state, scale.GetGraphics());
}
BENCHMARK(BM_ColorScaleRedraw)->Unit(benchmark::kMicrosecond);

// Argument: the positions count (-1 continuous).
void BM_RulerRedraw(benchmark::State& state)
{
    const CParamInfo info(2, "f", "Hz", "", nullptr, 20.0f, 22000.0f, 20.0f);
    DataModel::GUIWidgets::CGUIRuler ruler(info);
    ruler.GetViewerConfig().SetPositionsCount(static_cast<int>(state.range(0)));
    ruler.SetSize(C2DSize(400, 16));
    Graphics::CFontDescription description;
    description.SetFaceName("DejaVu Sans");
    description.SetSize(11);
    // Shared, as the skin's fonts are: each clone borrows the cached native
    // font.
    const Graphics::CSharedFont font(Graphics::CFont::GetFontManager(), description);
    ruler.GetGraphics().SetFont(font);
    ruler.GetGraphics().SetTextAlignment(true);
    Redraw(state, ruler.GetGraphics());
}
BENCHMARK(BM_RulerRedraw)->Arg(11)->Arg(-1)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
