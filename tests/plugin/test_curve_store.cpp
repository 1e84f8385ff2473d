// The shared curve store: private copies of the DSP object's curves,
// replaced under the core lock and copied out for each reader.

#include "PluginTestSupport.h"

#include "CurveStoreTestSupport.h"
#include "ThreadTestSupport.h"

#include "Zarvo/Audio/Plugin/MTCaptureCurveFactory.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/UnaryFunctions.h"

using namespace ZarvoTest;
using namespace Zarvo;
using namespace Zarvo::Audio::Plugin;

namespace
{

// The value of a reader's copy of a factory's curve (constant functions).
float CurveValue(const DataModel::Objects::IConstCurveFactory& factory)
{
    std::unique_ptr<Math::IFunction> copy(factory.CreateFunction());
    return copy != nullptr ? copy->GetValue(0.5f) : -1000.0f;
}

} // namespace

TEST(CurveStore, AStoreWithoutCurvesIsEmptyAndPublishesNothing)
{
    CCurveSource source(0);
    CCountingLock lock;
    CConstMTCaptureCurveFactories store(source.Infos(), source.Functions(), lock);
    EXPECT_EQ(store.GetCount(), 0);
    store.Publish(source.Functions(), source.Flags());
    EXPECT_EQ(lock.Locks(), 0);
}

TEST(CurveStore, EachFactoryHoldsItsOwnCopyOfItsCurveAndReadsUnderTheCoreLock)
{
    CCountingLock lock;
    auto source = std::make_unique<CCurveSource>(3);
    CConstMTCaptureCurveFactories store(source->Infos(), source->Functions(), lock);
    ASSERT_EQ(store.GetCount(), 3);
    EXPECT_EQ(lock.Locks(), 0);
    for (int i = 0; i < 3; ++i)
    {
        const DataModel::Objects::IConstCaptureCurveFactory& factory = store.GetAt(i);
        EXPECT_EQ(&factory.GetInfo(), &source->Infos().GetAt(i));
        EXPECT_EQ(&factory.GetObjectInfo(),
                  static_cast<const DataModel::IConstObjectInfo*>(&source->Infos().GetAt(i)));
        EXPECT_FALSE(factory.IsCapturing());
    }
    // The DSP object's functions stay its own: the store keeps copies that
    // outlive them (the sanitizer build sees any use of the originals).
    source->Change(1, 7.0f);
    EXPECT_EQ(CurveValue(store.GetAt(1)), 1.0f);
    EXPECT_EQ(CurveValue(store.GetAt(2)), 2.0f);
    EXPECT_EQ(lock.Locks(), 2);
    EXPECT_EQ(lock.Depth(), 0);
}

TEST(CurveStore, PublicationReplacesEveryDirtyCurveBeforeRaisingAnyEvent)
{
    CCountingLock lock;
    CCurveSource source(3);
    CConstMTCaptureCurveFactories store(source.Infos(), source.Functions(), lock);

    std::vector<std::string> seen;
    // Each listener reads both changed curves from inside the event, on the
    // publishing thread, while the publication holds the core lock.
    auto reader = [&](int curve)
    {
        return [&, curve]
        {
            seen.push_back("event" + std::to_string(curve) + " lock depth " + std::to_string(lock.Depth()) +
                           " values " + std::to_string(static_cast<int>(CurveValue(store.GetAt(0)))) + "," +
                           std::to_string(static_cast<int>(CurveValue(store.GetAt(2)))));
        };
    };
    CActionCommand first(reader(0));
    CActionCommand second(reader(1));
    CActionCommand third(reader(2));
    store.GetAt(0).GetFunctionChangedEvent().AddListener(&first);
    store.GetAt(1).GetFunctionChangedEvent().AddListener(&second);
    store.GetAt(2).GetFunctionChangedEvent().AddListener(&third);

    source.Change(0, 10.0f);
    source.Change(2, 12.0f);
    store.Publish(source.Functions(), source.Flags());
    EXPECT_EQ(seen, std::vector<std::string>(
                        {"event0 lock depth 1 values 10,12", "event2 lock depth 1 values 10,12"}));
    EXPECT_FALSE(source.IsDirty(0));
    EXPECT_FALSE(source.IsDirty(2));
    EXPECT_EQ(lock.Depth(), 0);

    // Nothing dirty: nothing replaced, nothing raised.
    seen.clear();
    store.Publish(source.Functions(), source.Flags());
    EXPECT_TRUE(seen.empty());

    store.GetAt(0).GetFunctionChangedEvent().RemoveListener(&first);
    store.GetAt(1).GetFunctionChangedEvent().RemoveListener(&second);
    store.GetAt(2).GetFunctionChangedEvent().RemoveListener(&third);
}

