#include "Zarvo/CoreUtilities/MemMessageLog.h"

#include <algorithm>

namespace Zarvo
{
namespace CoreUtilities
{

CMemMessageLog::CMemMessageLog() : m_nThreshold(-1) {}

CMemMessageLog::~CMemMessageLog() = default;

bool CMemMessageLog::IsKept(int level) const
{
    return static_cast<unsigned int>(level) <= static_cast<unsigned int>(m_nThreshold);
}

void CMemMessageLog::Log(int code, const char* text, unsigned int level)
{
    if (!IsKept(static_cast<int>(level)))
        return;
    m_entries.push_back(CEntry{code, Core::CCharString(text), static_cast<int>(level)});
}

void CMemMessageLog::Clear()
{
    m_entries.clear();
}

void CMemMessageLog::RemoveCode(int code)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [code](const CEntry& entry) { return entry.code == code; }),
                    m_entries.end());
}

unsigned int CMemMessageLog::GetCount() const
{
    return static_cast<unsigned int>(std::count_if(
        m_entries.begin(), m_entries.end(), [this](const CEntry& entry) { return IsKept(entry.level); }));
}

unsigned int CMemMessageLog::GetCodeCount(int code) const
{
    return static_cast<unsigned int>(std::count_if(m_entries.begin(), m_entries.end(),
                                                   [this, code](const CEntry& entry)
                                                   { return entry.code == code && IsKept(entry.level); }));
}

} // namespace CoreUtilities
} // namespace Zarvo
