#include "Zarvo/CoreUtilities/MemMessageLog.h"

#include <algorithm>
#include <cstring>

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
    if (text == nullptr)
        text = "";
    const std::size_t length = strnlen(text, kMaxTextLength + 1);
    if (length <= kMaxTextLength)
    {
        m_entries.push_back(CEntry{code, Core::CCharString(text), static_cast<int>(level)});
        return;
    }
    std::size_t cut = kMaxTextLength - 3;
    // Not inside a character: back to the start of the one the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    Core::CCharString kept;
    kept.Append(text, static_cast<int>(cut), false);
    kept.Append("...", false);
    m_entries.push_back(CEntry{code, kept, static_cast<int>(level)});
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
