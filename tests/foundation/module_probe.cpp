// A small shared library for the module-location tests: it links the
// framework and reports what the framework finds out about its own module.

#include <cstring>

#include "Zarvo/CoreUtilities/ModuleInfo.h"

// The path (new[]) that a CModuleInfo made without a function gives inside
// this library, with its base address and the offset of its file name.
extern "C" __attribute__((visibility("default"))) char* ZarvoProbeModule(const void** base,
                                                                         int* fileNameOffset)
{
    Zarvo::CoreUtilities::CModuleInfo info;
    *base = info.GetBaseAddress();
    *fileNameOffset = static_cast<int>(info.GetFileName() - info.GetPath());
    char* path = new char[std::strlen(info.GetPath()) + 1];
    std::strcpy(path, info.GetPath());
    return path;
}
