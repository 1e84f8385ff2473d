#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace WrapperTest;
using Zarvo::Core::CEventProvider;

namespace
{

const float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

using CBoolWrapper = TWritable<CFakeOwner, bool, bool>;
using CIntWrapper = TWritable<CFakeOwner, int, int>;
using CShadeWrapper = TWritable<CFakeOwner, EShade, int>;

CBoolWrapper* NewBoolWrapper(CFakeOwner& owner)
{
    return new CBoolWrapper(&owner, &CFakeOwner::IsOn, &CFakeOwner::SetOn, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
}

// A float property whose owner announces its changes and gestures through
// whichever providers the test passes.
CLevelWrapper* NewLevelWrapper(CFakeOwner* owner, bool valueProvider, bool beginMember, bool beginProvider,
                               bool endMember = false, bool endProvider = false)
{
    return new CLevelWrapper(owner, &CFakeOwner::GetLevel, &CFakeOwner::SetLevel,
                             beginMember ? CLevelWrapper::GestureMember(&CFakeOwner::BeginEdit) : nullptr,
                             endMember ? CLevelWrapper::GestureMember(&CFakeOwner::EndEdit) : nullptr,
                             valueProvider && owner != nullptr ? &owner->m_changed : nullptr,
                             beginProvider && owner != nullptr ? &owner->m_begun : nullptr,
                             endProvider && owner != nullptr ? &owner->m_ended : nullptr);
}

} // namespace

TEST(ValueWrapperConversion, ABoolSetterGetsFalseOnlyForZeroNegativeZeroAndNaN)
{
    const struct
    {
        float x;
        bool expected;
    } cases[] = {
        {0.5f, true},  {1.0f, true},   {-1.0f, true}, {1e-30f, true},
        {0.0f, false}, {-0.0f, false}, {kNaN, false}, {std::numeric_limits<float>::infinity(), true}};
    for (const auto& c : cases)
    {
        CFakeOwner owner;
        owner.m_bOn = !c.expected;
        std::unique_ptr<CBoolWrapper> wrapper(NewBoolWrapper(owner));
        wrapper->SetValue(c.x);
        EXPECT_EQ(owner.m_bOn, c.expected) << "x = " << c.x;
        EXPECT_EQ(owner.m_setterCalls, 1);
        EXPECT_EQ(wrapper->GetValue(), c.expected ? 1.0f : 0.0f);
    }
}

TEST(ValueWrapperConversion, IntAndEnumerationSettersGetTheValueTruncatedAndSaturated)
{
    const struct
    {
        float x;
        int expected;
    } cases[] = {{2.9f, 2},
                 {-2.9f, -2},
                 {-0.5f, 0},
                 {0.0f, 0},
                 {kNaN, 0},
                 {1e10f, kIntMax},
                 {-1e10f, kIntMin},
                 {2147483648.0f, kIntMax},
                 {-2147483648.0f, kIntMin},
                 {2147483520.0f, 2147483520},
                 {std::numeric_limits<float>::infinity(), kIntMax},
                 {-std::numeric_limits<float>::infinity(), kIntMin}};
    for (const auto& c : cases)
    {
        CFakeOwner owner;
        CIntWrapper count(&owner, &CFakeOwner::GetCount, &CFakeOwner::SetCount, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
        CShadeWrapper shade(&owner, &CFakeOwner::GetShade, &CFakeOwner::SetShade, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
        count.SetValue(c.x);
        shade.SetValue(c.x);
        EXPECT_EQ(owner.m_nCount, c.expected) << "x = " << c.x;
        EXPECT_EQ(owner.m_nLastShade, c.expected) << "x = " << c.x;
    }
}

TEST(ValueWrapperConversion, GettersArePublishedAsFloats)
{
    CFakeOwner owner;
    CBoolWrapper on(&owner, &CFakeOwner::IsOn, &CFakeOwner::SetOn, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
    CIntWrapper count(&owner, &CFakeOwner::GetCount, &CFakeOwner::SetCount, nullptr, nullptr, nullptr,
                      nullptr, nullptr);
    CShadeWrapper shade(&owner, &CFakeOwner::GetShade, &CFakeOwner::SetShade, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
    std::unique_ptr<CLevelWrapper> level(NewLevelWrapper(&owner, false, false, false));

    owner.m_bOn = true;
    owner.m_nCount = -7;
    owner.m_shade = kShadeDark;
    owner.m_fLevel = 0.1234567f;
    EXPECT_EQ(on.GetValue(), 1.0f);
    EXPECT_EQ(count.GetValue(), -7.0f);
    EXPECT_EQ(shade.GetValue(), 3.0f);
    EXPECT_EQ(level->GetValue(), 0.1234567f);

    owner.m_bOn = false;
    owner.m_nCount = 16777217; // not a float: rounds to the nearest one
    EXPECT_EQ(on.GetValue(), 0.0f);
    EXPECT_EQ(count.GetValue(), 16777216.0f);
}

TEST(ValueWrapperConversion, AFloatPropertyPassesThroughUnchanged)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> level(NewLevelWrapper(&owner, false, false, false));
    for (float x : {0.3f, -1e30f, 1e-40f, 12345.678f})
    {
        level->SetValue(x);
        EXPECT_EQ(owner.m_fLevel, x);
        EXPECT_EQ(level->GetValue(), x);
    }
    level->SetValue(-0.0f);
    EXPECT_TRUE(std::signbit(owner.m_fLevel));
    level->SetValue(kNaN);
    EXPECT_TRUE(std::isnan(owner.m_fLevel));
}

TEST(ValueWrapperConversion, AnEnumeratorIsReadAsAnUnsigned32BitNumber)
{
    CFakeOwner owner;
    CShadeWrapper shade(&owner, &CFakeOwner::GetShade, &CFakeOwner::SetShade, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
    owner.m_shade = static_cast<EShade>(-1);
    EXPECT_EQ(shade.GetValue(), 4294967296.0f);
}

TEST(ValueWrapperValue, AnUnboundWrapperAnswersTheDefaultAndRaisesOnEverySetValue)
{
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(nullptr, false, false, false));
    CParamInfo prepared(2, "level", "", "", nullptr, 0.0f, 1.0f, 0.75f);
    wrapper->m_info.CopyFrom(prepared);
    CEventCounter events(*wrapper);

    EXPECT_EQ(wrapper->GetValue(), 0.75f);
    wrapper->SetValue(0.5f);
    wrapper->SetValue(0.5f);
    wrapper->SetValue(0.75f);
    EXPECT_EQ(events.m_values, 3);
    EXPECT_EQ(wrapper->GetValue(), 0.75f);
}

TEST(ValueWrapperValue, WithoutAValueProviderEverySetValueRaisesOnceEvenWithoutChange)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, false, false, false));
    CEventCounter events(*wrapper);

    wrapper->SetValue(0.5f);
    EXPECT_EQ(events.m_values, 1);
    wrapper->SetValue(0.5f);
    EXPECT_EQ(events.m_values, 2);
    EXPECT_EQ(owner.m_setterCalls, 2);
}

TEST(ValueWrapperValue, WithAValueProviderTheWrapperRaisesOnlyThroughTheOwnersEvent)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, true, false, false));
    CEventCounter events(*wrapper);

    wrapper->SetValue(0.5f); // the owner announces the change
    EXPECT_EQ(events.m_values, 1);
    wrapper->SetValue(0.5f); // no change: the owner stays silent, and so does the wrapper
    EXPECT_EQ(events.m_values, 1);
    EXPECT_EQ(owner.m_setterCalls, 2);

    owner.m_changed.Notify();
    owner.m_changed.Notify();
    EXPECT_EQ(events.m_values, 3);
}

