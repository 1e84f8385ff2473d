#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/Containers/PointersValueVector.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Containers/VectorAdapter.h"
#include "Zarvo/Containers/VectorMux.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/CoreUtilities/Collection.h"

using namespace Zarvo;
using Core::CCharString;
using Core::CExpGrowthStrategy;
using Core::CStepGrowthStrategy;
using Core::TDynamicVector;
using Core::TEqualOperatorCopier;
using Core::TMemoryCopier;
using Core::TNCDynamicVector;

namespace
{

using CExpVector = TDynamicVector<int, CExpGrowthStrategy, TMemoryCopier>;
using CStepVector = TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier>;

// Counts live instances so that tests can see what was built, copied and
// destroyed. A countdown makes the n-th construction throw bad_alloc.
struct CCounted
{
    static int alive;
    static int throwAfter; // -1: never

    CCounted() : value(-1) { Born(); }
    explicit CCounted(int v) : value(v) { Born(); }
    CCounted(const CCounted& other) : value(other.value) { Born(); }
    CCounted& operator=(const CCounted&) = default;
    virtual ~CCounted() { --alive; }

    CCounted* Clone() const { return new CCounted(*this); }

    int value;

private:
    static void Born()
    {
        if (throwAfter == 0)
            throw std::bad_alloc();
        if (throwAfter > 0)
            --throwAfter;
        ++alive;
    }
};
int CCounted::alive = 0;
int CCounted::throwAfter = -1;

class CountedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCounted::alive = 0;
        CCounted::throwAfter = -1;
    }
    void TearDown() override
    {
        CCounted::throwAfter = -1;
        EXPECT_EQ(CCounted::alive, 0) << "objects leaked or destroyed twice";
    }
};

struct CSizeStep
{
    int count;
    bool allowShrink;
    int expectedCapacity;
};

template <class Vector> void RunSteps(Vector& vector, const std::vector<CSizeStep>& steps)
{
    for (const CSizeStep& step : steps)
    {
        SCOPED_TRACE("SetSize(" + std::to_string(step.count) + ", " + (step.allowShrink ? "true" : "false") +
                     ")");
        vector.SetSize(step.count, step.allowShrink);
        EXPECT_EQ(vector.GetCount(), step.count);
        EXPECT_EQ(vector.GetCapacity(), step.expectedCapacity);
        EXPECT_EQ(vector.GetBuffer() == nullptr, step.expectedCapacity == 0);
    }
}

} // namespace

TEST(DynamicVector, ANewVectorHasNoBufferCountOrCapacity)
{
    CExpVector vector;
    EXPECT_EQ(vector.GetBuffer(), nullptr);
    EXPECT_EQ(vector.GetCount(), 0);
    EXPECT_EQ(vector.GetCapacity(), 0);
}

TEST(DynamicVector, ExponentialGrowthOverAllocatesByHalfInMultiplesOfFour)
{
    CExpVector vector;
    RunSteps(vector, {{1, false, 4}, {5, false, 8}, {51, false, 52}, {53, false, 80}, {80, false, 80}});
}

TEST(DynamicVector, ExponentialShrinkHappensOnlyBelowTwoThirdsAndWhenAllowed)
{
    const std::vector<CSizeStep> fromCapacity52 = {
        {34, true, 52}, // 34 is not below 104 / 3
        {33, false, 52}, {33, true, 36}, {0, true, 0}, {0, false, 52}, {52, true, 52},
    };
    for (const CSizeStep& step : fromCapacity52)
    {
        CExpVector vector;
        vector.SetSize(51, false);
        ASSERT_EQ(vector.GetCapacity(), 52);
        RunSteps(vector, {step});
    }
}

TEST(DynamicVector, StepOneGrowthIsExactAndKeepsABufferOneAboveTheCount)
{
    CStepVector vector(CStepGrowthStrategy(1));
    // A count one below the capacity keeps the buffer: 2 from 3, and 0 from 1.
    RunSteps(vector, {{3, false, 3}, {2, true, 3}, {1, true, 1}, {0, true, 1}, {5, false, 5}, {0, true, 0}});
}

TEST(DynamicVector, LargerStepsGrowByAtLeastTheStep)
{
    CStepVector vector(CStepGrowthStrategy(8));
    RunSteps(vector, {{1, false, 8}, {9, false, 16}, {30, false, 30}, {22, true, 30}, {21, true, 21}});
}

