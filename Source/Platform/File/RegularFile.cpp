#include "Platform/File/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace Files
{

namespace
{

void Report(EOpenResult* result, EOpenResult value)
{
    if (result != nullptr)
        *result = value;
}

} // namespace

int OpenRegularFile(const char* path, EOpenResult* result)
{
    if (path == nullptr || *path == '\0')
    {
        Report(result, EOpenResult::kMissing);
        errno = ENOENT;
        return -1;
    }
    struct stat status;
    if (stat(path, &status) != 0)
    {
        Report(result, errno == ENOENT || errno == ENOTDIR ? EOpenResult::kMissing : EOpenResult::kFailed);
        return -1;
    }
    if (!S_ISREG(status.st_mode))
    {
        Report(result, EOpenResult::kNotAFile);
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    int fd;
    do
        fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        Report(result, errno == ENOENT ? EOpenResult::kMissing : EOpenResult::kFailed);
        return -1;
    }
    // The path may have been replaced between stat() and open().
    const bool described = fstat(fd, &status) == 0;
    if (!described || !S_ISREG(status.st_mode))
    {
        close(fd);
        Report(result, described ? EOpenResult::kNotAFile : EOpenResult::kFailed);
        errno = EINVAL;
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        close(fd);
        Report(result, EOpenResult::kFailed);
        return -1;
    }
    Report(result, EOpenResult::kOpened);
    return fd;
}

std::FILE* OpenRegularFileStream(const char* path, EOpenResult* result)
{
    const int fd = OpenRegularFile(path, result);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr)
    {
        close(fd);
        Report(result, EOpenResult::kFailed);
    }
    return file;
}

EOpenResult CheckRegularFile(const char* path)
{
    EOpenResult result = EOpenResult::kFailed;
    const int fd = OpenRegularFile(path, &result);
    if (fd >= 0)
        close(fd);
    return result;
}

const char* DescribeOpenResult(EOpenResult result)
{
    switch (result)
    {
    case EOpenResult::kOpened:
        return nullptr;
    case EOpenResult::kMissing:
        return "file does not exist";
    case EOpenResult::kNotAFile:
        return "not a file";
    case EOpenResult::kFailed:
        break;
    }
    return "file cannot be opened";
}

bool ReadAndClose(std::FILE* file, std::string& bytes)
{
    char block[16384];
    std::size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

} // namespace Files
} // namespace Platform
