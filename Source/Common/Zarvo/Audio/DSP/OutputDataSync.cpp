#include "Zarvo/Audio/DSP/OutputDataSync.h"

#include <climits>
#include <cmath>

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

void COutputDataSync::SetRefreshRate(double rate)
{
    m_dRefreshRate = rate;
    UpdatePeriod();
}

void COutputDataSync::SetSampleRate(double sampleRate)
{
    m_dSampleRate = sampleRate;
    UpdatePeriod();
    m_nCounter = m_nPeriod;
}

void COutputDataSync::Advance(int n)
{
    if (n > 0 && m_nCounter > INT_MAX - n)
        m_nCounter = INT_MAX;
    else
        m_nCounter += n;
}

void COutputDataSync::UpdatePeriod()
{
    if (m_dRefreshRate == 0.0)
    {
        m_nPeriod = 0;
        return;
    }
    // Truncated towards zero; a quotient that no int holds (a tiny rate, an
    // infinite or NaN one) is held at the nearest end, NaN at 0.
    double period = std::trunc(m_dSampleRate / m_dRefreshRate);
    if (std::isnan(period))
        m_nPeriod = 0;
    else if (period >= static_cast<double>(INT_MAX))
        m_nPeriod = INT_MAX;
    else if (period <= static_cast<double>(INT_MIN))
        m_nPeriod = INT_MIN;
    else
        m_nPeriod = static_cast<int>(period);
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