TEST(DynamicVector, ANegativeCountIsTakenAsZero)
{
    CExpVector vector;
    vector.SetSize(-3, false);
    EXPECT_EQ(vector.GetCount(), 0);
    EXPECT_EQ(vector.GetCapacity(), 0);
}

TEST(DynamicVector, CopyingVectorKeepsTheElementsThatFitTheNewCapacity)
{
    CExpVector vector;
    vector.SetSize(52, false);
    for (int i = 0; i < 52; ++i)
        vector[i] = i * 10;

    vector.SetSize(33, true); // reallocated to 36: min(52, 36) elements kept
    ASSERT_EQ(vector.GetCapacity(), 36);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(vector[i], i * 10) << "index " << i;

    vector.SetSize(200, false); // growth keeps min(33, 200)
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(vector[i], i * 10) << "index " << i;
}

TEST(DynamicVector, ElementsPastTheCountReappearWhenTheCountGrowsWithinTheCapacity)
{
    CExpVector vector;
    vector.SetSize(10, false);
    for (int i = 0; i < 10; ++i)
        vector[i] = i + 100;
    const int* buffer = vector.GetBuffer();

    vector.SetSize(2, false);
    vector.SetSize(10, false);
    EXPECT_EQ(vector.GetBuffer(), buffer);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(vector[i], i + 100);
}

TEST_F(CountedTest, NonCopyingVectorGrowthStartsFromFreshElements)
{
    TNCDynamicVector<CCounted, CStepGrowthStrategy> vector;
    vector.SetSize(2, false);
    vector[0].value = 7;
    vector[1].value = 8;
    vector.SetSize(5, false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(vector[i].value, -1) << "index " << i;
}

TEST_F(CountedTest, TheBufferHoldsCapacityConstructedElementsUntilItIsFreed)
{
    {
        TDynamicVector<CCounted, CStepGrowthStrategy, TEqualOperatorCopier> vector;
        vector.SetSize(3, false);
        EXPECT_EQ(CCounted::alive, 3);
        vector[2].value = 42;
        vector.SetSize(1, false); // no shrink: the three stay
        EXPECT_EQ(CCounted::alive, 3);
        vector.SetSize(6, false);
        EXPECT_EQ(CCounted::alive, 6);
        EXPECT_EQ(vector[0].value, -1);
        vector.SetSize(0, true);
        EXPECT_EQ(CCounted::alive, 0);
        vector.SetSize(4, false);
    }
    EXPECT_EQ(CCounted::alive, 0);
}

TEST_F(CountedTest, AFailedReallocationLeavesTheVectorAsItWas)
{
    TDynamicVector<CCounted, CStepGrowthStrategy, TEqualOperatorCopier> vector;
    vector.SetSize(3, false);
    for (int i = 0; i < 3; ++i)
        vector[i].value = i;
    const CCounted* buffer = vector.GetBuffer();

    CCounted::throwAfter = 5; // the sixth of ten new elements fails
    EXPECT_THROW(vector.SetSize(10, false), std::bad_alloc);
    CCounted::throwAfter = -1;

    EXPECT_EQ(vector.GetCount(), 3);
    EXPECT_EQ(vector.GetCapacity(), 3);
    EXPECT_EQ(vector.GetBuffer(), buffer);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vector[i].value, i);
    EXPECT_EQ(CCounted::alive, 3);
}

TEST(DynamicVector, AssignmentCopierKeepsStringElementsAcrossGrowth)
{
    TDynamicVector<CCharString, CStepGrowthStrategy, TEqualOperatorCopier> names;
    names.SetSize(2, false);
    names[0] = "left";
    names[1] = "right";
    names.SetSize(40, false);
    EXPECT_STREQ(names[0].GetString(), "left");
    EXPECT_STREQ(names[1].GetString(), "right");
    EXPECT_STREQ(names[39].GetString(), "");

    TDynamicVector<CCharString, CStepGrowthStrategy, TEqualOperatorCopier> copy(names);
    names[0] = "changed";
    EXPECT_EQ(copy.GetCount(), 40);
    EXPECT_STREQ(copy[0].GetString(), "left");

    copy = copy;
    EXPECT_STREQ(copy[1].GetString(), "right");
}