TEST(CurveStore, SetFunctionCopiesUnderTheLockAndRaisesOutsideIt)
{
    CCountingLock lock;
    CCurveSource source(1);
    CConstMTCaptureCurveFactories store(source.Infos(), source.Functions(), lock);
    CMTCaptureCurveFactory& factory = store.GetFactory(0);

    int depthInEvent = -1;
    float valueInEvent = 0.0f;
    CActionCommand listener(
        [&]
        {
            depthInEvent = lock.Depth();
            valueInEvent = CurveValue(factory);
        });
    factory.GetFunctionChangedEvent().AddListener(&listener);
    {
        const Math::CConstantFunction given(5.0f);
        factory.SetFunction(given);
    }
    EXPECT_EQ(depthInEvent, 0);
    EXPECT_EQ(valueInEvent, 5.0f);
    EXPECT_EQ(CurveValue(factory), 5.0f);

    // ReplaceFunction neither locks nor raises.
    const int locks = lock.Locks();
    {
        auto given = std::make_unique<Math::CConstantFunction>(6.0f);
        factory.ReplaceFunction(*given);
    }
    EXPECT_EQ(lock.Locks(), locks);
    EXPECT_EQ(listener.Runs(), 1);
    EXPECT_EQ(CurveValue(factory), 6.0f);
    factory.NotifyValueChanged();
    EXPECT_EQ(listener.Runs(), 2);
    factory.GetFunctionChangedEvent().RemoveListener(&listener);
}

TEST(CurveStore, TheGestureStartsAndEndsOnce)
{
    CMTCaptureCurveFactory factory;
    CEventJournal journal;
    journal.Listen(factory.GetCaptureStartedEvent(), "started");
    journal.Listen(factory.GetCaptureEndedEvent(), "ended");

    factory.StopCapture();
    EXPECT_EQ(journal.Entries(), Journal());
    factory.StartCapture();
    factory.StartCapture();
    EXPECT_TRUE(factory.IsCapturing());
    EXPECT_EQ(journal.Entries(), Journal({"started"}));
    factory.StopCapture();
    factory.StopCapture();
    EXPECT_FALSE(factory.IsCapturing());
    EXPECT_EQ(journal.Entries(), Journal({"started", "ended"}));
}

TEST(CurveStore, AFactoryWithoutFunctionAnswersTheConstantZero)
{
    CMTCaptureCurveFactory factory;
    std::unique_ptr<Math::IFunction> function(factory.CreateFunction());
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetValue(-3.0f), 0.0f);
    EXPECT_EQ(function->GetValue(1000.0f), 0.0f);
    // Without a lock, locking does nothing; without a description, a blank
    // one is answered.
    factory.Lock();
    factory.Unlock();
    EXPECT_STREQ(factory.GetInfo().GetName(), "");
}

TEST(CurveStore, AssignmentCopiesTheCurveButNotTheListenersOrTheGesture)
{
    CCountingLock lock;
    CCurveSource source(1);
    CMTCaptureCurveFactory original;
    original.SetInfo(&source.Infos().GetAt(0));
    original.SetExternalLock(&lock);
    original.SetFunction(Math::CConstantFunction(3.0f));
    original.StartCapture();
    CActionCommand listener;
    original.GetFunctionChangedEvent().AddListener(&listener);

    CMTCaptureCurveFactory copy;
    copy.SetFunction(Math::CConstantFunction(1.0f));
    copy = original;
    EXPECT_EQ(&copy.GetInfo(), &source.Infos().GetAt(0));
    EXPECT_FALSE(copy.IsCapturing());
    EXPECT_EQ(CurveValue(copy), 3.0f);
    const int locks = lock.Locks();
    CurveValue(copy);
    EXPECT_EQ(lock.Locks(), locks + 1);
    copy.NotifyValueChanged();
    EXPECT_EQ(listener.Runs(), 0);

    // The copy's function is its own.
    original.SetFunction(Math::CConstantFunction(4.0f));
    EXPECT_EQ(CurveValue(copy), 3.0f);
    original.GetFunctionChangedEvent().RemoveListener(&listener);
}

// A held copy takes a new curve of its own class in place; a curve of
// another class replaces it. Either way readers get the new curve.
TEST(CurveStore, PublicationFollowsACurveWhoseClassChanges)
{
    CCountingLock lock;
    CCurveSource source(1);
    CConstMTCaptureCurveFactories store(source.Infos(), source.Functions(), lock);
    CMTCaptureCurveFactory& factory = store.GetFactory(0);

    const Math::TFunction<&Math::FunctionsLibrary::Square> square;
    const Math::CConstantFunction four(4.0f);
    struct SStep
    {
        const Math::IFunction* function;
        float expected; // at 0.5
    };
    const SStep steps[] = {{&four, 4.0f}, {&square, 0.25f}, {&square, 0.25f}, {&four, 4.0f}};
    for (const SStep& step : steps)
    {
        factory.ReplaceFunction(*step.function);
        EXPECT_FLOAT_EQ(CurveValue(factory), step.expected);
    }
    source.Change(0, 9.0f);
    store.Publish(source.Functions(), source.Flags());
    EXPECT_FLOAT_EQ(CurveValue(factory), 9.0f);
}
