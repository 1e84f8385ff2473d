#include "Zarvo/Math/SweptCurvesFunction.h"

#include <memory>

#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/FunctionMember.h"
#include "Zarvo/Math/SweptHistory.h"
#include "Zarvo/Serialization/ContainerSerializers.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/TypeSerializer.h"

namespace Zarvo
{
namespace Math
{

CSweptCurvesFunction::CSweptCurvesFunction()
    : m_pDefaultValue(new CConstantFunction(0.0f)), m_nCurrentIndex(-1), m_nMask(0), m_nPointsCount(0),
      m_fDuration(0.0f), m_fPointsPerSecond(0.0f)
{
}

CSweptCurvesFunction::~CSweptCurvesFunction()
{
    DiscardHistory();
    delete m_pDefaultValue;
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Writers = Core::TDynamicVector<Serialization::CTypeSerializer, Core::CStepGrowthStrategy,
                                         Core::TEqualOperatorCopier>;
    const int count = m_values.GetCount();
    Writers curves;
    curves.SetSize(count, true);
    for (int i = 0; i < count; ++i)
        curves[i].SetObject(m_values[i]);

    bool result = stream.WriteInt("version", 1);
    result =
        stream.WriteObject("values", Serialization::TVectorSerializer<Writers>(curves, "value")) && result;
    result =
        stream.WriteObject("times", Serialization::TVectorSerializer<FloatVector>(m_times, "time")) && result;
    result = stream.WriteInt("currentIndex", m_nCurrentIndex) && result;
    result = stream.WriteInt("mask", m_nMask) && result;
    result = stream.WriteInt("pointsCount", m_nPointsCount) && result;
    result = stream.WriteFloat("duration", m_fDuration) && result;
    result = stream.WriteFloat("pointsPerSecond", m_fPointsPerSecond) && result;
    result = Detail::WriteFunctionMember(stream, "defaultValue", m_pDefaultValue) && result;
    return result;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    DiscardHistory();
    delete m_pDefaultValue;
    m_pDefaultValue = nullptr;

    // "version" is read but neither used nor required.
    int version = 0;
    stream.ReadInt("version", version);

    using Reader = Serialization::TRuntimeDeSerializer<IFunction>;
    using Readers = Core::TDynamicVector<Reader, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
    Readers curves;
    Serialization::TDynamicVectorDeSerializer<Readers> curvesReader(curves, "value");
    bool result = stream.ReadObject("values", curvesReader);
    const int itemsRead = curves.GetCount();
    if (result)
    {
        m_values.SetSize(itemsRead, true);
        for (int i = 0; i < itemsRead; ++i)
            m_values[i] = curves[i].GetObject();
    }
    else
    {
        // Keeps none of the curves made before the item that failed.
        for (int i = 0; i < itemsRead; ++i)
            delete curves[i].GetObject();
    }

    Serialization::TDynamicVectorDeSerializer<FloatVector> timesReader(m_times, "time");
    result = stream.ReadObject("times", timesReader) && result;
    result = stream.ReadInt("currentIndex", m_nCurrentIndex) && result;
    result = stream.ReadInt("mask", m_nMask) && result;
    result = stream.ReadInt("pointsCount", m_nPointsCount) && result;
    result = stream.ReadFloat("duration", m_fDuration) && result;
    result = stream.ReadFloat("pointsPerSecond", m_fPointsPerSecond) && result;
    m_pDefaultValue = Detail::ReadFunctionMember<IFunction>(stream, "defaultValue");
    if (m_pDefaultValue == nullptr)
    {
        m_pDefaultValue = new CConstantFunction(0.0f);
        result = false;
    }

    if (!Detail::IsConsistentSweptState(itemsRead, m_values.GetCount(), m_times.GetCount(), m_nMask,
                                        m_nCurrentIndex, m_nPointsCount))
    {
        // The curves taken over stay until the next SetSize, read or
        // destruction; without times and points nothing reaches them.
        m_times.SetSize(0, true);
        m_nMask = 0;
        m_nCurrentIndex = 0;
        m_nPointsCount = 0;
        std::unique_ptr<const IFunction> zero(new CConstantFunction(0.0f));
        delete m_pDefaultValue;
        m_pDefaultValue = zero.release();
        return false;
    }
    return result;
}

const char* CSweptCurvesFunction::GetTypeId() const
{
    return Runtime::TIdentifier<CSweptCurvesFunction>::Get();
}

float CSweptCurvesFunction::GetSlotValue(int slot, float y) const
{
    const IFunction* curve = m_values[slot];
    return curve != nullptr ? curve->GetValue(y) : m_pDefaultValue->GetValue(y);
}

float CSweptCurvesFunction::GetValue(float x, float y) const
{
    if (m_nPointsCount <= 0)
        return m_pDefaultValue->GetValue(y);
    const float* times = m_times.GetBuffer();
    const int current = m_nCurrentIndex & m_nMask;
    if (x >= 0.0f)
        return GetSlotValue(current, y);
    if (m_nPointsCount == 1)
        return m_pDefaultValue->GetValue(y);

    const float a = x + times[current];
    int i = 0;
    if (!Detail::FindSweptSegment(times, m_nMask, m_nCurrentIndex, m_nPointsCount, x, m_fPointsPerSecond, a,
                                  i))
        return m_pDefaultValue->GetValue(y);
    const int s0 = i & m_nMask;
    const int s1 = (i + 1) & m_nMask;
    const float t0 = times[s0];
    const float t1 = times[s1];
    const float u1 = GetSlotValue(s1, y);
    const float u0 = GetSlotValue(s0, y);
    const float f = (a - t0) / (t1 - t0);
    return (u1 - u0) * f + u0;
}

EvaluationSize CSweptCurvesFunction::GetEvaluationSize() const
{
    EvaluationSize largest = m_pDefaultValue->GetEvaluationSize();
    const int count = m_values.GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (m_values[i] != nullptr)
        {
            const EvaluationSize size = m_values[i]->GetEvaluationSize();
            if (size > largest)
                largest = size;
        }
    }
    return AddEvaluationSizes(1, MultiplyEvaluationSize(2, largest));
}

IBinaryFunction* CSweptCurvesFunction::Clone() const
{
    std::unique_ptr<CSweptCurvesFunction> copy(new CSweptCurvesFunction());
    copy->SetDefaultValue(*m_pDefaultValue);
    const int count = m_values.GetCount();
    copy->m_values.SetSize(count, true);
    for (int i = 0; i < count; ++i)
        copy->m_values[i] = nullptr;
    for (int i = 0; i < count; ++i)
        copy->m_values[i] = m_values[i] != nullptr ? m_values[i]->Clone() : nullptr;
    copy->m_times = m_times;
    copy->m_nCurrentIndex = m_nCurrentIndex;
    copy->m_nMask = m_nMask;
    copy->m_nPointsCount = m_nPointsCount;
    copy->m_fDuration = m_fDuration;
    copy->m_fPointsPerSecond = m_fPointsPerSecond;
    return copy.release();
}

void CSweptCurvesFunction::SetSize(int size)
{
    const int n = Detail::RoundSweptSize(size);
    DiscardHistory();
    m_values.SetSize(n, true);
    m_times.SetSize(n, true);
    for (int i = 0; i < n; ++i)
    {
        m_values[i] = nullptr;
        m_times[i] = 0.0f;
    }
    m_nMask = n - 1;
    m_nCurrentIndex = -1;
    m_nPointsCount = 0;
}

void CSweptCurvesFunction::SetDefaultValue(const IFunction& function)
{
    const IFunction* copy = function.Clone();
    delete m_pDefaultValue;
    m_pDefaultValue = copy;
}

bool CSweptCurvesFunction::AddCurve(const IFunction& curve, float time)
{
    if (!HasStorage())
        return false;
    if (m_nCurrentIndex != -1 && !(time > m_times[m_nCurrentIndex & m_nMask]))
        return false;
    const IFunction* copy = curve.Clone();
    const int size = m_nMask + 1;
    const int current = (m_nCurrentIndex + 1) & m_nMask;
    m_nCurrentIndex = current;
    if (m_nPointsCount < size)
        ++m_nPointsCount;
    delete m_values[current];
    m_values[current] = copy;
    m_times[current] = time;
    if (m_nPointsCount > 1)
    {
        const float oldest = m_times[(current + 1 - m_nPointsCount) & m_nMask];
        m_fPointsPerSecond = static_cast<float>(m_nPointsCount - 1) / (time - oldest);
    }
    return true;
}

bool CSweptCurvesFunction::HasStorage() const
{
    const long long size = static_cast<long long>(m_nMask) + 1;
    return m_nMask >= 0 && m_values.GetCount() == size && m_times.GetCount() == size;
}

void CSweptCurvesFunction::DiscardHistory()
{
    const int count = m_values.GetCount();
    for (int i = 0; i < count; ++i)
    {
        delete m_values[i];
        m_values[i] = nullptr;
    }
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
}

} // namespace Math
} // namespace Zarvo
