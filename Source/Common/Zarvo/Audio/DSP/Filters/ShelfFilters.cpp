#include "Zarvo/Audio/DSP/Filters/ShelfFilters.h"

#include <cmath>

#include "Zarvo/Audio/DSP/CopyrightNotice.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/TwoPi.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

namespace
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using CParamInfoTable = CoreUtilities::TCollection<CParamInfo, IConstParamInfo>;

using Math::kTwoPi;

// The shelves' parameter descriptions, built on the first construction of a
// shelf and kept until process exit.
const CParamInfoTable& ShelfParamInfos()
{
    static const CParamInfoTable infos = []
    {
        const CParamInfo params[] = {
            CParamInfo(2, "Frequency", "Hz", "", nullptr, 10.0f, 22000.0f, 500.0f),
            CParamInfo(2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f),
        };
        return CParamInfoTable(params, 2);
    }();
    return infos;
}

} // namespace

namespace Detail
{

void ReadShelfValues(const IConstParamsValues& values, double invSampleRate, CShelfRamp& ramp)
{
    const float frequency = CBiquadFilter::ReadValue(values, 0);
    const float gain = CBiquadFilter::ReadValue(values, 1);
    ramp.omega = static_cast<float>(kTwoPi * invSampleRate * static_cast<double>(frequency));
    ramp.sqrtA = Math::FunctionsLibrary::FromdB(gain * 0.25f);
}

} // namespace Detail

template <bool High> TShelfFilter<High>::TShelfFilter() : m_ramps{}
{
    SetInputParamInfos(ShelfParamInfos());
}

template <bool High>
TShelfFilter<High>::TShelfFilter(const TShelfFilter& other)
    : IFilter(), CBiquadFilter(other), m_ramps{other.m_ramps[0], other.m_ramps[1], other.m_ramps[2]}
{
}

template <bool High> TShelfFilter<High>::~TShelfFilter() = default;

template <bool High> void TShelfFilter<High>::SetParams(const IConstParamsValues& values)
{
    if (GetSampleRate() == 0.0)
        return;
    Detail::ReadShelfValues(values, m_dInvSampleRate, m_ramps[0]);
    UpdateCoefficients();
}

template <bool High>
void TShelfFilter<High>::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                                 const IParamsVariations* variations)
{
    ProcessBlock(*this, m_section, inputs, outputs, n, variations, 0);
}

template class TShelfFilter<false>;
template class TShelfFilter<true>;

CLowShelfFilter::CLowShelfFilter(const CLowShelfFilter& other) : IFilter(), TShelfFilter(other) {}

CLowShelfFilter::~CLowShelfFilter() = default;

IFilter* CLowShelfFilter::Clone() const
{
    return new CLowShelfFilter(*this);
}

const DataModel::Objects::IConstProductInfo& CLowShelfFilter::GetInfo() const
{
    static const DataModel::Objects::CProductInfo info("Low Shelf Filter", "1.0", kCopyrightNotice, "");
    return info;
}

CHighShelfFilter::CHighShelfFilter(const CHighShelfFilter& other) : IFilter(), TShelfFilter(other) {}

CHighShelfFilter::~CHighShelfFilter() = default;

IFilter* CHighShelfFilter::Clone() const
{
    return new CHighShelfFilter(*this);
}

const DataModel::Objects::IConstProductInfo& CHighShelfFilter::GetInfo() const
{
    static const DataModel::Objects::CProductInfo info("High Shelf Filter", "1.0", kCopyrightNotice, "");
    return info;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zarvo
