#pragma once

#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/Core/DynamicVector.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// How a filter's input parameters move across one block of n samples, as a
// series in the sample index:
// - no entries: the parameters stay as the filter holds them;
// - entry 0: the values at the first sample;
// - entry 1: the per-sample increment (entry 0 + n * entry 1 at the end);
// - entry 2 and further: higher-order increments, combined as each filter
//   that reads them says.
// Every entry holds one value per input parameter. Get does not test the
// index.
class IParamsVariations
{
public:
    virtual int GetCount() const = 0;
    virtual const IConstParamsValues& Get(int index) const = 0;
    virtual ~IParamsVariations() = default;
};

// A record of fixed capacity whose entries are zero-filled vectors of one
// value count, allocated by the constructor. The plug-in core fills one of
// capacity 2 for every block; SetCount and SetValues are audio-thread calls
// and allocate nothing.
class CParamsVariations : public IParamsVariations
{
public:
    // `capacity` entries of `valueCount` zeros; the count is the capacity.
    CParamsVariations(int capacity, int valueCount);
    CParamsVariations(const CParamsVariations&) = delete;
    CParamsVariations& operator=(const CParamsVariations&) = delete;

    int GetCount() const override { return m_nCount; }
    // Entry i whatever the count (i below the capacity).
    const IConstParamsValues& Get(int index) const override { return *m_ppEntries[index]; }
    ~CParamsVariations() override;

    // Copies the source into entry i when the entry exists, holds at least
    // one value and has the source's value count; otherwise nothing.
    virtual void SetValues(int index, const IConstParamsValues& values);

    // Count := the smaller of the capacity and n (never below 0).
    void SetCount(int count);
    int GetCapacity() const { return m_nCapacity; }

private:
    CParamsValues** m_ppEntries = nullptr;
    int m_nCapacity = 0;
    int m_nCount = 0;
};

// A growable record: its entries are growable value vectors held by value
// (growth step 1, copied by assignment). The owner resizes the entry list
// through GetEntries().SetSize (without shrinking, so that dropped entries
// keep their storage for reuse) and writes values through each entry's
// SetValue. The record keeps the largest storage it has seen: once warmed up,
// nothing here allocates.
class CDynamicParamsVariations : public IParamsVariations
{
public:
    using CEntries =
        Core::TDynamicVector<CDynamicParamsValues, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    // `entryCount` entries of `valueCount` zeros each.
    explicit CDynamicParamsVariations(int entryCount = 0, int valueCount = 0);
    CDynamicParamsVariations(const CDynamicParamsVariations& other) = default;
    CDynamicParamsVariations& operator=(const CDynamicParamsVariations& other) = default;

    int GetCount() const override { return m_entries.GetCount(); }
    const IConstParamsValues& Get(int index) const override { return m_entries[index]; }
    ~CDynamicParamsVariations() override = default;

    CEntries& GetEntries() { return m_entries; }
    const CEntries& GetEntries() const { return m_entries; }
    CDynamicParamsValues& GetEntry(int index) { return m_entries[index]; }

    // Resizes the value vector of every current entry to `valueCount`.
    void SetValuesCount(int valueCount, bool allowShrink);
    // Drops the trailing entries whose values are all 0.0 (an entry without
    // values counts as such), never entry 0. Storage stays allocated.
    void Trim();

private:
    CEntries m_entries;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
