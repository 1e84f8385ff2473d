#pragma once

#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/Audio/DSP/OutputDataSync.h"
#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/CoreUtilities/Collection.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// The adapters through which a stereo filter made of two mono filters
// answers with single vectors. Each multiplexer refers to a left and a
// right source without owning them (the sources outlive it) and shows every
// item of the left source, then every item of the right one; counts are
// read at every call, nothing is cached, nothing allocates.

// Two value vectors (filters' output values) as one. An index past the end
// reaches the right source, whose own rule applies (0 out of range).
class CConstParamsValuesMux : public IConstParamsValues
{
public:
    CConstParamsValuesMux(const IConstParamsValues& left, const IConstParamsValues& right)
        : m_pLeft(&left), m_pRight(&right)
    {
    }
    ~CConstParamsValuesMux() override = default;

    int GetCount() const override { return m_pLeft->GetCount() + m_pRight->GetCount(); }
    float GetValue(int index) const override
    {
        const int leftCount = m_pLeft->GetCount();
        return index < leftCount ? m_pLeft->GetValue(index) : m_pRight->GetValue(index - leftCount);
    }

    // Replaces both sources.
    void SetSources(const IConstParamsValues& left, const IConstParamsValues& right)
    {
        m_pLeft = &left;
        m_pRight = &right;
    }

private:
    const IConstParamsValues* m_pLeft;
    const IConstParamsValues* m_pRight;
};

// One output data sync standing for those of two filters. It asks each
// filter for its current sync at every call and skips a filter that has
// none.
class COutputDataSyncMux : public virtual IOutputDataSync
{
public:
    COutputDataSyncMux(IFilter& left, IFilter& right) : m_pLeft(&left), m_pRight(&right) {}
    ~COutputDataSyncMux() override = default;

    // Asks both syncs (the left first, both always); true when either is due.
    bool NeedsSync() const override;
    // Resets the left sync, then the right one.
    void Reset() override;
    // The same rate to the left sync, then to the right one.
    void SetRefreshRate(double rate) override;
    // The larger of the present rates, 0.0 when none is above 0.
    double GetRefreshRate() const override;

    // This mux when either filter has a sync (the left asked first), null
    // when neither has one.
    IOutputDataSync* GetOutputDataSync();

private:
    IFilter* m_pLeft;
    IFilter* m_pRight;
};

// An owning list of descriptions made from a mono list, in which the mono
// items first..last appear twice: first with " (L)" appended to each name,
// then with " (R)"; the items before `first` come before the doubled range
// and the items after `last` after it, unchanged. With first 0 and last -1
// (the last item) a list A, B becomes A (L), B (L), A (R), B (R).
//
// C is the description record (CParamInfo or CCurveInfo: copy-constructible
// from I, with CopyFrom(const I&) and SetName(const char*)), I its read-only
// interface. The list is a snapshot taken by the constructor: later changes
// of the mono descriptions do not reach it. A range that does not fit the
// mono list is cut to it (an empty range doubles nothing).
template <class C, class I>
class TMonoToStereoInfo : public CoreUtilities::TDynamicCollection<
                              C, I, Containers::TIVector<I>,
                              Core::TDynamicVector<C, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>
{
public:
    TMonoToStereoInfo(const Containers::TIVector<I>& mono, int first, int last)
        : m_nFirst(first), m_nLast(last)
    {
        const int n = mono.GetCount();
        if (last == -1)
            last = n - 1;
        if (first < 0)
            first = 0;
        if (last > n - 1)
            last = n - 1;
        const int doubled = last >= first ? last - first + 1 : 0;
        if (doubled == 0)
            first = last = n; // nothing doubled: copy everything unchanged

        auto& items = this->GetVector();
        items.SetSize(n + doubled, true);
        int out = 0;
        for (int i = 0; i < first && i < n; ++i)
            items[out++].CopyFrom(mono.GetAt(i));
        for (int i = first; i <= last && i < n; ++i)
            CopyRenamed(mono.GetAt(i), " (L)", items[out++]);
        for (int i = first; i <= last && i < n; ++i)
            CopyRenamed(mono.GetAt(i), " (R)", items[out++]);
        for (int i = last + 1; i < n; ++i)
            items[out++].CopyFrom(mono.GetAt(i));
    }
    TMonoToStereoInfo(const TMonoToStereoInfo&) = delete;
    TMonoToStereoInfo& operator=(const TMonoToStereoInfo&) = delete;
    ~TMonoToStereoInfo() override = default;

    // The range as given to the constructor.
    int GetFirst() const { return m_nFirst; }
    int GetLast() const { return m_nLast; }

private:
    static void CopyRenamed(const I& source, const char* suffix, C& target)
    {
        C renamed(source);
        Core::CCharString name(source.GetName() != nullptr ? source.GetName() : "");
        name.Append(suffix, false);
        renamed.SetName(name.GetString());
        target.CopyFrom(renamed);
    }

    int m_nFirst;
    int m_nLast;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