TEST(ValueWrapperValue, SetValueNeitherClampsNorTouchesTheGesture)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, false, false, false));
    CParamInfo prepared(2, "level", "", "", nullptr, 0.0f, 1.0f, 0.5f);
    wrapper->m_info.CopyFrom(prepared);
    CEventCounter events(*wrapper);

    wrapper->SetValue(7.5f);
    EXPECT_EQ(owner.m_fLevel, 7.5f);
    EXPECT_FALSE(wrapper->IsCapturing());
    EXPECT_EQ(events.m_starts + events.m_ends, 0);
}

TEST(ValueWrapperGesture, WithoutMemberOrProviderTheWrapperKeepsTheGestureItself)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, false, false, false));
    CEventCounter events(*wrapper);

    wrapper->StopCapture();
    EXPECT_EQ(events.m_ends, 0);
    wrapper->StartCapture();
    wrapper->StartCapture();
    EXPECT_EQ(events.m_starts, 1);
    EXPECT_TRUE(wrapper->IsCapturing());
    wrapper->StopCapture();
    wrapper->StopCapture();
    EXPECT_EQ(events.m_ends, 1);
    EXPECT_FALSE(wrapper->IsCapturing());
}

TEST(ValueWrapperGesture, WithMemberAndProviderTheGestureComesOnlyFromTheOwner)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, false, true, true, true, true));
    CEventCounter events(*wrapper);

    // The owner takes note of the gesture but announces nothing yet.
    wrapper->StartCapture();
    EXPECT_EQ(owner.m_beginCalls, 1);
    EXPECT_EQ(events.m_starts, 0);
    EXPECT_FALSE(wrapper->IsCapturing());

    owner.m_begun.Notify();
    EXPECT_EQ(events.m_starts, 1);
    EXPECT_TRUE(wrapper->IsCapturing());

    wrapper->StopCapture();
    EXPECT_EQ(owner.m_endCalls, 1);
    EXPECT_EQ(events.m_ends, 0);
    EXPECT_TRUE(wrapper->IsCapturing());

    // An owner that announces at once: one event per gesture edge.
    owner.m_bAnnounceGestures = true;
    wrapper->StopCapture();
    EXPECT_EQ(events.m_ends, 1);
    EXPECT_FALSE(wrapper->IsCapturing());
    wrapper->StartCapture();
    EXPECT_EQ(events.m_starts, 2);
    EXPECT_TRUE(wrapper->IsCapturing());
}

