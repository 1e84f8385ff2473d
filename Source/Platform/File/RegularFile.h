#pragma once

// The one way the plug-in opens a file it reads: without ever blocking, and
// only when the path names a regular file (after following symbolic links).
// A named pipe (FIFO), a terminal or a device named where a skin, an image, a
// font, a settings, preset or model file is expected would otherwise keep
// the host inside open() or read() for ever (a FIFO without a writer) or
// never reach its end (/dev/zero); a folder is no file either. Every reader
// of the plug-in goes through these functions.

#include <cstdio>
#include <string>

namespace Platform
{
namespace Files
{

enum class EOpenResult
{
    kOpened,
    // Nothing is there (or the path is null or empty).
    kMissing,
    // Something is there, but not a regular file: a folder, a pipe, a
    // socket or a device.
    kNotAFile,
    // A regular file that could not be opened (permissions, descriptors).
    kFailed
};

// Opens `path` for reading: the type is checked before the open (a device is
// never opened), the open itself never blocks (O_NONBLOCK; a FIFO put in
// place between the check and the open is caught by a second check on the
// descriptor), and the descriptor is then switched back to blocking reads
// and closed on exec. Returns the descriptor, or -1 with `result` (when
// given) saying why.
int OpenRegularFile(const char* path, EOpenResult* result = nullptr);

// The same as a stdio stream ("rb"); null when refused.
std::FILE* OpenRegularFileStream(const char* path, EOpenResult* result = nullptr);

// For readers that hand the path itself to a library (fontconfig and
// FreeType open font files themselves): whether `path` names a regular file
// that can be opened for reading, checked by opening it as above and closing
// it again.
EOpenResult CheckRegularFile(const char* path);

// Reads what is left of `file` into `bytes` (appended) and closes it.
// Returns false when a read failed.
bool ReadAndClose(std::FILE* file, std::string& bytes);

// "missing", "not a file" or "cannot be opened" (null for kOpened), for
// the readers' messages.
const char* DescribeOpenResult(EOpenResult result);

} // namespace Files
} // namespace Platform
