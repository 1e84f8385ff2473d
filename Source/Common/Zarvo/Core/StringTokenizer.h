#pragma once

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace Core
{

// Splits a string into the fields between one separator character. An empty
// source has no fields; n separators give n + 1 fields, empty ones included.
// Use: First(), then while !IsEnd(): GetToken(), Next(). The source is not
// copied and must neither change nor go away while it is read.
class CStringTokenizer
{
public:
    CStringTokenizer(const CCharString& source, char separator);

    void First();
    void Next();
    bool IsEnd() const { return m_bEnd; }
    const CCharString& GetToken() const { return m_token; }

private:
    void SetEnd();

    CCharString m_token;
    const CCharString* m_pSource;
    char m_cSeparator;
    int m_nPosition;
    int m_nStarted;
    bool m_bEnd;
};

} // namespace Core
} // namespace Zarvo