// --- Views ---

namespace
{

using CIntCollection = CoreUtilities::TDynamicCollection<int, int>;

void Fill(CIntCollection& collection, int count, int first)
{
    collection.GetVector().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        collection.GetAt(i) = first + i;
}

} // namespace

TEST(VectorMux, JoinsTwoVectorsAndSwapsThem)
{
    CIntCollection left, right;
    Fill(left, 6, 0);
    Fill(right, 6, 100);

    Containers::TConstVectorMux<int> mux(&left, &right);
    EXPECT_EQ(mux.GetCount(), 12);
    EXPECT_EQ(mux.GetAt(5), 5);
    EXPECT_EQ(mux.GetAt(7), 101);

    mux.Swap();
    EXPECT_EQ(mux.GetAt(0), 100);
    EXPECT_EQ(mux.GetAt(6), 0);
}

TEST(VectorMux, WritableMuxWritesThroughToTheRightVectorAfterSwap)
{
    CIntCollection left, right;
    Fill(left, 2, 0);
    Fill(right, 3, 100);

    Containers::TVectorMux<int> mux(&left, &right);
    mux.GetAt(3) = -1;
    EXPECT_EQ(right.GetAt(1), -1);

    mux.Swap();
    mux.GetAt(3) = -2; // now the former left vector's element 0
    EXPECT_EQ(left.GetAt(0), -2);
    const Containers::TIConstVector<int>& view = mux;
    EXPECT_EQ(view.GetCount(), 5);
    EXPECT_EQ(view.GetAt(3), -2);
    EXPECT_EQ(view.GetAt(0), 100);
}

namespace
{

struct CElementBase
{
    virtual ~CElementBase() = default;
    int id = 0;
};

struct CDerivedElement : CElementBase
{
    CDerivedElement& operator=(const CDerivedElement&) = default;
};

} // namespace

TEST(VectorAdapter, ACountOfMinusOneFollowsTheSource)
{
    CIntCollection source;
    Fill(source, 3, 10);
    Containers::TConstVectorAdapter<int, int> whole(&source);
    Containers::TConstVectorAdapter<int, int> tail(&source, 1);
    Containers::TConstVectorAdapter<int, int> middle(&source, 1, 1);
    EXPECT_EQ(whole.GetCount(), 3);
    EXPECT_EQ(tail.GetCount(), 2);
    EXPECT_EQ(tail.GetAt(0), 11);
    EXPECT_EQ(middle.GetCount(), 1);

    Fill(source, 5, 20);
    EXPECT_EQ(whole.GetCount(), 5);
    EXPECT_EQ(whole.GetAt(4), 24);
    EXPECT_EQ(tail.GetCount(), 4);
    EXPECT_EQ(middle.GetCount(), 1);
}

TEST(VectorAdapter, ShowsDerivedElementsAsTheirBaseAndWritesThrough)
{
    CoreUtilities::TDynamicCollection<CDerivedElement, CDerivedElement> source;
    source.GetVector().SetSize(4, true);
    for (int i = 0; i < 4; ++i)
        source.GetAt(i).id = i;

    Containers::TVectorAdapter<CDerivedElement, CElementBase> adapter(&source, 2);
    EXPECT_EQ(adapter.GetCount(), 2);
    EXPECT_EQ(adapter.GetAt(0).id, 2);
    adapter.GetAt(1).id = 99;
    EXPECT_EQ(source.GetAt(3).id, 99);
    const Containers::TIConstVector<CElementBase>& view = adapter;
    EXPECT_EQ(&view.GetAt(1), static_cast<CElementBase*>(&source.GetAt(3)));
}

