// Font files as a skin loads them with LOAD_FONT: the bytes of an input
// become the font file "font.ttf" beside a skin that loads it and draws
// texts with its family, built by a skin window on the headless back end and
// drawn once (SkinFuzzSupport.h). The family is read from the file as
// fontconfig reads it (the first face's first family, "Fuzz Font" when
// there is none), so that the texts ask for the loaded face.
//
// The font loader reads a path once for the process (a skin loaded again
// adds nothing), so each input is a file of its own path, removed after the
// input. fontconfig keeps every file it was given for the process: its
// application fonts are cleared after each input, so that its font set and
// its matching stay as small as one input's (the loader's list of paths
// grows by one path an input).

#include "SkinFuzzSupport.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <unistd.h>

// fontconfig loses a few allocations of its own while it scans font files;
// they are not the font loader's.
// fontconfig's reader of font files copies a name over itself with memcpy
// for some damaged files (the ranges overlap by a byte; the system's memcpy
// copies such small ranges as memmove would). The fault is fontconfig's, in
// its reader of font files (the FcFreeTypeQuery functions), which the target
// reaches both to read the family and through the font loader; errors that
// the checker finds in its interceptors under those functions are not
// reported.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_suppressions()
{
    return "interceptor_via_fun:FcFreeTypeQuery\n"
           "interceptor_via_fun:FcFreeTypeQueryAll\n"
           "interceptor_via_fun:FcFreeTypeQueryFace\n";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libOSMesa.so\n";
}

namespace
{

// The family as XML attribute text: printable ASCII only, escaped.
std::string FamilyOf(const std::string& path)
{
    std::string family = "Fuzz Font";
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (pattern == nullptr)
        return family;
    FcChar8* name = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr)
    {
        std::string text;
        for (const FcChar8* c = name; *c != 0 && text.size() < 64; ++c)
        {
            if (*c == '&')
                text += "&amp;";
            else if (*c == '<')
                text += "&lt;";
            else if (*c == '"')
                text += "&quot;";
            else if (*c >= 0x20 && *c < 0x7F)
                text += static_cast<char>(*c);
        }
        if (!text.empty())
            family = text;
    }
    FcPatternDestroy(pattern);
    return family;
}

std::string SkinText(const std::string& file, const std::string& family)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SKIN font_face=\"DejaVu Sans\" font_size=\"12\">\n"
           "  <LOAD_FONT file=\"" +
           file +
           "\"/>\n"
           "  <COLUMN font_face=\"" +
           family +
           "\">\n"
           "    <TEXT value=\"Gain 12.5 dB \xC3\xA5\xC3\x9F\xE2\x82\xAC \xEF\xAC\x81 \xD8\xB9\xD8\xB1\xD8\xA8\" "
           "width=\"300\" height=\"24\"/>\n"
           "    <TEXT value=\"Bold italic &amp; underlined\" font_weight=\"bold\" font_style=\"italic\" "
           "text_decoration=\"underline\" font_size=\"31\" width=\"300\" height=\"40\"/>\n"
           "    <TEXT value=\"Several words that wrap&#10;over lines\" multiline=\"true\" word_break=\"true\" "
           "font_size=\"9\" width=\"80\" height=\"60\"/>\n"
           "    <PARAM id=\"p\" min=\"-40\" max=\"40\" default=\"3.25\"/>\n"
           "    <PARAM_TEXT param_id=\"p\" width=\"120\" height=\"20\"/>\n"
           "  </COLUMN>\n"
           "</SKIN>\n";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkinFuzz::WarmUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SkinFuzz::SSetting& setting = SkinFuzz::Setting();
    const std::string& folder = ZarvoFuzz::CScratchFolder::Path();
    static unsigned long inputs = 0;
    const std::string file = "font-" + std::to_string(++inputs) + ".ttf";
    const std::string font = folder + "/" + file;
    if (!ZarvoFuzz::WriteBytes(font, data, size))
        return 0;
    const std::string skin = SkinText(file, FamilyOf(font));
    if (!ZarvoFuzz::WriteBytes(setting.skinPath, skin.data(), skin.size()))
    {
        unlink(font.c_str());
        return 0;
    }
    SkinFuzz::BuildAndDraw(setting);
    unlink(font.c_str());
    FcConfigAppFontClear(nullptr);
    return 0;
}
