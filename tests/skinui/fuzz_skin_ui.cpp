// Skin files as the editor builds them: the bytes of an input, written as a
// skin file, loaded by a skin window (every user-interface element
// registered, as in the plug-in's editor) inside an isolation widget in a
// shown window of the headless back end, and the window drawn once into its
// picture. Pictures the skin names are found beside the skin file, where a
// few small PNG files are written once at start-up (SkinFuzzSupport.h).

#include "SkinFuzzSupport.h"

// fontconfig loses a few allocations of its own while it scans font files
// (a skin may load one); they are not the skin builder's.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libOSMesa.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkinFuzz::WarmUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SkinFuzz::SSetting& setting = SkinFuzz::Setting();
    if (!ZarvoFuzz::WriteBytes(setting.skinPath, data, size))
        return 0;
    SkinFuzz::BuildAndDraw(setting);
    return 0;
}
