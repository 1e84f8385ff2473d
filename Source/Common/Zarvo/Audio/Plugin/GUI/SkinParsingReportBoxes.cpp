#include "Zarvo/Audio/Plugin/GUI/SkinParsingReportBoxes.h"

#include "Platform/Log/Log.h"
#include "Zarvo/GUI/GUIObject.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/SkinEngine/Parser/SkinParsingReportSink.h"

#include <mutex>
#include <string>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

using SkinEngine::ESkinParsingReportKind;

// The start of the UTF-8 character that holds byte `at` of `line`: a line
// cut there never ends inside a character.
size_t CharacterBoundary(const std::string& line, size_t at)
{
    while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

} // namespace

std::string ShortenSkinParsingReport(const char* text)
{
    std::string shown;
    if (text == nullptr)
        return shown;
    int lines = 0;
    int more = 0;
    for (const char* start = text;; ++lines)
    {
        const char* end = start;
        while (*end != '\0' && *end != '\n')
            ++end;
        if (lines < kMaxReportBoxLines)
        {
            std::string line(start, end);
            if (line.size() > kMaxReportBoxLineLength)
            {
                line.resize(CharacterBoundary(line, kMaxReportBoxLineLength));
                line += "...";
            }
            if (lines > 0)
                shown += '\n';
            shown += line;
        }
        else
        {
            ++more;
        }
        if (*end == '\0')
            break;
        start = end + 1;
    }
    if (more > 0)
        shown += "\nand " + std::to_string(more) + " more";
    return shown;
}

namespace
{

class CReportBoxes : public SkinEngine::ISkinParsingReportSink
{
public:
    // `widget` is the skin window that parsed (a GUI::IWidget). A report
    // that the box shortens goes whole to the plug-in's log.
    void Show(ESkinParsingReportKind kind, const char* title, const char* report, void* widget) override
    {
        void* parent = widget != nullptr ? static_cast<GUI::IWidget*>(widget)->GetNativeHandle() : nullptr;
        const std::string shown = ShortenSkinParsingReport(report);
        if (report != nullptr && shown != report)
            Platform::Log::WriteLine((std::string(title != nullptr ? title : "") + ": " + report).c_str());
        const char* text = shown.c_str();
        switch (kind)
        {
        case ESkinParsingReportKind::Error:
            GUI::ShowErrorMessage(parent, text, title);
            break;
        case ESkinParsingReportKind::Warning:
            GUI::ShowWarningMessage(parent, text, title);
            break;
        case ESkinParsingReportKind::Information:
            GUI::ShowInformationMessage(parent, text, title);
            break;
        }
    }
};

struct SInstallation
{
    std::mutex lock;
    int holders = 0;
    SkinEngine::ISkinParsingReportSink* previous = nullptr;
    CReportBoxes boxes;
};

SInstallation& Installation()
{
    static SInstallation installation;
    return installation;
}

} // namespace

void AcquireSkinParsingReportBoxes()
{
    SInstallation& installation = Installation();
    std::lock_guard<std::mutex> guard(installation.lock);
    if (installation.holders++ == 0)
        installation.previous = SkinEngine::SetSkinParsingReportSink(&installation.boxes);
}

void ReleaseSkinParsingReportBoxes()
{
    SInstallation& installation = Installation();
    std::lock_guard<std::mutex> guard(installation.lock);
    if (installation.holders > 0 && --installation.holders == 0)
    {
        SkinEngine::SetSkinParsingReportSink(installation.previous);
        installation.previous = nullptr;
    }
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