TEST_F(CountedTest, PointersValueVectorReadsOwnersObjectsAndOwnsOnlyItsClones)
{
    CCounted a(1), b(2);
    {
        Containers::TPointersValueVector<CCounted> values;
        values.GetPointers().SetSize(2, true);
        values.GetPointers()[0] = &a;
        values.GetPointers()[1] = &b;
        EXPECT_EQ(values.GetCount(), 2);
        EXPECT_EQ(&values.GetValue(1), &b);

        CCounted replacement(7);
        values.SetValue(0, replacement);
        EXPECT_EQ(values.GetValue(0).value, 7);
        EXPECT_NE(&values.GetValue(0), &replacement);
        EXPECT_EQ(CCounted::alive, 4); // a, b, replacement, the clone

        values.SetValue(0, values.GetValue(0)); // replaces a clone by its own clone
        values.SetValue(0, CCounted(8));
        EXPECT_EQ(values.GetValue(0).value, 8);
        EXPECT_EQ(CCounted::alive, 4);
    }
    EXPECT_EQ(CCounted::alive, 2); // the owner's objects are untouched
    EXPECT_EQ(a.value, 1);
}

// --- Collections ---

TEST_F(CountedTest, CollectionOwnsOneObjectPerSlot)
{
    {
        const CCounted table[3] = {CCounted(5), CCounted(6), CCounted(7)};
        CoreUtilities::TCollection<CCounted, CCounted> collection(table, 3);
        EXPECT_EQ(collection.GetCount(), 3);
        EXPECT_EQ(CCounted::alive, 6);
        EXPECT_EQ(collection.GetAt(2).value, 7);
        EXPECT_NE(&collection.GetAt(0), &table[0]);

        CoreUtilities::TCollection<CCounted, CCounted> defaults(2);
        EXPECT_EQ(defaults.GetAt(1).value, -1);
    }
    EXPECT_EQ(CCounted::alive, 0);
}

TEST_F(CountedTest, CollectionThatFailsHalfwayFreesWhatItBuilt)
{
    CCounted::throwAfter = 2;
    using CCollection = CoreUtilities::TCollection<CCounted, CCounted>;
    EXPECT_THROW(CCollection collection(5), std::bad_alloc);
}

TEST(DynamicCollection, CopyFromTakesTheSourcesCountAndElements)
{
    CIntCollection source, target;
    Fill(source, 4, 1);
    Fill(target, 9, 50);
    target.CopyFrom(source);
    ASSERT_EQ(target.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target.GetAt(i), i + 1);
}

// --- Ownership holders ---

TEST_F(CountedTest, OwnershipDeletesOnlyOwnedObjectsAndOnlyOnce)
{
    CCounted notOwned(1);
    {
        Core::TOwnership<CCounted> holder(&notOwned, 0);
        EXPECT_EQ(holder.Get(), &notOwned);
        holder.Set(new CCounted(2), 1);
        EXPECT_EQ(CCounted::alive, 2); // the flag-0 object survived

        holder.Set(holder.Get(), 1); // setting the held object again keeps it
        EXPECT_EQ(CCounted::alive, 2);
        EXPECT_EQ(holder.Get()->value, 2);

        holder.Set(&notOwned, 0); // deletes the owned one
        EXPECT_EQ(CCounted::alive, 1);

        Core::TOwnership<CCounted> owner(new CCounted(3), 1);
        owner.Reset();
        EXPECT_EQ(owner.Get(), nullptr);
        EXPECT_EQ(owner.GetOwnership(), 1);
        EXPECT_EQ(CCounted::alive, 1);
    }
    EXPECT_EQ(CCounted::alive, 1);

    Core::TOwnership<CCounted> empty;
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(empty.GetOwnership(), 0);
}

TEST_F(CountedTest, OwnershipHandedOverAsIVoidIsDeletedThroughIDestroy)
{
    CCounted* object = new CCounted(4);
    Core::IVoid* holder = new Core::TOwnership<CCounted>(object, 1);
    EXPECT_EQ(holder->Get(), object);
    EXPECT_EQ(static_cast<const Core::IVoid*>(holder)->Get(), object);
    Core::IDestroy* destroy = holder;
    delete destroy;
    EXPECT_EQ(CCounted::alive, 0);
}

