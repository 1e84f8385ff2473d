#include "Zarvo/SkinEngine/Model/SkinModelExposure.h"

#include "Zarvo/CoreUtilities/StringUtilities.h"

namespace Zarvo
{
namespace SkinEngine
{

void CSkinModelExposure::ExposeName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (CoreUtilities::HasWildcard(name))
        m_patterns.insert(Core::CCharString(name));
    else if (!m_exactNames.Contains(name))
        m_exactNames.Insert(name, true);
}

bool CSkinModelExposure::IsExposed(const char* name) const
{
    if (name == nullptr)
        name = "";
    if (m_exactNames.Contains(name))
        return true;
    for (const Core::CCharString& pattern : m_patterns)
    {
        if (CoreUtilities::WildcardMatch(name, pattern.GetString(), true, '\0'))
            return true;
    }
    return false;
}

bool CSkinModelExposure::IsSuffixExposed(const char* id, const char* suffix) const
{
    Core::CCharString name(id);
    name.Append(suffix, false);
    return IsExposed(name.GetString());
}

int CSkinModelExposure::GetObjectFlags(const char* id) const
{
    return IsExposed(id) ? 1 : 0;
}

int CSkinModelExposure::GetParamFlags(const char* id) const
{
    int flags = GetObjectFlags(id);
    if (IsSuffixExposed(id, ".info"))
        flags |= 2;
    if (IsSuffixExposed(id, ".default"))
        flags |= 4;
    if (IsSuffixExposed(id, ".min"))
        flags |= 8;
    if (IsSuffixExposed(id, ".max"))
        flags |= 16;
    return flags;
}

int CSkinModelExposure::GetCurveFlags(const char* id) const
{
    int flags = GetObjectFlags(id);
    if (IsSuffixExposed(id, ".x_info") || IsSuffixExposed(id, ".y_info"))
        flags |= 2;
    return flags;
}

int CSkinModelExposure::GetSurfaceFlags(const char* id) const
{
    int flags = GetObjectFlags(id);
    if (IsSuffixExposed(id, ".x_info") || IsSuffixExposed(id, ".y_info") || IsSuffixExposed(id, ".z_info"))
        flags |= 2;
    return flags;
}

} // namespace SkinEngine
} // namespace Zarvo
