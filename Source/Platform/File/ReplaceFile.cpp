#include "Platform/File/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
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
// A temporary file this old is a leftover whatever process made it: a write
// takes milliseconds.
constexpr long kLeftoverSeconds = 3600;
constexpr int kCreateAttempts = 100;

std::atomic<const SWriteCalls*> g_calls{nullptr};

// The temporary files this process is writing now, which the clean-up of
// another thread's write of the same target must leave alone.
std::mutex g_pendingMutex;
std::set<std::string>& Pending()
{
    static std::set<std::string> pending;
    return pending;
}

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

// The file that `path` leads to after its symbolic links, which need not
// exist yet (a link to a file not yet written). 0, or an errno value.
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

std::string TemporaryPrefix(const std::string& name)
{
    return "." + name + ".save-";
}

// Removes the temporary files of `name` in `folder` that no write under way
// owns: those of a process that is gone, those of this process that none of
// its threads is writing, and any older than an hour.
void RemoveLeftovers(const std::string& folder, const std::string& name)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;
    const std::string prefix = TemporaryPrefix(name);
    const pid_t self = getpid();
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    while (const dirent* entry = readdir(directory))
    {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const char* digits = entry->d_name + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || errno != 0 || pid <= 0)
            continue;
        const std::string path = Join(folder, entry->d_name);
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        bool leftover = now - status.st_mtime > kLeftoverSeconds;
        if (!leftover && pid == self)
        {
            std::lock_guard<std::mutex> lock(g_pendingMutex);
            leftover = Pending().count(path) == 0;
        }
        else if (!leftover)
        {
            leftover = kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        if (leftover)
            unlink(path.c_str());
    }
    closedir(directory);
}

// Creates a new temporary file beside the target and notes it as pending.
// The descriptor, or -1 with errno set.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string prefix = Join(folder, TemporaryPrefix(name)) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt)
    {
        unsigned long long seed =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
        std::string candidate = prefix;
        for (int i = 0; i < 6; ++i)
        {
            candidate += kLetters[seed % (sizeof kLetters - 1)];
            seed /= sizeof kLetters - 1;
        }
        {
            // Noted before it exists, so that no clean-up takes it for a
            // leftover between its creation and its rename.
            std::lock_guard<std::mutex> lock(g_pendingMutex);
            Pending().insert(candidate);
        }
        // 0644 less the umask, as any new file of the user's.
        const int descriptor =
            open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (descriptor >= 0)
        {
            temporary = candidate;
            return descriptor;
        }
        const int error = errno;
        {
            std::lock_guard<std::mutex> lock(g_pendingMutex);
            Pending().erase(candidate);
        }
        if (error != EEXIST && error != EINTR)
        {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

void ForgetTemporary(const std::string& temporary)
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    Pending().erase(temporary);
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

    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    if (name.empty())
        return EISDIR;
    RemoveLeftovers(folder, name);

    std::string temporary;
    const int descriptor = CreateTemporary(folder, name, temporary);
    if (descriptor < 0)
        return errno;
    int error = 0;
    if (exists && fchmod(descriptor, status.st_mode & 07777) != 0)
        error = errno;
    if (error == 0)
        error = WriteAll(descriptor, data, size);
    if (error == 0 && CallFsync(descriptor) != 0)
        error = errno;
    // A close that fails may have lost what was written: the write failed.
    if (CallClose(descriptor) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlink(temporary.c_str());
    ForgetTemporary(temporary);
    if (error == 0)
        SyncFolder(folder);
    return error;
}

void SetWriteCallsForTesting(const SWriteCalls* calls)
{
    g_calls.store(calls);
}

} // namespace Files
} // namespace Platform
