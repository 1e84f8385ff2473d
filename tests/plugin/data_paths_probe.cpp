// A small plug-in-like library for the folder tests: it links the plug-in
// core and reports the paths that the core computes inside it.

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Core/CharString.h"

using namespace Zarvo::Audio::Plugin;

// Fills `paths` with eight new[] texts (null for none): the six paths of a
// paths object made now, in the order of IAudioPluginDataPath, then the
// data folder and the user folder.
extern "C" __attribute__((visibility("default"))) void ZarvoProbePaths(char** paths)
{
    const CAudioPluginDllFilePaths filePaths;
    paths[0] = Zarvo::Core::CCharString(filePaths.GetModelPath()).Duplicate();
    paths[1] = Zarvo::Core::CCharString(filePaths.GetSharedModelPath()).Duplicate();
    paths[2] = Zarvo::Core::CCharString(filePaths.GetManualPath()).Duplicate();
    paths[3] = Zarvo::Core::CCharString(filePaths.GetGlobalSettingsPath()).Duplicate();
    paths[4] = Zarvo::Core::CCharString(filePaths.GetDefaultSkinPath()).Duplicate();
    paths[5] = Zarvo::Core::CCharString(filePaths.GetFactoryPresetsPath()).Duplicate();
    GetPluginDataPath(paths[6]);
    GetPluginUserPath(kMakerFolderName, paths[7]);
}
