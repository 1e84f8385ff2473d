#include "Zarvo/CoreUtilities/FilePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Zarvo
{
namespace CoreUtilities
{

namespace
{

char* CopyChars(const char* chars, int length)
{
    char* copy = new char[length + 1];
    std::memcpy(copy, chars, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

} // namespace

CFilePath::CFilePath(const char* path) : CCharString(path) {}

void CFilePath::Append(const char* component)
{
    int length = GetLength();
    if (length > 0 && GetString()[length - 1] != '/')
        CCharString::Append("/", true);
    CCharString::Append(component, true);
}

void CFilePath::Normalize()
{
    Replace("\\", "/");

    const char* text = GetString();
    const int length = GetLength();
    const int lastSlash = ReverseFindChar('/', -1);
    if (lastSlash < 0)
        return;

    Core::CCharString rebuilt;
    int segmentStart;
    if (text[0] == '/')
    {
        rebuilt.Append("/", true);
        segmentStart = 1;
    }
    else
    {
        int firstSlash = FindChar('/', 0);
        rebuilt.Append(text, firstSlash + 1, true);
        segmentStart = firstSlash + 1;
    }
    // Every segment closed by a '/' that is not empty, with its '/'.
    while (segmentStart <= lastSlash)
    {
        int slash = FindChar('/', segmentStart);
        if (slash > segmentStart)
            rebuilt.Append(text + segmentStart, slash - segmentStart + 1, true);
        segmentStart = slash + 1;
    }
    rebuilt.Append(text + lastSlash + 1, length - lastSlash - 1, true);
    Assign(rebuilt, true);
}

char* CFilePath::GetFileName() const
{
    int start = ReverseFindChar('/', -1) + 1;
    return CopyChars(GetString() + start, GetLength() - start);
}

char* CFilePath::GetFolder() const
{
    return CopyChars(GetString(), ReverseFindChar('/', -1) + 1);
}

char* CFilePath::GetFileNameWithoutExtension() const
{
    int start = ReverseFindChar('/', -1) + 1;
    int end = ReverseFindChar('.', -1);
    if (end < start)
        end = GetLength();
    return CopyChars(GetString() + start, end - start);
}

void CFilePath::InsertBeforeExtension(const char* text)
{
    int dot = ReverseFindChar('.', -1);
    if (dot > ReverseFindChar('/', -1))
        Insert(text, dot);
}

bool CFilePath::MakeRelative(const char* baseFolder)
{
    Normalize();

    // The base with a trailing separator; normalising turns it into exactly
    // one '/' whether or not the base already ended with one.
    CFilePath prefix(baseFolder);
    prefix.CCharString::Append("\\", true);
    prefix.MakeLower();
    prefix.Normalize();

    Core::CCharString lowered(*this);
    lowered.MakeLower();
    if (std::strncmp(lowered.GetString(), prefix.GetString(), static_cast<size_t>(prefix.GetLength())) != 0)
        return false;

    Core::CCharString rest(GetString() + prefix.GetLength());
    Assign(rest, true);
    return true;
}

bool CFilePath::MakeAbsolute(const char* baseFolder)
{
    if (GetLength() > 0 && GetString()[0] == '/')
        return false;

    CFilePath joined(baseFolder);
    joined.Normalize();
    joined.Append(GetString());
    Assign(joined, true);
    return true;
}

bool CreateFolder(const char* path)
{
    if (path == nullptr)
        return false;
    if (mkdir(path, 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // Something of that name exists: it only counts when it is a folder.
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateFolders(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    std::string folder(path);
    // Each parent in turn, from the top; a '/' at the end or doubled names
    // no folder of its own.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    {
        if (folder[slash - 1] == '/')
            continue;
        const std::string parent = folder.substr(0, slash);
        if (!CreateFolder(parent.c_str()))
            return false;
    }
    return CreateFolder(folder.c_str());
}

bool FileExists(const char* path)
{
    return path != nullptr && access(path, F_OK) == 0;
}

} // namespace CoreUtilities
} // namespace Zarvo
