#include "Zarvo/CoreUtilities/ModuleInfo.h"

#include <cstring>

#include "Platform/Module/ModuleLocation.h"

namespace Zarvo
{
namespace CoreUtilities
{

namespace
{

// Stands for "the framework" when no function is given: it is linked into
// whichever module the framework is linked into.
void FrameworkFunction() {}

} // namespace

CModuleInfo::CModuleInfo(Function function) : m_pBaseAddress(nullptr), m_pPath(nullptr)
{
    if (function == nullptr)
        function = &FrameworkFunction;
    // The load address of the module, null when the dynamic linker knows none.
    const void* base = nullptr;
    Platform::FindModule(reinterpret_cast<const void*>(function), &base, nullptr);
    Locate(base);
}

CModuleInfo::CModuleInfo(const void* address) : m_pBaseAddress(nullptr), m_pPath(nullptr)
{
    Locate(address);
}

CModuleInfo::~CModuleInfo()
{
    delete[] m_pPath;
}

void CModuleInfo::Locate(const void* address)
{
    m_pBaseAddress = address;
    if (!Platform::FindModule(address, &m_pBaseAddress, &m_pPath))
        m_pPath = Platform::GetExecutablePath();
}

const char* CModuleInfo::GetPath() const
{
    return m_pPath != nullptr ? m_pPath : "";
}

const void* CModuleInfo::GetBaseAddress() const
{
    return m_pBaseAddress;
}

const char* CModuleInfo::GetFileName() const
{
    if (m_pPath == nullptr)
        return "";
    const char* slash = std::strrchr(m_pPath, '/');
    return slash != nullptr ? slash + 1 : m_pPath;
}

} // namespace CoreUtilities
} // namespace Zarvo
