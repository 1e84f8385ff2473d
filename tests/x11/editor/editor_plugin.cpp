// The test plug-in of the x11 tests: the equaliser with the test editor, as a
// library that a host loads. Besides VSTPluginMain it exports a few probes
// that let the tests look inside the editor (its text, whether its display
// connection is open) and change its size as a skin would.

#include <cxxabi.h>

#include <cstring>
#include <map>
#include <mutex>

#include "BrannelEQ/BrannelEQ.h"
#include "Platform/Display/X11/X11.h"
#include "Platform/VST2/AEffect.h"
#include "TestEditor.h"
#include "Zarvo/Audio/DSP/DSPRegistrations.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"
#include "Zarvo/Audio/Plugin/PluginRegistrations.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Runtime/Registrations.h"
#include "ZarvoExt/VSTPlugin/VSTPlug.h"

namespace
{

const Zarvo::DataModel::Objects::CProductInfo g_productInfo("Zarvo Editor Test", "1.0", "Test plug-in",
                                                            "https://example.invalid/");

// The editors of the effects made, by effect record; an effect's editor lives
// as long as the effect.
std::map<const AEffect*, TestEditor::CEditor*>& Editors()
{
    static std::map<const AEffect*, TestEditor::CEditor*> editors;
    return editors;
}

TestEditor::CEditor* EditorOf(const AEffect* effect)
{
    auto it = Editors().find(effect);
    return it != Editors().end() ? it->second : nullptr;
}

// The effects' own dispatcher, behind ours.
intptr_t (*g_dispatcher)(AEffect*, int32_t, int32_t, intptr_t, void*, float) = nullptr;
// Whether the host called an editor entry point (which chooses the display
// layer's back end).
bool g_editorCalled = false;

// Forgets the editor when the host closes the effect.
intptr_t Dispatch(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (opcode == effClose)
        Editors().erase(effect);
    const intptr_t answer = g_dispatcher(effect, opcode, index, value, ptr, opt);
    if (opcode == effEditGetRect || opcode == effEditOpen || opcode == effEditClose || opcode == effEditIdle)
        g_editorCalled = true;
    return answer;
}

} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    try
    {
        if (audioMaster == nullptr || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        Zarvo::Runtime::RegisterFoundationClasses();
        Zarvo::Math::RegisterMathClasses();
        Zarvo::Audio::DSP::RegisterDSPClasses();
        Zarvo::Audio::Plugin::RegisterPluginClasses();
        auto* editor = new TestEditor::CEditor();
        ZarvoExt::VSTPlugin::CVSTPlug* effect = ZarvoExt::VSTPlugin::CreatePlugin(
            audioMaster, 0x7a58746b /* 'zXtk' */,
            new Zarvo::Audio::DSP::TStereoFromMonoFilter<PluginsFilters::CBrannelEQ>(), editor, nullptr,
            &g_productInfo, 20.0);
        if (effect == nullptr)
            return nullptr;
        AEffect* record = effect->getAeffect();
        g_dispatcher = record->dispatcher;
        record->dispatcher = &Dispatch;
        Editors()[record] = editor;
        return record;
    }
    catch (abi::__forced_unwind&)
    {
        throw;
    }
    catch (...)
    {
        return nullptr;
    }
}

// The text in the editor's text box, copied into the buffer (cut to its
// size); false for an unknown effect.
extern "C" __attribute__((visibility("default"))) bool ZarvoTestEditorText(const AEffect* effect, char* buffer,
                                                                           int size)
{
    TestEditor::CEditor* editor = EditorOf(effect);
    if (editor == nullptr || buffer == nullptr || size < 1)
        return false;
    std::strncpy(buffer, editor->GetText(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = '\0';
    return true;
}

// Gives the editor another size, as a skin that changes its size does.
extern "C" __attribute__((visibility("default"))) bool ZarvoTestEditorSetSize(const AEffect* effect, int width,
                                                                              int height)
{
    TestEditor::CEditor* editor = EditorOf(effect);
    if (editor == nullptr)
        return false;
    editor->SetRect(0, 0, width, height);
    return true;
}

// The item last chosen in the editor's pop-up menu, -1 for none.
extern "C" __attribute__((visibility("default"))) int ZarvoTestEditorMenuChoice(const AEffect* effect)
{
    TestEditor::CEditor* editor = EditorOf(effect);
    return editor != nullptr ? editor->GetLastMenuChoice() : -1;
}

// Whether the plug-in's display layer holds a connection to the X server.
// False before the host called the editor: asking the layer would otherwise
// fix its back end before the editor chose it.
extern "C" __attribute__((visibility("default"))) bool ZarvoTestEditorIsConnected()
{
    return g_editorCalled && Platform::Display::X11::IsConnected();
}
