#include "Zarvo/Audio/DSP/ParamsValues.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

CParamsValues::CParamsValues(int count, const float* values)
{
    if (count <= 0)
        return;
    m_pValues = new float[count];
    m_nCount = count;
    for (int i = 0; i < count; ++i)
        m_pValues[i] = values != nullptr ? values[i] : 0.0f;
}

CParamsValues::CParamsValues(const IConstParamsValues& other)
{
    Assign(&other);
}

CParamsValues::CParamsValues(const IConstParamsValues* other)
{
    Assign(other);
}

CParamsValues::CParamsValues(const CParamsValues& other) : Containers::IConstCount(), IParamsValues()
{
    Assign(&other);
}

CParamsValues& CParamsValues::operator=(const CParamsValues& other)
{
    if (this != &other)
    {
        float* values = other.m_nCount > 0 ? new float[other.m_nCount] : nullptr;
        for (int i = 0; i < other.m_nCount; ++i)
            values[i] = other.m_pValues[i];
        delete[] m_pValues;
        m_pValues = values;
        m_nCount = other.m_nCount;
    }
    return *this;
}

CParamsValues::~CParamsValues()
{
    delete[] m_pValues;
}

void CParamsValues::Assign(const IConstParamsValues* other)
{
    int count = other != nullptr ? other->GetCount() : 0;
    if (count <= 0)
        return;
    m_pValues = new float[count];
    m_nCount = count;
    for (int i = 0; i < count; ++i)
        m_pValues[i] = other->GetValue(i);
}

bool CParamsValues::Equals(const IConstParamsValues& other) const
{
    if (m_pValues == nullptr || other.GetCount() != m_nCount)
        return false;
    for (int i = 0; i < m_nCount; ++i)
    {
        if (!(m_pValues[i] == other.GetValue(i)))
            return false;
    }
    return true;
}

void CParamsValues::CopyFrom(const IConstParamsValues& other)
{
    if (m_pValues == nullptr || other.GetCount() != m_nCount || &other == this)
        return;
    for (int i = 0; i < m_nCount; ++i)
        m_pValues[i] = other.GetValue(i);
}

void CParamsValues::ToRampStep(const IConstParamsValues& other, int n)
{
    if (m_pValues == nullptr || other.GetCount() != m_nCount)
        return;
    const float factor = n != 0 ? 1.0f / static_cast<float>(n) : 0.0f;
    for (int i = 0; i < m_nCount; ++i)
        m_pValues[i] = (m_pValues[i] - other.GetValue(i)) * factor;
}

CDynamicParamsValues::CDynamicParamsValues(int count, const float* values)
{
    m_values.SetSize(count, true);
    for (int i = 0; i < m_values.GetCount(); ++i)
        m_values[i] = values != nullptr ? values[i] : 0.0f;
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
