// The entry point that a VST 2 host looks up in the plug-in library, and the
// factory that asks the product hooks for the parts of a new effect.

#include <cxxabi.h>

#include "Platform/VST2/AEffect.h"
#include "Zarvo/Audio/DSP/DSPRegistrations.h"
#include "Zarvo/Audio/Plugin/PluginRegistrations.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Runtime/Registrations.h"
#include "ZarvoExt/VSTPlugin/ProductHooks.h"
#include "ZarvoExt/VSTPlugin/VSTPlug.h"

namespace
{

// Every library's creatable classes are registered before the host can
// reach any object of the plug-in. Each registration runs once per library
// however often it is called.
void RegisterClasses()
{
    Zarvo::Runtime::RegisterFoundationClasses();
    Zarvo::Math::RegisterMathClasses();
    Zarvo::Audio::DSP::RegisterDSPClasses();
    Zarvo::Audio::Plugin::RegisterPluginClasses();
}

} // namespace

ZarvoExt::VSTPlugin::CVSTPlug* createEffectInstance(audioMasterCallback audioMaster)
{
    if (!Product::CanCreatePlugin())
        return nullptr;
    const int32_t uniqueID = Product::GetUniqueID();
    Zarvo::Audio::DSP::IFilter* filter = Product::CreateFilter();
    Zarvo::Audio::Plugin::IPluginGUI* gui = Product::CreateGUI();
    const Zarvo::DataModel::Objects::IConstProductInfo* productInfo = Product::GetProductInfo();
    const double refreshRate = Product::GetDefaultOutputRefreshRate();
    return ZarvoExt::VSTPlugin::CreatePlugin(audioMaster, uniqueID, filter, gui, nullptr, productInfo,
                                             refreshRate);
}

// No exception leaves this function: a host that calls it gets an effect or
// null.
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    try
    {
        if (audioMaster == nullptr || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        RegisterClasses();
        ZarvoExt::VSTPlugin::CVSTPlug* effect = createEffectInstance(audioMaster);
        return effect != nullptr ? effect->getAeffect() : nullptr;
    }
    catch (abi::__forced_unwind&)
    {
        throw; // a cancelled thread must finish unwinding
    }
    catch (...)
    {
        return nullptr;
    }
}
