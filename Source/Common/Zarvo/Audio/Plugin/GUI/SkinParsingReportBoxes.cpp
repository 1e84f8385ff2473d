#include "Zarvo/Audio/Plugin/GUI/SkinParsingReportBoxes.h"

#include "Zarvo/GUI/GUIObject.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/SkinEngine/Parser/SkinParsingReportSink.h"

#include <mutex>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

using SkinEngine::ESkinParsingReportKind;

class CReportBoxes : public SkinEngine::ISkinParsingReportSink
{
public:
    // `widget` is the skin window that parsed (a GUI::IWidget).
    void Show(ESkinParsingReportKind kind, const char* title, const char* text, void* widget) override
    {
        void* parent = widget != nullptr ? static_cast<GUI::IWidget*>(widget)->GetNativeHandle() : nullptr;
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
