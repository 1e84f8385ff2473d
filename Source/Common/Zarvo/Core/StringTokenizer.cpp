#include "Zarvo/Core/StringTokenizer.h"

namespace Zarvo
{
namespace Core
{

CStringTokenizer::CStringTokenizer(const CCharString& source, char separator)
    : m_pSource(&source), m_cSeparator(separator), m_nPosition(0), m_nStarted(0), m_bEnd(false)
{
}

void CStringTokenizer::First()
{
    if (m_pSource->GetLength() == 0)
    {
        SetEnd();
        return;
    }
    m_nStarted = 1;
    m_bEnd = false;
    m_token.Clear(false);
    m_nPosition = 0;
    if (*m_pSource->GetString() == m_cSeparator)
        return; // the empty field before a leading separator
    m_nPosition = -1;
    Next();
}

void CStringTokenizer::Next()
{
    int length = m_pSource->GetLength();
    if (m_nPosition >= length)
    {
        SetEnd();
        return;
    }
    int start = m_nPosition + 1;
    m_nPosition = m_pSource->FindChar(m_cSeparator, start);
    if (m_nPosition < 0 || m_nPosition > length)
        m_nPosition = length;
    if (m_nPosition - 1 >= start)
        m_token.AssignMid(*m_pSource, start, m_nPosition - 1, false);
    else if (m_nPosition == start)
        m_token.Clear(false);
    else
        SetEnd();
}

void CStringTokenizer::SetEnd()
{
    m_token.Clear(false);
    m_bEnd = true;
    m_nStarted = 0;
    m_nPosition = m_pSource->GetLength() + 1;
}

} // namespace Core
} // namespace Zarvo
