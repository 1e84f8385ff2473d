#pragma once

// What the user is told when a file could not be saved: one short sentence
// for the errno value of the failed save, the same in every box that
// reports a save ("Save Preset...", the global settings dialog, the skin
// chosen for the global settings).

#include <string>

namespace Platform
{
namespace Files
{

// A sentence ending with a full stop: a plain one for the failures a user
// can act on (a full disk, a protected file, a missing folder, a folder in
// the way...), else the system's text of the error. Empty for 0.
std::string DescribeSaveError(int error);

} // namespace Files
} // namespace Platform