TEST(ValueWrapperGesture, AProviderWithoutMemberLetsTheWrapperStartAndTheOwnerStartAgain)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, false, false, true));
    CEventCounter events(*wrapper);

    wrapper->StartCapture();
    EXPECT_EQ(events.m_starts, 1);
    EXPECT_EQ(owner.m_beginCalls, 0);
    owner.m_begun.Notify();
    EXPECT_EQ(events.m_starts, 2);
    EXPECT_TRUE(wrapper->IsCapturing());
}

TEST(ValueWrapperGesture, AMemberWithoutProviderIsCalledAndTheWrapperRaisesItself)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, false, true, false, true, false));
    CEventCounter events(*wrapper);

    wrapper->StartCapture();
    wrapper->StartCapture();
    EXPECT_EQ(owner.m_beginCalls, 2);
    EXPECT_EQ(events.m_starts, 1);
    wrapper->StopCapture();
    EXPECT_EQ(owner.m_endCalls, 1);
    EXPECT_EQ(events.m_ends, 1);
}

TEST(ValueWrapperGesture, EveryOwnerGestureEventRaisesTheWrappersEventWithoutLookingAtTheFlag)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, false, true, true, true, true));
    CEventCounter events(*wrapper);

    owner.m_begun.Notify();
    owner.m_begun.Notify();
    EXPECT_EQ(events.m_starts, 2);
    owner.m_ended.Notify();
    owner.m_ended.Notify();
    EXPECT_EQ(events.m_ends, 2);
    EXPECT_FALSE(wrapper->IsCapturing());
}

