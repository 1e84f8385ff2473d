// Opening the plug-in's editor on the factory skin, as a host does: one
// product's plug-in made in process through the test host's entry-function
// form, on the headless display back end, with the program's data folder
// ("<program> data" beside it) a link to the built plug-in's, which holds
// the factory skin and its images. The program is built once per product
// (BRANNELEQ_PRODUCT names it): bench_editor_open for the stereo plug-in,
// bench_editor_open_mono for the mono one.
//
// Each instance is opened at 44.1 kHz and has processed audio before its
// editor opens (a host's stream runs), so the response curve is published
// and drawn with the first frame.
//
//  - BM_EditorMemory (runs first, once): what an open editor adds to an
//    instance, resident size (/proc/self/statm) and allocated bytes
//    (mallinfo2), for the first editor of the process (which also pays for
//    the process-wide font and image caches) and for a second one beside
//    it; also the first editor's cold open time.
//  - BM_SkinBuild: effEditGetRect on a new instance, which builds the editor
//    in the adapter's private parent: the skin window, the skin's parse and
//    its widgets with their images, no window and no drawing; alone in the
//    process, and beside another open editor whose images it shares.
//  - BM_SkinReload: the skin's parse and build alone, the skin file loaded
//    again into an editor that is built already (its images cached).
//  - BM_FirstFrame: from effEditOpen (after effEditGetRect, as hosts call
//    them) to the first complete frame: the run loop pumped until the
//    window is shown, nothing in it is left to paint and no work is posted.
//  - BM_FirstFrameWithoutRect: the same when the host opens the editor
//    without asking its rectangle first (the skin is built inside the open).
//  - BM_Refresh: one refresh with the response curve moving: "Mid" set to
//    another value and enough audio processed for the curves to be
//    published (untimed), the refresh timers left to fall due (untimed),
//    then one pump: the timers' publication and the window's display pass.
//  - BM_ProgramChangeWhileIdled (argument: the host's idle period in ms):
//    for 3 s another thread changes the program without a pause, the host
//    answering "offline" for it (so a change may wait for the editor's
//    record), while the editor is idled at that period. It reports the
//    worst wait of a change (which should stay near one idle period, far
//    from the 1 s bound) and how many changes took longer than 2 ms.
//
// The targets are printed beside the measured figures at the end. Run by
// hand; the global settings are written into a scratch configuration
// folder, never the user's.

#include "TestHost/Host.h"

#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/Window.h"
#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "ZarvoExt/VSTPlugin/VSTPlug.h"
#include "ZarvoExt/VSTPlugin/VSTPlugEditor.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

#ifndef BRANNELEQ_PRODUCT
#define BRANNELEQ_PRODUCT "Stereo"
#endif

namespace
{

namespace D = Platform::Display;
using Zarvo::Audio::Plugin::CAudioPluginSkinGUI;
using Clock = std::chrono::steady_clock;

constexpr float kSampleRate = 44100.0f;
constexpr int kBlockSize = 512;
// More than one publication period of the curves (20 Hz: 2205 frames).
constexpr int kBlocksPerPublication = 6;
// Longer than the refresh timers' period (50 ms), so that every one of them
// is due at the next pump.
constexpr auto kRefreshWait = std::chrono::milliseconds(60);
// A pump loop that does not settle within this many turns is a fault.
constexpr int kMaxPumps = 10000;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The factory skin of the program's data folder.
std::string FactorySkinPath()
{
    char* path = nullptr;
    Zarvo::Audio::Plugin::GetPluginDataPath(path);
    std::string folder = path != nullptr ? path : "";
    delete[] path;
    return folder.empty() ? "" : folder + "/Skins/default.xml";
}

// Resident size, its part mapped from files (libraries' pages, font cache
// files) and allocated bytes of the process.
struct SMemory
{
    double residentBytes = 0;
    double residentFileBytes = 0;
    double allocatedBytes = 0;
};

SMemory ReadMemory()
{
    SMemory memory;
    long size = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    if (statm >> size >> resident)
        memory.residentBytes = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 8, "RssFile:") == 0)
            memory.residentFileBytes = std::atof(line.c_str() + 8) * 1024.0;
    const struct mallinfo2 info = mallinfo2();
    memory.allocatedBytes = static_cast<double>(info.uordblks + info.hblkhd);
    return memory;
}

