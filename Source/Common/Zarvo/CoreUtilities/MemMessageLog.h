#pragma once

#include <cstddef>
#include <vector>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/IMessageLog.h"

namespace Zarvo
{
namespace CoreUtilities
{

// A message log kept in memory, in logging order, for the caller to count
// and show afterwards. No lock: one thread fills and reads it.
//
// A text longer than kMaxTextLength bytes is kept cut to that length,
// ending in "..." (cut at a character boundary of UTF-8): a message that
// quotes what a file holds (a formula, a value) stays one short line
// whatever the file holds, and only the kept part of a text is read.
class CMemMessageLog : public Core::IMessageLog
{
public:
    static constexpr std::size_t kMaxTextLength = 400;

    struct CEntry
    {
        int code;
        Core::CCharString text;
        int level;
    };

    CMemMessageLog();

    void Log(int code, const char* text, unsigned int level) override;
    ~CMemMessageLog() override;
    void Clear() override;
    void RemoveCode(int code) override;
    unsigned int GetCount() const override;
    unsigned int GetCodeCount(int code) const override;

    // The entries in logging order.
    const std::vector<CEntry>& GetEntries() const { return m_entries; }

private:
    bool IsKept(int level) const;

    // Messages whose level is above it (compared as unsigned) are dropped;
    // -1 keeps every message.
    int m_nThreshold;
    std::vector<CEntry> m_entries;
};

} // namespace CoreUtilities
} // namespace Zarvo
