#pragma once

// Where the code of this process was loaded from: the executable or shared
// library that holds an address, and the executable's own file. Paths are
// handed out as new[] buffers that the caller frees with delete[].

namespace Platform
{

// Asks the dynamic linker for the module (executable or shared library) that
// holds `address`. When it knows one, sets *base to the module's load address
// and, when `path` is not null, *path to a new[] absolute path of the module's
// file (null when none can be found), and returns true. Otherwise returns
// false and writes nothing.
//
// The dynamic linker names a library as it was opened and the executable by
// the program name it was started with, either of which may be relative to a
// current folder that has changed since; such names are resolved through the
// process's memory mappings, which name every mapped file absolutely.
bool FindModule(const void* address, const void** base, char** path);

// A new[] copy of the absolute path of the running executable, or null when
// the system does not tell.
char* GetExecutablePath();

} // namespace Platform
