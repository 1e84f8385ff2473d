// The parameter adapters through which the editor, the script model and the
// state reader see the effect's parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/VST2/AudioEffectX.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "ZarvoExt/VSTPlugin/VSTParamsAdapter.h"

using namespace Zarvo;
using namespace ZarvoExt::VSTPlugin;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{

struct SCall
{
    std::string what; // "set", or a host opcode's name
    int index;
    float value;
};

std::vector<SCall>* g_journal = nullptr;

intptr_t RecordHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt)
{
    if (g_journal == nullptr)
        return 0;
    const char* name = opcode == audioMasterAutomate    ? "automate"
                       : opcode == audioMasterBeginEdit ? "begin"
                       : opcode == audioMasterEndEdit   ? "end"
                                                        : "other";
    g_journal->push_back({name, index, opt});
    return 1;
}

// An effect that keeps normalised values and journals its setParameter calls
// and the host calls it makes.
class CFakeEffect : public AudioEffectX
{
public:
    explicit CFakeEffect(int params) : AudioEffectX(&RecordHost, 1, params), values(params, 0.0f) {}
    void processReplacing(float**, float**, int32_t) override {}
    void setParameter(int32_t index, float value) override
    {
        journal.push_back({"set", index, value});
        values[index] = value;
    }
    float getParameter(int32_t index) override { return values[index]; }

    std::vector<SCall> journal;
    std::vector<float> values;
};

class CNotifyCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

using CDescriptions = CoreUtilities::TCollection<CParamInfo, IConstParamInfo>;

class ParamAdapters : public ::testing::Test
{
protected:
    ParamAdapters()
    {
        g_journal = &effect.journal;
    }
    ~ParamAdapters() override { g_journal = nullptr; }

    const CParamInfo table[3] = {
        CParamInfo(0, "Bypass", "", "", nullptr, 0.0f, 1.0f, 0.0f),
        CParamInfo(2, "Frequency", "Hz", "", nullptr, 20.0f, 22000.0f, 650.0f),
        CParamInfo(2, "Fixed", "", "", nullptr, 5.0f, 5.0f, 5.0f),
    };
    CDescriptions descriptions{table, 3};
    CFakeEffect effect{6};
};

} // namespace

TEST_F(ParamAdapters, StartAtTheEffectsValuesAndNumberFromTheFirstVSTNumber)
{
    effect.values = {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.25f};
    CConstVSTParamsAdapter adapters(&effect, descriptions, 3);
    ASSERT_EQ(adapters.GetCount(), 3);
    EXPECT_EQ(adapters.GetAdapter(0).GetVSTNumber(), 3);
    EXPECT_EQ(adapters.GetAdapter(2).GetVSTNumber(), 5);
    EXPECT_FLOAT_EQ(adapters.GetAt(0).GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(adapters.GetAt(1).GetValue(), 0.5f * 21980.0f + 20.0f);
    EXPECT_FLOAT_EQ(adapters.GetAt(2).GetValue(), 5.0f);
    EXPECT_STREQ(adapters.GetAt(1).GetInfo().GetName(), "Frequency");
    EXPECT_STREQ(adapters.GetAt(1).GetObjectInfo().GetName(), "Frequency");
    EXPECT_TRUE(effect.journal.empty()) << "construction only reads";
}

TEST_F(ParamAdapters, SetValueReachesTheEffectPlainOrAutomatedDependingOnGestureAndNotification)
{
    CVSTParamsAdapter adapters(&effect, descriptions, 0);
    CVSTParamAdapter& frequency = adapters.GetAdapter(1);
    CNotifyCounter changed;
    frequency.GetValueChangedEvent().AddListener(&changed);

    const float n = (1119.0f - 20.0f) / 21980.0f;
    struct SCase
    {
        bool capture;
        bool notify;
        float value;
        bool automated;
    };
    const SCase cases[] = {
        {false, true, 1119.0f, false},
        {true, true, 2000.0f, true},
        {true, false, 3000.0f, false},
        {false, false, 4000.0f, false},
    };
    frequency.SetValue(1119.0f);
    ASSERT_EQ(effect.journal.size(), 1u);
    EXPECT_EQ(effect.journal[0].what, "set");
    EXPECT_EQ(effect.journal[0].index, 1);
    EXPECT_FLOAT_EQ(effect.journal[0].value, n);
    EXPECT_EQ(changed.count, 1);
    frequency.SetValue(0.0f); // reset so that every case is a change

    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        if (c.capture)
            frequency.StartCapture();
        adapters.SetHostNotification(c.notify);
        effect.journal.clear();
        changed.count = 0;
        frequency.SetValue(c.value);
        const float expected = (c.value - 20.0f) / 21980.0f;
        ASSERT_FALSE(effect.journal.empty());
        EXPECT_EQ(effect.journal[0].what, "set");
        EXPECT_FLOAT_EQ(effect.journal[0].value, expected);
        if (c.automated)
        {
            ASSERT_EQ(effect.journal.size(), 2u);
            EXPECT_EQ(effect.journal[1].what, "automate");
            EXPECT_EQ(effect.journal[1].index, 1);
            EXPECT_FLOAT_EQ(effect.journal[1].value, expected);
        }
        else
        {
            EXPECT_EQ(effect.journal.size(), 1u);
        }
        EXPECT_EQ(changed.count, 1);
        EXPECT_FLOAT_EQ(frequency.GetValue(), c.value);
        frequency.StopCapture();
    }
    frequency.GetValueChangedEvent().RemoveListener(&changed);
}

