// The multiplexers that show two filters' vectors as one, the output data
// sync multiplexer and the doubling of descriptions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DSPTestSupport.h"
#include "RecordingFilter.h"
#include "Zarvo/Audio/DSP/StereoMux.h"
#include "Zarvo/Containers/PointersValueVector.h"
#include "Zarvo/Containers/VectorMux.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/FunctionValuesMux.h"

using namespace ZarvoTest;
using Zarvo::DataModel::Objects::CCurveInfo;
using Zarvo::DataModel::Objects::CParamInfo;
using Zarvo::DataModel::Objects::IConstCurveInfo;
using Zarvo::DataModel::Objects::IConstParamInfo;

namespace
{

using CParamInfoList = CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo>;
using CCurveInfoList = CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo>;
using CParamDoubler = TMonoToStereoInfo<CParamInfo, IConstParamInfo>;
using CCurveDoubler = TMonoToStereoInfo<CCurveInfo, IConstCurveInfo>;

CParamInfoList ParamList(const std::vector<std::string>& names)
{
    CParamInfoList list;
    list.GetVector().SetSize(static_cast<int>(names.size()), true);
    for (size_t i = 0; i < names.size(); ++i)
    {
        list.GetVector()[static_cast<int>(i)].SetName(names[i].c_str());
        list.GetVector()[static_cast<int>(i)].SetUnit("Hz");
        list.GetVector()[static_cast<int>(i)].SetMax(static_cast<float>(i + 1));
    }
    return list;
}

template <class L> std::vector<std::string> Names(const L& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i).GetName() != nullptr ? list.GetAt(i).GetName() : "");
    return names;
}

// A sync that counts how often it is asked.
class CCountingSync : public COutputDataSync
{
public:
    bool NeedsSync() const override
    {
        ++asked;
        return COutputDataSync::NeedsSync();
    }
    mutable int asked = 0;
};

// A filter with its own output data sync, or none.
class CSyncedFilter : public CRecordingFilter
{
public:
    explicit CSyncedFilter(bool hasSync) : m_bHasSync(hasSync) {}
    IOutputDataSync* GetOutputDataSync() override { return m_bHasSync ? &sync : nullptr; }
    CCountingSync sync;

private:
    bool m_bHasSync;
};

} // namespace

TEST(ParamsValuesMux, ShowsTheLeftValuesThenTheRightOnes)
{
    const CParamsValues left = Values({1.0f, 2.0f, 3.0f});
    const CParamsValues right = Values({4.0f, 5.0f});
    CConstParamsValuesMux mux(left, right);
    ASSERT_EQ(mux.GetCount(), 5);
    EXPECT_EQ(mux.GetValue(0), 1.0f);
    EXPECT_EQ(mux.GetValue(3), 4.0f);
    EXPECT_EQ(mux.GetValue(4), 5.0f);
    EXPECT_EQ(mux.GetValue(7), 0.0f) << "past the end: the right source's rule";

    const CParamsValues none;
    mux.SetSources(none, right);
    EXPECT_EQ(mux.GetCount(), 2);
    EXPECT_EQ(mux.GetValue(0), 4.0f) << "an empty left source: the right one at the same index";
}

TEST(FunctionValuesMux, ShowsTheLeftFunctionsThenTheRightOnes)
{
    Math::CConstantFunction a(1.0f), b(2.0f), c(3.0f);
    Containers::TPointersValueVector<Math::IFunction> left;
    Containers::TPointersValueVector<Math::IFunction> right;
    left.GetPointers().SetSize(2, true);
    left.GetPointers()[0] = &a;
    left.GetPointers()[1] = &b;
    right.GetPointers().SetSize(1, true);
    right.GetPointers()[0] = &c;
    Math::CConstFunctionValuesMux mux(left, right);
    ASSERT_EQ(mux.GetCount(), 3);
    EXPECT_EQ(&mux.GetValue(1), &b);
    EXPECT_EQ(&mux.GetValue(2), &c);
    // Counts are read at every call.
    right.GetPointers().SetSize(2, true);
    right.GetPointers()[1] = &a;
    EXPECT_EQ(mux.GetCount(), 4);
    EXPECT_EQ(&mux.GetValue(3), &a);
    mux.SetSources(right, left);
    EXPECT_EQ(&mux.GetValue(0), &c);
}

TEST(VectorMux, ReadsThreeAndTwoItemsAsFiveAndWritesThroughToTheSources)
{
    CoreUtilities::TCollection<Core::CDirty, Core::IDirty> left(3);
    CoreUtilities::TCollection<Core::CDirty, Core::IDirty> right(2);
    Containers::TVectorMux<Core::IDirty> mux(&left, &right);
    ASSERT_EQ(mux.GetCount(), 5);
    right.GetAt(0).ClearDirty();
    dynamic_cast<Core::CDirty&>(right.GetAt(0)).SetDirty();
    EXPECT_TRUE(mux.GetAt(3).IsDirty()) << "index 3 is the right source's item 0";
    mux.GetAt(3).ClearDirty();
    EXPECT_FALSE(right.GetAt(0).IsDirty());
    mux.Swap();
    EXPECT_EQ(&mux.GetAt(0), &right.GetAt(0));
    EXPECT_EQ(&static_cast<const Containers::TIConstVector<Core::IDirty>&>(mux).GetAt(0), &right.GetAt(0));
}

