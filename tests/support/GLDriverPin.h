#pragma once

// For the OpenGL tests under LeakSanitizer: Mesa unloads its renderer driver
// when the EGL display is released, and whatever the driver still holds in
// its own globals then looks leaked. Keeping the driver loaded for the rest
// of the process leaves those globals readable to the leak checker.

#include "Platform/Display/OpenGL/Context.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace ZarvoTest
{

inline void PinOpenGLDriver()
{
    static bool pinned = false;
    if (pinned)
        return;
    pinned = true;
    // Initialising the display loads the driver.
    auto context = Platform::Display::OpenGL::CContext::Create();
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace ZarvoTest
