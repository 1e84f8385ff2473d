// Data and user folders, computed inside a plug-in-like library that the
// tests copy under several names into temporary folders and load from there.

#include "PluginTestSupport.h"

#include <dlfcn.h>
#include <limits.h>

#include <filesystem>

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"

using namespace ZarvoTest;
using namespace Zarvo::Audio::Plugin;
namespace fs = std::filesystem;

namespace
{

using ProbeFunction = void (*)(char**);

enum EProbePath
{
    kModel,
    kSharedModel,
    kManual,
    kGlobalSettings,
    kDefaultSkin,
    kFactoryPresets,
    kDataFolder,
    kUserFolder,
    kProbePathCount
};

// Loads the library at `path`, asks it for its paths, and unloads it.
std::vector<std::string> ProbeLibrary(const std::string& path)
{
    std::vector<std::string> paths;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    if (handle == nullptr)
        return paths;
    auto probe = reinterpret_cast<ProbeFunction>(dlsym(handle, "ZarvoProbePaths"));
    EXPECT_NE(probe, nullptr) << dlerror();
    if (probe != nullptr)
    {
        char* texts[kProbePathCount] = {};
        probe(texts);
        for (char* text : texts)
            paths.push_back(Take(text));
    }
    dlclose(handle);
    return paths;
}

// A copy of the probe library at `path` (its folders made first).
void PlaceLibrary(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(ZARVO_DATA_PATHS_PROBE, path, fs::copy_options::overwrite_existing);
}

std::string ExecutablePath()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// A temporary folder with a configuration folder (not yet made) and a home
// folder that the environment points to while the test runs.
class DataPaths : public ::testing::Test
{
protected:
    CTemporaryFolder m_root;
    const std::string m_config = m_root / "config";
    const std::string m_makerFolder = m_config + "/Ostrel Audio";
    CEnvironmentVariable m_configHome{"XDG_CONFIG_HOME", m_config.c_str()};
    CEnvironmentVariable m_home{"HOME", (m_root / "home").c_str()};
};

} // namespace

TEST_F(DataPaths, TheDataFolderIsBesideTheLibraryAndNamedAfterItsFileWithoutExtension)
{
    struct SCase
    {
        const char* folder;
        const char* file;
        const char* dataFolder;
        const char* userFolder;
    };
    const SCase cases[] = {
        {"plain", "X.so", "X data", "X"},
        // A file without extension keeps its whole name.
        {"plain", "X", "X data", "X"},
        // A dot in a folder name changes nothing.
        {"with.dot", "X", "X data", "X"},
        {"with.dot/in.both", "Y.Stereo.so", "Y.Stereo data", "Y.Stereo"},
    };
    for (const SCase& c : cases)
    {
        const std::string folder = m_root / (std::string("lib/") + c.folder);
        const std::string library = folder + "/" + c.file;
        PlaceLibrary(library);
        const std::vector<std::string> paths = ProbeLibrary(library);
        ASSERT_EQ(paths.size(), static_cast<size_t>(kProbePathCount)) << library;

        const std::string data = folder + "/" + c.dataFolder;
        const std::string user = m_makerFolder + "/" + c.userFolder;
        EXPECT_EQ(paths[kDataFolder], data) << library;
        EXPECT_EQ(paths[kUserFolder], user) << library;
        EXPECT_EQ(paths[kModel], data + "/Model/model.model") << library;
        EXPECT_EQ(paths[kSharedModel], data + "/Model/shared.model") << library;
        EXPECT_EQ(paths[kManual], data + "/manual.pdf") << library;
        EXPECT_EQ(paths[kDefaultSkin], data + "/Skins/default.xml") << library;
        EXPECT_EQ(paths[kFactoryPresets], data + "/Presets/factory.presets") << library;
        EXPECT_EQ(paths[kGlobalSettings], user + "/global.pref") << library;
        EXPECT_TRUE(IsFolder(user)) << library;
        // The data folder is expected to ship with the plug-in: never made.
        EXPECT_FALSE(fs::exists(data)) << library;
        // No settings file is written by computing the paths.
        EXPECT_FALSE(fs::exists(user + "/global.pref")) << library;
    }
}

