#pragma once

namespace Zarvo
{
namespace CoreUtilities
{

// The file and load address of a loaded code module (the executable or a
// shared library). The plug-in finds its data folder beside its own library
// file with it.
class CModuleInfo
{
public:
    using Function = void (*)();

    // The module that holds `function`; with null, the module that holds the
    // framework (the library it is linked into, not the host executable).
    explicit CModuleInfo(Function function = nullptr);
    // The module that holds `address`. When the dynamic linker knows none,
    // the base address stays `address` and the path is the executable's.
    explicit CModuleInfo(const void* address);
    ~CModuleInfo();

    CModuleInfo(const CModuleInfo&) = delete;
    CModuleInfo& operator=(const CModuleInfo&) = delete;

    // The module file's absolute path; an empty text when none was found.
    const char* GetPath() const;
    const void* GetBaseAddress() const;
    // The part of the path after its last '/'; an empty text without path.
    const char* GetFileName() const;

private:
    void Locate(const void* address);

    const void* m_pBaseAddress;
    char* m_pPath;
};

} // namespace CoreUtilities
} // namespace Zarvo
