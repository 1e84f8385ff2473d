#pragma once

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The files that a plug-in reads and writes. Every path is a NUL-terminated
// text, valid as long as the paths object lives; "" when there is none.
class IAudioPluginDataPath
{
public:
    // data folder / "Model" / "model.model"
    virtual const char* GetModelPath() const = 0;
    // data folder / "Model" / "shared.model"
    virtual const char* GetSharedModelPath() const = 0;
    // data folder / "manual.pdf"
    virtual const char* GetManualPath() const = 0;
    // user folder / "global.pref"
    virtual const char* GetGlobalSettingsPath() const = 0;
    // data folder / "Skins" / "default.xml"
    virtual const char* GetDefaultSkinPath() const = 0;
    // data folder / "Presets" / "factory.presets"
    virtual const char* GetFactoryPresetsPath() const = 0;
    virtual ~IAudioPluginDataPath() = default;
};

// The six paths held as strings, all empty when constructed; derived
// classes fill them.
class CAudioPluginFilePathsBase : public IAudioPluginDataPath
{
public:
    CAudioPluginFilePathsBase();
    ~CAudioPluginFilePathsBase() override;

    CAudioPluginFilePathsBase(const CAudioPluginFilePathsBase&) = delete;
    CAudioPluginFilePathsBase& operator=(const CAudioPluginFilePathsBase&) = delete;

    const char* GetModelPath() const override;
    const char* GetSharedModelPath() const override;
    const char* GetManualPath() const override;
    const char* GetGlobalSettingsPath() const override;
    const char* GetDefaultSkinPath() const override;
    const char* GetFactoryPresetsPath() const override;

protected:
    Core::CCharString m_modelPath;
    Core::CCharString m_sharedModelPath;
    Core::CCharString m_manualPath;
    Core::CCharString m_globalSettingsPath;
    Core::CCharString m_defaultSkinPath;
    Core::CCharString m_factoryPresetsPath;
};

// The paths of the library that holds this code: its data folder beside
// the library file, its user folder in the user's preferences folder. The
// user folders are created on the way (see GetPluginUserPath). Without a
// preferences folder the global settings path stays empty, so that no
// settings file is read or written; without a known library file the data
// paths stay empty.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase
{
public:
    CAudioPluginDllFilePaths();
    ~CAudioPluginDllFilePaths() override;
};

// The maker's folder inside the preferences folder.
extern const char kMakerFolderName[];

// The data folder: the folder of the library that holds this code (the
// program when the framework is linked into one), followed by the library
// file's name without its extension and " data". When the host loaded the
// library through a symbolic link and that folder does not exist, the
// folder beside the link's target is taken when it exists. Sets `path` to a
// new[] text that the caller frees (empty when the library file is
// unknown).
void GetPluginDataPath(char*& path);

// The user folder: the user's preferences folder / `makerFolderName` / the
// library file's name (as the host named it) without its extension; each
// of the three folders is created when missing, with any missing folder
// above the preferences folder (mode 0700). Sets `path` to
// a new[] text that the caller frees, or to null when there is no
// preferences folder or no known library file.
void GetPluginUserPath(const char* makerFolderName, char*& path);

// Joins `baseFolder`, `first` and `second` with '/' and creates each folder
// on the way, the base with every missing folder above it (mode 0700;
// existing folders are left as they are). Failures to create are not
// reported here: the path is answered as computed, and the first save into
// it reports its failure. Sets `path` to a new[] text that the caller
// frees, or to null when `baseFolder` is null.
void MakeFolderPath(const char* baseFolder, const char* first, const char* second, char*& path);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
