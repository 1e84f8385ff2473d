#include "Platform/Module/ModuleLocation.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Platform
{

namespace
{

char* CopyText(const char* text, size_t length)
{
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

struct CFileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

// The file of the mapping that contains `address`, as /proc/self/maps names
// it (an absolute path), or null when no file mapping contains it.
char* FindMappedFile(const void* address)
{
    std::unique_ptr<FILE, CFileCloser> maps(std::fopen("/proc/self/maps", "re"));
    if (!maps)
        return nullptr;

    const uintptr_t target = reinterpret_cast<uintptr_t>(address);
    char* raw = nullptr;
    size_t size = 0;
    ssize_t length;
    char* found = nullptr;
    // Lines read "start-end perms offset dev inode   path"; the path, when
    // there is one, runs to the end of the line.
    while (found == nullptr && (length = getline(&raw, &size, maps.get())) > 0)
    {
        uintptr_t start = 0;
        uintptr_t end = 0;
        int pathOffset = -1;
        if (std::sscanf(raw, "%" SCNxPTR "-%" SCNxPTR " %*s %*s %*s %*s %n", &start, &end, &pathOffset) < 2 ||
            pathOffset < 0 || target < start || target >= end)
            continue;
        size_t pathLength = static_cast<size_t>(length) - static_cast<size_t>(pathOffset);
        const char* pathText = raw + pathOffset;
        while (pathLength > 0 && pathText[pathLength - 1] == '\n')
            --pathLength;
        if (pathLength > 0 && pathText[0] == '/')
            found = CopyText(pathText, pathLength);
        else
            break; // the address lies in a mapping without a file
    }
    std::free(raw);
    return found;
}

} // namespace

bool FindModule(const void* address, const void** base, char** path)
{
    Dl_info info;
    if (dladdr(address, &info) == 0)
        return false;
    if (base != nullptr)
        *base = info.dli_fbase;
    if (path == nullptr)
        return true;

    const char* name = info.dli_fname;
    if (name != nullptr && name[0] == '/')
    {
        *path = CopyText(name, std::strlen(name));
        return true;
    }
    // A relative name must not be joined with the current folder, which the
    // host may have changed since the module was loaded.
    *path = FindMappedFile(info.dli_fbase);
    if (*path == nullptr && name != nullptr && name[0] != '\0')
        *path = CopyText(name, std::strlen(name));
    return true;
}

char* GetExecutablePath()
{
    // readlink truncates silently: retry with more room until the link fits.
    for (size_t size = 256; size <= (1u << 20); size *= 2)
    {
        std::unique_ptr<char[]> buffer(new char[size]);
        ssize_t length = readlink("/proc/self/exe", buffer.get(), size);
        if (length < 0)
            return nullptr;
        if (static_cast<size_t>(length) < size)
            return CopyText(buffer.get(), static_cast<size_t>(length));
    }
    return nullptr;
}

} // namespace Platform
