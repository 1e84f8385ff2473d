// The user's preferences folder: the XDG configuration folder, the home
// folder's ".config", or the password entry's, never a relative path.

#include "PluginTestSupport.h"

#include <pwd.h>

#include "Platform/UserFolder/PreferencesFolder.h"

using namespace ZarvoTest;
using Platform::GUI::Native::ChoosePreferencesFolder;
using Platform::GUI::Native::GetPreferencesFolder;

namespace
{

struct SChoiceCase
{
    const char* configHome;
    const char* home;
    const char* passwordHome;
    const char* expected; // null: no folder
};

std::string Show(const char* text)
{
    return text != nullptr ? std::string("\"") + text + "\"" : std::string("null");
}

std::string PasswordHome()
{
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

} // namespace

TEST(PreferencesFolder, ChoosesTheFirstAbsoluteCandidateInConventionOrder)
{
    const SChoiceCase cases[] = {
        // An absolute XDG folder is used as it is.
        {"/cfg", "/home/u", "/pw", "/cfg"},
        {"/cfg/", nullptr, nullptr, "/cfg/"},
        // A relative or empty one is ignored for the home folder's .config.
        {"cfg", "/home/u", "/pw", "/home/u/.config"},
        {"", "/home/u", "/pw", "/home/u/.config"},
        {nullptr, "/home/u", "/pw", "/home/u/.config"},
        {nullptr, "/home/u/", nullptr, "/home/u/.config"},
        {nullptr, "/", nullptr, "/.config"},
        // Without a usable HOME, the password entry's home.
        {nullptr, nullptr, "/pw", "/pw/.config"},
        {"", "", "/pw", "/pw/.config"},
        {"x", "home/u", "/pw", "/pw/.config"},
        // With none of these, no folder at all.
        {nullptr, nullptr, nullptr, nullptr},
        {"", "", "", nullptr},
        {"cfg", "home", "pw", nullptr},
    };
    for (const SChoiceCase& c : cases)
    {
        const std::string chosen = Take(ChoosePreferencesFolder(c.configHome, c.home, c.passwordHome));
        EXPECT_EQ(chosen, c.expected != nullptr ? c.expected : "<null>")
            << "XDG_CONFIG_HOME " << Show(c.configHome) << ", HOME " << Show(c.home) << ", password home "
            << Show(c.passwordHome);
    }
}

TEST(PreferencesFolder, ReadsTheEnvironmentAndFallsBackToThePasswordEntry)
{
    CTemporaryFolder folder;
    {
        CEnvironmentVariable config("XDG_CONFIG_HOME", (folder / "config").c_str());
        CEnvironmentVariable home("HOME", "/somewhere/else");
        char* found = reinterpret_cast<char*>(1);
        GetPreferencesFolder(found);
        EXPECT_EQ(Take(found), folder / "config");
    }
    {
        CEnvironmentVariable config("XDG_CONFIG_HOME", "relative/config");
        CEnvironmentVariable home("HOME", folder.Path().c_str());
        char* found = nullptr;
        GetPreferencesFolder(found);
        EXPECT_EQ(Take(found), folder / ".config");
    }
    {
        CEnvironmentVariable config("XDG_CONFIG_HOME", nullptr);
        CEnvironmentVariable home("HOME", nullptr);
        const std::string passwordHome = PasswordHome();
        char* found = nullptr;
        GetPreferencesFolder(found);
        if (passwordHome.empty() || passwordHome[0] != '/')
            EXPECT_EQ(Take(found), "<null>");
        else
            EXPECT_EQ(Take(found), Take(ChoosePreferencesFolder(nullptr, nullptr, passwordHome.c_str())));
    }
    // Nothing was created on the way.
    EXPECT_FALSE(IsFolder(folder / "config"));
    EXPECT_FALSE(IsFolder(folder / ".config"));
}
