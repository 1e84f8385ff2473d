#include "Zarvo/Audio/DSP/Filters/FilterBypassManager.h"

#include "Zarvo/Audio/DSP/StreamOperations.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

namespace
{

// The reciprocal of the single-precision value of 0.001: a fade time in
// milliseconds times the sample rate over this is the fade length in
// samples.
constexpr double kMillisecondsPerSecond = 999.999952502551;

} // namespace

CFilterBypassManagerBase::CFilterBypassManagerBase(CDynamicAudioStreams& buffers)
    : m_buffers(buffers), m_dSampleRate(0.0), m_bFading(false), m_fPosition(0.0f), m_fStep(0.0f),
      m_bActive(true)
{
}

void CFilterBypassManagerBase::SetSampleRate(double sampleRate)
{
    m_dSampleRate = sampleRate;
    m_bFading = false;
    m_fPosition = m_bActive ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::SetFadeTime(float milliseconds)
{
    if (m_dSampleRate > 0.0 && milliseconds > 0.0f)
        m_fStep =
            static_cast<float>(kMillisecondsPerSecond / (static_cast<double>(milliseconds) * m_dSampleRate));
    else
        m_fStep = 0.0f;
    if (!m_bActive)
        m_fStep = -m_fStep;
}

void CFilterBypassManagerBase::SetBypass(bool bypass)
{
    const bool active = !bypass;
    if (active == m_bActive)
        return;
    m_bActive = active;
    m_fStep = -m_fStep;
    m_bFading = m_fStep != 0.0f;
    // Without a fade the switch is immediate: the position rests where the
    // new state wants it, so that a later fade starts from there.
    if (!m_bFading)
        m_fPosition = m_bActive ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::SetBypassAtRest(bool bypass)
{
    SetBypass(bypass);
    m_bFading = false;
    m_fPosition = m_bActive ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::Process(IFilter& filter, const IConstAudioStreams& inputs,
                                       IAudioStreams& outputs, int n, const IParamsVariations* variations)
{
    if (m_bFading)
    {
        ResizeBuffers(filter, n);
        filter.ResetTail();
        filter.Process(inputs, m_buffers, n, variations);
        m_bFading = CrossFadeStreams(inputs, m_buffers, outputs, n, m_fPosition, m_fStep);
    }
    else if (m_bActive)
    {
        filter.ResetTail();
        filter.Process(inputs, outputs, n, variations);
    }
    else
    {
        ResizeBuffers(filter, n);
        filter.ProcessEmptyInput(m_buffers, n, variations);
        CopyStreams(inputs, outputs, n);
    }
}

bool CFilterBypassManagerBase::ProcessEmptyInput(IFilter& filter, IAudioStreams& outputs, int n,
                                                 const IParamsVariations* variations)
{
    CEmptyStreams silence(filter.GetProcessInfo().GetOutputInfos().GetCount(), n);
    bool result;
    if (m_bFading)
    {
        ResizeBuffers(filter, n);
        result = filter.ProcessEmptyInput(m_buffers, n, variations);
        m_bFading = CrossFadeStreams(silence, m_buffers, outputs, n, m_fPosition, m_fStep);
    }
    else if (m_bActive)
    {
        result = filter.ProcessEmptyInput(outputs, n, variations);
    }
    else
    {
        CopyStreams(silence, outputs, n);
        ResizeBuffers(filter, n);
        result = filter.ProcessEmptyInput(m_buffers, n, variations);
    }
    return result;
}

void CFilterBypassManagerBase::Reserve(const IFilter& filter, int n)
{
    if (n > 0)
        ResizeBuffers(filter, n);
}

void CFilterBypassManagerBase::ResizeBuffers(const IFilter& filter, int n)
{
    const int channels = filter.GetProcessInfo().GetOutputInfos().GetCount();
    auto& buffers = m_buffers.GetVector();
    buffers.SetSize(channels, false);
    for (int i = 0; i < buffers.GetCount(); ++i)
        buffers[i].SetSize(n, false);
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
