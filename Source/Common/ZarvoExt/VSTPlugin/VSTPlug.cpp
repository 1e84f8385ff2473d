#include "ZarvoExt/VSTPlugin/VSTPlug.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

AudioEffect* CreatePlugin(audioMasterCallback, int32_t, Zarvo::Audio::DSP::IFilter* filter,
                          Zarvo::Audio::Plugin::IPluginGUI*, Zarvo::Audio::DSP::IConstParamsValues*,
                          const Zarvo::DataModel::Objects::IConstProductInfo*, double)
{
    delete filter;
    return nullptr;
}

} // namespace VSTPlugin
} // namespace ZarvoExt