constexpr double kMB = 1024.0 * 1024.0;

// Every figure measured, per case, for the summary after the runs.
std::map<std::string, std::vector<double>>& Figures()
{
    static std::map<std::string, std::vector<double>> figures;
    return figures;
}

void Keep(const std::string& name, double value)
{
    Figures()[name].push_back(value);
}

void PumpOnce()
{
    D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault);
}

// One plug-in instance with its stream running and, once opened, its
// editor in a window of the headless back end.
class CInstance
{
public:
    explicit CInstance(TestHost::Host& host)
    {
        std::string error;
        m_effect = host.Create(&VSTPluginMain, error);
        if (!m_effect)
        {
            m_error = "the plug-in was not made: " + error;
            return;
        }
        m_plug = static_cast<ZarvoExt::VSTPlugin::CVSTPlug*>(
            static_cast<AudioEffect*>(m_effect->Record()->object));
        m_editor = dynamic_cast<CAudioPluginSkinGUI*>(m_plug->GetInternals().GetGUI());
        if (m_editor == nullptr)
        {
            m_error = "the plug-in has no skin editor";
            return;
        }
        // The global settings may name another skin: the factory skin is
        // the one measured.
        const std::string skin = FactorySkinPath();
        m_plug->GetInternals().GetConnections().GetDefaultSettings()->SetSkinFile(skin.c_str());
        m_editor->SetConnections(&m_plug->GetInternals().GetConnections());

        m_effect->Open();
        m_effect->SetSampleRate(kSampleRate);
        m_effect->SetBlockSize(kBlockSize);
        m_effect->Resume();
        const int inputs = std::max(m_effect->Record()->numInputs, 1);
        const int outputs = std::max(m_effect->Record()->numOutputs, 1);
        m_inputs.assign(static_cast<size_t>(inputs), std::vector<float>(kBlockSize, 0.0f));
        m_outputs.assign(static_cast<size_t>(outputs), std::vector<float>(kBlockSize, 0.0f));
        for (auto& channel : m_inputs)
            m_inputPointers.push_back(channel.data());
        for (auto& channel : m_outputs)
            m_outputPointers.push_back(channel.data());
        for (int i = 0; i < m_effect->ParameterCount(); ++i)
            if (m_effect->ParameterName(i) == "Mid")
                m_midIndex = i;
        ProcessPublication();
    }

    ~CInstance()
    {
        if (m_effect && m_effect->IsOpen())
        {
            m_effect->Dispatch(effEditClose);
            m_effect->Suspend();
            m_effect->Close();
        }
        m_effect.reset();
        PumpOnce();
    }

    CInstance(const CInstance&) = delete;
    CInstance& operator=(const CInstance&) = delete;

    const std::string& Error() const { return m_error; }
    TestHost::Effect& Effect() const { return *m_effect; }
    bool IsMade() const { return m_error.empty(); }
    CAudioPluginSkinGUI& Editor() const { return *m_editor; }
    int MidIndex() const { return m_midIndex; }

    // Audio for one publication period of the curves and outputs.
    void ProcessPublication()
    {
        for (int block = 0; block < kBlocksPerPublication; ++block)
            m_effect->ProcessReplacing(m_inputPointers.data(), m_outputPointers.data(), kBlockSize);
    }

    void SetParameter(int index, float value) { m_effect->SetParameter(index, value); }

