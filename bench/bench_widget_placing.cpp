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
//  - BM_AutomatedCollectionIdle/<idle Hz>/<largest count>/<seconds>: a skin
//    whose COLLECTION of TEXTs follows a parameter through a PARAM_LINK, as
//    a host's automation drives it: the parameter goes between its two ends
//    (0 and the largest count) every 100 ms while the host calls the
//    editor's idle (one pump of the run loop) at the given rate. It gives
//    the share of the host's thread spent inside the idle calls over the
//    run ("ui_share", 0..1), the longest and the mean idle call
//    ("max_idle_ms", "mean_idle_ms").
//  - BM_SkinFonts/<kind>/<n>: a skin of n TEXTs in a row, each asking a
//    font of its own, loaded and drawn once: kind 0 gives each a face that
//    no installed font has, kind 1 gives each a size of one installed face
//    (10 to 9 + n pixels). It gives the time of the load and the growth of
//    the resident memory while the skin is open ("rss_growth_mb").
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
    const int idleHz = static_cast<int>(state.range(0));
    const int largest = static_cast<int>(state.range(1));
    const int seconds = static_cast<int>(state.range(2));
    const std::string path = *folder + "/automated" + std::to_string(largest) + ".xml";
    std::ofstream(path) << "<SKIN>\n<PARAM id=\"auto\" min=\"0\" max=\"" << largest
                        << "\"/>\n<PARAM_LINK from=\"auto\" to=\"col.count\"/>\n"
                           "<ROW><COLLECTION id=\"col\" count=\"0\" max_count=\"4096\">"
                           "<TEXT value=\"$item_id$\"/></COLLECTION></ROW>\n</SKIN>\n";
    D::CWindow* window = NewShownWindow();
    G::CIsolationWidget host;
    host.SetSize(C2DSize(800, 600));
    host.CreateInNativeView(window->GetContentView());
    using Clock = std::chrono::steady_clock;
    const Clock::duration idlePeriod = std::chrono::microseconds(1000000 / idleHz);
    double longest = 0.0;
    double inside = 0.0;
    double wall = 0.0;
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
        Clock::time_point nextIdle = start;
        bool high = false;
        while (Clock::now() - start < std::chrono::seconds(seconds))
        {
            // The change reaches the skin inside the idle call, as a host's
            // automation does through the editor's thread.
            const Clock::time_point before = Clock::now();
            if (before >= nextChange)
            {
                high = !high;
                automated->SetValue(high ? static_cast<float>(largest) : 0.0f);
                nextChange += std::chrono::milliseconds(100);
            }
            Pump();
            const Clock::time_point after = Clock::now();
            const std::chrono::duration<double, std::milli> spent = after - before;
            longest = std::max(longest, spent.count());
            inside += spent.count();
            ++idles;
            // A host's idle timer: the next call at the next period, at once
            // when this one ran past it.
            nextIdle = std::max(nextIdle + idlePeriod, after);
            std::this_thread::sleep_until(nextIdle);
        }
        wall += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    state.counters["ui_share"] = wall > 0.0 ? inside / wall : 0.0;
    state.counters["max_idle_ms"] = longest;
    state.counters["mean_idle_ms"] = idles > 0 ? inside / static_cast<double>(idles) : 0.0;
    host.DestroyNative();
    window->Close();
    Pump();
}

double ResidentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SkinFonts(benchmark::State& state, const std::string* folder)
{
    const int kind = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const std::string path = *folder + "/fonts" + std::to_string(kind) + "_" + std::to_string(count) + ".xml";
    {
        std::ofstream skin(path);
        skin << "<SKIN><ROW>";
        for (int i = 0; i < count; ++i)
        {
            if (kind == 0)
                skin << "<TEXT value=\"x\" font_face=\"Face Not Installed " << i << "\"/>";
            else
                skin << "<TEXT value=\"x\" font_face=\"DejaVu Sans\" font_size=\"" << 10 + i << "\"/>";
        }
        skin << "</ROW></SKIN>\n";
    }
    D::CWindow* window = NewShownWindow();
    G::CIsolationWidget host;
    host.SetSize(C2DSize(800, 600));
    host.CreateInNativeView(window->GetContentView());
    double growth = 0.0;
    for (auto _ : state)
    {
        const double before = ResidentMegabytes();
        Zarvo::SkinEngine::CGUISkinWindow skin;
        skin.CreateForSkinFile(&host, path.c_str(), true);
        window->DisplayIfNeeded();
        growth = std::max(growth, ResidentMegabytes() - before);
    }
    state.counters["fonts"] = count;
    state.counters["rss_growth_mb"] = growth;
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
        // The host of the figures asked: 30 idle calls a second for 15 s, a
        // count between 0 and 300; then faster and slower idle rates and the
        // largest count.
        benchmark::RegisterBenchmark("BM_AutomatedCollectionIdle", BM_AutomatedCollectionIdle, &folder)
            ->Args({30, 300, 15})
            ->Args({10, 300, 5})
            ->Args({100, 300, 5})
            ->Args({30, 4096, 5})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        // 4,000 faces that are not installed; 2,000 sizes of one face.
        benchmark::RegisterBenchmark("BM_SkinFonts", BM_SkinFonts, &folder)
            ->Args({0, 4000})
            ->Args({1, 2000})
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
