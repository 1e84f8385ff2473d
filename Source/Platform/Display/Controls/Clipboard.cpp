#include "Platform/Display/Controls/Clipboard.h"

namespace Platform::Display::Controls
{

namespace
{

struct SClipboard
{
    CClipboardBackend* backend = nullptr;
    std::string texts[2];
};

SClipboard& Clipboard()
{
    static SClipboard clipboard;
    return clipboard;
}

int Index(int selection)
{
    return selection == kSelectionPrimary ? 1 : 0;
}

} // namespace

CClipboardBackend* SetClipboardBackend(CClipboardBackend* backend)
{
    CClipboardBackend* previous = Clipboard().backend;
    Clipboard().backend = backend;
    return previous;
}

CClipboardBackend* GetClipboardBackend()
{
    return Clipboard().backend;
}

void SetClipboardText(const char* text, int selection)
{
    const std::string value = text ? text : "";
    if (CClipboardBackend* backend = Clipboard().backend)
        backend->SetText(Index(selection), value);
    else
        Clipboard().texts[Index(selection)] = value;
}

std::string GetClipboardText(int selection)
{
    if (CClipboardBackend* backend = Clipboard().backend)
    {
        std::string text;
        return backend->GetText(Index(selection), text) ? text : std::string();
    }
    return Clipboard().texts[Index(selection)];
}

} // namespace Platform::Display::Controls