TEST_F(ParamAdapters, UnchangedValuesCallNothingAndRaiseNothing)
{
    CVSTParamsAdapter adapters(&effect, descriptions, 0);
    CVSTParamAdapter& frequency = adapters.GetAdapter(1);
    frequency.SetValue(1000.0f);
    effect.journal.clear();
    CNotifyCounter changed;
    frequency.GetValueChangedEvent().AddListener(&changed);

    frequency.SetValue(1000.0f);
    frequency.SetValue(NAN);
    frequency.SetNormalizedValue((1000.0f - 20.0f) / 21980.0f);
    frequency.SetNormalizedValue(NAN);
    EXPECT_TRUE(effect.journal.empty());
    EXPECT_EQ(changed.count, 0);
    EXPECT_FLOAT_EQ(frequency.GetValue(), 1000.0f);

    // A host-side change is stored and raised, but never sent back.
    frequency.SetNormalizedValue(1.0f);
    EXPECT_FLOAT_EQ(frequency.GetValue(), 22000.0f);
    EXPECT_EQ(changed.count, 1);
    EXPECT_TRUE(effect.journal.empty());
    frequency.GetValueChangedEvent().RemoveListener(&changed);
}

TEST_F(ParamAdapters, ADescriptionWithoutRangeNormalisesToZero)
{
    effect.values[2] = 0.0f;
    CVSTParamsAdapter adapters(&effect, descriptions, 0);
    CVSTParamAdapter& fixed = adapters.GetAdapter(2);
    EXPECT_FLOAT_EQ(fixed.GetValue(), 5.0f);

    fixed.SetValue(7.0f);
    ASSERT_EQ(effect.journal.size(), 1u);
    EXPECT_EQ(effect.journal[0].value, 0.0f);

    CNotifyCounter changed;
    fixed.GetValueChangedEvent().AddListener(&changed);
    fixed.SetNormalizedValue(0.7f);
    EXPECT_FLOAT_EQ(fixed.GetValue(), 5.0f);
    EXPECT_EQ(changed.count, 1);
    fixed.SetNormalizedValue(0.3f);
    fixed.SetNormalizedValue(0.0f);
    EXPECT_EQ(changed.count, 1);
    fixed.GetValueChangedEvent().RemoveListener(&changed);
}

TEST_F(ParamAdapters, GesturesReachTheHostOnceEach)
{
    CVSTParamsAdapter adapters(&effect, descriptions, 0);
    CVSTParamAdapter& bypass = adapters.GetAdapter(0);
    CNotifyCounter started;
    CNotifyCounter ended;
    bypass.GetCaptureStartedEvent().AddListener(&started);
    bypass.GetCaptureEndedEvent().AddListener(&ended);

    bypass.StopCapture();
    EXPECT_TRUE(effect.journal.empty());
    bypass.StartCapture();
    bypass.StartCapture();
    EXPECT_TRUE(bypass.IsCapturing());
    // The gesture does not depend on host notification.
    adapters.SetHostNotification(false);
    bypass.StopCapture();
    bypass.StopCapture();
    EXPECT_FALSE(bypass.IsCapturing());
    ASSERT_EQ(effect.journal.size(), 2u);
    EXPECT_EQ(effect.journal[0].what, "begin");
    EXPECT_EQ(effect.journal[0].index, 0);
    EXPECT_EQ(effect.journal[1].what, "end");
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(ended.count, 1);

    // The read-only face shows the same gesture state.
    const IConstParamObject& constFace = bypass;
    EXPECT_FALSE(constFace.IsCapturing());
    bypass.GetCaptureStartedEvent().RemoveListener(&started);
    bypass.GetCaptureEndedEvent().RemoveListener(&ended);
}

TEST_F(ParamAdapters, ValuesOutsideTheRangePassUnclamped)
{
    CVSTParamsAdapter adapters(&effect, descriptions, 0);
    adapters.GetAdapter(1).SetValue(44000.0f);
    ASSERT_EQ(effect.journal.size(), 1u);
    EXPECT_GT(effect.journal[0].value, 1.0f);
    adapters.GetAdapter(1).SetNormalizedValue(-1.0f);
    EXPECT_FLOAT_EQ(adapters.GetAt(1).GetValue(), -21960.0f);
}
