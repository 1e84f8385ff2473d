// Link endpoints as the model builder attaches them after a link exists:
// SetSource and SetDestination of the single links, AddSource and AddTarget
// of the multiple links, the modify-only flag, and how a multiple link
// passes gestures and updates between sources and targets that are the
// same objects.

#include "../datamodel/LinkTestSupport.h"
#include "SkinModelTestSupport.h"

#include "Zarvo/DataModel/MultipleCaptureObjectLink.h"
#include "Zarvo/DataModel/Objects/CaptureLinks.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/MultipleCaptureLinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Zarvo::DataModel::Objects;
using SkinModelTest::CRaiseCounter;
using ZarvoTest::CRecordingParam;

// One link with one source and one destination (or target) of its kind,
// driven the way the model builder and a running skin drive it.
class ILinkHarness
{
public:
    virtual ~ILinkHarness() = default;
    virtual void SetModifyOnly() = 0;
    virtual void AttachSource() = 0;
    virtual void AttachDestination() = 0;
    virtual void Enable() = 0;
    // A real change of the source's value.
    virtual void ChangeSource() = 0;
    // The writes that reached the destination so far.
    virtual int Writes() const = 0;
};

class CSingleParamHarness : public ILinkHarness
{
public:
    void SetModifyOnly() override { link.SetModifyOnly(true); }
    void AttachSource() override { link.SetSource(&source); }
    void AttachDestination() override { link.SetDestination(&destination); }
    void Enable() override { link.SetEnabled(true); }
    void ChangeSource() override { source.ChangeValue(source.GetValue() + 1.0f); }
    int Writes() const override { return static_cast<int>(destination.Writes().size()); }

private:
    CRecordingParam source{0.0f, 10.0f, 3.0f};
    CRecordingParam destination{0.0f, 10.0f, 0.0f};
    CCaptureParamLink link{nullptr, nullptr};
};

class CParamToStringHarness : public ILinkHarness
{
public:
    void SetModifyOnly() override { link.SetModifyOnly(true); }
    void AttachSource() override { link.SetSource(&source); }
    void AttachDestination() override { link.SetDestination(&destination); }
    void Enable() override { link.SetEnabled(true); }
    void ChangeSource() override { source.ChangeValue(source.GetValue() + 1.0f); }
    int Writes() const override { return writes.count; }

private:
    CRecordingParam source{0.0f, 10.0f, 3.0f};
    CCaptureString destination;
    CRaiseCounter writes{destination.GetValueChangedEvent()};
    CCaptureParamToStringLink link{nullptr, nullptr};
};

class CMultiParamHarness : public ILinkHarness
{
public:
    void SetModifyOnly() override { link.SetModifyOnly(true); }
    void AttachSource() override { link.AddSource(&source); }
    void AttachDestination() override { link.AddTarget(&target); }
    void Enable() override { link.SetEnabled(true); }
    void ChangeSource() override { source.ChangeValue(source.GetValue() + 0.25f); }
    int Writes() const override { return static_cast<int>(target.Writes().size()); }

private:
    CRecordingParam source{0.0f, 1.0f, 0.25f};
    CRecordingParam target{0.0f, 1.0f, 0.0f};
    CMultipleCaptureParamLink link;
};

class CMultiStringHarness : public ILinkHarness
{
public:
    void SetModifyOnly() override { link.SetModifyOnly(true); }
    void AttachSource() override { link.AddSource(&source); }
    void AttachDestination() override { link.AddTarget(&target); }
    void Enable() override { link.SetEnabled(true); }
    void ChangeSource() override
    {
        text += "x";
        source.SetValue(text.c_str());
    }
    int Writes() const override { return writes.count; }

private:
    std::string text = "a";
    CCaptureString source;
    CCaptureString target;
    CRaiseCounter writes{target.GetValueChangedEvent()};
    CMultipleCaptureStringLink link;

public:
    CMultiStringHarness() { source.SetValue(text.c_str()); }
};

struct CHarnessCase
{
    const char* name;
    std::function<std::unique_ptr<ILinkHarness>()> make;
};

const CHarnessCase kLinks[] = {
    {"single parameter link", [] { return std::make_unique<CSingleParamHarness>(); }},
    {"parameter to string link", [] { return std::make_unique<CParamToStringHarness>(); }},
    {"multiple parameter link", [] { return std::make_unique<CMultiParamHarness>(); }},
    {"multiple string link", [] { return std::make_unique<CMultiStringHarness>(); }},
};

