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
// - A target that exists and is write-protected (the process may not write
//   it, or it has no write bit at all, so that it stays protected for root
//   too) is refused before the rename: a rename needs only the folder's
//   permission and would replace it.
// - Temporary files are named ".<target name>.save-XXXXXX" beside the
//   target, the target's name shortened so that the temporary name fits the
//   folder's limit on names however long the target's is. A writer holds an
//   exclusive flock on its temporary file from its creation to the rename
//   (taken without waiting: nobody else has reason to hold a file just
//   made); the next write of the same target removes the ones that no
//   writer holds (left by a process that died between its write and its
//   rename), in any PID namespace and whatever the clocks say.
// - Where the file system has no locks (flock answers ENOLCK, as an NFS
//   home whose lock manager cannot be reached does, or EOPNOTSUPP, ENOSYS,
//   EINVAL) the write goes on without the lock, with one log line per
//   process; leftovers there stay, as no writer can be told from a dead
//   one. A temporary file whose lock fails for another reason is removed at
//   once and the write fails.

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace Platform
{
namespace Files
{

// Writes `size` bytes at `data` to `path` as above. Returns 0, or the errno
// value of the step that failed (ENOENT for a missing folder, ENOSPC for a
// full disk, EISDIR or EINVAL for a target that is no regular file, ELOOP
// for a loop of links, EPERM for a write-protected target).
int ReplaceFile(const char* path, const void* data, std::size_t size);

// Whether the file at `path` (after its links) exists and is
// write-protected as ReplaceFile sees it.
bool IsWriteProtected(const char* path);

// Keeps the file at `path` (after its links) as it is now under the name
// `copyPath`, replacing what that name held, all or nothing: a second link
// to the same file where the file system allows it (the file need not be
// readable), else a copy of its bytes through ReplaceFile. A later
// ReplaceFile of `path` leaves the kept file alone. 0, or an errno value.
int KeepCopy(const char* path, const char* copyPath);

// The file that `path` leads to after its symbolic links, as ReplaceFile
// writes it (it need not exist yet: a link to a file not yet written). 0,
// or an errno value (ELOOP for a loop of links).
int ResolveLinks(const char* path, std::string& resolved);

// flock(2) through the calls below, so that tests can make it fail as a
// file system without locks does; EINTR is retried.
int Lock(int descriptor, int operation);

// Whether an flock error means that the file system has no locks to give
// (ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL), so that a save goes on without.
bool IsLockUnavailable(int error);

// Writes, once per process, the log line saying that files near `path` are
// saved without locks and why (`error`).
void NoteLockUnavailable(const char* path, int error);

// The system calls the writer and the settings' lock make. Tests put
// functions of their own in place to make a write, an fsync, a close or a
// lock fail; null members take the system's call.
struct SWriteCalls
{
    ssize_t (*write)(int descriptor, const void* data, std::size_t size);
    int (*fsync)(int descriptor);
    int (*close)(int descriptor);
    int (*flock)(int descriptor, int operation);
};

// Installs `calls` for every following ReplaceFile and Lock of the process
// (null restores the system's calls) and lets the next missing lock be
// logged again. For tests only; not thread-safe against writes under way.
void SetWriteCallsForTesting(const SWriteCalls* calls);

} // namespace Files
} // namespace Platform
