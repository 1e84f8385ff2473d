// The product hooks of the mono build of the equaliser.

#include "ZarvoExt/VSTPlugin/ProductHooks.h"

#include "BrannelEQ/BrannelEQ.h"
#include "BrannelEQ/Hooks/ProductInfo.h"
#include "Zarvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"

namespace
{

// Built when the library loads and kept until it is unloaded.
const Zarvo::DataModel::Objects::CProductInfo g_productInfo("Ostrel's Brannel EQ (Mono)", BRANNELEQ_VERSION,
                                                            BRANNELEQ_COPYRIGHT, BRANNELEQ_WEB_ADDRESS);

} // namespace

namespace Product
{

bool CanCreatePlugin()
{
    return true;
}

int32_t GetUniqueID()
{
    return 0x38313136; // '8116'
}

Zarvo::Audio::DSP::IFilter* CreateFilter()
{
    return new PluginsFilters::CBrannelEQ();
}

Zarvo::Audio::Plugin::IPluginGUI* CreateGUI()
{
    return new Zarvo::Audio::Plugin::CAudioPluginSkinGUI(
        Zarvo::Core::C2DSize(BRANNELEQ_EDITOR_WIDTH, BRANNELEQ_EDITOR_HEIGHT));
}

const Zarvo::DataModel::Objects::IConstProductInfo* GetProductInfo()
{
    return &g_productInfo;
}

double GetDefaultOutputRefreshRate()
{
    return 20.0;
}

} // namespace Product