    // effEditGetRect: true with the skin's size.
    bool GetRect()
    {
        ERect* rect = nullptr;
        if (m_effect->Dispatch(effEditGetRect, 0, 0, &rect) != 1 || rect == nullptr)
            return false;
        m_width = rect->right - rect->left;
        m_height = rect->bottom - rect->top;
        return m_width > 0 && m_height > 0;
    }

    // effEditOpen in a host window (any id: the headless back end makes the
    // window without looking at it).
    bool Open()
    {
        return m_effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x5a5a})) == 1;
    }

    D::CWindow* Window() const
    {
        return static_cast<ZarvoExt::VSTPlugin::VSTPlugEditor*>(m_plug->getEditor())->GetWindow();
    }

    // Pumps until the window is shown, has nothing left to paint and no work
    // is posted; the number of pumps, or 0 when it never settled.
    int PumpUntilPainted()
    {
        D::CRunLoop& loop = D::CRunLoop::Get();
        for (int pumps = 1; pumps <= kMaxPumps; ++pumps)
        {
            PumpOnce();
            D::CWindow* window = Window();
            if (window != nullptr && window->IsVisible() && !window->NeedsDisplay() &&
                loop.GetPostedCount() == 0)
                return pumps;
        }
        return 0;
    }

    // A digest of the window's picture inside the rectangle.
    uint64_t Digest(int left, int top, int width, int height) const
    {
        D::CWindow* window = Window();
        if (window == nullptr)
            return 0;
        const D::SSize size = window->GetPixelSize();
        const uint32_t* pixels = window->GetPixels();
        uint64_t digest = 1469598103934665603ull;
        for (int y = top; y < std::min(top + height, size.height); ++y)
            for (int x = left; x < std::min(left + width, size.width); ++x)
                digest = (digest ^ pixels[static_cast<size_t>(y) * size.width + x]) * 1099511628211ull;
        return digest;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    std::unique_ptr<TestHost::Effect> m_effect;
    ZarvoExt::VSTPlugin::CVSTPlug* m_plug = nullptr;
    CAudioPluginSkinGUI* m_editor = nullptr;
    std::string m_error;
    std::vector<std::vector<float>> m_inputs;
    std::vector<std::vector<float>> m_outputs;
    std::vector<float*> m_inputPointers;
    std::vector<float*> m_outputPointers;
    int m_midIndex = -1;
    int m_width = 0;
    int m_height = 0;
};

// The windows left by closed editors go too.
void CloseAllWindows()
{
    for (D::CWindow* window : D::CWindow::GetAll())
        window->Close();
    PumpOnce();
}

// The editor reports problems of the skin as message boxes, which the
// headless back end records: any box means the factory skin did not load
// as it should, and the figures would not be the factory skin's.
bool NoMessageBox(benchmark::State& state)
{
    const auto boxes = D::Headless::GetMessageBoxes();
    if (boxes.empty())
        return true;
    state.SkipWithError(
        ("the editor showed a message box: " + boxes.front().title + ": " + boxes.front().text).c_str());
    return false;
}

