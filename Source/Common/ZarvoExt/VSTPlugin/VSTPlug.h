#pragma once

#include "Platform/VST2/AudioEffectX.h"
#include "Zarvo/Audio/DSP/Filter.h"

namespace Zarvo::Audio::Plugin
{
class IPluginGUI;
}

namespace ZarvoExt
{
namespace VSTPlugin
{

AudioEffect* CreatePlugin(audioMasterCallback audioMaster, int32_t uniqueID, Zarvo::Audio::DSP::IFilter* filter,
                          Zarvo::Audio::Plugin::IPluginGUI* gui, Zarvo::Audio::DSP::IConstParamsValues* setupValues,
                          const Zarvo::DataModel::Objects::IConstProductInfo* productInfo, double refreshRate);

} // namespace VSTPlugin
} // namespace ZarvoExt
