#include "WrapperTestSupport.h"

#include "ThreadTestSupport.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using namespace WrapperTest;
using Zarvo::Core::IDisconnect;
using Zarvo::DataModel::TICaptureObject;
using Zarvo::DataModel::TIConstCaptureObject;

namespace
{

using Strings = std::vector<std::string>;

// Three recording providers of one owner, sharing one log.
struct CProviders
{
    Strings log;
    CRecordingProvider value{"value", log};
    CRecordingProvider begin{"begin", log};
    CRecordingProvider end{"end", log};

    int Registrations() const
    {
        return value.GetRegistrationCount() + begin.GetRegistrationCount() + end.GetRegistrationCount();
    }
};

CLevelWrapper* NewWrapper(CFakeOwner& owner, CProviders& providers)
{
    return new CLevelWrapper(&owner, &CFakeOwner::GetLevel, &CFakeOwner::SetLevel, &CFakeOwner::BeginEdit,
                             &CFakeOwner::EndEdit, &providers.value, &providers.begin, &providers.end);
}

} // namespace

TEST(WrapperLifecycle, TheWrapperSubscribesBeginEndValueAndWithdrawsInTheSameOrder)
{
    CFakeOwner owner;
    CProviders providers;
    CLevelWrapper* wrapper = NewWrapper(owner, providers);
    EXPECT_EQ(providers.log, (Strings{"begin+", "end+", "value+"}));
    EXPECT_EQ(providers.Registrations(), 3);

    providers.log.clear();
    delete wrapper;
    EXPECT_EQ(providers.log, (Strings{"begin-", "end-", "value-"}));
    EXPECT_EQ(providers.Registrations(), 0);
    EXPECT_EQ(owner.Calls(), 0);
}

