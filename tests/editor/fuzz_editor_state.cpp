// State bytes applied to the stereo plug-in while its editor is open on the
// headless back end: the plug-in made in process through its entry point as
// a host makes it, the factory skin in its data folder, the editor opened
// into a host window, then the rest of an input applied as the first byte
// says (bits 0 and 1: 0 a program chunk, 1 a bank chunk, 2 a preset file
// chosen in the editor's "Load Preset" dialog, 3 a program chunk and then
// the same bytes as a preset file). The editor then idles and its window is
// drawn once; the instance afterwards still answers sanely (its program in
// range, its parameters in 0..1, its own state taken back) and closes with
// its editor. File dialogs are answered by the headless back end (the
// preset file, then cancel for any skin file the editor asks for), message
// boxes only recorded; the user's folder is the scratch folder.

#include "FuzzSupport.h"

#include "TestHost/Host.h"

#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/Window.h"
#include "Zarvo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "ZarvoExt/VSTPlugin/VSTPlug.h"
#include "ZarvoExt/VSTPlugin/VSTPlugEditor.h"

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

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

namespace D = Platform::Display;
using Zarvo::Audio::Plugin::CAudioPluginSkinGUI;

// fontconfig loses a few allocations of its own while it scans font files
// (a preset's skin may load one); they are not the editor's.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libOSMesa.so\n";
}

namespace
{

enum EApply
{
    kProgramChunk = 0,
    kBankChunk = 1,
    kPresetFile = 2,
    kProgramChunkThenPresetFile = 3,
};

TestHost::Host& FuzzHost()
{
    static TestHost::Host host;
    return host;
}

ZarvoExt::VSTPlugin::CVSTPlug& Plug(TestHost::Effect& effect)
{
    return *static_cast<ZarvoExt::VSTPlugin::CVSTPlug*>(static_cast<AudioEffect*>(effect.Record()->object));
}

void Pump(int turns)
{
    for (int i = 0; i < turns; ++i)
        D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault);
}

// A new instance with its editor open in a host window; null when the
// editor did not open.
std::unique_ptr<TestHost::Effect> OpenInstance()
{
    std::string error;
    std::unique_ptr<TestHost::Effect> effect = FuzzHost().Create(&VSTPluginMain, error);
    ZARVO_FUZZ_CHECK(effect != nullptr, "an instance is made");
    ERect* rect = nullptr;
    ZARVO_FUZZ_CHECK(effect->Dispatch(effEditGetRect, 0, 0, &rect) == 1 && rect != nullptr,
                     "the editor has a size");
    ZARVO_FUZZ_CHECK(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x5a5a})) == 1,
                     "the editor opens");
    Pump(2);
    return effect;
}

// The editor idles and its window is drawn.
void IdleAndDraw(TestHost::Effect& effect)
{
    effect.Dispatch(effEditIdle);
    Pump(3);
    auto* adapter = static_cast<ZarvoExt::VSTPlugin::VSTPlugEditor*>(Plug(effect).getEditor());
    D::CWindow* window = adapter != nullptr ? adapter->GetWindow() : nullptr;
    if (window != nullptr)
    {
        window->DisplayIfNeeded();
        (void)D::Headless::GetPixel(window, 10, 10);
    }
}

void CloseInstance(std::unique_ptr<TestHost::Effect> effect)
{
    effect->Dispatch(effEditClose);
    effect->Close();
    effect.reset();
    for (D::CWindow* window : D::CWindow::GetAll())
        window->Close();
    Pump(1);
    D::Headless::ClearRecords();
}

const std::string& PresetPath()
{
    static const std::string path = ZarvoFuzz::CScratchFolder::Path() + "/input.preset";
    return path;
}

void LoadPresetFile(TestHost::Effect& effect, const std::uint8_t* data, std::size_t size)
{
    if (!ZarvoFuzz::WriteBytes(PresetPath(), data, size))
        return;
    auto* editor = dynamic_cast<CAudioPluginSkinGUI*>(Plug(effect).GetInternals().GetGUI());
    ZARVO_FUZZ_CHECK(editor != nullptr, "the plug-in has a skin editor");
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(PresetPath().c_str());
    // A preset whose skin does not load makes the editor ask for another
    // one: cancelled.
    for (int i = 0; i < 4; ++i)
        D::Headless::QueueFileDialogAnswer(nullptr);
    editor->LoadPresetFile();
    ZARVO_FUZZ_CHECK(D::Headless::GetFileDialogRequests().size() <= 5,
                     "the editor stops asking for a skin once the user cancels");
}

} // namespace

// The display layer, the plug-in's process-wide settings and caches and
// GLib's type system are set up before the run, by one instance whose
// editor opens and closes: what they keep for the process is not a leak of
// an input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
#ifdef ZARVO_FUZZ_HAS_LSAN
    __lsan::ScopedDisabler setting;
#endif
    unsetenv("DISPLAY");
    setenv("XDG_CONFIG_HOME", ZarvoFuzz::CScratchFolder::Path().c_str(), 1);
    ZARVO_FUZZ_CHECK(D::Headless::Select(), "the headless back end is the display layer's");
    std::unique_ptr<TestHost::Effect> effect = OpenInstance();
    IdleAndDraw(*effect);
    CloseInstance(std::move(effect));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int apply = data[0] & 3;
    const std::vector<char> bytes(data + 1, data + size);
    std::unique_ptr<TestHost::Effect> effect = OpenInstance();

    if (apply == kProgramChunk || apply == kBankChunk || apply == kProgramChunkThenPresetFile)
    {
        const intptr_t answer = effect->SetChunk(bytes, apply != kBankChunk);
        ZARVO_FUZZ_CHECK(answer == 0 || answer == 1, "setChunk answers 0 or 1");
        Pump(2);
    }
    if (apply == kPresetFile || apply == kProgramChunkThenPresetFile)
        LoadPresetFile(*effect, data + 1, size - 1);
    IdleAndDraw(*effect);

    const int32_t program = effect->Program();
    ZARVO_FUZZ_CHECK(program >= 0 && program < effect->ProgramCount(), "the program is in range");
    for (int32_t i = 0; i < effect->ParameterCount(); ++i)
    {
        const float value = effect->GetParameter(i);
        ZARVO_FUZZ_CHECK(value >= 0.0f && value <= 1.0f, "a parameter lies in 0..1");
    }
    std::vector<char> state;
    ZARVO_FUZZ_CHECK(effect->GetChunk(true, state), "the state is written");
    ZARVO_FUZZ_CHECK(effect->SetChunk(state, true) == 1, "the written state is read back");
    IdleAndDraw(*effect);
    CloseInstance(std::move(effect));
    return 0;
}
