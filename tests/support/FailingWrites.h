#pragma once

// Makes one step of every file write of the process fail while it lives
// (the all-or-nothing writer's seam): the write as on a full disk, the
// fsync as on a failing device, the close as over a quota. A close that
// fails still closes.

#include <dirent.h>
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
        kClose
    };

    explicit CFailingWrites(EStep step)
    {
        static const Platform::Files::SWriteCalls kCalls[] = {
            {&FailWrite, nullptr, nullptr}, {nullptr, &FailFsync, nullptr}, {nullptr, nullptr, &FailClose}};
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