TEST_F(DataPaths, TheUserFoldersAreMadePrivateAndExistingFoldersKeepTheirMode)
{
    const std::string first = m_root / "lib/First.so";
    PlaceLibrary(first);
    ProbeLibrary(first);
    EXPECT_EQ(ModeOf(m_config), 0700);
    EXPECT_EQ(ModeOf(m_makerFolder), 0700);
    EXPECT_EQ(ModeOf(m_makerFolder + "/First"), 0700);

    // Folders that exist are left as they are.
    ASSERT_EQ(chmod(m_config.c_str(), 0755), 0);
    ASSERT_EQ(chmod(m_makerFolder.c_str(), 0750), 0);
    ASSERT_EQ(chmod((m_makerFolder + "/First").c_str(), 0711), 0);
    const std::string second = m_root / "lib/Second.so";
    PlaceLibrary(second);
    ProbeLibrary(second);
    ProbeLibrary(first);
    EXPECT_EQ(ModeOf(m_config), 0755);
    EXPECT_EQ(ModeOf(m_makerFolder), 0750);
    EXPECT_EQ(ModeOf(m_makerFolder + "/First"), 0711);
    EXPECT_EQ(ModeOf(m_makerFolder + "/Second"), 0700);
}

TEST_F(DataPaths, ALibraryLoadedThroughALinkFindsItsDataBesideTheTargetWhenTheLinkHasNone)
{
    const std::string target = m_root / "store/Real.so";
    PlaceLibrary(target);
    fs::create_directories(m_root / "store/Real data");
    const std::string link = m_root / "plugins/Linked.so";
    fs::create_directories(m_root / "plugins");
    fs::create_symlink(target, link);

    std::vector<std::string> paths = ProbeLibrary(link);
    ASSERT_EQ(paths.size(), static_cast<size_t>(kProbePathCount));
    EXPECT_EQ(paths[kDataFolder], m_root / "store/Real data");
    EXPECT_EQ(paths[kDefaultSkin], m_root / "store/Real data/Skins/default.xml");
    // The user folder follows the name the host used.
    EXPECT_EQ(paths[kUserFolder], m_makerFolder + "/Linked");

    // Data beside the link comes first.
    fs::create_directories(m_root / "plugins/Linked data");
    paths = ProbeLibrary(link);
    ASSERT_EQ(paths.size(), static_cast<size_t>(kProbePathCount));
    EXPECT_EQ(paths[kDataFolder], m_root / "plugins/Linked data");
}

TEST_F(DataPaths, AUserFolderIsMadeWithEveryMissingParentOrAnsweredAsComputed)
{
    // A fresh configuration tree: every folder on the way is made.
    const std::string library = m_root / "lib/X.so";
    PlaceLibrary(library);
    {
        CEnvironmentVariable configHome("XDG_CONFIG_HOME", (m_root / "fresh/home/.config").c_str());
        const std::vector<std::string> paths = ProbeLibrary(library);
        ASSERT_EQ(paths.size(), static_cast<size_t>(kProbePathCount));
        EXPECT_EQ(paths[kUserFolder], m_root / "fresh/home/.config/Ostrel Audio/X");
        EXPECT_TRUE(fs::is_directory(m_root / "fresh/home/.config/Ostrel Audio/X"));
        EXPECT_EQ(ModeOf(m_root / "fresh/home"), 0700);
    }

    // A folder that cannot be made (a file stands where a parent should
    // be): the path is answered as computed, and the first save into it
    // fails.
    WriteFile(m_root / "blocked", "a file");
    CEnvironmentVariable configHome("XDG_CONFIG_HOME", (m_root / "blocked/config").c_str());
    const std::vector<std::string> paths = ProbeLibrary(library);
    ASSERT_EQ(paths.size(), static_cast<size_t>(kProbePathCount));
    EXPECT_EQ(paths[kUserFolder], m_root / "blocked/config/Ostrel Audio/X");
    EXPECT_TRUE(fs::is_regular_file(m_root / "blocked"));

    // No preferences folder at all: no path, nothing made relative to the
    // current folder.
    char* path = reinterpret_cast<char*>(1);
    MakeFolderPath(nullptr, kMakerFolderName, "X", path);
    EXPECT_EQ(path, nullptr);
}

TEST_F(DataPaths, InAProgramThatLinksTheFrameworkTheProgramIsTheModule)
{
    const std::string program = ExecutablePath();
    ASSERT_FALSE(program.empty());
    char* data = nullptr;
    GetPluginDataPath(data);
    EXPECT_EQ(Take(data), program + " data");

    char* user = nullptr;
    GetPluginUserPath(kMakerFolderName, user);
    EXPECT_EQ(Take(user), m_makerFolder + "/" + program.substr(program.rfind('/') + 1));
}

TEST_F(DataPaths, MakeFolderPathJoinsWithSlashesAndCreatesEachFolder)
{
    char* path = nullptr;
    MakeFolderPath((m_root.Path() + "/").c_str(), "a b", "c.d", path);
    EXPECT_EQ(Take(path), m_root / "a b/c.d");
    EXPECT_EQ(ModeOf(m_root / "a b"), 0700);
    EXPECT_EQ(ModeOf(m_root / "a b/c.d"), 0700);
}
