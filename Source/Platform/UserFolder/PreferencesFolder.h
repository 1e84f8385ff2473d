#pragma once

// The user's folder for application preferences, as the desktop conventions
// of Linux place it. Paths are handed out as new[] buffers that the caller
// frees with delete[].

namespace Platform
{
namespace GUI
{
namespace Native
{

// The folder for the preferences of the user running this process:
// $XDG_CONFIG_HOME when it is set and absolute; otherwise $HOME followed by
// "/.config" when $HOME is absolute; otherwise the home folder of the user's
// password entry followed by "/.config" when that is absolute. A value that
// is empty or relative is ignored, so that nothing is ever placed relative
// to the current folder. Sets `folder` to a new[] path, or to null when none
// of these gives a folder. Nothing is created.
void GetPreferencesFolder(char*& folder);

// The choice that GetPreferencesFolder makes, from the three candidates it
// reads (each may be null): a new[] path, or null.
char* ChoosePreferencesFolder(const char* configHome, const char* home, const char* passwordHome);

} // namespace Native
} // namespace GUI
} // namespace Platform
