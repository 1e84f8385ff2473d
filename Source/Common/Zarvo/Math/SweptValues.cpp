#include "Zarvo/Math/SweptValues.h"

#include "Zarvo/Math/SweptHistory.h"
#include "Zarvo/Serialization/ContainerSerializers.h"
#include "Zarvo/Serialization/DataStream.h"

namespace Zarvo
{
namespace Math
{

CSweptValues::CSweptValues()
    : m_fDefaultValue(0.0f), m_nCurrentIndex(-1), m_nMask(0), m_nPointsCount(0), m_fDuration(0.0f),
      m_fPointsPerSecond(0.0f)
{
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Writer = Serialization::TVectorSerializer<FloatVector>;
    bool result = stream.WriteInt("version", 1);
    result = stream.WriteObject("values", Writer(m_values, "value")) && result;
    result = stream.WriteObject("times", Writer(m_times, "time")) && result;
    result = stream.WriteInt("currentIndex", m_nCurrentIndex) && result;
    result = stream.WriteInt("mask", m_nMask) && result;
    result = stream.WriteInt("pointsCount", m_nPointsCount) && result;
    result = stream.WriteFloat("duration", m_fDuration) && result;
    result = stream.WriteFloat("pointsPerSecond", m_fPointsPerSecond) && result;
    result = stream.WriteFloat("defaultValue", m_fDefaultValue) && result;
    return result;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    using Reader = Serialization::TDynamicVectorDeSerializer<FloatVector>;
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);

    int version = 0;
    bool result = stream.ReadInt("version", version);
    Reader values(m_values, "value");
    result = stream.ReadObject("values", values) && result;
    Reader times(m_times, "time");
    result = stream.ReadObject("times", times) && result;
    result = stream.ReadInt("currentIndex", m_nCurrentIndex) && result;
    result = stream.ReadInt("mask", m_nMask) && result;
    result = stream.ReadInt("pointsCount", m_nPointsCount) && result;
    result = stream.ReadFloat("duration", m_fDuration) && result;
    result = stream.ReadFloat("pointsPerSecond", m_fPointsPerSecond) && result;
    result = stream.ReadFloat("defaultValue", m_fDefaultValue) && result;

    const int count = m_values.GetCount();
    if (!Detail::IsConsistentSweptState(count, count, m_times.GetCount(), m_nMask, m_nCurrentIndex,
                                        m_nPointsCount))
    {
        m_values.SetSize(0, true);
        m_times.SetSize(0, true);
        m_nMask = 0;
        m_nCurrentIndex = 0;
        m_nPointsCount = 0;
        m_fDefaultValue = 0.0f;
        return false;
    }
    return result;
}

const char* CSweptValues::GetTypeId() const
{
    return Runtime::TIdentifier<CSweptValues>::Get();
}

float CSweptValues::GetValue(float x) const
{
    if (m_nPointsCount <= 0)
        return m_fDefaultValue;
    const float* times = m_times.GetBuffer();
    const float* values = m_values.GetBuffer();
    const int current = m_nCurrentIndex & m_nMask;
    if (x >= 0.0f)
        return values[current];
    if (m_nPointsCount == 1)
        return m_fDefaultValue;

    const float a = x + times[current];
    int i = 0;
    if (!Detail::FindSweptSegment(times, m_nMask, m_nCurrentIndex, m_nPointsCount, x, m_fPointsPerSecond, a,
                                  i))
        return m_fDefaultValue;
    const int s0 = i & m_nMask;
    const int s1 = (i + 1) & m_nMask;
    const float t0 = times[s0];
    const float t1 = times[s1];
    const float u0 = values[s0];
    const float u1 = values[s1];
    const float f = (a - t0) / (t1 - t0);
    return (u1 - u0) * f + u0;
}

IFunction* CSweptValues::Clone() const
{
    return new CSweptValues(*this);
}

void CSweptValues::SetSize(int size)
{
    const int n = Detail::RoundSweptSize(size);
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
    m_values.SetSize(n, true);
    m_times.SetSize(n, true);
    for (int i = 0; i < n; ++i)
    {
        m_values[i] = 0.0f;
        m_times[i] = 0.0f;
    }
    m_nMask = n - 1;
    m_nCurrentIndex = -1;
    m_nPointsCount = 0;
}

bool CSweptValues::AddValue(float time, float value)
{
    if (!HasStorage())
        return false;
    if (m_nCurrentIndex != -1 && !(time > m_times[m_nCurrentIndex & m_nMask]))
        return false;
    const int size = m_nMask + 1;
    const int current = (m_nCurrentIndex + 1) & m_nMask;
    m_nCurrentIndex = current;
    if (m_nPointsCount < size)
        ++m_nPointsCount;
    m_values[current] = value;
    m_times[current] = time;
    if (m_nPointsCount > 1)
    {
        const float oldest = m_times[(current + 1 - m_nPointsCount) & m_nMask];
        m_fPointsPerSecond = static_cast<float>(m_nPointsCount - 1) / (time - oldest);
    }
    return true;
}

bool CSweptValues::HasStorage() const
{
    const long long size = static_cast<long long>(m_nMask) + 1;
    return m_nMask >= 0 && m_values.GetCount() == size && m_times.GetCount() == size;
}

} // namespace Math
} // namespace Zarvo
