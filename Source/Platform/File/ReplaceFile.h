#pragma once

// The one way the plug-in writes a file (the global settings, preset files):
// all or nothing. The bytes go to a new temporary file in the target's
// folder through a descriptor whose every write, fsync and close is checked,
// and only then is the temporary file renamed over the target. On any
// failure the temporary file is removed and the target is left as it was,
// so a full disk, a failing device or a process killed mid-write never
// leaves a file half written or empty.
//
// - A target that is a symbolic link is written through: the link stays and
//   the file it leads to is replaced (a dotfiles setup keeps its links).
// - A target that exists keeps its permission bits; a new file gets 0644
//   less the process's umask.
// - A target that exists and is not a regular file (a folder, a pipe, a
//   device) is refused.
// - Temporary files are named ".<target name>.save-<pid>-XXXXXX" beside the
//   target; ones left by a process that died between its write and its
//   rename (a dead process's, or any older than an hour) are removed by the
//   next write of the same target.

#include <sys/types.h>

#include <cstddef>

namespace Platform
{
namespace Files
{

// Writes `size` bytes at `data` to `path` as above. Returns 0, or the errno
// value of the step that failed (ENOENT for a missing folder, ENOSPC for a
// full disk, EISDIR or EINVAL for a target that is no regular file, ELOOP
// for a loop of links).
int ReplaceFile(const char* path, const void* data, std::size_t size);

// The system calls the writer makes on its descriptor. Tests put functions
// of their own in place to make a write, an fsync or a close fail; null
// members take the system's call.
struct SWriteCalls
{
    ssize_t (*write)(int descriptor, const void* data, std::size_t size);
    int (*fsync)(int descriptor);
    int (*close)(int descriptor);
};

// Installs `calls` for every following ReplaceFile of the process (null
// restores the system's calls). For tests only; not thread-safe against
// writes under way.
void SetWriteCallsForTesting(const SWriteCalls* calls);

} // namespace Files
} // namespace Platform