TEST(WrapperLifecycle, NullProvidersAreSkippedAtSubscriptionAndWithdrawal)
{
    CFakeOwner owner;
    CProviders providers;
    auto* onlyValue = new CLevelWrapper(&owner, &CFakeOwner::GetLevel, &CFakeOwner::SetLevel, nullptr,
                                        nullptr, &providers.value, nullptr, nullptr);
    auto* none = new CLevelWrapper(&owner, &CFakeOwner::GetLevel, &CFakeOwner::SetLevel, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    EXPECT_EQ(providers.log, (Strings{"value+"}));
    delete none;
    delete onlyValue;
    EXPECT_EQ(providers.log, (Strings{"value+", "value-"}));
}

TEST(WrapperLifecycle, OneProviderGivenAsBeginAndEndHoldsBothRelaysAndLosesBoth)
{
    CFakeOwner owner;
    CProviders providers;
    auto* wrapper = new CLevelWrapper(&owner, &CFakeOwner::GetLevel, &CFakeOwner::SetLevel, nullptr, nullptr,
                                      nullptr, &providers.begin, &providers.begin);
    CEventCounter events(*wrapper);
    EXPECT_EQ(providers.begin.GetRegistrationCount(), 2);

    // Each raise reaches both relays: the gesture starts and ends again.
    providers.begin.Notify();
    EXPECT_EQ(events.m_starts, 1);
    EXPECT_EQ(events.m_ends, 1);

    wrapper->Disconnect();
    EXPECT_EQ(providers.begin.GetRegistrationCount(), 0);
    delete wrapper;

    wrapper = new CLevelWrapper(&owner, &CFakeOwner::GetLevel, &CFakeOwner::SetLevel, nullptr, nullptr,
                                nullptr, &providers.begin, &providers.begin);
    delete wrapper;
    EXPECT_EQ(providers.begin.GetRegistrationCount(), 0);
}

TEST(WrapperLifecycle, DeletionThroughAnyFaceRunsTheSameSilentTeardownOnce)
{
    using Deleter = std::function<void(CLevelWrapper*)>;
    const struct
    {
        const char* face;
        Deleter destroy;
    } faces[] = {
        {"writable wrapper", [](CLevelWrapper* w) { delete w; }},
        {"read-only wrapper", [](CLevelWrapper* w) { delete static_cast<TReadOnly<CFakeOwner, float>*>(w); }},
        {"read-only capture object",
         [](CLevelWrapper* w) { delete static_cast<TIConstCaptureObject<float, IConstParamInfo>*>(w); }},
        {"writable capture object",
         [](CLevelWrapper* w) { delete static_cast<TICaptureObject<float, IConstParamInfo>*>(w); }},
        {"disconnect", [](CLevelWrapper* w) { delete static_cast<IDisconnect*>(w); }},
    };
    for (const auto& face : faces)
    {
        CFakeOwner owner;
        CProviders providers;
        CLevelWrapper* wrapper = NewWrapper(owner, providers);

        // A gesture is open and listeners stay registered on the wrapper.
        providers.begin.Notify();
        ASSERT_TRUE(wrapper->IsCapturing());
        std::atomic<int> runs{0}, deletions{0};
        auto* listener = new ZarvoTest::CActionCommand([&runs] { ++runs; }, &deletions);
        wrapper->GetCaptureEndedEvent().AddListener(listener);
        wrapper->GetValueChangedEvent().AddListener(listener);
        providers.log.clear();
        const int callsBefore = owner.Calls();

        face.destroy(wrapper);
        EXPECT_EQ(providers.log, (Strings{"begin-", "end-", "value-"})) << face.face;
        EXPECT_EQ(providers.Registrations(), 0) << face.face;
        EXPECT_EQ(runs.load(), 0) << face.face;
        EXPECT_EQ(deletions.load(), 0) << face.face;
        EXPECT_EQ(owner.Calls(), callsBefore) << face.face;
        delete listener;
    }
}

TEST(WrapperLifecycle, AWrapperDisconnectedBeforeItsDeletionCallsNothingWhenDeleted)
{
    auto owner = std::make_unique<CFakeOwner>();
    auto providers = std::make_unique<CProviders>();
    CLevelWrapper* wrapper = NewWrapper(*owner, *providers);
    wrapper->Disconnect();
    EXPECT_EQ(providers->Registrations(), 0);

    // The owner and its providers may go first now.
    owner.reset();
    providers.reset();
    delete wrapper;
}

TEST(WrapperLifecycle, BothFacesOfAWritableWrapperAnswerFromTheSameState)
{
    CFakeOwner owner;
    CProviders providers;
    std::unique_ptr<CLevelWrapper> wrapper(NewWrapper(owner, providers));
    TIConstCaptureObject<float, IConstParamInfo>& readOnly = *wrapper;
    TICaptureObject<float, IConstParamInfo>& writable = *wrapper;

    writable.SetValue(0.5f);
    EXPECT_EQ(readOnly.GetValue(), 0.5f);
    providers.begin.Notify();
    EXPECT_TRUE(readOnly.IsCapturing());
    EXPECT_EQ(&readOnly.GetValueChangedEvent(), &writable.GetValueChangedEvent());
    EXPECT_EQ(&readOnly.GetCaptureStartedEvent(), &writable.GetCaptureStartedEvent());
    EXPECT_EQ(&readOnly.GetCaptureEndedEvent(), &writable.GetCaptureEndedEvent());
    EXPECT_EQ(&readOnly.GetInfo(), &writable.GetInfo());
    static_cast<IDisconnect&>(*wrapper).Disconnect();
    EXPECT_FALSE(writable.IsCapturing());
    EXPECT_EQ(providers.Registrations(), 0);
}

TEST(WrapperLifecycle, AFreshDescriptionIsANeutralRealNumber)
{
    CFakeOwner owner;
    TReadOnly<CFakeOwner, float> wrapper(&owner, &CFakeOwner::GetLevel, nullptr, nullptr, nullptr);
    const IConstParamInfo& info = wrapper.GetInfo();

    EXPECT_EQ(static_cast<const Zarvo::DataModel::IConstObjectInfo*>(&info), &wrapper.GetObjectInfo());
    EXPECT_EQ(info.GetType(), 2);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetUnit(), "");
    EXPECT_STREQ(info.GetComment(), "");
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 0.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);

    const auto* text =
        dynamic_cast<const Zarvo::DataModel::Objects::CParamValueToText*>(&info.GetValueToText());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetNumberFormat(), "%.2f");
    EXPECT_STREQ(text->GetTextTemplate(), "{value}");
    char* out = nullptr;
    info.GetValueToText().ToText(out, 1.236f);
    EXPECT_STREQ(out, "1.24");
    delete[] out;
}

