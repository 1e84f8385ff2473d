#include "Platform/File/ReplaceFile.h"

#include "Platform/File/RegularFile.h"
#include "Platform/Log/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace Platform
{
namespace Files
{

namespace
{

// Links followed before the target counts as a loop (the kernel's own
// limit for a path).
constexpr int kMaxLinks = 40;
constexpr int kCreateAttempts = 100;
// What a temporary name adds to the target's: ".", ".save-" and six
// random letters.
constexpr std::size_t kTemporaryExtra = 1 + 6 + 6;
constexpr char kTemporaryMarker[] = ".save-";

std::atomic<const SWriteCalls*> g_calls{nullptr};

ssize_t CallWrite(int descriptor, const void* data, std::size_t size)
{
    const SWriteCalls* calls = g_calls.load();
    return calls != nullptr && calls->write != nullptr ? calls->write(descriptor, data, size)
                                                       : ::write(descriptor, data, size);
}

int CallFsync(int descriptor)
{
    const SWriteCalls* calls = g_calls.load();
    return calls != nullptr && calls->fsync != nullptr ? calls->fsync(descriptor) : ::fsync(descriptor);
}

int CallClose(int descriptor)
{
    const SWriteCalls* calls = g_calls.load();
    return calls != nullptr && calls->close != nullptr ? calls->close(descriptor) : ::close(descriptor);
}

int CallFlock(int descriptor, int operation)
{
    const SWriteCalls* calls = g_calls.load();
    return calls != nullptr && calls->flock != nullptr ? calls->flock(descriptor, operation)
                                                       : ::flock(descriptor, operation);
}

// Whether the missing locks were logged in this process.
std::atomic<bool> g_lockUnavailableNoted{false};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The longest name the folder takes.
std::size_t NameLimit(const std::string& folder)
{
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : static_cast<std::size_t>(NAME_MAX);
}

// ".<name>.save-": the target's name cut so that the temporary name fits
// the folder's limit (at a character's start, so that a UTF-8 name stays
// one).
std::string TemporaryPrefix(const std::string& folder, const std::string& name)
{
    const std::size_t limit = NameLimit(folder);
    std::size_t keep = name.size();
    if (keep + kTemporaryExtra > limit)
    {
        keep = limit > kTemporaryExtra ? limit - kTemporaryExtra : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return "." + name.substr(0, keep) + kTemporaryMarker;
}

// Opens a leftover to lock it: read-only, or write-only for a file that
// its mode lets only be written.
int OpenToLock(const std::string& path)
{
    const int flags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int descriptor = open(path.c_str(), O_RDONLY | flags);
    if (descriptor >= 0 || errno != EACCES)
        return descriptor;
    return open(path.c_str(), O_WRONLY | flags);
}

// Whether the descriptor and the name are the same file.
bool SameFile(int descriptor, const std::string& path)
{
    struct stat opened;
    struct stat named;
    return fstat(descriptor, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes the temporary files of `prefix` in `folder` that no writer
// holds: each writer keeps an exclusive flock on its own from its creation
// to its rename, so one whose lock can be taken is a leftover of a writer
// that died (in any process, PID namespace or clock).
void RemoveLeftovers(const std::string& folder, const std::string& prefix)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;
    while (const dirent* entry = readdir(directory))
    {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const std::string path = Join(folder, entry->d_name);
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const int descriptor = OpenToLock(path);
        if (descriptor < 0)
            continue;
        // The name is checked again under the lock: it may have been renamed
        // or made anew since it was opened.
        if (Lock(descriptor, LOCK_EX | LOCK_NB) == 0 && SameFile(descriptor, path))
            unlink(path.c_str());
        close(descriptor);
    }
    closedir(directory);
}

// A new name "<prefix>XXXXXX" in the folder.
std::string TemporaryCandidate(const std::string& folder, const std::string& prefix)
{
    static std::atomic<unsigned> counter{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned long long seed =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull) ^
        (static_cast<unsigned long long>(getpid()) << 40);
    std::string candidate = Join(folder, prefix);
    for (int i = 0; i < 6; ++i)
    {
        candidate += kLetters[seed % (sizeof kLetters - 1)];
        seed /= sizeof kLetters - 1;
    }
    return candidate;
}

// Creates a new temporary file beside the target and takes its lock
// without waiting. The descriptor, or -1 with errno set.
int CreateTemporary(const std::string& folder, const std::string& prefix, std::string& temporary)
{
    int failure = EEXIST;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt)
    {
        const std::string candidate = TemporaryCandidate(folder, prefix);
        // 0644 less the umask, as any new file of the user's.
        const int descriptor =
            open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (descriptor < 0)
        {
            if (errno != EEXIST && errno != EINTR)
                return -1;
            continue;
        }
        if (Lock(descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            // Another writer's clean-up may have taken the file for a
            // leftover between its creation and the lock: then it is gone,
            // and another name is tried.
            if (SameFile(descriptor, candidate))
            {
                temporary = candidate;
                return descriptor;
            }
            close(descriptor);
            continue;
        }
        const int error = errno;
        if (IsLockUnavailable(error))
        {
            // No locks on this file system: the write goes on without, as
            // it did before writers locked their files.
            NoteLockUnavailable(folder.c_str(), error);
            temporary = candidate;
            return descriptor;
        }
        // The file is not kept whatever the reason: held by another
        // writer's clean-up (which is about to remove it), another name is
        // tried; any other failure ends the write.
        if (SameFile(descriptor, candidate))
            unlink(candidate.c_str());
        close(descriptor);
        if (error != EWOULDBLOCK)
        {
            errno = error;
            return -1;
        }
        failure = error;
    }
    errno = failure;
    return -1;
}

// Write-protected: the process may not write the file, or it has no write
// bit at all.
bool IsProtected(const std::string& target, const struct stat& status)
{
    if ((status.st_mode & 0222) == 0)
        return true;
    return access(target.c_str(), W_OK) != 0 && errno == EACCES;
}

int WriteAll(int descriptor, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = CallWrite(descriptor, bytes, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// The rename is made durable by syncing the folder. Past the rename the
// target holds the new bytes already, so a folder that cannot be synced is
// not reported as a failed write.
void SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

} // namespace

int ResolveLinks(const char* path, std::string& resolved)
{
    std::string current(path);
    for (int hops = 0; hops <= kMaxLinks; ++hops)
    {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0)
        {
            if (errno != ENOENT)
                return errno;
            resolved = current;
            return 0;
        }
        if (!S_ISLNK(status.st_mode))
        {
            resolved = current;
            return 0;
        }
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 64) + 1, '\0');
        for (;;)
        {
            const ssize_t length = readlink(current.c_str(), &target[0], target.size());
            if (length < 0)
                return errno;
            if (static_cast<std::size_t>(length) < target.size())
            {
                target.resize(static_cast<std::size_t>(length));
                break;
            }
            // The link grew since lstat: read it again into more room.
            target.resize(target.size() * 2);
        }
        if (target.empty())
            return ENOENT;
        current = target[0] == '/' ? target : Join(FolderOf(current), target);
    }
    return ELOOP;
}

int Lock(int descriptor, int operation)
{
    int result;
    do
        result = CallFlock(descriptor, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

bool IsLockUnavailable(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

void NoteLockUnavailable(const char* path, int error)
{
    if (g_lockUnavailableNoted.exchange(true))
        return;
    const std::string line = std::string("Files are saved without locks: the file system of \"") +
                             (path != nullptr ? path : "") + "\" has none (" + std::strerror(error) +
                             "); saves of other processes at the same moment are not kept apart";
    Platform::Log::WriteLine(line.c_str());
}

int ReplaceFile(const char* path, const void* data, std::size_t size)
{
    if (path == nullptr || path[0] == '\0' || (data == nullptr && size > 0))
        return EINVAL;
    std::string target;
    if (const int error = ResolveLinks(path, target))
        return error;
    struct stat status;
    const bool exists = stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    if (exists && IsProtected(target, status))
        return EPERM;

    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    if (name.empty())
        return EISDIR;
    const std::string prefix = TemporaryPrefix(folder, name);
    RemoveLeftovers(folder, prefix);

    std::string temporary;
    const int descriptor = CreateTemporary(folder, prefix, temporary);
    if (descriptor < 0)
        return errno;
    // The lock lives as long as any descriptor of the open file: this one
    // keeps it past the checked close, until the rename is done.
    const int lockHolder = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    int error = lockHolder < 0 ? errno : 0;
    if (error == 0 && exists && fchmod(descriptor, status.st_mode & 07777) != 0)
        error = errno;
    if (error == 0)
        error = WriteAll(descriptor, data, size);
    // An fsync interrupted by a signal is tried again, as the writes are.
    while (error == 0 && CallFsync(descriptor) != 0)
        if (errno != EINTR)
            error = errno;
    // A close that fails may have lost what was written: the write failed.
    if (CallClose(descriptor) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    // The target may have been protected while the bytes were written.
    if (error == 0 && stat(target.c_str(), &status) == 0 && IsProtected(target, status))
        error = EPERM;
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlink(temporary.c_str());
    if (lockHolder >= 0)
        close(lockHolder);
    if (error == 0)
        SyncFolder(folder);
    return error;
}

bool IsWriteProtected(const char* path)
{
    std::string target;
    if (path == nullptr || ResolveLinks(path, target) != 0)
        return false;
    struct stat status;
    return stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) && IsProtected(target, status);
}

int KeepCopy(const char* path, const char* copyPath)
{
    if (path == nullptr || copyPath == nullptr || copyPath[0] == '\0')
        return EINVAL;
    std::string target;
    if (const int error = ResolveLinks(path, target))
        return error;
    struct stat status;
    if (stat(target.c_str(), &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return EINVAL;
    // A second link under a new name, then renamed over the copy's name:
    // the copy is whole or not there, even for a file that cannot be read.
    const std::string copy(copyPath);
    const std::string folder = FolderOf(copy);
    const std::string prefix = TemporaryPrefix(folder, NameOf(copy));
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt)
    {
        const std::string candidate = TemporaryCandidate(folder, prefix);
        if (link(target.c_str(), candidate.c_str()) != 0)
        {
            if (errno == EEXIST || errno == EINTR)
                continue;
            break;
        }
        if (std::rename(candidate.c_str(), copy.c_str()) == 0)
        {
            SyncFolder(folder);
            return 0;
        }
        const int error = errno;
        unlink(candidate.c_str());
        return error;
    }
    // No second link here (another file system, one without links): the
    // bytes are copied.
    std::FILE* file = OpenRegularFileStream(target.c_str());
    if (file == nullptr)
        return errno != 0 ? errno : EINVAL;
    std::string bytes;
    if (!ReadAndClose(file, bytes))
        return EIO;
    return ReplaceFile(copyPath, bytes.data(), bytes.size());
}

void SetWriteCallsForTesting(const SWriteCalls* calls)
{
    g_calls.store(calls);
    g_lockUnavailableNoted.store(false);
}

} // namespace Files
} // namespace Platform
