#include "Zarvo/Audio/DSP/ProcessInfo.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

CProcessInfo::CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputInfos,
                           const COutputInfo* outputInfos)
{
    m_inputInfos.GetVector().SetSize(inputCount, true);
    m_outputInfos.GetVector().SetSize(outputCount, true);
    if (inputInfos != nullptr)
    {
        for (int i = 0; i < m_inputInfos.GetCount(); ++i)
            m_inputInfos.GetVector()[i].CopyFrom(inputInfos[i]);
    }
    if (outputInfos != nullptr)
    {
        for (int i = 0; i < m_outputInfos.GetCount(); ++i)
            m_outputInfos.GetVector()[i].CopyFrom(outputInfos[i]);
    }
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
