#pragma once

#include <string>

// The text clipboard of the controls the layer draws (copy, cut and paste in
// text fields). Without a back end of its own it is an in-process store, one
// text per selection. A display back end that talks to a desktop clipboard
// installs a CClipboardBackend; the calls below then go to it.
//
// User-interface thread only.
namespace Platform::Display::Controls
{

// The selections a desktop may keep: the clipboard proper (explicit copy and
// paste) and the primary selection (the most recently selected text).
enum EClipboardSelection
{
    kSelectionClipboard = 0,
    kSelectionPrimary = 1,
};

// What a back end supplies to serve the clipboard from the desktop's.
class CClipboardBackend
{
public:
    virtual ~CClipboardBackend() = default;
    // Takes ownership of the selection with the text (UTF-8).
    virtual void SetText(int selection, const std::string& text) = 0;
    // The selection's text as UTF-8; false when the selection holds no text.
    virtual bool GetText(int selection, std::string& text) = 0;
};

// Installs the back end (not owned; null goes back to the in-process store)
// and answers the previous one.
CClipboardBackend* SetClipboardBackend(CClipboardBackend* backend);
CClipboardBackend* GetClipboardBackend();

// Null stores the empty text.
void SetClipboardText(const char* text, int selection = kSelectionClipboard);
// The empty text when the selection holds none.
std::string GetClipboardText(int selection = kSelectionClipboard);

} // namespace Platform::Display::Controls
