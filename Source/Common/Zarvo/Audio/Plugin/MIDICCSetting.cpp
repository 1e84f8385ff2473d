#include "Zarvo/Audio/Plugin/MIDICCSetting.h"

#include <cmath>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the audio thread reads mappings without waiting");

namespace
{

constexpr std::memory_order kMappingRelaxed = std::memory_order_relaxed;

} // namespace

CMIDICCSetting::CMIDICCSetting()
    : m_nChannel(0), m_nNumber(0), m_bEnabled(false), m_fMin(0.0f), m_fMax(0.0f),
      m_nCurve(kParamValueCurveLinear)
{
}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& other) : CMIDICCSetting()
{
    CopyValues(other);
}

CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other) : CMIDICCSetting()
{
    CopyValues(other);
}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other)
{
    if (this != &other)
        CopyValues(other);
    return *this;
}

CMIDICCSetting::~CMIDICCSetting() = default;

void CMIDICCSetting::CopyValues(const IMIDICCSetting& other)
{
    m_nChannel.store(other.GetChannel(), kMappingRelaxed);
    m_nNumber.store(other.GetNumber(), kMappingRelaxed);
    m_bEnabled.store(other.IsEnabled(), kMappingRelaxed);
    m_fMin.store(other.GetMin(), kMappingRelaxed);
    m_fMax.store(other.GetMax(), kMappingRelaxed);
    m_nCurve.store(other.GetCurve(), kMappingRelaxed);
}

void CMIDICCSetting::RaiseChanged()
{
    m_changedEvent.Notify();
}

bool CMIDICCSetting::IsEnabled() const
{
    return m_bEnabled.load(kMappingRelaxed);
}

Core::IEventProvider& CMIDICCSetting::GetEnableChangedEvent()
{
    return m_enableChangedEvent;
}

void CMIDICCSetting::SetEnabled(bool enabled)
{
    if (m_bEnabled.exchange(enabled, kMappingRelaxed) == enabled)
        return;
    m_enableChangedEvent.Notify();
    RaiseChanged();
}

int CMIDICCSetting::GetChannel() const
{
    return m_nChannel.load(kMappingRelaxed);
}

void CMIDICCSetting::SetChannel(int channel)
{
    if (m_nChannel.exchange(channel, kMappingRelaxed) != channel)
        RaiseChanged();
}

int CMIDICCSetting::GetNumber() const
{
    return m_nNumber.load(kMappingRelaxed);
}

void CMIDICCSetting::SetNumber(int number)
{
    if (m_nNumber.exchange(number, kMappingRelaxed) != number)
        RaiseChanged();
}

EParamValueCurve CMIDICCSetting::GetCurve() const
{
    return static_cast<EParamValueCurve>(m_nCurve.load(kMappingRelaxed));
}

void CMIDICCSetting::SetCurve(EParamValueCurve curve)
{
    if (m_nCurve.exchange(curve, kMappingRelaxed) != curve)
        RaiseChanged();
}

float CMIDICCSetting::GetMin() const
{
    return m_fMin.load(kMappingRelaxed);
}

void CMIDICCSetting::SetMin(float min)
{
    if (std::isnan(min))
        return;
    if (m_fMin.exchange(min, kMappingRelaxed) != min)
        RaiseChanged();
}

float CMIDICCSetting::GetMax() const
{
    return m_fMax.load(kMappingRelaxed);
}

void CMIDICCSetting::SetMax(float max)
{
    if (std::isnan(max))
        return;
    if (m_fMax.exchange(max, kMappingRelaxed) != max)
        RaiseChanged();
}

Core::IEventProvider& CMIDICCSetting::GetChangedEvent()
{
    return m_changedEvent;
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int channel = GetChannel();
    const int number = GetNumber();
    const bool enabled = IsEnabled();
    const float min = GetMin();
    const float max = GetMax();

    bool result = stream.WriteInt("channel", channel);
    result = stream.WriteInt("version", kRecordVersion) && result;
    result = stream.WriteInt("number", number) && result;
    result = stream.WriteBool("enabled", enabled) && result;
    const char* curveName = GetParamValueCurveName(GetCurve());
    if (curveName != nullptr)
        result = stream.WriteString("curve", curveName) && result;
    else
        result = false;
    result = stream.WriteFloat("min", min) && result;
    result = stream.WriteFloat("max", max) && result;
    return result;
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const CMIDICCSetting before(*this);

    int version = 0;
    bool result = stream.ReadInt("version", version);

    int channel = before.GetChannel();
    result = stream.ReadInt("channel", channel) && result;
    m_nChannel.store(channel, kMappingRelaxed);

    int number = before.GetNumber();
    result = stream.ReadInt("number", number) && result;
    m_nNumber.store(number, kMappingRelaxed);

    bool enabled = before.IsEnabled();
    result = stream.ReadBool("enabled", enabled) && result;
    m_bEnabled.store(enabled, kMappingRelaxed);

    EParamValueCurve curve = kParamValueCurveLinear;
    char* curveName = nullptr;
    const bool curveRead = stream.ReadString("curve", curveName) && FindParamValueCurve(curveName, curve);
    delete[] curveName;
    result = curveRead && result;
    m_nCurve.store(curve, kMappingRelaxed);

    // A NaN range would turn every mapped value into NaN: it is refused as
    // the setters refuse it.
    float min = before.GetMin();
    result = stream.ReadFloat("min", min) && result;
    if (!std::isnan(min))
        m_fMin.store(min, kMappingRelaxed);
    float max = before.GetMax();
    result = stream.ReadFloat("max", max) && result;
    if (!std::isnan(max))
        m_fMax.store(max, kMappingRelaxed);

    const bool enabledChanged = IsEnabled() != before.IsEnabled();
    const bool changed = enabledChanged || GetChannel() != before.GetChannel() ||
                         GetNumber() != before.GetNumber() || GetMin() != before.GetMin() ||
                         GetMax() != before.GetMax() || GetCurve() != before.GetCurve();
    if (enabledChanged)
        m_enableChangedEvent.Notify();
    if (changed)
        RaiseChanged();
    return result;
}

const char* CMIDICCSetting::GetTypeId() const
{
    return Runtime::TIdentifier<CMIDICCSetting>::Get();
}

void CopyMIDICCSetting(const IMIDICCSetting& source, IMIDICCSetting& destination)
{
    destination.SetChannel(source.GetChannel());
    destination.SetEnabled(source.IsEnabled());
    destination.SetNumber(source.GetNumber());
    destination.SetCurve(source.GetCurve());
    destination.SetMax(source.GetMax());
    destination.SetMin(source.GetMin());
}

void CopyMIDICCSettings(const Containers::TIConstVector<IMIDICCSetting>& source,
                        Containers::TIVector<IMIDICCSetting>& destination)
{
    const int sourceCount = source.GetCount();
    const int destinationCount = destination.GetCount();
    const int count = sourceCount < destinationCount ? sourceCount : destinationCount;
    for (int i = 0; i < count; ++i)
        CopyMIDICCSetting(source.GetAt(i), destination.GetAt(i));
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
