#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Zarvo/Audio/DSP/ParamsValues.h"
#include "Zarvo/Audio/DSP/ParamsVariations.h"

using namespace Zarvo::Audio::DSP;

namespace
{

std::vector<float> AsVector(const IConstParamsValues& values)
{
    std::vector<float> result;
    for (int i = 0; i < values.GetCount(); ++i)
        result.push_back(values.GetValue(i));
    return result;
}

CParamsValues Make(std::vector<float> values)
{
    return CParamsValues(static_cast<int>(values.size()), values.data());
}

} // namespace

TEST(ParamsValues, ReadsPastTheEndAnswerZeroAndWritesAreIgnored)
{
    const float initial[] = {1.0f, 2.0f, 3.0f};
    CParamsValues values(3, initial);
    EXPECT_EQ(values.GetValue(3), 0.0f);
    EXPECT_EQ(values.GetValue(-1), 0.0f);
    values.SetValue(3, 1.0f);
    values.SetValue(-1, 1.0f);
    EXPECT_EQ(AsVector(values), (std::vector<float>{1, 2, 3}));

    EXPECT_EQ(AsVector(CParamsValues(2)), (std::vector<float>{0, 0}));
    CParamsValues empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetValue(0), 0.0f);
    empty.SetValue(0, 1.0f);
}

TEST(ParamsValues, CopiesTakeTheOtherCountAndValues)
{
    CParamsValues source = Make({4, 5});
    EXPECT_EQ(AsVector(CParamsValues(static_cast<const IConstParamsValues&>(source))),
              (std::vector<float>{4, 5}));
    EXPECT_EQ(CParamsValues(static_cast<const IConstParamsValues*>(nullptr)).GetCount(), 0);

    CParamsValues assigned = Make({1});
    assigned = source;
    source.SetValue(0, 9.0f);
    EXPECT_EQ(AsVector(assigned), (std::vector<float>{4, 5}));
}

TEST(ParamsValues, EqualsNeedsStorageEqualCountsAndEqualValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        std::vector<float> a;
        std::vector<float> b;
        bool equal;
    };
    const SCase cases[] = {
        {{}, {}, false},         {{1, 2}, {1, 2}, true}, {{1, 2}, {1, 3}, false}, {{1, 2}, {1, 2, 3}, false},
        {{0.0f}, {-0.0f}, true}, {{nan}, {nan}, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Make(c.a).Equals(Make(c.b)), c.equal) << c.a.size() << " vs " << c.b.size();
}

TEST(ParamsValues, CopyFromAndToRampStepNeedEqualCounts)
{
    CParamsValues values = Make({1, 2});
    values.CopyFrom(Make({7, 8, 9}));
    EXPECT_EQ(AsVector(values), (std::vector<float>{1, 2}));
    values.CopyFrom(Make({7, 8}));
    EXPECT_EQ(AsVector(values), (std::vector<float>{7, 8}));

    values.ToRampStep(Make({1}), 4);
    EXPECT_EQ(AsVector(values), (std::vector<float>{7, 8}));
}

TEST(ParamsValues, ToRampStepGivesThePerSampleIncrement)
{
    struct SCase
    {
        std::vector<float> current;
        std::vector<float> previous;
        int n;
        std::vector<float> step;
    };
    const SCase cases[] = {
        {{10, 20}, {0, 40}, 4, {2.5f, -5}},
        {{10, 20}, {0, 40}, 0, {0, 0}},
        {{3}, {1}, 1, {2}},
        {{1}, {0}, 3, {1.0f * (1.0f / 3.0f)}},
    };
    for (const SCase& c : cases)
    {
        CParamsValues values = Make(c.current);
        values.ToRampStep(Make(c.previous), c.n);
        EXPECT_EQ(AsVector(values), c.step) << "n = " << c.n;
    }
}

TEST(DynamicParamsValues, ResizesKeepingItsValues)
{
    const float initial[] = {1, 2, 3};
    CDynamicParamsValues values(3, initial);
    EXPECT_EQ(AsVector(values), (std::vector<float>{1, 2, 3}));
    values.SetSize(5, false);
    EXPECT_EQ(values.GetCount(), 5);
    EXPECT_EQ(values.GetValue(2), 3.0f);
    values.SetSize(2, false);
    EXPECT_EQ(AsVector(values), (std::vector<float>{1, 2}));

    CDynamicParamsValues copy;
    copy = values;
    EXPECT_EQ(AsVector(copy), (std::vector<float>{1, 2}));
    EXPECT_EQ(AsVector(CDynamicParamsValues(2)), (std::vector<float>{0, 0}));
}

TEST(ParamsVariations, CountIsCappedByTheCapacity)
{
    CParamsVariations variations(2, 3);
    EXPECT_EQ(variations.GetCount(), 2);
    EXPECT_EQ(variations.GetCapacity(), 2);
    EXPECT_EQ(AsVector(variations.Get(1)), (std::vector<float>{0, 0, 0}));

    struct SCase
    {
        int requested;
        int count;
    };
    const SCase cases[] = {{5, 2}, {0, 0}, {1, 1}, {2, 2}, {-3, 0}};
    for (const SCase& c : cases)
    {
        variations.SetCount(c.requested);
        EXPECT_EQ(variations.GetCount(), c.count) << c.requested;
    }

    CParamsVariations none(0, 3);
    EXPECT_EQ(none.GetCount(), 0);
    none.SetCount(1);
    EXPECT_EQ(none.GetCount(), 0);
    none.SetValues(0, Make({1, 2, 3}));
}

