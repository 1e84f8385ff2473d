// One full presentation of an editor-sized window (800 x 500) through the
// X11 back end: the whole window marked dirty, painted by the layer (one
// opaque view) and sent to the X server. Run by hand on an X display, such
// as Xvfb:
//   Xvfb :7 -screen 0 1280x800x24 -nolisten tcp & DISPLAY=:7 build/bench/bench_x11_present

#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Display/X11/X11.h"
#include "Platform/Graphics/Context.h"

#include <benchmark/benchmark.h>

namespace
{

namespace D = Platform::Display;

class CFillDelegate : public D::CViewDelegate
{
public:
    void Draw(D::CView& view, Platform::Graphics::CNativeContext* context, const D::SRect*, int) override
    {
        const D::SRect bounds = view.GetBounds();
        Platform::Graphics::SetFillColor(context, 0.2, 0.4, 0.6, 1.0);
        Platform::Graphics::FillRectangle(context, 0, 0, bounds.width, bounds.height);
    }
    bool IsOpaque(D::CView&) override { return true; }
};

void BM_PresentFullWindow(benchmark::State& state)
{
    if (!D::X11::Select() || !D::X11::IsAvailable())
    {
        state.SkipWithError("no X display (set DISPLAY, e.g. to an Xvfb)");
        return;
    }
    const int width = 800;
    const int height = 500;
    CFillDelegate fill;
    D::CWindow* window = D::CWindow::Create(D::SRect{40, 40, width, height}, D::kWindowTitled);
    D::CView* view = D::CView::Create(D::SRect{0, 0, width, height}, &fill);
    window->GetContentView()->AddSubview(view);
    view->Release();
    window->OrderFront();
    // Mapped and exposed: the first presentations are not measured.
    for (int i = 0; i < 20; ++i)
        D::CRunLoop::Get().PumpOnce(5);

    for (auto _ : state)
    {
        window->Invalidate(D::SRect{0, 0, width, height});
        window->DisplayIfNeeded();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 4);
    window->Close();
    D::CRunLoop::Get().PumpOnce(0);
}
BENCHMARK(BM_PresentFullWindow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
