// Placing n widgets, for n = 1024, 4096 and 16,384: the cost must grow in
// proportion to n (the time per widget, printed as "per_widget", stays flat).
//
//  - BM_AddLightWidgets: n text widgets added to one parent of a tree hosted
//    in a shown headless window, each placed and invalidated as a layout
//    pass does, then the tree drawn once and removed again.
//  - BM_PlaceSkinTexts: a skin of n REPEATed TEXTs in one row, parsed and
//    built by a skin window in a shown headless window, drawn once, then
//    closed: the parse, the widgets, their cells, the layout and the
//    invalidations, as a user opening such a skin waits for them.
//  - BM_AutomatedCollectionIdle: a skin whose COLLECTION of up to 4096 TEXTs
//    follows a parameter through a PARAM_LINK, as a host's automation drives
//    it: the parameter goes between 0 and 4096 every 100 ms while the run
//    loop is pumped every 20 ms (a host's idle calls) for 3 seconds. It
//    gives the longest and the mean pump ("max_idle_ms", "mean_idle_ms"):
//    the time a host's thread spends inside the plug-in per idle call.
//
// Run by hand on the headless display back end.

#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/Window.h"
#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"
#include "Zarvo/Graphics/PlainDrawers.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/UI/SkinWindow.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

namespace D = Platform::Display;
namespace G = Zarvo::GUI;
namespace Gr = Zarvo::Graphics;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DSize;

void Pump()
{
    D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault);
}

D::CWindow* NewShownWindow()
{
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 800, 600});
    window->OrderFront();
    return window;
}

void BM_AddLightWidgets(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    D::CWindow* window = NewShownWindow();
    auto* root = new G::LightWidgets::CGraphicsLightWidget(new Gr::CColorDrawer(Gr::CColor{30, 30, 30}, true), true);
    root->SetSize(C2DSize(800, 600));
    G::CLightWidgetAdapter adapter(root, true);
    if (!adapter.Create(G::GetWidgetOfView(window->GetContentView())))
    {
        state.SkipWithError("the light widget host could not be created");
        return;
    }
    char label[32];
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* text = new G::LightWidgets::CTextLightWidget(i % 2 == 0);
            std::snprintf(label, sizeof label, "%d", i);
            text->GetText().SetValue(label);
            root->AddChild(*text, true);
            text->SetPosition(C2DPoint((i % 128) * 6, (i / 128) % 100 * 6));
            text->SetSize(C2DSize(6, 6));
            text->InvalidateAll();
        }
        window->DisplayIfNeeded();
        root->RemoveAllChildren();
        Pump();
    }
    state.counters["widgets"] = count;
    state.counters["per_widget"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    adapter.DestroyNative();
    window->Close();
    Pump();
}
BENCHMARK(BM_AddLightWidgets)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

std::string WriteRepeatedTextSkin(const std::string& folder, int count)
{
    const std::string path = folder + "/texts" + std::to_string(count) + ".xml";
    std::ofstream(path) << "<SKIN><ROW><REPEAT count=\"" << count << "\"><TEXT value=\"x\"/></REPEAT></ROW></SKIN>\n";
    return path;
}

void BM_PlaceSkinTexts(benchmark::State& state, const std::string* folder)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = WriteRepeatedTextSkin(*folder, count);
    D::CWindow* window = NewShownWindow();
    G::CIsolationWidget host;
    host.SetSize(C2DSize(800, 600));
    host.CreateInNativeView(window->GetContentView());
    for (auto _ : state)
    {
        Zarvo::SkinEngine::CGUISkinWindow skin;
        if (!skin.CreateForSkinFile(&host, path.c_str(), true))
        {
            state.SkipWithError("the skin did not load");
            break;
        }
        window->DisplayIfNeeded();
    }
    state.counters["widgets"] = count;
    state.counters["per_widget"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    host.DestroyNative();
    window->Close();
    Pump();
}

void BM_AutomatedCollectionIdle(benchmark::State& state, const std::string* folder)
{
    const std::string path = *folder + "/automated.xml";
    std::ofstream(path) << R"(<SKIN>
<PARAM id="auto" min="0" max="4096"/>
<PARAM_LINK from="auto" to="col.count"/>
<ROW><COLLECTION id="col" count="0" max_count="4096"><TEXT value="$item_id$"/></COLLECTION></ROW>
</SKIN>
)";
    D::CWindow* window = NewShownWindow();
    G::CIsolationWidget host;
    host.SetSize(C2DSize(800, 600));
    host.CreateInNativeView(window->GetContentView());
    using Clock = std::chrono::steady_clock;
    double longest = 0.0;
    double total = 0.0;
    long idles = 0;
    for (auto _ : state)
    {
        Zarvo::SkinEngine::CGUISkinWindow skin;
        if (!skin.CreateForSkinFile(&host, path.c_str(), true))
        {
            state.SkipWithError("the skin did not load");
            break;
        }
        auto* automated = Zarvo::SkinEngine::FindModelObject<Zarvo::SkinEngine::ModelTypes::Param>(
            skin.GetSkinModel().GetAllObjects(), "auto", false);
        if (automated == nullptr)
        {
            state.SkipWithError("the skin has no parameter 'auto'");
            break;
        }
        const Clock::time_point start = Clock::now();
        Clock::time_point nextChange = start;
        bool high = false;
        while (Clock::now() - start < std::chrono::seconds(3))
        {
            // The change reaches the skin inside the idle call, as a host's
            // automation does through the editor's thread.
            const Clock::time_point before = Clock::now();
            if (before >= nextChange)
            {
                high = !high;
                automated->SetValue(high ? 4096.0f : 0.0f);
                nextChange += std::chrono::milliseconds(100);
            }
            Pump();
            const std::chrono::duration<double, std::milli> spent = Clock::now() - before;
            longest = std::max(longest, spent.count());
            total += spent.count();
            ++idles;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    state.counters["max_idle_ms"] = longest;
    state.counters["mean_idle_ms"] = idles > 0 ? total / static_cast<double>(idles) : 0.0;
    host.DestroyNative();
    window->Close();
    Pump();
}

} // namespace

int main(int argc, char** argv)
{
    char scratch[] = "/tmp/bench_widget_placing.XXXXXX";
    if (mkdtemp(scratch) == nullptr)
    {
        std::perror("mkdtemp");
        return 1;
    }
    int status = 0;
    if (!D::Headless::Select())
    {
        std::fprintf(stderr, "the headless display back end could not be selected\n");
        status = 1;
    }
    else
    {
        const std::string folder(scratch);
        benchmark::RegisterBenchmark("BM_PlaceSkinTexts", BM_PlaceSkinTexts, &folder)
            ->Arg(1024)
            ->Arg(4096)
            ->Arg(16384)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_AutomatedCollectionIdle", BM_AutomatedCollectionIdle, &folder)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            status = 1;
        else
        {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