TEST(ParamsVariations, SetValuesNeedsTheEntryValueCount)
{
    CParamsVariations variations(2, 2);
    variations.SetValues(0, Make({1, 2}));
    variations.SetValues(1, Make({3, 4, 5}));
    variations.SetValues(2, Make({6, 7}));
    EXPECT_EQ(AsVector(variations.Get(0)), (std::vector<float>{1, 2}));
    EXPECT_EQ(AsVector(variations.Get(1)), (std::vector<float>{0, 0}));

    // Entries without values take nothing.
    CParamsVariations noValues(1, 0);
    noValues.SetValues(0, Make({}));
    EXPECT_EQ(noValues.Get(0).GetCount(), 0);
}

TEST(DynamicParamsVariations, TrimDropsTrailingZeroEntriesButNeverTheFirst)
{
    struct SCase
    {
        std::vector<std::vector<float>> entries;
        int count;
    };
    const SCase cases[] = {
        {{{5, 6}, {0, 0}, {0, 0}}, 1}, {{{5, 6}, {0, 1}, {0, 0}}, 2}, {{{0, 0}}, 1},
        {{{0, 0}, {0, 0}}, 1},         {{{1, 1}, {0, 0}, {0, 2}}, 3}, {{{1, 1}, {}}, 1},
        {{{1, 1}, {-0.0f, 0}}, 1},
    };
    for (const SCase& c : cases)
    {
        CDynamicParamsVariations variations(static_cast<int>(c.entries.size()), 0);
        for (size_t e = 0; e < c.entries.size(); ++e)
            variations.GetEntry(static_cast<int>(e)) =
                CDynamicParamsValues(static_cast<int>(c.entries[e].size()), c.entries[e].data());
        const int capacity = variations.GetEntries().GetCapacity();
        variations.Trim();
        EXPECT_EQ(variations.GetCount(), c.count) << "case of " << c.entries.size() << " entries";
        EXPECT_EQ(variations.GetEntries().GetCapacity(), capacity);
    }
}

TEST(DynamicParamsVariations, KeepsTheStorageOfDroppedEntries)
{
    CDynamicParamsVariations variations(3, 2);
    EXPECT_EQ(AsVector(variations.Get(2)), (std::vector<float>{0, 0}));
    variations.SetValuesCount(4, false);
    EXPECT_EQ(variations.Get(1).GetCount(), 4);

    variations.GetEntry(2).SetValue(3, 7.0f);
    variations.GetEntries().SetSize(1, false);
    EXPECT_EQ(variations.GetCount(), 1);
    variations.GetEntries().SetSize(3, false);
    EXPECT_EQ(variations.Get(2).GetCount(), 4);
    EXPECT_EQ(variations.Get(2).GetValue(3), 7.0f);

    CDynamicParamsVariations copy(variations);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.Get(2).GetValue(3), 7.0f);
}

namespace
{

// The plug-in core's filling of its record, block by block.
struct SBlockFiller
{
    explicit SBlockFiller(std::vector<float> initial)
        : current(Make(initial)), previous(Make(initial)), step(static_cast<int>(initial.size())),
          record(2, static_cast<int>(initial.size()))
    {
    }

    void FillBlock(int n)
    {
        if (current.Equals(previous))
        {
            if (previousChanged)
            {
                record.SetCount(1);
                record.SetValues(0, current);
            }
            else
            {
                record.SetCount(0);
            }
            previousChanged = false;
            return;
        }
        step.CopyFrom(current);
        step.ToRampStep(previous, n);
        record.SetCount(2);
        record.SetValues(0, previous);
        record.SetValues(1, step);
        previous.CopyFrom(current);
        previousChanged = true;
    }

    CParamsValues current;
    CParamsValues previous;
    CParamsValues step;
    CParamsVariations record;
    bool previousChanged = false;
};

} // namespace

TEST(ParamsVariations, ParameterChangeBecomesARampThenTheTargetOnceThenNothing)
{
    SBlockFiller filler({100, 0});
    filler.current.SetValue(0, 300.0f);

    filler.FillBlock(64);
    ASSERT_EQ(filler.record.GetCount(), 2);
    EXPECT_EQ(AsVector(filler.record.Get(0)), (std::vector<float>{100, 0}));
    EXPECT_EQ(AsVector(filler.record.Get(1)), (std::vector<float>{3.125f, 0}));

    filler.FillBlock(64);
    ASSERT_EQ(filler.record.GetCount(), 1);
    EXPECT_EQ(AsVector(filler.record.Get(0)), (std::vector<float>{300, 0}));

    filler.FillBlock(64);
    EXPECT_EQ(filler.record.GetCount(), 0);
}
