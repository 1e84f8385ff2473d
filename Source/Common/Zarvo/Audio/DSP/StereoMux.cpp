#include "Zarvo/Audio/DSP/StereoMux.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

bool COutputDataSyncMux::NeedsSync() const
{
    bool needed = false;
    if (const IOutputDataSync* left = m_pLeft->GetOutputDataSync())
        needed = left->NeedsSync() || needed;
    if (const IOutputDataSync* right = m_pRight->GetOutputDataSync())
        needed = right->NeedsSync() || needed;
    return needed;
}

void COutputDataSyncMux::Reset()
{
    if (IOutputDataSync* left = m_pLeft->GetOutputDataSync())
        left->Reset();
    if (IOutputDataSync* right = m_pRight->GetOutputDataSync())
        right->Reset();
}

void COutputDataSyncMux::SetRefreshRate(double rate)
{
    if (IOutputDataSync* left = m_pLeft->GetOutputDataSync())
        left->SetRefreshRate(rate);
    if (IOutputDataSync* right = m_pRight->GetOutputDataSync())
        right->SetRefreshRate(rate);
}

double COutputDataSyncMux::GetRefreshRate() const
{
    double rate = 0.0;
    if (const IOutputDataSync* left = m_pLeft->GetOutputDataSync())
    {
        const double leftRate = left->GetRefreshRate();
        if (leftRate > rate)
            rate = leftRate;
    }
    if (const IOutputDataSync* right = m_pRight->GetOutputDataSync())
    {
        const double rightRate = right->GetRefreshRate();
        if (rightRate > rate)
            rate = rightRate;
    }
    return rate;
}

IOutputDataSync* COutputDataSyncMux::GetOutputDataSync()
{
    if (m_pLeft->GetOutputDataSync() != nullptr || m_pRight->GetOutputDataSync() != nullptr)
        return this;
    return nullptr;
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
