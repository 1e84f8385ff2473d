#pragma once

// The plug-in's log: lines for what went wrong without anyone to tell at
// that moment (a save the editor makes on its own). They go to standard
// error, which hosts keep in their own log window or file.

namespace Platform
{
namespace Log
{

// Writes `text` and a line break in one write, so that lines of several
// threads or instances never interleave.
void WriteLine(const char* text);

// Writes the line for a file that could not be saved: `what` could not be
// saved to `path`, and why (the errno value `error`, "unknown error" for 0).
void WriteSaveFailure(const char* what, const char* path, int error);

// Tests catch the lines instead: each line (without its line break) goes to
// `sink` while one is set; null writes to standard error again.
using LineSink = void (*)(const char* line);
void SetSinkForTesting(LineSink sink);

} // namespace Log
} // namespace Platform