TEST(LinkEndpoints, WithModifyOnlyAttachingAndSwitchingOnWriteNothingButTheNextSourceChangeDoes)
{
    for (const CHarnessCase& c : kLinks)
    {
        // Attached before and after switching on, in both orders.
        for (int order = 0; order < 2; ++order)
        {
            SCOPED_TRACE(std::string(c.name) + (order == 0 ? ", attached first" : ", switched on first"));
            std::unique_ptr<ILinkHarness> link = c.make();
            link->SetModifyOnly();
            if (order == 1)
                link->Enable();
            link->AttachDestination();
            link->AttachSource();
            if (order == 0)
                link->Enable();
            EXPECT_EQ(link->Writes(), 0);
            link->ChangeSource();
            EXPECT_EQ(link->Writes(), 1);
        }
    }
}

TEST(LinkEndpoints, WithoutModifyOnlyEveryAttachmentToAnActiveLinkWritesOnce)
{
    for (const CHarnessCase& c : kLinks)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ILinkHarness> link = c.make();
        link->AttachSource();
        link->AttachDestination();
        EXPECT_EQ(link->Writes(), 0); // still disabled
        link->Enable();
        EXPECT_EQ(link->Writes(), 1);
        link->ChangeSource();
        EXPECT_EQ(link->Writes(), 2);
    }
}

// ---------------------------------------------------------------------------
// Single links

struct SingleLink : public ::testing::Test
{
    CRecordingParam oldSource{0.0f, 10.0f, 1.0f};
    CRecordingParam newSource{0.0f, 10.0f, 7.0f};
    CRecordingParam destination{0.0f, 10.0f, 0.0f};
    CCaptureParamLink link{&oldSource, &destination};
};

TEST_F(SingleLink, ANewSourceInTheMiddleOfAGestureOpensOneOnTheDestination)
{
    for (bool modifyOnly : {false, true})
    {
        SCOPED_TRACE(modifyOnly ? "modify-only" : "plain");
        CRecordingParam from(0.0f, 10.0f, 7.0f);
        CRecordingParam to(0.0f, 10.0f, 0.0f);
        CCaptureParamLink single(nullptr, &to);
        single.SetModifyOnly(modifyOnly);
        single.SetEnabled(true);
        from.StartCapture();
        single.SetSource(&from);
        EXPECT_TRUE(to.IsCapturing());
        EXPECT_EQ(to.StartCalls(), 1);
        EXPECT_EQ(to.Writes(), modifyOnly ? std::vector<float>{} : std::vector<float>{7.0f});
        from.StopCapture();
        EXPECT_FALSE(to.IsCapturing());
    }
}

TEST_F(SingleLink, SetSourceOnADisabledLinkOnlyMovesTheListeners)
{
    newSource.StartCapture();
    link.SetSource(&newSource);
    EXPECT_TRUE(destination.Writes().empty());
    EXPECT_EQ(destination.StartCalls(), 0);
    oldSource.ChangeValue(2.0f);
    link.SetEnabled(true);
    destination.ClearWrites();
    oldSource.ChangeValue(3.0f);
    EXPECT_TRUE(destination.Writes().empty());
    newSource.ChangeValue(8.0f);
    EXPECT_EQ(destination.Writes(), std::vector<float>{8.0f});
    newSource.StopCapture();
}

TEST_F(SingleLink, SetDestinationOnADisabledOrPausedLinkWritesNothing)
{
    CRecordingParam second(0.0f, 10.0f, 0.0f);
    link.SetDestination(&second);
    EXPECT_TRUE(second.Writes().empty());

    link.SetEnabled(true);
    link.SetPaused(true);
    CRecordingParam third(0.0f, 10.0f, 0.0f);
    link.SetDestination(&third);
    EXPECT_TRUE(third.Writes().empty());
    link.SetPaused(false); // resuming brings it up to date
    EXPECT_EQ(third.Writes(), std::vector<float>{1.0f});
    link.Disconnect();
}

// ---------------------------------------------------------------------------
// Multiple links

// A multiple link that records every Update with its source and writes the
// sum of its sources into every target other than that source.
class CRecordingMultiLink
    : public Zarvo::DataModel::TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>
{
public:
    ~CRecordingMultiLink() override = default;
    std::vector<IConstCaptureParam*> updates;

protected:
    void Update(IConstCaptureParam* source) override
    {
        updates.push_back(source);
        float sum = 0.0f;
        for (const CItem& item : m_sources)
            sum += item.source->GetValue();
        for (const CTarget& target : m_targets)
        {
            if (!IsSameObject(target.object, source))
                target.object->SetValue(sum);
        }
    }
};