TEST(OutputDataSyncMux, StandsForTheSyncsThatTheFiltersHave)
{
    CSyncedFilter left(true);
    CSyncedFilter right(true);
    COutputDataSyncMux mux(left, right);
    EXPECT_EQ(mux.GetOutputDataSync(), &mux);

    left.sync.SetRefreshRate(20.0);
    left.sync.SetSampleRate(100.0);
    right.sync.SetRefreshRate(30.0);
    right.sync.SetSampleRate(100.0);
    EXPECT_EQ(mux.GetRefreshRate(), 30.0);
    // Both are due after SetSampleRate, and both are asked even so.
    EXPECT_TRUE(mux.NeedsSync());
    EXPECT_EQ(left.sync.asked, 1);
    EXPECT_EQ(right.sync.asked, 1);
    // Reset reaches both.
    mux.Reset();
    EXPECT_FALSE(mux.NeedsSync());
    right.sync.Advance(10);
    EXPECT_TRUE(mux.NeedsSync()) << "the right sync alone is due";
    left.sync.Advance(10);
    EXPECT_TRUE(mux.NeedsSync());
    mux.SetRefreshRate(10.0);
    EXPECT_EQ(left.sync.GetRefreshRate(), 10.0);
    EXPECT_EQ(right.sync.GetRefreshRate(), 10.0);

    CSyncedFilter none(false);
    CSyncedFilter onlyRight(true);
    onlyRight.sync.SetRefreshRate(25.0);
    COutputDataSyncMux rightOnly(none, onlyRight);
    EXPECT_EQ(rightOnly.GetOutputDataSync(), &rightOnly);
    EXPECT_EQ(rightOnly.GetRefreshRate(), 25.0);

    CSyncedFilter other(false);
    COutputDataSyncMux neither(none, other);
    EXPECT_EQ(neither.GetOutputDataSync(), nullptr);
    EXPECT_EQ(neither.GetRefreshRate(), 0.0);
    EXPECT_FALSE(neither.NeedsSync());
    neither.Reset();
    neither.SetRefreshRate(5.0);
}

TEST(MonoToStereoInfo, DoublesARangeWithLeftCopiesFirst)
{
    const CParamInfoList abc = ParamList({"A", "B", "C"});
    const CParamDoubler whole(abc, 0, -1);
    EXPECT_EQ(Names(whole), (std::vector<std::string>{"A (L)", "B (L)", "C (L)", "A (R)", "B (R)", "C (R)"}));
    const CParamDoubler middle(abc, 1, 1);
    EXPECT_EQ(Names(middle), (std::vector<std::string>{"A", "B (L)", "B (R)", "C"}));

    // Every other field is the mono description's.
    EXPECT_STREQ(whole.GetAt(4).GetUnit(), "Hz");
    EXPECT_EQ(whole.GetAt(4).GetMax(), 2.0f);
    EXPECT_EQ(middle.GetAt(3).GetMax(), 3.0f);

    const CParamInfoList empty = ParamList({});
    EXPECT_EQ(CParamDoubler(empty, 0, -1).GetCount(), 0);
    const CParamInfoList unnamed = ParamList({""});
    EXPECT_EQ(Names(CParamDoubler(unnamed, 0, -1)), (std::vector<std::string>{" (L)", " (R)"}));
    // A range that does not fit is cut to the list.
    EXPECT_EQ(Names(CParamDoubler(abc, 2, 7)), (std::vector<std::string>{"A", "B", "C (L)", "C (R)"}));
    EXPECT_EQ(Names(CParamDoubler(abc, 2, 1)), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(MonoToStereoInfo, IsASnapshotOfTheMonoDescriptions)
{
    CParamInfoList params = ParamList({"Gain"});
    const CParamDoubler doubled(params, 0, -1);
    params.GetVector()[0].SetName("Renamed");
    EXPECT_EQ(Names(doubled), (std::vector<std::string>{"Gain (L)", "Gain (R)"}));

    CCurveInfoList curves;
    curves.GetVector().SetSize(1, true);
    curves.GetVector()[0].SetName("Response");
    CParamInfo y(2, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f);
    curves.GetVector()[0].SetYInfo(y);
    const CCurveDoubler doubledCurves(curves, 0, -1);
    curves.GetVector()[0].SetName("Other");
    EXPECT_EQ(Names(doubledCurves), (std::vector<std::string>{"Response (L)", "Response (R)"}));
    EXPECT_STREQ(doubledCurves.GetAt(1).GetYInfo().GetUnit(), "dB");
    EXPECT_EQ(doubledCurves.GetAt(1).GetYInfo().GetMin(), -40.0f);
}
