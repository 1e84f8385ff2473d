// Commands, event providers, observable values and dirty flags on one thread.

#include "Zarvo/Core/CallbackHelper.h"
#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/Core/Value.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

// Counts the allocations of this program while counting is switched on, so that
// a test can check that an operation allocates nothing.
namespace
{
std::atomic<bool> g_countAllocations{false};
std::atomic<int> g_allocations{0};

void* CountedAllocate(std::size_t size)
{
    if (g_countAllocations.load())
        ++g_allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return CountedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocate(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{

using namespace Zarvo;
using Core::CEventProvider;
using Core::ICommand;
using Core::INotify;

// A listener that appends its name to a shared log and then runs an optional
// action (remove, add, raise...).
class CListener : public ICommand
{
public:
    CListener(std::string& log, char name) : m_log(log), m_name(name) {}

    void Execute() override
    {
        m_log += m_name;
        if (action)
            action();
    }

    std::function<void()> action;

private:
    std::string& m_log;
    char m_name;
};

// A listener that counts its calls and its destruction.
class CCountingListener : public ICommand
{
public:
    explicit CCountingListener(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~CCountingListener() override
    {
        if (m_destroyed != nullptr)
            ++*m_destroyed;
    }

    void Execute() override { ++calls; }

    int calls = 0;

private:
    int* m_destroyed;
};

struct EventProviderTest : ::testing::Test
{
    std::string log;
    CListener a{log, 'A'};
    CListener b{log, 'B'};
    CListener c{log, 'C'};
    CListener d{log, 'D'};
    CEventProvider provider;

    std::string Raise()
    {
        log.clear();
        provider.Notify();
        return log;
    }
};

TEST_F(EventProviderTest, ListenersRunInRegistrationOrderAndADuplicateRunsTwice)
{
    EXPECT_EQ(Raise(), "");
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    provider.AddListener(&a);
    EXPECT_EQ(Raise(), "ABCA");
    EXPECT_EQ(Raise(), "ABCA");
}

TEST_F(EventProviderTest, RemovingAListenerRemovesEveryRegistrationOfIt)
{
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&a);
    provider.RemoveListener(static_cast<ICommand*>(&a));
    EXPECT_EQ(Raise(), "B");

    provider.RemoveListener(static_cast<ICommand*>(&c)); // not registered: nothing happens
    provider.RemoveListener(static_cast<ICommand*>(nullptr));
    EXPECT_EQ(Raise(), "B");
}

TEST_F(EventProviderTest, AListenerThatRemovesItselfIsNotCalledAgainAndTheRestStillRun)
{
    b.action = [this] { provider.RemoveListener(static_cast<ICommand*>(&b)); };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    provider.AddListener(&b);
    EXPECT_EQ(Raise(), "ABC");
    EXPECT_EQ(Raise(), "AC");
}

TEST_F(EventProviderTest, AListenerThatRemovesTheNextListenerPreventsItsCall)
{
    a.action = [this] { provider.RemoveListener(static_cast<ICommand*>(&b)); };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    EXPECT_EQ(Raise(), "AC");
    EXPECT_EQ(Raise(), "AC");
}

TEST_F(EventProviderTest, AListenerAddedDuringARaiseIsCalledInTheSameRaise)
{
    bool added = false;
    a.action = [&]
    {
        if (!added)
            provider.AddListener(&d);
        added = true;
    };
    provider.AddListener(&a);
    provider.AddListener(&b);
    EXPECT_EQ(Raise(), "ABD");
    EXPECT_EQ(Raise(), "ABD");
}

TEST_F(EventProviderTest, AListenerRemovedAndAddedAgainDuringARaiseRunsOnceMoreAtTheEnd)
{
    bool moved = false;
    a.action = [&]
    {
        if (moved)
            return;
        moved = true;
        provider.RemoveListener(static_cast<ICommand*>(&b));
        provider.AddListener(&b);
    };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    EXPECT_EQ(Raise(), "ACB");
    EXPECT_EQ(Raise(), "ACB");
}

TEST_F(EventProviderTest, ANestedRaiseSkipsTheRunningListenerAndTheOuterRaiseGoesOn)
{
    int depth = 0;
    a.action = [&]
    {
        ++depth;
        if (depth == 1)
            provider.Notify();
        --depth;
    };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    EXPECT_EQ(Raise(), "ABCBC");
}

TEST_F(EventProviderTest, ANestedRaiseDoesNotReenterAListenerThatIsStillRunning)
{
    // B raises again: A has finished, so the nested raise calls it again; B is
    // skipped because its call is still running.
    int depth = 0;
    b.action = [&]
    {
        ++depth;
        if (depth == 1)
            provider.Notify();
        --depth;
    };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    EXPECT_EQ(Raise(), "ABACC");
}

TEST_F(EventProviderTest, ARemovalInsideANestedRaiseHoldsForTheOuterRaiseAndAfterIt)
{
    int depth = 0;
    a.action = [&]
    {
        ++depth;
        if (depth == 1)
            provider.Notify();
        --depth;
    };
    b.action = [this] { provider.RemoveListener(static_cast<ICommand*>(&c)); };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    EXPECT_EQ(Raise(), "ABB"); // B runs in the nested raise and again in the outer one
    // Registrations removed during the raise are gone for good; new ones work.
    a.action = nullptr;
    b.action = nullptr;
    EXPECT_EQ(Raise(), "AB");
    provider.AddListener(&c);
    EXPECT_EQ(Raise(), "ABC");
    provider.RemoveListener(static_cast<ICommand*>(&c));
    EXPECT_EQ(Raise(), "AB");
}

TEST_F(EventProviderTest, DestroyingRemoveDeletesTheListenerOnceAndNullsThePointer)
{
    int destroyed = 0;
    ICommand* listener = new CCountingListener(&destroyed);
    provider.AddListener(listener);
    provider.AddListener(listener);
    provider.AddListener(&a);
    provider.RemoveListener(listener, true);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(listener, nullptr);
    EXPECT_EQ(Raise(), "A");

    ICommand* none = nullptr;
    provider.RemoveListener(none, true); // does nothing
    EXPECT_EQ(Raise(), "A");

    CCountingListener kept(&destroyed);
    ICommand* keptPointer = &kept;
    provider.AddListener(keptPointer);
    provider.RemoveListener(keptPointer, false);
    EXPECT_EQ(keptPointer, &kept);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Raise(), "A");
}

TEST_F(EventProviderTest, AListenerMayDeleteItselfThroughTheDestroyingRemoveDuringARaise)
{
    struct CSelfDeleting : ICommand
    {
        CEventProvider& provider;
        int& destroyed;
        CSelfDeleting(CEventProvider& p, int& d) : provider(p), destroyed(d) {}
        ~CSelfDeleting() override { ++destroyed; }
        void Execute() override
        {
            ICommand* self = this;
            provider.RemoveListener(self, true);
        }
    };
    int destroyed = 0;
    provider.AddListener(&a);
    provider.AddListener(new CSelfDeleting(provider, destroyed));
    provider.AddListener(&b);
    EXPECT_EQ(Raise(), "AB");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Raise(), "AB");
}

TEST_F(EventProviderTest, AProviderDestroyedByItsListenerEndsTheRaise)
{
    auto* owned = new CEventProvider;
    a.action = [owned] { delete owned; };
    owned->AddListener(&a);
    owned->AddListener(&b);
    log.clear();
    owned->Notify();
    EXPECT_EQ(log, "A");
}

TEST_F(EventProviderTest, AProviderDestroyedInsideANestedRaiseEndsEveryRaise)
{
    auto* owned = new CEventProvider;
    int depth = 0;
    a.action = [&]
    {
        ++depth;
        if (depth == 1)
            owned->Notify();
        --depth;
    };
    b.action = [owned] { delete owned; };
    owned->AddListener(&a);
    owned->AddListener(&b);
    owned->AddListener(&c);
    log.clear();
    owned->Notify();
    EXPECT_EQ(log, "AB");
}

TEST_F(EventProviderTest, AThrowingListenerEndsTheRaiseAndLeavesTheProviderUsable)
{
    bool fail = true;
    b.action = [&]
    {
        provider.RemoveListener(static_cast<ICommand*>(&d));
        if (fail)
            throw std::runtime_error("listener failed");
    };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    provider.AddListener(&d);
    log.clear();
    EXPECT_THROW(provider.Notify(), std::runtime_error);
    EXPECT_EQ(log, "AB");
    fail = false;
    EXPECT_EQ(Raise(), "ABC");
}

TEST_F(EventProviderTest, ARaiseAllocatesNothingEvenWhenListenersAreRemoved)
{
    CCountingListener counters[8];
    for (auto& counter : counters)
        provider.AddListener(&counter);
    a.action = [this, &counters]
    {
        provider.RemoveListener(static_cast<ICommand*>(&a));
        provider.RemoveListener(static_cast<ICommand*>(&counters[5]));
        provider.Notify();
    };
    provider.AddListener(&a);
    log.reserve(16);

    g_allocations = 0;
    g_countAllocations = true;
    provider.Notify();
    provider.Notify();
    g_countAllocations = false;

    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(counters[0].calls, 3); // outer, nested, second raise
    EXPECT_EQ(counters[5].calls, 1);
}

TEST(EventProviderChaining, AProviderRegisteredThroughItsNotifyFaceReraisesTheEvent)
{
    std::string log;
    CListener p1(log, 'p');
    CListener q1(log, 'q');
    CEventProvider p;
    CEventProvider q;
    p.AddListener(&p1);
    q.AddListener(&q1);
    q.AddListener(static_cast<INotify*>(&p));

    q.Notify();
    EXPECT_EQ(log, "qp");

    log.clear();
    q.RemoveListener(static_cast<INotify*>(&p));
    q.Notify();
    EXPECT_EQ(log, "q");
}

TEST(EventProviderChaining, ProvidersChainedInACycleRaiseEachOtherOnce)
{
    std::string log;
    CListener p1(log, 'p');
    CListener q1(log, 'q');
    CEventProvider p;
    CEventProvider q;
    p.AddListener(&p1);
    q.AddListener(&q1);
    p.AddListener(static_cast<INotify*>(&q));
    q.AddListener(static_cast<INotify*>(&p));

    q.Notify();
    EXPECT_EQ(log, "qpq");
}

TEST(EventProviderChaining, TheLockedProviderChainsLikeThePlainOne)
{
    std::string log;
    CListener p1(log, 'p');
    CListener q1(log, 'q');
    System::CMTEventProvider p;
    System::CMTEventProvider q;
    p.AddListener(&p1);
    q.AddListener(&q1);
    p.AddListener(static_cast<INotify*>(&q));
    q.AddListener(static_cast<INotify*>(&p));
    q.Notify();
    EXPECT_EQ(log, "qpq");
}

struct CArgTarget
{
    std::string log;
    void OnValue(int value) { log += std::to_string(value) + ";"; }
};

TEST(ArgEventProvider, PassesTheArgumentToEveryListenerAndFollowsTheRaiseRules)
{
    using Provider = Core::TArgEventProvider<int>;
    CArgTarget target;
    Provider provider;
    Core::TArgCommand<CArgTarget, int> first(&CArgTarget::OnValue, &target);
    Core::TIArgCommand<int>* second = new Core::TArgCommand<CArgTarget, int>(&CArgTarget::OnValue, &target);

    // A listener that removes itself on its first call.
    struct CSelfRemoving : Core::TIArgCommand<int>
    {
        Provider& provider;
        int calls = 0;
        explicit CSelfRemoving(Provider& p) : provider(p) {}
        void Execute(int) override
        {
            ++calls;
            provider.RemoveListener(static_cast<Core::TIArgCommand<int>*>(this));
        }
    } selfRemoving(provider);

    provider.AddListener(&first);
    provider.AddListener(&selfRemoving);
    provider.AddListener(second);
    provider.Notify(7);
    provider.Notify(8);
    EXPECT_EQ(target.log, "7;7;8;8;");
    EXPECT_EQ(selfRemoving.calls, 1);

    provider.RemoveListener(second, true);
    EXPECT_EQ(second, nullptr);
    target.log.clear();
    provider.Notify(9);
    EXPECT_EQ(target.log, "9;");
}

TEST(ArgEventProvider, ReraisesThroughTheNotifyFaceOfAnotherProvider)
{
    CArgTarget target;
    Core::TArgEventProvider<const int&> inner;
    Core::TArgEventProvider<const int&> outer;
    struct CRecorder : Core::TIArgCommand<const int&>
    {
        CArgTarget& target;
        explicit CRecorder(CArgTarget& t) : target(t) {}
        void Execute(const int& value) override { target.OnValue(value); }
    } recorder(target);
    inner.AddListener(&recorder);
    outer.AddListener(static_cast<Core::TIArgNotify<const int&>*>(&inner));
    outer.Notify(3);
    outer.RemoveListener(static_cast<Core::TIArgNotify<const int&>*>(&inner));
    outer.Notify(4);
    EXPECT_EQ(target.log, "3;");
}

TEST(CallbackHelper, RegistersOnConstructionAndRemovesItsListenerWhenDestroyed)
{
    std::string log;
    CListener mine(log, 'm');
    CListener other(log, 'o');
    CEventProvider provider;
    provider.AddListener(&other);
    {
        CoreUtilities::CCallbackHelper helper(provider, &mine);
        provider.Notify();
        EXPECT_EQ(log, "om");
    }
    log.clear();
    provider.Notify();
    EXPECT_EQ(log, "o"); // the listener itself is still alive: the helper does not own it
}

TEST(CallbackHelper, MayBeDestroyedByItsOwnListenerDuringARaise)
{
    std::string log;
    CListener first(log, '1');
    CListener second(log, '2');
    CEventProvider provider;
    auto* helper = new CoreUtilities::CCallbackHelper(provider, &first);
    provider.AddListener(&second);
    first.action = [&helper]
    {
        delete helper;
        helper = nullptr;
    };
    provider.Notify();
    provider.Notify();
    EXPECT_EQ(log, "122");
}

// Command templates.

struct CBase
{
    virtual ~CBase() = default;
    virtual void Hit() { log += "base;"; }
    int Answer() { return 42; }
    void Show() const { ++constCalls; }
    void Take(int value) { log += std::to_string(value) + ";"; }
    void Look(int value) const { constLog += std::to_string(value) + ";"; }
    int Twice(int value) { return 2 * value; }
    void Bind(std::string& text) { text += "bound"; }

    std::string log;
    mutable std::string constLog;
    mutable int constCalls = 0;
};

struct CDerived : CBase
{
    void Hit() override { log += "derived;"; }
};

TEST(CommandTemplates, CallTheBoundMemberOnTheTarget)
{
    CDerived target;

    Core::TCommand<CBase> hit(&CBase::Hit, &target);
    static_cast<ICommand&>(hit).Execute();
    EXPECT_EQ(target.log, "derived;"); // a virtual member runs the override

    Core::TCommand<CBase, int> answer(&CBase::Answer, &target);
    static_cast<ICommand&>(answer).Execute(); // the result is ignored

    Core::TConstCommand<CBase> show(&CBase::Show, &target);
    static_cast<ICommand&>(show).Execute();
    EXPECT_EQ(target.constCalls, 1);

    Core::TArgCommand<CBase, int> take(&CBase::Take, &target);
    static_cast<Core::TIArgCommand<int>&>(take).Execute(5);
    EXPECT_EQ(target.log, "derived;5;");

    Core::TConstArgCommand<CBase, int> look(&CBase::Look, &target);
    static_cast<Core::TIArgCommand<int>&>(look).Execute(6);
    EXPECT_EQ(target.constLog, "6;");

    Core::TReturnCommand<CBase, int> returning(&CBase::Answer, &target);
    EXPECT_EQ(static_cast<Core::TIReturnCommand<int>&>(returning).Execute(), 42);

    Core::TArgReturnCommand<CBase, int, int> twice(&CBase::Twice, &target);
    EXPECT_EQ((static_cast<Core::TIArgReturnCommand<int, int>&>(twice).Execute(21)), 42);
}

TEST(CommandTemplates, TheWrapperPassesItsStoredArgumentByValueOrByReference)
{
    CBase target;
    ICommand* byValue = new Core::TArgCommandWrapper<Core::TArgCommand<CBase, int>>(&CBase::Take, &target, 9);
    byValue->Execute();
    byValue->Execute();
    EXPECT_EQ(target.log, "9;9;");
    delete byValue; // leaves the target alone

    std::string text;
    Core::TArgCommandWrapper<Core::TArgCommand<CBase, std::string&>> byReference(&CBase::Bind, &target, text);
    static_cast<ICommand&>(byReference).Execute();
    EXPECT_EQ(text, "bound");

    Core::TArgCommandWrapper<Core::TConstArgCommand<CBase, int>> constWrapper(&CBase::Look, &target, 3);
    static_cast<ICommand&>(constWrapper).Execute();
    EXPECT_EQ(target.constLog, "3;");
}

// Observable values.

TEST(Value, RaisesOnlyWhenTheValueChanges)
{
    Core::TValue<int> value(3);
    CCountingListener listener;
    value.GetValueChangedEvent().AddListener(&listener);
    Core::TIValue<int>& face = value;

    face.SetValue(3);
    EXPECT_EQ(listener.calls, 0);
    face.SetValue(4);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(face.GetValue(), 4);
    face.SetValue(4);
    EXPECT_EQ(listener.calls, 1);
}

TEST(Value, TheValueIsStoredBeforeTheEventIsRaised)
{
    Core::TValue<int, System::CMTEventProvider> value;
    int seen = -1;
    std::string log;
    CListener probe(log, 'p');
    probe.action = [&] { seen = value.GetValue(); };
    value.GetValueChangedEvent().AddListener(&probe);
    value.SetValue(12);
    EXPECT_EQ(seen, 12);
}

TEST(Value, FloatChangesFollowOrderingAndNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float stored;
        float set;
        bool raises;
    };
    const Case cases[] = {
        {1.0f, 1.0f, false}, {1.0f, 2.0f, true}, {2.0f, 1.0f, true},   {nan, 1.0f, true},
        {1.0f, nan, true},   {nan, nan, false},  {0.0f, -0.0f, false}, {inf, inf, false},
    };
    for (const Case& c : cases)
    {
        Core::TValue<float> value(c.stored);
        CCountingListener listener;
        value.GetValueChangedEvent().AddListener(&listener);
        value.SetValue(c.set);
        EXPECT_EQ(listener.calls, c.raises ? 1 : 0) << c.stored << " -> " << c.set;
        if (c.raises && std::isnan(c.set))
        {
            EXPECT_TRUE(std::isnan(value.GetValue()));
        }
    }
    EXPECT_TRUE(Core::IsValueChange(std::nan(""), 0.0));
    EXPECT_FALSE(Core::IsValueChange(std::nan(""), std::nan("")));
}

// Dirty flags and connection points.

TEST(Dirty, IsClearUntilSetAndCopiesCarryTheFlag)
{
    Core::CDirty dirty;
    Core::IDirty& face = dirty;
    EXPECT_FALSE(face.IsDirty());
    dirty.SetDirty();
    EXPECT_TRUE(face.IsDirty());

    Core::CDirty copy(dirty);
    EXPECT_TRUE(copy.IsDirty());
    face.ClearDirty();
    EXPECT_FALSE(face.IsDirty());
    EXPECT_TRUE(copy.IsDirty());
    copy = dirty;
    EXPECT_FALSE(copy.IsDirty());
}

TEST(ConnectablePointer, RaisesBeforeAndAfterStoringThePointer)
{
    Core::TConnectablePointer<int> point;
    int first = 1;
    int second = 2;
    std::string log;
    CListener before(log, 'b');
    CListener after(log, 'a');
    std::string seen;
    before.action = [&]
    { seen += point.GetPointer() == nullptr ? "null;" : std::to_string(*point.GetPointer()) + ";"; };
    after.action = [&] { seen += std::to_string(*point.GetPointer()) + ";"; };
    point.GetConnectingEvent().AddListener(&before);
    point.GetConnectedEvent().AddListener(&after);

    Core::TIConnect<int>& face = point;
    face.Connect(first);
    face.Connect(second);
    EXPECT_EQ(log, "baba");
    EXPECT_EQ(seen, "null;1;1;2;");
}

} // namespace
