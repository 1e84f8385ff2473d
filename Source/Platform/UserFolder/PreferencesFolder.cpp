#include "Platform/UserFolder/PreferencesFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Platform
{
namespace GUI
{
namespace Native
{

namespace
{

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// The ".config" folder inside `home`, without doubling a final '/'.
const char* ConfigSuffix(const char* home)
{
    return home[std::strlen(home) - 1] == '/' ? ".config" : "/.config";
}

// A new[] text of `first` followed by `second` (which may be null).
char* Concatenate(const char* first, const char* second)
{
    const size_t firstLength = std::strlen(first);
    const size_t secondLength = second != nullptr ? std::strlen(second) : 0;
    char* text = new char[firstLength + secondLength + 1];
    std::memcpy(text, first, firstLength);
    if (secondLength > 0)
        std::memcpy(text + firstLength, second, secondLength);
    text[firstLength + secondLength] = '\0';
    return text;
}

// The home folder of the password entry of the real user, as a new[] text,
// or null when the entry cannot be read.
char* GetPasswordHome()
{
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    size_t size = suggested > 0 ? static_cast<size_t>(suggested) : 1024;
    for (; size <= (1u << 20); size *= 2)
    {
        std::unique_ptr<char[]> buffer(new char[size]);
        passwd entry;
        passwd* found = nullptr;
        const int error = getpwuid_r(getuid(), &entry, buffer.get(), size, &found);
        if (error == ERANGE)
            continue;
        if (error != 0 || found == nullptr || found->pw_dir == nullptr)
            return nullptr;
        return Concatenate(found->pw_dir, nullptr);
    }
    return nullptr;
}

} // namespace

char* ChoosePreferencesFolder(const char* configHome, const char* home, const char* passwordHome)
{
    if (IsAbsolute(configHome))
        return Concatenate(configHome, nullptr);
    if (IsAbsolute(home))
        return Concatenate(home, ConfigSuffix(home));
    if (IsAbsolute(passwordHome))
        return Concatenate(passwordHome, ConfigSuffix(passwordHome));
    return nullptr;
}

void GetPreferencesFolder(char*& folder)
{
    folder = nullptr;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The password entry is read only when the environment names no folder.
    if (IsAbsolute(configHome) || IsAbsolute(home))
    {
        folder = ChoosePreferencesFolder(configHome, home, nullptr);
        return;
    }
    std::unique_ptr<char[]> passwordHome(GetPasswordHome());
    folder = ChoosePreferencesFolder(nullptr, nullptr, passwordHome.get());
}

} // namespace Native
} // namespace GUI
} // namespace Platform