TEST(WrapperLifecycle, TheCopiedDescriptionReplacesTheNeutralOneWithoutAValueEvent)
{
    CFakeOwner owner;
    CLevelWrapper wrapper(&owner, &CFakeOwner::GetLevel, &CFakeOwner::SetLevel, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
    CEventCounter events(wrapper);
    int infoChanges = 0;
    ZarvoTest::CActionCommand onInfo([&infoChanges] { ++infoChanges; });
    wrapper.GetInfo().GetInfoChangedEvent().AddListener(&onInfo);

    CParamInfo prepared(0, "panel.visible", "", "", nullptr, 0.0f, 1.0f, 1.0f);
    wrapper.m_info.CopyFrom(prepared);
    EXPECT_STREQ(wrapper.GetInfo().GetName(), "panel.visible");
    EXPECT_EQ(wrapper.GetInfo().GetType(), 0);
    EXPECT_EQ(infoChanges, 1);
    EXPECT_EQ(events.m_values, 0);
    wrapper.GetInfo().GetInfoChangedEvent().RemoveListener(&onInfo);
}

TEST(WrapperLifecycle, AnAllocationFailureAtAnySubscriptionLeavesNoRegistrationBehind)
{
    for (int failing = 0; failing < 3; ++failing)
    {
        CFakeOwner owner;
        CProviders providers;
        CRecordingProvider* order[] = {&providers.begin, &providers.end, &providers.value};
        order[failing]->FailNextAdd();

        CLevelWrapper* wrapper = nullptr;
        EXPECT_THROW(wrapper = NewWrapper(owner, providers), std::bad_alloc) << "failing " << failing;
        EXPECT_EQ(wrapper, nullptr);
        EXPECT_EQ(providers.Registrations(), 0) << "failing " << failing;
        // Only what was made is withdrawn, newest last as at teardown.
        Strings expected;
        for (int i = 0; i < failing; ++i)
            expected.push_back(std::string(i == 0 ? "begin" : "end") + "+");
        for (int i = 0; i < failing; ++i)
            expected.push_back(std::string(i == 0 ? "begin" : "end") + "-");
        EXPECT_EQ(providers.log, expected) << "failing " << failing;

        // The providers still work for a wrapper that is made afterwards.
        std::unique_ptr<CLevelWrapper> next(NewWrapper(owner, providers));
        CEventCounter events(*next);
        providers.value.Notify();
        EXPECT_EQ(events.m_values, 1);
    }
}

TEST(WrapperLifecycle, AnAllocationFailureOnASharedProviderLeavesItEmpty)
{
    CFakeOwner owner;
    Strings log;

    // The first registration succeeds and the second, on the same provider,
    // fails.
    struct CFailSecond : CRecordingProvider
    {
        using CRecordingProvider::CRecordingProvider;
        void AddListener(Zarvo::Core::ICommand* listener) override
        {
            if (++m_adds == 2)
                FailNextAdd();
            CRecordingProvider::AddListener(listener);
        }
        using CRecordingProvider::AddListener;
        int m_adds = 0;
    } shared("shared", log);

    using CLevelReader = TReadOnly<CFakeOwner, float>;
    EXPECT_THROW(new CLevelReader(&owner, &CFakeOwner::GetLevel, nullptr, &shared, &shared), std::bad_alloc);
    EXPECT_EQ(shared.GetRegistrationCount(), 0);
    EXPECT_EQ(log, (Strings{"shared+", "shared-"}));
    shared.Notify(); // would reach a freed relay if one were left
}
