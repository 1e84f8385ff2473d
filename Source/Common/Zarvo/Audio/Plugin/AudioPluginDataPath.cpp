#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/UserFolder/PreferencesFolder.h"
#include "Zarvo/CoreUtilities/FilePath.h"
#include "Zarvo/CoreUtilities/ModuleInfo.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using CoreUtilities::CFilePath;

const char kMakerFolderName[] = "Ostrel Audio";

namespace
{

struct CFreeDeleter
{
    void operator()(char* text) const { std::free(text); }
};

// The folder "<name without extension> data" beside the file `modulePath`.
CFilePath DataFolderBeside(const char* modulePath)
{
    const CFilePath module(modulePath);
    std::unique_ptr<char[]> folder(module.GetFolder());
    std::unique_ptr<char[]> name(module.GetFileNameWithoutExtension());
    CFilePath data(folder.get());
    Core::CCharString component(name.get());
    component.Append(" data", true);
    data.Append(component.GetString());
    return data;
}

// `folder` / `first` (/ `second`), or an empty text when `folder` is empty.
Core::CCharString PathIn(const char* folder, const char* first, const char* second = nullptr)
{
    if (folder == nullptr || folder[0] == '\0')
        return Core::CCharString();
    CFilePath path(folder);
    path.Append(first);
    if (second != nullptr)
        path.Append(second);
    return path;
}

} // namespace

CAudioPluginFilePathsBase::CAudioPluginFilePathsBase() = default;

CAudioPluginFilePathsBase::~CAudioPluginFilePathsBase() = default;

const char* CAudioPluginFilePathsBase::GetModelPath() const
{
    return m_modelPath.GetString();
}

const char* CAudioPluginFilePathsBase::GetSharedModelPath() const
{
    return m_sharedModelPath.GetString();
}

const char* CAudioPluginFilePathsBase::GetManualPath() const
{
    return m_manualPath.GetString();
}

const char* CAudioPluginFilePathsBase::GetGlobalSettingsPath() const
{
    return m_globalSettingsPath.GetString();
}

const char* CAudioPluginFilePathsBase::GetDefaultSkinPath() const
{
    return m_defaultSkinPath.GetString();
}

const char* CAudioPluginFilePathsBase::GetFactoryPresetsPath() const
{
    return m_factoryPresetsPath.GetString();
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths()
{
    char* data = nullptr;
    GetPluginDataPath(data);
    std::unique_ptr<char[]> dataFolder(data);
    char* user = nullptr;
    GetPluginUserPath(kMakerFolderName, user);
    std::unique_ptr<char[]> userFolder(user);

    m_modelPath = PathIn(dataFolder.get(), "Model", "model.model");
    m_sharedModelPath = PathIn(dataFolder.get(), "Model", "shared.model");
    m_manualPath = PathIn(dataFolder.get(), "manual.pdf");
    m_defaultSkinPath = PathIn(dataFolder.get(), "Skins", "default.xml");
    m_factoryPresetsPath = PathIn(dataFolder.get(), "Presets", "factory.presets");
    m_globalSettingsPath = PathIn(userFolder.get(), "global.pref");
}

CAudioPluginDllFilePaths::~CAudioPluginDllFilePaths() = default;

void GetPluginDataPath(char*& path)
{
    const CoreUtilities::CModuleInfo module;
    const char* modulePath = module.GetPath();
    if (modulePath[0] == '\0')
    {
        path = Core::CCharString().Duplicate();
        return;
    }

    CFilePath data = DataFolderBeside(modulePath);
    if (!CoreUtilities::FileExists(data.GetString()))
    {
        // A host that loads the library through a symbolic link names the
        // link; the shipped files may lie beside the link's target instead.
        std::unique_ptr<char, CFreeDeleter> target(realpath(modulePath, nullptr));
        if (target != nullptr && std::strcmp(target.get(), modulePath) != 0)
        {
            CFilePath besideTarget = DataFolderBeside(target.get());
            if (CoreUtilities::FileExists(besideTarget.GetString()))
                data = besideTarget;
        }
    }
    path = data.Duplicate();
}

void GetPluginUserPath(const char* makerFolderName, char*& path)
{
    path = nullptr;
    const CoreUtilities::CModuleInfo module;
    const CFilePath modulePath(module.GetPath());
    std::unique_ptr<char[]> name(modulePath.GetFileNameWithoutExtension());
    if (name[0] == '\0')
        return;

    char* preferences = nullptr;
    Platform::GUI::Native::GetPreferencesFolder(preferences);
    std::unique_ptr<char[]> preferencesFolder(preferences);
    if (preferencesFolder == nullptr)
        return;
    MakeFolderPath(preferencesFolder.get(), makerFolderName, name.get(), path);
}

void MakeFolderPath(const char* baseFolder, const char* first, const char* second, char*& path)
{
    path = nullptr;
    if (baseFolder == nullptr)
        return;
    CFilePath folder(baseFolder);
    // The base may not exist yet either (a fresh XDG_CONFIG_HOME tree).
    CoreUtilities::CreateFolders(folder.GetString());
    folder.Append(first);
    CoreUtilities::CreateFolder(folder.GetString());
    folder.Append(second);
    CoreUtilities::CreateFolder(folder.GetString());
    path = folder.Duplicate();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
