#include "Platform/File/SaveErrors.h"

#include <cerrno>
#include <cstring>

namespace Platform
{
namespace Files
{

std::string DescribeSaveError(int error)
{
    switch (error)
    {
    case 0:
        return std::string();
    case EPERM:
        return "The file is write-protected.";
    case ETIMEDOUT:
        return "Another program kept it locked while it saved; please try again.";
    case ENOSPC:
        return "The disk is full.";
    case EDQUOT:
        return "Your disk quota is used up.";
    case EROFS:
        return "The disk is read-only.";
    case EACCES:
        return "You may not write in its folder.";
    case EIO:
        return "The disk failed while writing.";
    case ENAMETOOLONG:
        return "The name is too long.";
    case EBADMSG:
        return "The file there is damaged; it is kept as it is.";
    case ENOENT:
    case ENOTDIR:
        return "Its folder is missing.";
    case EISDIR:
        return "A folder is in the way of the file; please move it.";
    case EINVAL:
        return "Something that is not a regular file is in the way; please move it.";
    case ELOOP:
        return "The file's links go round in a loop.";
    case EFBIG:
        return "The file is too large for its disk.";
    case EMFILE:
    case ENFILE:
        return "Too many files are open.";
    default:
        break;
    }
    std::string text = std::strerror(error);
    return text + ".";
}

} // namespace Files
} // namespace Platform