TEST(MultipleLink, AnActiveLinkUpdatesOnceForANewTargetAndOnceForANewSource)
{
    CRecordingParam source(0.0f, 10.0f, 2.0f, false);
    CRecordingParam target(0.0f, 10.0f, 0.0f, false);
    CRecordingMultiLink link;
    link.SetEnabled(true);
    link.updates.clear();
    link.AddTarget(&target);
    EXPECT_EQ(link.updates, std::vector<IConstCaptureParam*>{nullptr});
    link.AddSource(&source);
    EXPECT_EQ(link.updates, (std::vector<IConstCaptureParam*>{nullptr, &source}));
    link.AddSource(nullptr);
    link.AddTarget(nullptr);
    EXPECT_EQ(link.updates.size(), 2u);
}

TEST(MultipleLink, APausedOrDisabledLinkIgnoresGestures)
{
    for (bool paused : {false, true})
    {
        SCOPED_TRACE(paused ? "paused" : "disabled");
        CRecordingParam source(0.0f, 1.0f, 0.0f);
        CRecordingParam target(0.0f, 1.0f, 0.0f);
        CMultipleCaptureParamLink link;
        link.AddSource(&source);
        link.AddTarget(&target);
        if (paused)
        {
            link.SetEnabled(true);
            link.SetPaused(true);
        }
        source.StartCapture();
        EXPECT_FALSE(link.IsInGesture());
        EXPECT_EQ(target.StartCalls(), 0);
        source.StopCapture();
        EXPECT_EQ(target.StopCalls(), 0);
    }
}

TEST(MultipleLink, ASourceThatIsATargetStartsEveryOtherTargetOnceAndIsNotAskedAgain)
{
    // a and b are sources and targets, c only a target, d a target already
    // in a gesture of its own.
    CRecordingParam a(0.0f, 10.0f, 1.0f, false);
    CRecordingParam b(0.0f, 10.0f, 2.0f, false);
    CRecordingParam c(0.0f, 10.0f, 0.0f, false);
    CRecordingParam d(0.0f, 10.0f, 0.0f, false);
    CMultipleCaptureParamLink link;
    link.SetEnabled(true);
    for (CRecordingParam* target : {&a, &b, &c, &d})
        link.AddTarget(target);
    link.AddSource(&a);
    link.AddSource(&b);
    d.StartCapture();

    a.StartCapture();
    EXPECT_TRUE(link.IsInGesture());
    EXPECT_EQ(a.StartCalls(), 1); // its own
    EXPECT_EQ(b.StartCalls(), 1); // its start came back to the link: not echoed
    EXPECT_EQ(c.StartCalls(), 1);
    EXPECT_EQ(d.StartCalls(), 1); // its own
    EXPECT_TRUE(b.IsCapturing() && c.IsCapturing());

    a.StopCapture();
    EXPECT_FALSE(link.IsInGesture());
    EXPECT_EQ(a.StopCalls(), 1);
    EXPECT_EQ(b.StopCalls(), 1);
    EXPECT_EQ(c.StopCalls(), 1);
    EXPECT_EQ(d.StopCalls(), 1);
    EXPECT_FALSE(b.IsCapturing() || c.IsCapturing() || d.IsCapturing());
}

TEST(MultipleLink, ATargetThatIsASourceWrittenDuringUpdateStartsNoNestedUpdate)
{
    CRecordingParam a(0.0f, 10.0f, 1.0f, false);
    CRecordingParam b(0.0f, 10.0f, 2.0f, false);
    CRecordingMultiLink link;
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddTarget(&a);
    link.AddTarget(&b);
    link.SetEnabled(true); // writes 3 into both, each raising value-changed
    EXPECT_EQ(link.updates.size(), 1u);
    EXPECT_EQ(a.Writes(), std::vector<float>{3.0f});
    link.updates.clear();
    a.ChangeValue(5.0f); // b receives 8, a is the changed source
    EXPECT_EQ(link.updates, std::vector<IConstCaptureParam*>{&a});
    EXPECT_EQ(b.Writes(), (std::vector<float>{3.0f, 8.0f}));
}

} // namespace
