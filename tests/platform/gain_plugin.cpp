// A plug-in library holding the test gain effect, for the test host's tests:
// it exports VSTPluginMain and nothing else.
#include "GainEffect.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback master)
{
    return CreateGainEffect(master);
}