void BM_EditorMemory(benchmark::State& state)
{
    TestHost::Host host;
    for (auto _ : state)
    {
        D::Headless::ClearRecords();
        CInstance first(host);
        CInstance second(host);
        if (!first.IsMade() || !second.IsMade())
        {
            state.SkipWithError(first.IsMade() ? second.Error().c_str() : first.Error().c_str());
            break;
        }
        PumpOnce();

        // The process's first editor: it also sets up the fonts and the
        // caches that every later editor shares.
        const SMemory before = ReadMemory();
        const Clock::time_point start = Clock::now();
        const bool opened = first.GetRect() && first.Open() && first.PumpUntilPainted() > 0;
        const double coldMs = Milliseconds(Clock::now() - start);
        const SMemory afterFirst = ReadMemory();
        if (!opened)
        {
            state.SkipWithError("the first editor did not open and paint");
            break;
        }

        // A second editor beside it: what each further open editor adds.
        const bool secondOpened = second.GetRect() && second.Open() && second.PumpUntilPainted() > 0;
        const SMemory afterSecond = ReadMemory();
        if (!secondOpened)
        {
            state.SkipWithError("the second editor did not open and paint");
            break;
        }
        if (!NoMessageBox(state))
            break;

        state.counters["first_open_ms"] = coldMs;
        state.counters["first_rss_MB"] = (afterFirst.residentBytes - before.residentBytes) / kMB;
        state.counters["first_rss_file_MB"] = (afterFirst.residentFileBytes - before.residentFileBytes) / kMB;
        state.counters["first_heap_MB"] = (afterFirst.allocatedBytes - before.allocatedBytes) / kMB;
        state.counters["next_rss_MB"] = (afterSecond.residentBytes - afterFirst.residentBytes) / kMB;
        state.counters["next_heap_MB"] = (afterSecond.allocatedBytes - afterFirst.allocatedBytes) / kMB;
        Keep("cold open", coldMs);
        Keep("first rss", (afterFirst.residentBytes - before.residentBytes) / kMB);
        Keep("first rss, files", (afterFirst.residentFileBytes - before.residentFileBytes) / kMB);
        Keep("first heap", (afterFirst.allocatedBytes - before.allocatedBytes) / kMB);
        Keep("next rss", (afterSecond.residentBytes - afterFirst.residentBytes) / kMB);
        Keep("next heap", (afterSecond.allocatedBytes - afterFirst.allocatedBytes) / kMB);
    }
    CloseAllWindows();
}
BENCHMARK(BM_EditorMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument: 0 with no other editor in the process (each build decodes the
// skin's images again: the process-wide image cache lets them go with the
// last skin window that used them), 1 with another instance's editor open
// (the images come from the cache).
void BM_SkinBuild(benchmark::State& state)
{
    TestHost::Host host;
    std::unique_ptr<CInstance> other;
    if (state.range(0) != 0)
    {
        other = std::make_unique<CInstance>(host);
        if (!other->IsMade() || !other->GetRect() || !other->Open() || other->PumpUntilPainted() == 0)
        {
            state.SkipWithError("the other editor did not open and paint");
            return;
        }
    }
    for (auto _ : state)
    {
        D::Headless::ClearRecords();
        CInstance instance(host);
        if (!instance.IsMade())
        {
            state.SkipWithError(instance.Error().c_str());
            break;
        }
        const Clock::time_point start = Clock::now();
        const bool built = instance.GetRect();
        const Clock::duration elapsed = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (!built || !instance.Editor().GetSkinWindow().IsLoaded())
        {
            state.SkipWithError("the factory skin was not built");
            break;
        }
        if (!NoMessageBox(state))
            break;
        Keep(state.range(0) != 0 ? "skin build, cached" : "skin build", Milliseconds(elapsed));
    }
    other.reset();
    CloseAllWindows();
}
BENCHMARK(BM_SkinBuild)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_SkinReload(benchmark::State& state)
{
    TestHost::Host host;
    D::Headless::ClearRecords();
    CInstance instance(host);
    if (!instance.IsMade() || !instance.GetRect())
    {
        state.SkipWithError(instance.IsMade() ? "the factory skin was not built" : instance.Error().c_str());
        return;
    }
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const bool loaded = instance.Editor().LoadSkin();
        const Clock::duration elapsed = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (!loaded)
        {
            state.SkipWithError("the factory skin did not load again");
            break;
        }
        Keep("skin reload", Milliseconds(elapsed));
    }
    NoMessageBox(state);
    CloseAllWindows();
}
BENCHMARK(BM_SkinReload)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// askRect: whether the host asks the rectangle before it opens the editor.
void FirstFrame(benchmark::State& state, bool askRect, const char* figure)
{
    TestHost::Host host;
    int pumps = 0;
    for (auto _ : state)
    {
        D::Headless::ClearRecords();
        CInstance instance(host);
        if (!instance.IsMade() || (askRect && !instance.GetRect()))
        {
            state.SkipWithError(instance.IsMade() ? "the factory skin was not built"
                                                  : instance.Error().c_str());
            break;
        }
        const Clock::time_point start = Clock::now();
        const bool opened = instance.Open();
        pumps = opened ? instance.PumpUntilPainted() : 0;
        const Clock::duration elapsed = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (pumps == 0)
        {
            state.SkipWithError("the editor did not open and paint");
            break;
        }
        if (!NoMessageBox(state))
            break;
        Keep(figure, Milliseconds(elapsed));
    }
    state.counters["pumps"] = pumps;
    CloseAllWindows();
}

void BM_FirstFrame(benchmark::State& state)
{
    FirstFrame(state, true, "first frame");
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_FirstFrameWithoutRect(benchmark::State& state)
{
    FirstFrame(state, false, "first frame, no rect");
}
BENCHMARK(BM_FirstFrameWithoutRect)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Refresh(benchmark::State& state)
{
    TestHost::Host host;
    D::Headless::ClearRecords();
    CInstance instance(host);
    if (!instance.IsMade() || !instance.GetRect() || !instance.Open() || instance.PumpUntilPainted() == 0)
    {
        state.SkipWithError(instance.IsMade() ? "the editor did not open and paint"
                                              : instance.Error().c_str());
        return;
    }
    if (instance.MidIndex() < 0)
    {
        state.SkipWithError("the plug-in has no parameter \"Mid\"");
        return;
    }
    // The response panel of the factory skin: (20, 60), 600 x 180.
    const auto curveDigest = [&instance] { return instance.Digest(20, 60, 600, 180); };
    uint64_t previous = curveDigest();
    int moved = 0;
    int unsettled = 0;
    int step = 0;
    for (auto _ : state)
    {
        // Mid swings between +12 dB and -12 dB of -40 .. 40 dB.
        instance.SetParameter(instance.MidIndex(), (step++ % 2) == 0 ? 0.65f : 0.35f);
        instance.ProcessPublication();
        std::this_thread::sleep_for(kRefreshWait);

        const Clock::time_point start = Clock::now();
        PumpOnce();
        const Clock::duration elapsed = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        Keep("refresh", Milliseconds(elapsed));

        D::CWindow* window = instance.Window();
        if (window == nullptr || window->NeedsDisplay())
            ++unsettled;
        const uint64_t digest = curveDigest();
        moved += digest != previous ? 1 : 0;
        previous = digest;
    }
    // Every refresh should have moved the curve and left nothing to paint.
    state.counters["curve_moved"] = moved;
    state.counters["left_dirty"] = unsettled;
    NoMessageBox(state);
    CloseAllWindows();
}
BENCHMARK(BM_Refresh)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_ProgramChangeWhileIdled(benchmark::State& state)
{
    const auto period = std::chrono::milliseconds(state.range(0));
    TestHost::Host host;
    host.SetAnswer(audioMasterGetCurrentProcessLevel, intptr_t{kVstProcessLevelOffline});
    D::Headless::ClearRecords();
    CInstance instance(host);
    if (!instance.IsMade() || !instance.GetRect() || !instance.Open() || instance.PumpUntilPainted() == 0)
    {
        state.SkipWithError(instance.IsMade() ? "the editor did not open and paint"
                                              : instance.Error().c_str());
        return;
    }
    TestHost::Effect& effect = instance.Effect();
    double worstMs = 0.0;
    int longChanges = 0;
    int changes = 0;
    for (auto _ : state)
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> ended{false};
        std::thread changer([&] {
            int program = 0;
            while (!stop.load())
            {
                const Clock::time_point start = Clock::now();
                effect.SetProgram(program = 1 - program);
                const double ms = Milliseconds(Clock::now() - start);
                worstMs = std::max(worstMs, ms);
                longChanges += ms > 2.0 ? 1 : 0;
                ++changes;
            }
            ended = true;
        });
        // Idled until the changer has ended: its last change may wait for
        // the next idle.
        const Clock::time_point start = Clock::now();
        while (!ended.load())
        {
            if (Clock::now() - start >= std::chrono::seconds(3))
                stop = true;
            effect.Dispatch(effEditIdle);
            std::this_thread::sleep_for(period);
        }
        changer.join();
    }
    Keep("wait, " + std::to_string(state.range(0)) + " ms idles", worstMs);
    state.counters["worst_ms"] = worstMs;
    state.counters["over_2ms"] = longChanges;
    state.counters["changes"] = changes;
}
BENCHMARK(BM_ProgramChangeWhileIdled)->Arg(5)->Arg(35)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// The median of a figure, or -1 when it was not measured.
double Median(const char* name)
{
    auto found = Figures().find(name);
    if (found == Figures().end() || found->second.empty())
        return -1.0;
    std::vector<double> values = found->second;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double Max(const char* name)
{
    auto found = Figures().find(name);
    if (found == Figures().end() || found->second.empty())
        return -1.0;
    return *std::max_element(found->second.begin(), found->second.end());
}

void PrintSummary()
{
    std::printf("\nBrannelEQ" BRANNELEQ_PRODUCT
                ", factory skin, headless back end (median, max over runs)\n");
    struct SRow
    {
        const char* name;
        const char* unit;
        const char* target;
    };
    const SRow rows[] = {
        {"skin build", "ms", "target < 30 ms (effEditGetRect: skin window, parse, widgets)"},
        {"skin build, cached", "ms", "target < 30 ms (the same, images from another open editor)"},
        {"skin reload", "ms", "target < 30 ms (parse and build alone, into a built editor)"},
        {"first frame", "ms", "target < 100 ms (effEditOpen to painted)"},
        {"first frame, no rect", "ms", "target < 100 ms (effEditOpen with the build)"},
        {"cold open", "ms", "(first editor of the process: rect, open, painted)"},
        {"refresh", "ms", "target well under 50 ms (one 20 Hz period)"},
        {"first rss", "MB", "target < 10 MB (first editor, process caches included)"},
        {"first rss, files", "MB", "(of which mapped from files: libraries, font caches)"},
        {"first heap", "MB", "target < 10 MB"},
        {"next rss", "MB", "target < 10 MB (each further editor)"},
        {"next heap", "MB", "target < 10 MB"},
        {"wait, 5 ms idles", "ms", "target about one idle period (worst program change, 1 s bound)"},
        {"wait, 35 ms idles", "ms", "target about one idle period"},
        {"wait, 100 ms idles", "ms", "target about one idle period"},
    };
    for (const SRow& row : rows)
        if (Figures().count(row.name) != 0)
            std::printf("  %-22s %8.2f %-2s  max %8.2f   %s\n", row.name, Median(row.name), row.unit,
                        Max(row.name), row.target);
}

} // namespace

int main(int argc, char** argv)
{
    // The editor reads and writes the global settings: a scratch
    // configuration folder keeps the user's own out of the measurement.
    char scratch[] = "/tmp/bench_editor_open.XXXXXX";
    if (mkdtemp(scratch) == nullptr)
    {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", scratch, 1);

    int status = 0;
    if (!D::Headless::Select())
    {
        std::fprintf(stderr, "the headless display back end could not be selected\n");
        status = 1;
    }
    else if (!std::ifstream(FactorySkinPath()).good())
    {
        std::fprintf(stderr, "%s is missing: the data folder link beside the program or the build's skin\n",
                     FactorySkinPath().c_str());
        status = 1;
    }
    else
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            status = 1;
        else
        {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            PrintSummary();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