TEST_F(CountedTest, CopyingOwnershipWithCloneOwnsAClone)
{
    CCounted original(9);
    Core::TOwnershipWithClone<const CCounted> holder(&original, 0);
    {
        Core::TOwnershipWithClone<const CCounted> copy(holder);
        ASSERT_NE(copy.Get(), nullptr);
        EXPECT_NE(copy.Get(), &original);
        EXPECT_EQ(copy.Get()->value, 9);
        EXPECT_EQ(copy.GetOwnership(), 1);
        EXPECT_EQ(CCounted::alive, 2);

        copy = holder; // the former clone is deleted
        EXPECT_EQ(CCounted::alive, 2);
        copy = copy;
        EXPECT_EQ(copy.Get()->value, 9);
        EXPECT_EQ(CCounted::alive, 2);

        Core::TOwnershipWithClone<const CCounted> nothing;
        copy = nothing;
        EXPECT_EQ(copy.Get(), nullptr);
        EXPECT_EQ(CCounted::alive, 1);
        Core::TOwnershipWithClone<const CCounted> copyOfNothing(nothing);
        EXPECT_EQ(copyOfNothing.Get(), nullptr);
    }
    EXPECT_EQ(CCounted::alive, 1);
}

TEST_F(CountedTest, DestroyAdapterDeletesThroughTheVirtualDestructor)
{
    struct CChild : CCounted
    {
        std::string text = "owned";
    };
    Core::IDestroy* adapter = new CoreUtilities::TDestroyAdapter<CCounted>(new CChild);
    EXPECT_EQ(CCounted::alive, 1);
    delete adapter;
    delete new CoreUtilities::TDestroyAdapter<CCounted>(nullptr);
}

namespace
{

std::vector<std::string> g_events;

struct CTrace
{
    explicit CTrace(const char* name) : m_name(name) { g_events.push_back(std::string("build ") + m_name); }
    ~CTrace() { g_events.push_back(std::string("destroy ") + m_name); }
    const char* m_name;
};

struct CUser
{
    explicit CUser(CTrace& trace) { g_events.push_back(std::string("user of ") + trace.m_name); }
    ~CUser() { g_events.push_back("destroy user"); }
};

struct CWidget : Core::THolder<CTrace>, Core::TRefHolder<CTrace, 1>, CUser
{
    CWidget() : Core::THolder<CTrace>("held"), Core::TRefHolder<CTrace, 1>("ref"), CUser(THolder::GetHeld())
    {
    }
};

} // namespace

TEST(Holder, TheHeldObjectIsBuiltBeforeLaterBasesAndDestroyedAfterThem)
{
    g_events.clear();
    {
        CWidget widget;
        EXPECT_STREQ(widget.TRefHolder::GetHeld().m_name, "ref");
    }
    const std::vector<std::string> expected = {"build held",   "build ref",   "user of held",
                                               "destroy user", "destroy ref", "destroy held"};
    EXPECT_EQ(g_events, expected);
}

// --- Iterator interfaces ---

namespace
{

// A two-way iterator over an int vector, as a container would hand one out.
class CIntIterator : public Containers::TI2WaysIterator<int>
{
public:
    explicit CIntIterator(CIntCollection& items) : m_items(items), m_index(-1) {}

    bool IsEnd() const override { return m_index < 0; }
    void SetEnd() override { m_index = -1; }
    void First() override { m_index = m_items.GetCount() > 0 ? 0 : -1; }
    void Next() override
    {
        if (m_index >= 0 && ++m_index >= m_items.GetCount())
            m_index = -1;
    }
    const int& Get() const override { return m_items.GetAt(m_index); }
    int& Get() override { return m_items.GetAt(m_index); }
    void Last() override { m_index = m_items.GetCount() - 1; }
    void Previous() override
    {
        if (m_index >= 0)
            --m_index;
    }

private:
    CIntCollection& m_items;
    int m_index;
};

} // namespace

TEST(Iterator, TheCallingOrderVisitsEveryElementBothWays)
{
    CIntCollection items;
    Fill(items, 3, 1);
    Containers::TI2WaysIterator<int>* it = new CIntIterator(items);

    int sum = 0;
    for (it->First(); !it->IsEnd(); it->Next())
        sum += it->Get();
    EXPECT_EQ(sum, 6);
    it->Next(); // stays at the end
    EXPECT_TRUE(it->IsEnd());

    std::vector<int> backwards;
    for (it->Last(); !it->IsEnd(); it->Previous())
        backwards.push_back(it->Get()++);
    EXPECT_EQ(backwards, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(items.GetAt(0), 2);

    it->First();
    it->SetEnd();
    EXPECT_TRUE(it->IsEnd());
    const Containers::TIConstIterator<int>* readOnly = it;
    EXPECT_TRUE(readOnly->IsEnd());
    delete it;
}
