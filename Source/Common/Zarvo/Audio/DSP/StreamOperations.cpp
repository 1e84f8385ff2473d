#include "Zarvo/Audio/DSP/StreamOperations.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

namespace
{

inline int Min(int a, int b)
{
    return a < b ? a : b;
}

// The next fade position: one step on, then held within [0, 1].
inline float NextPosition(float p, float step)
{
    p = p + step;
    if (p > 1.0f)
        p = 1.0f;
    if (p < 0.0f)
        p = 0.0f;
    return p;
}

} // namespace

void AddStream(const IAudioStream& source, IAudioStream& destination, int n)
{
    const float* in = source.GetData();
    float* out = destination.GetData();
    if (in == nullptr || out == nullptr || n <= 0)
        return;
    const int inStep = source.GetStep();
    const int outStep = destination.GetStep();
    if (inStep == 1 && outStep == 1)
    {
        for (int k = 0; k < n; ++k)
            out[k] += in[k];
        return;
    }
    for (int k = 0; k < n; ++k)
        out[static_cast<long>(k) * outStep] += in[static_cast<long>(k) * inStep];
}

void CopyStream(const IAudioStream& source, IAudioStream& destination, int n)
{
    float* out = destination.GetData();
    if (out == nullptr || n <= 0)
        return;
    const float* in = source.GetData();
    const int inStep = source.GetStep();
    const int outStep = destination.GetStep();
    if (in == out && inStep == outStep)
        return;
    if (in == nullptr)
    {
        for (int k = 0; k < n; ++k)
            out[static_cast<long>(k) * outStep] = 0.0f;
        return;
    }
    if (inStep == 1 && outStep == 1)
    {
        // Overlapping views are copied sample by sample, front to back, as
        // the general loop below does.
        for (int k = 0; k < n; ++k)
            out[k] = in[k];
        return;
    }
    for (int k = 0; k < n; ++k)
        out[static_cast<long>(k) * outStep] = in[static_cast<long>(k) * inStep];
}

void CopyStreams(const IConstAudioStreams& sources, IAudioStreams& destinations, int n)
{
    const int count = Min(sources.GetCount(), destinations.GetCount());
    for (int i = 0; i < count; ++i)
        CopyStream(sources.GetAt(i), destinations.GetAt(i), n);
}

void AddStreams(const IConstAudioStreams& sources, IAudioStreams& destinations, int n)
{
    const int count = Min(sources.GetCount(), destinations.GetCount());
    for (int i = 0; i < count; ++i)
        AddStream(sources.GetAt(i), destinations.GetAt(i), n);
}

bool CrossFadeStreams(const IConstAudioStreams& dry, const IConstAudioStreams& wet, IAudioStreams& outputs,
                      int n, float& position, float step)
{
    const int count = Min(Min(dry.GetCount(), wet.GetCount()), outputs.GetCount());
    const float start = position;
    float p = start;
    if (n > 0)
    {
        for (int i = 0; i < count; ++i)
        {
            const IAudioStream& dryStream = dry.GetAt(i);
            const IAudioStream& wetStream = wet.GetAt(i);
            IAudioStream& outStream = outputs.GetAt(i);
            const float* d = dryStream.GetData();
            const float* w = wetStream.GetData();
            float* o = outStream.GetData();
            p = start;
            if (d == nullptr || w == nullptr || o == nullptr)
            {
                // Nothing to mix on this channel; the fade still moves on.
                for (int k = 0; k < n; ++k)
                    p = NextPosition(p, step);
                continue;
            }
            const long dStep = dryStream.GetStep();
            const long wStep = wetStream.GetStep();
            const long oStep = outStream.GetStep();
            for (int k = 0; k < n; ++k)
            {
                const float dk = d[k * dStep];
                const float wk = w[k * wStep];
                o[k * oStep] = (wk - dk) * p + dk;
                p = NextPosition(p, step);
            }
        }
    }
    position = p;
    return position != 0.0f && position != 1.0f;
}

void ClearStreams(IAudioStreams& streams)
{
    const int count = streams.GetCount();
    for (int i = 0; i < count; ++i)
    {
        IAudioStream& stream = streams.GetAt(i);
        float* out = stream.GetData();
        if (out == nullptr)
            continue;
        const int samples = stream.GetSampleCount();
        const long step = stream.GetStep();
        for (int k = 0; k < samples; ++k)
            out[k * step] = 0.0f;
    }
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