TEST(ValueWrapperDisconnect, DisconnectEndsTheGestureSilentlyAndLetsGoOfTheOwner)
{
    std::vector<std::string> log;
    CRecordingProvider changed("value", log), begun("begin", log), ended("end", log);
    CFakeOwner owner;
    CLevelWrapper wrapper(&owner, &CFakeOwner::GetLevel, &CFakeOwner::SetLevel, &CFakeOwner::BeginEdit,
                          &CFakeOwner::EndEdit, &changed, &begun, &ended);
    CParamInfo prepared(2, "level", "", "", nullptr, 0.0f, 1.0f, 0.25f);
    wrapper.m_info.CopyFrom(prepared);
    CEventCounter events(wrapper);

    begun.Notify();
    ASSERT_TRUE(wrapper.IsCapturing());
    log.clear();
    const int callsBefore = owner.Calls();

    wrapper.Disconnect();
    EXPECT_FALSE(wrapper.IsCapturing());
    EXPECT_EQ(events.m_ends, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"begin-", "end-", "value-"}));
    EXPECT_EQ(changed.GetRegistrationCount() + begun.GetRegistrationCount() + ended.GetRegistrationCount(),
              0);

    wrapper.Disconnect();
    EXPECT_EQ(log.size(), 3u);

    // Unbound: the default, the wrapper's own events, and nothing reaches
    // the owner or its providers.
    EXPECT_EQ(wrapper.GetValue(), 0.25f);
    wrapper.SetValue(0.9f);
    EXPECT_EQ(events.m_values, 1);
    wrapper.StartCapture();
    wrapper.StopCapture();
    EXPECT_EQ(events.m_starts, 2);
    EXPECT_EQ(events.m_ends, 1);
    changed.Notify();
    begun.Notify();
    ended.Notify();
    EXPECT_EQ(events.m_values, 1);
    EXPECT_EQ(events.m_starts, 2);
    EXPECT_EQ(owner.Calls(), callsBefore);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(owner.m_fLevel, 0.0f);
}

TEST(ValueWrapperDisconnect, DisconnectKeepsTheDescriptionAndTheListenersOfTheWrapper)
{
    CFakeOwner owner;
    std::unique_ptr<CLevelWrapper> wrapper(NewLevelWrapper(&owner, true, false, false));
    CParamInfo prepared(1, "steps", "dB", "", nullptr, -3.0f, 3.0f, 1.0f);
    wrapper->m_info.CopyFrom(prepared);
    CEventCounter events(*wrapper);

    wrapper->Disconnect();
    EXPECT_STREQ(wrapper->GetInfo().GetName(), "steps");
    EXPECT_EQ(wrapper->GetInfo().GetMax(), 3.0f);
    wrapper->SetValue(2.0f);
    EXPECT_EQ(events.m_values, 1);
}

namespace
{

// An owner whose property is declared by a virtual base, with a setter that
// answers something and a getter that is not const.
class IRateSource
{
public:
    virtual float GetRate() const = 0;
    virtual ~IRateSource() = default;
};

class CRateOwner : public virtual IRateSource
{
public:
    float GetRate() const override { return m_fRate; }
    bool SetRate(float rate)
    {
        m_fRate = rate;
        return true;
    }
    int TakeTicket() { return ++m_nTickets; }
    int SetTickets(int tickets)
    {
        m_nTickets = tickets;
        return tickets;
    }

    float m_fRate = 2.0f;
    int m_nTickets = 0;
};

} // namespace

TEST(ValueWrapperMembers, MembersOfVirtualBasesNonConstGettersAndSettersWithResultsAreAccepted)
{
    CRateOwner owner;
    TWritable<CRateOwner, float, float> rate(&owner, &IRateSource::GetRate, &CRateOwner::SetRate, nullptr,
                                             nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(rate.GetValue(), 2.0f);
    rate.SetValue(4.0f);
    EXPECT_EQ(owner.m_fRate, 4.0f);

    TWritable<CRateOwner, int, int> tickets(&owner, &CRateOwner::TakeTicket, &CRateOwner::SetTickets, nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(tickets.GetValue(), 1.0f);
    EXPECT_EQ(tickets.GetValue(), 2.0f);
    tickets.SetValue(10.0f);
    EXPECT_EQ(owner.m_nTickets, 10);
}

TEST(ValueWrapperMembers, AVirtualGetterIsCalledVirtually)
{
    class CFastRate : public CRateOwner
    {
    public:
        float GetRate() const override { return 99.0f; }
    };
    CFastRate owner;
    TReadOnly<CFastRate, float> rate(&owner, &IRateSource::GetRate, nullptr, nullptr, nullptr);
    EXPECT_EQ(rate.GetValue(), 99.0f);
}
