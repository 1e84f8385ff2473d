#include "ThreadTestSupport.h"
#include "Zarvo/DataModel/Wrappers/CaptureValueWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Zarvo::Core::CEventProvider;
using Zarvo::DataModel::Objects::CStringInfo;
using Zarvo::DataModel::Objects::IConstStringInfo;

namespace
{

// An owner shaped like a 3-D view: it keeps copies of its texts and hands
// out their pointers, "" while a text is empty. The getters are inherited
// from its base, and one of them is virtual.
class CTextsBase
{
public:
    virtual ~CTextsBase() = default;
    const char* GetVendor() const { return m_vendor.c_str(); }
    virtual const char* GetRenderer() const { return m_renderer.c_str(); }

    std::string m_vendor;
    std::string m_renderer = "base renderer";
};

class CTextsOwner : public CTextsBase
{
public:
    const char* GetRenderer() const override { return "derived renderer"; }
};

using CStringWrapper = Zarvo::DataModel::TConstCaptureValueWrapper<CTextsOwner, IConstStringInfo, CStringInfo,
                                                                   const char*, CEventProvider>;

// Counts every event of a string wrapper.
struct CStringEvents
{
    explicit CStringEvents(CStringWrapper& wrapper)
    {
        wrapper.GetValueChangedEvent().AddListener(&counter);
        wrapper.GetCaptureStartedEvent().AddListener(&counter);
        wrapper.GetCaptureEndedEvent().AddListener(&counter);
    }
    ZarvoTest::CActionCommand counter;
};

} // namespace

TEST(StringWrapper, WithoutOwnerItAnswersTheDefaultTextNeverNull)
{
    CStringWrapper wrapper(nullptr, &CTextsOwner::GetVendor, nullptr, nullptr, nullptr);
    ASSERT_NE(wrapper.GetValue(), nullptr);
    EXPECT_STREQ(wrapper.GetValue(), "");

    CStringInfo prepared;
    prepared.SetName("view.vendor");
    prepared.SetDefault("unknown");
    wrapper.m_info.CopyFrom(static_cast<const IConstStringInfo&>(prepared));
    EXPECT_STREQ(wrapper.GetValue(), "unknown");
    EXPECT_STREQ(wrapper.GetInfo().GetName(), "view.vendor");
}

TEST(StringWrapper, TheOwnersTextIsHandedOutAsItIsAndAskedForOnEveryCall)
{
    CTextsOwner owner;
    CStringWrapper wrapper(&owner, &CTextsOwner::GetVendor, nullptr, nullptr, nullptr);
    CStringEvents events(wrapper);

    EXPECT_STREQ(wrapper.GetValue(), "");
    owner.m_vendor = "Acme Graphics";
    EXPECT_EQ(wrapper.GetValue(), owner.GetVendor());
    EXPECT_STREQ(wrapper.GetValue(), "Acme Graphics");
    EXPECT_EQ(events.counter.Runs(), 0);
}

TEST(StringWrapper, AVirtualGetterNamedThroughTheBaseReachesTheOwnersOverride)
{
    CTextsOwner owner;
    CStringWrapper wrapper(&owner, &CTextsBase::GetRenderer, nullptr, nullptr, nullptr);
    EXPECT_STREQ(wrapper.GetValue(), "derived renderer");
}

TEST(StringWrapper, AfterDisconnectItAnswersTheDefaultAlthoughTheOwnerLives)
{
    CTextsOwner owner;
    owner.m_vendor = "Acme Graphics";
    CStringWrapper wrapper(&owner, &CTextsOwner::GetVendor, nullptr, nullptr, nullptr);
    CStringInfo prepared;
    prepared.SetDefault("gone");
    wrapper.m_info.CopyFrom(static_cast<const IConstStringInfo&>(prepared));
    EXPECT_STREQ(wrapper.GetValue(), "Acme Graphics");

    wrapper.Disconnect();
    EXPECT_STREQ(wrapper.GetValue(), "gone");
    wrapper.Disconnect();
    EXPECT_STREQ(wrapper.GetValue(), "gone");
}

TEST(StringWrapper, BothDescriptionFacesAreOneObjectWhoseChangesAreNoValueChanges)
{
    CTextsOwner owner;
    CStringWrapper wrapper(&owner, &CTextsOwner::GetVendor, nullptr, nullptr, nullptr);
    CStringEvents events(wrapper);
    EXPECT_EQ(&wrapper.GetObjectInfo(),
              static_cast<const Zarvo::DataModel::IConstObjectInfo*>(&wrapper.GetInfo()));
    EXPECT_EQ(&wrapper.GetInfo(), static_cast<const IConstStringInfo*>(&wrapper.m_info));

    ZarvoTest::CActionCommand infoChanged;
    wrapper.GetInfo().GetInfoChangedEvent().AddListener(&infoChanged);
    wrapper.m_info.SetName("view.vendor");
    EXPECT_EQ(infoChanged.Runs(), 1);
    EXPECT_STREQ(wrapper.GetObjectInfo().GetName(), "view.vendor");
    EXPECT_EQ(events.counter.Runs(), 0);
    wrapper.GetInfo().GetInfoChangedEvent().RemoveListener(&infoChanged);
}

TEST(StringWrapper, WithNullProvidersNoEventIsEverRaised)
{
    auto owner = std::make_unique<CTextsOwner>();
    auto wrapper =
        std::make_unique<CStringWrapper>(owner.get(), &CTextsOwner::GetVendor, nullptr, nullptr, nullptr);
    CStringEvents events(*wrapper);

    owner->m_vendor = "a";
    wrapper->GetValue();
    EXPECT_FALSE(wrapper->IsCapturing());
    wrapper->Disconnect();
    EXPECT_FALSE(wrapper->IsCapturing());
    wrapper.reset();
    EXPECT_EQ(events.counter.Runs(), 0);
}

TEST(StringWrapper, GivenProvidersItRelaysLikeEveryWrapper)
{
    CTextsOwner owner;
    CEventProvider changed, begun, ended;
    CStringWrapper wrapper(&owner, &CTextsOwner::GetVendor, &changed, &begun, &ended);
    ZarvoTest::CActionCommand onValue, onStart, onEnd;
    wrapper.GetValueChangedEvent().AddListener(&onValue);
    wrapper.GetCaptureStartedEvent().AddListener(&onStart);
    wrapper.GetCaptureEndedEvent().AddListener(&onEnd);

    changed.Notify();
    begun.Notify();
    EXPECT_TRUE(wrapper.IsCapturing());
    ended.Notify();
    EXPECT_FALSE(wrapper.IsCapturing());
    EXPECT_EQ(onValue.Runs(), 1);
    EXPECT_EQ(onStart.Runs(), 1);
    EXPECT_EQ(onEnd.Runs(), 1);

    wrapper.Disconnect();
    changed.Notify();
    EXPECT_EQ(onValue.Runs(), 1);
}
