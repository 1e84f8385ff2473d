#pragma once

// Makes one step of every file write of the process fail while it lives
// (the all-or-nothing writer's seam): the write as on a full disk, a short
// write followed by a failing one as on a failing device, the fsync as on a
// failing device, the close as over a quota (a close that fails still
// closes). kInterrupted fails nothing: the first write is interrupted
// (EINTR) and the others write one byte each, as slow devices do.

#include <dirent.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "Platform/File/ReplaceFile.h"

namespace ZarvoTest
{

class CFailingWrites
{
public:
    enum EStep
    {
        kWrite,
        kFsync,
        kClose,
        kShortWrite,
        kInterrupted
    };

    explicit CFailingWrites(EStep step)
    {
        static const Platform::Files::SWriteCalls kCalls[] = {
            {&FailWrite, nullptr, nullptr, nullptr},
            {nullptr, &FailFsync, nullptr, nullptr},
            {nullptr, nullptr, &FailClose, nullptr},
            {&ShortThenFailingWrite, nullptr, nullptr, nullptr},
            {&InterruptedOnceWrite, nullptr, nullptr, nullptr}};
        Calls() = 0;
        Platform::Files::SetWriteCallsForTesting(&kCalls[step]);
    }
    ~CFailingWrites() { Platform::Files::SetWriteCallsForTesting(nullptr); }
    CFailingWrites(const CFailingWrites&) = delete;
    CFailingWrites& operator=(const CFailingWrites&) = delete;

private:
    static ssize_t FailWrite(int, const void*, std::size_t)
    {
        errno = ENOSPC;
        return -1;
    }
    static int& Calls()
    {
        static int calls = 0;
        return calls;
    }
    // Three bytes, then EIO.
    static ssize_t ShortThenFailingWrite(int descriptor, const void* data, std::size_t size)
    {
        if (++Calls() == 1)
            return ::write(descriptor, data, std::min<std::size_t>(size, 3));
        errno = EIO;
        return -1;
    }
    static ssize_t InterruptedOnceWrite(int descriptor, const void* data, std::size_t size)
    {
        if (++Calls() == 1)
        {
            errno = EINTR;
            return -1;
        }
        return ::write(descriptor, data, size > 0 ? 1 : 0);
    }
    static int FailFsync(int)
    {
        errno = EIO;
        return -1;
    }
    static int FailClose(int descriptor)
    {
        ::close(descriptor);
        errno = EDQUOT;
        return -1;
    }
};

// Makes every flock of the process's writer and settings lock fail with
// `error` while it lives, as a file system without locks does (ENOLCK on an
// NFS home whose lock manager cannot be reached, EOPNOTSUPP, ENOSYS,
// EINVAL), or as a lock that fails for another reason; with 0 the locks are
// taken as usual. Counts the calls and those that would wait.
class CFailingLocks
{
public:
    explicit CFailingLocks(int error)
    {
        static const Platform::Files::SWriteCalls kCalls = {nullptr, nullptr, nullptr, &FailLock};
        Error() = error;
        Calls() = 0;
        WaitingCalls() = 0;
        Platform::Files::SetWriteCallsForTesting(&kCalls);
    }
    ~CFailingLocks() { Platform::Files::SetWriteCallsForTesting(nullptr); }
    CFailingLocks(const CFailingLocks&) = delete;
    CFailingLocks& operator=(const CFailingLocks&) = delete;

    int GetCalls() const { return Calls(); }
    int GetWaitingCalls() const { return WaitingCalls(); }

private:
    static int& Error()
    {
        static int error = 0;
        return error;
    }
    static int& Calls()
    {
        static int calls = 0;
        return calls;
    }
    static int& WaitingCalls()
    {
        static int calls = 0;
        return calls;
    }
    static int FailLock(int descriptor, int operation)
    {
        ++Calls();
        if ((operation & LOCK_NB) == 0 && (operation & LOCK_UN) == 0)
            ++WaitingCalls();
        if (Error() == 0)
            return ::flock(descriptor, operation);
        errno = Error();
        return -1;
    }
};

// The names in `folder` but "." and "..", sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(directory);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace ZarvoTest
