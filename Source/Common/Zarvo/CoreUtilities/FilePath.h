#pragma once

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace CoreUtilities
{

// A file-system path: the path text with '/' as separator. Operations never
// fail; a missing separator or extension gives the results stated with each.
// The char* results are new[] buffers that the caller frees with delete[].
class CFilePath : public Core::CCharString
{
public:
    // A null path gives an empty path.
    CFilePath(const char* path = nullptr);

    // Appends `component`, with one '/' before it unless the path is empty or
    // already ends with '/'.
    void Append(const char* component);

    // Turns every '\' into '/' and drops empty segments (runs of '/'). A
    // leading '/' is kept; '.' and '..' segments are not resolved.
    void Normalize();

    // The text after the last '/', or the whole path when it has none.
    char* GetFileName() const;
    // The path up to and including its last '/', or an empty text.
    char* GetFolder() const;
    // The file name cut before its last '.', or the whole file name when it
    // has none.
    char* GetFileNameWithoutExtension() const;

    // Inserts `text` before the last '.' of the file name; nothing when the
    // file name has no '.' (a '.' in a folder name does not count).
    void InsertBeforeExtension(const char* text);

    // Normalises the path; when it starts with `baseFolder` followed by '/'
    // (ASCII letters compared without case), keeps only what follows and
    // returns true. Otherwise returns false.
    bool MakeRelative(const char* baseFolder);

    // An absolute path (one starting with '/') is left alone and false is
    // returned. Otherwise the path becomes the normalised `baseFolder` with
    // the path appended as a component, and true is returned.
    bool MakeAbsolute(const char* baseFolder);
};

// Creates one folder (mode 0700; its parent must exist). True when it was
// created or a folder of that name already exists.
bool CreateFolder(const char* path);

// Creates the folder and every missing folder above it (each mode 0700;
// folders that exist are left as they are). True when the folder exists
// at the end.
bool CreateFolders(const char* path);

// Whether something exists at `path`.
bool FileExists(const char* path);

} // namespace CoreUtilities
} // namespace Zarvo
