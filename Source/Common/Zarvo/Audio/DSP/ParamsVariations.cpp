#include "Zarvo/Audio/DSP/ParamsVariations.h"

#include <memory>

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

CParamsVariations::CParamsVariations(int capacity, int valueCount)
{
    if (capacity <= 0)
        return;
    std::unique_ptr<CParamsValues*[]> entries(new CParamsValues*[capacity]());
    try
    {
        for (int i = 0; i < capacity; ++i)
            entries[i] = new CParamsValues(valueCount);
    }
    catch (...)
    {
        for (int i = 0; i < capacity; ++i)
            delete entries[i];
        throw;
    }
    m_ppEntries = entries.release();
    m_nCapacity = capacity;
    m_nCount = capacity;
}

CParamsVariations::~CParamsVariations()
{
    for (int i = 0; i < m_nCapacity; ++i)
        delete m_ppEntries[i];
    delete[] m_ppEntries;
}

void CParamsVariations::SetValues(int index, const IConstParamsValues& values)
{
    if (index < 0 || index >= m_nCapacity)
        return;
    CParamsValues& entry = *m_ppEntries[index];
    if (entry.GetCount() < 1 || entry.GetCount() != values.GetCount())
        return;
    entry.CopyFrom(values);
}

void CParamsVariations::SetCount(int count)
{
    if (count < 0)
        count = 0;
    m_nCount = count < m_nCapacity ? count : m_nCapacity;
}

CDynamicParamsVariations::CDynamicParamsVariations(int entryCount, int valueCount)
{
    m_entries.SetSize(entryCount, true);
    for (int i = 0; i < m_entries.GetCount(); ++i)
        m_entries[i] = CDynamicParamsValues(valueCount);
}

void CDynamicParamsVariations::SetValuesCount(int valueCount, bool allowShrink)
{
    for (int i = 0; i < m_entries.GetCount(); ++i)
        m_entries[i].SetSize(valueCount, allowShrink);
}

void CDynamicParamsVariations::Trim()
{
    int count = m_entries.GetCount();
    while (count > 1)
    {
        const CDynamicParamsValues& entry = m_entries[count - 1];
        bool allZero = true;
        for (int i = 0; i < entry.GetCount() && allZero; ++i)
            allZero = entry.GetValue(i) == 0.0f;
        if (!allZero)
            break;
        --count;
    }
    m_entries.SetSize(count, false);
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
