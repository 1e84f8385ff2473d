// The skin model registry: which identifiers each registration enters and
// under which interfaces, what it refuses and reports, what it owns and
// when it deletes it, persistence, exposure and the model's lifecycle.

#include "SkinModelRegistryFakes.h"

#include "FakeCurveFactory.h"
#include "ManualTimerProvider.h"

#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/Model/ModelValueWrappers.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Zarvo;
using namespace Zarvo::SkinEngine::ModelTypes;
using namespace SkinModelTest;
using CoreUtilities::CMemMessageLog;
using DataModel::Objects::CAction;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CConstCaptureCurve;
using DataModel::Objects::CConstCaptureCurveTimerProxy;
using DataModel::Objects::CConstCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureString;
using DataModel::Objects::CConstCaptureSurface;
using DataModel::Objects::CParamInfo;
using SkinEngine::CSkinModel;
using SkinEngine::FindModelObject;

const char* const kTaken = "' : this object identifier already exists, use another identifier.";

std::string TakenMessage(const char* id)
{
    return std::string("'") + id + kTaken;
}

std::vector<std::string> Texts(const CMemMessageLog& log)
{
    std::vector<std::string> texts;
    for (const auto& entry : log.GetEntries())
        texts.emplace_back(entry.text.GetString());
    return texts;
}

// Objects that the registered objects are bound to; they outlive the model.
struct CSources
{
    ZarvoTest::CManualTimerProvider timers;
    CCaptureParam param;
    ZarvoTest::CFakeCurveFactory curveFactory;
    CParamInfo info{2, "Gain", "dB", "", nullptr, -12.0f, 12.0f, 0.0f, 1};
};

// One registration and what the model holds afterwards: identifier ->
// offered interfaces, every other identifier being absent.
struct CRegistration
{
    const char* name;
    std::function<bool(CSkinModel&, CSources&)> add;
    std::map<std::string, std::string> registered;
};

const CRegistration kRegistrations[] = {
    {"stored parameter, all bits",
     [](CSkinModel& m, CSources&) { return m.AddParam("p", *new CCaptureParam, 31, true); },
     {{"p", "V cP P"}, {"p.info", "I"}, {"p.default", "V cP P"}, {"p.min", "V cP P"}, {"p.max", "V cP P"}}},
    {"stored parameter, description only",
     [](CSkinModel& m, CSources&) { return m.AddParam("p", *new CCaptureParam, 2, true); },
     {{"p.info", "I"}}},
    {"stored parameter, no bit",
     [](CSkinModel& m, CSources&) { return m.AddParam("p", *new CCaptureParam, 0, true); },
     {}},
    {"stored parameter, only its maximum",
     [](CSkinModel& m, CSources&) { return m.AddParam("p", *new CCaptureParam, 16, true); },
     {{"p.max", "V cP P"}}},
    {"plain writable parameter",
     [](CSkinModel& m, CSources&)
     { return m.AddParam("p", static_cast<Param&>(*new CCaptureParam), 31, true); },
     {{"p", "V cP P"}, {"p.info", "I"}, {"p.default", "V cP"}, {"p.min", "V cP"}, {"p.max", "V cP"}}},
    {"read-only parameter",
     [](CSkinModel& m, CSources&) { return m.AddConstParam("p", *new CFakeParam, 31, true); },
     {{"p", "V cP"}, {"p.info", "I"}, {"p.default", "V cP"}, {"p.min", "V cP"}, {"p.max", "V cP"}}},
    {"writable timer proxy",
     [](CSkinModel& m, CSources& s)
     { return m.AddParam("p", *new CCaptureParamTimerProxy(&s.param, &s.timers), 31, true); },
     {{"p", "V cP P R"}, {"p.info", "I"}, {"p.default", "V cP"}, {"p.min", "V cP"}, {"p.max", "V cP"}}},
    {"read-only timer proxy",
     [](CSkinModel& m, CSources& s)
     { return m.AddConstParam("p", *new CConstCaptureParamTimerProxy(&s.param, &s.timers), 3, true); },
     {{"p", "V cP R"}, {"p.info", "I"}}},
    {"writable parameter wrapper",
     [](CSkinModel& m, CSources& s)
     {
         return m.AddParam(
             "p", *SkinEngine::NewParamInfoWrapper(s.info, SkinEngine::EParamInfoField::kMax, s.info), 9,
             true);
     },
     {{"p", "V cP P"}, {"p.min", "V cP"}}},
    {"read-only parameter wrapper",
     [](CSkinModel& m, CSources& s)
     {
         return m.AddConstParam(
             "p", *SkinEngine::NewConstParamInfoWrapper(s.info, SkinEngine::EParamInfoField::kMin, s.info), 1,
             true);
     },
     {{"p", "V cP"}}},
    {"writable parameter proxy",
     [](CSkinModel& m, CSources&) { return m.AddParam("p", *new CFakeParamProxy, 1, true); },
     {{"p", "V cP P"}}},
    {"writable curve",
     [](CSkinModel& m, CSources&) { return m.AddCurve("c", *new CCaptureCurve, 31, true); },
     {{"c", "V cC C"}, {"c.x_info", "I"}, {"c.y_info", "I"}}},
    {"curve with only value bits",
     [](CSkinModel& m, CSources&) { return m.AddCurve("c", *new CCaptureCurve, 4 | 8 | 16, true); },
     {}},
    {"read-only curve",
     [](CSkinModel& m, CSources&) { return m.AddConstCurve("c", *new CConstCaptureCurve, 1, true); },
     {{"c", "V cC"}}},
    {"read-only curve timer proxy",
     [](CSkinModel& m, CSources& s)
     { return m.AddConstCurve("c", *new CConstCaptureCurveTimerProxy(&s.curveFactory, &s.timers), 3, true); },
     {{"c", "V cC R"}, {"c.x_info", "I"}, {"c.y_info", "I"}}},
    {"writable surface proxy",
     [](CSkinModel& m, CSources&) { return m.AddSurface("s", *new CFakeSurfaceProxy, 3, true); },
     {{"s", "V cS S"}, {"s.x_info", "I"}, {"s.y_info", "I"}, {"s.z_info", "I"}}},
    {"read-only surface, descriptions only",
     [](CSkinModel& m, CSources&) { return m.AddConstSurface("s", *new CConstCaptureSurface, 2, true); },
     {{"s.x_info", "I"}, {"s.y_info", "I"}, {"s.z_info", "I"}}},
    {"writable string ignores the derived bits",
     [](CSkinModel& m, CSources&) { return m.AddString("t", *new CCaptureString, 31, true); },
     {{"t", "V cT T"}}},
    {"read-only string",
     [](CSkinModel& m, CSources&) { return m.AddConstString("t", *new CConstCaptureString, 1, true); },
     {{"t", "V cT"}}},
    {"action",
     [](CSkinModel& m, CSources&) { return m.AddAction("a", *new CAction(nullptr, 0), true); },
     {{"a", "A"}}},
    {"read-only collection",
     [](CSkinModel& m, CSources&) {
         return m.AddConstCollection("k", static_cast<DataModel::IConstCollection&>(*new CFakeCollection),
                                     true);
     },
     {{"k", "cL"}}},
    {"collection",
     [](CSkinModel& m, CSources&) { return m.AddCollection("k", *new CFakeCollection, true); },
     {{"k", "cL L"}}},
};

TEST(SkinModelRegistry, EachRegistrationEntersExactlyItsNamesUnderTheInterfacesOfItsKind)
{
    for (const CRegistration& registration : kRegistrations)
    {
        SCOPED_TRACE(registration.name);
        CSources sources;
        CMemMessageLog log;
        CSkinModel model(&sources.timers, nullptr, &log);
        EXPECT_TRUE(registration.add(model, sources));

        std::vector<std::string> expectedIds;
        for (const auto& entry : registration.registered)
        {
            expectedIds.push_back(entry.first);
            EXPECT_EQ(Offered(model.GetAllObjects(), entry.first.c_str()), entry.second) << entry.first;
        }
        EXPECT_EQ(Ids(model.GetAllObjects()), expectedIds);
        EXPECT_TRUE(log.GetEntries().empty());
    }
}

TEST(SkinModelRegistry, DerivedValuesOfATimerProxyAreReadOnlyAndFoundOnlyAsReadOnly)
{
    CSources sources;
    CMemMessageLog log;
    CSkinModel model(&sources.timers, nullptr, &log);
    ASSERT_TRUE(model.AddParam("p", *new CCaptureParamTimerProxy(&sources.param, &sources.timers), 28, true));
    EXPECT_EQ(FindModelObject<Param>(model.GetAllObjects(), "p.max", true), nullptr);
    EXPECT_NE(FindModelObject<ConstParam>(model.GetAllObjects(), "p.max", true), nullptr);
    EXPECT_EQ(Texts(log),
              std::vector<std::string>{"p.max: Unknown parameter identifier (wrong object type)."});
}

// ---------------------------------------------------------------------------
// Refusals

TEST(SkinModelRegistry, ATakenIdentifierIsReportedAndGetsNoDerivedNames)
{
    CFakeParam first;
    CFakeParam second;
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    ASSERT_TRUE(model.AddConstParam("p", first, 1, false));

    EXPECT_FALSE(model.AddConstParam("p", second, 31, false));
    EXPECT_EQ(Texts(log), std::vector<std::string>{TakenMessage("p")});
    EXPECT_EQ(Ids(model.GetAllObjects()), std::vector<std::string>{"p"});
    EXPECT_EQ(FindModelObject<ConstParam>(model.GetAllObjects(), "p", true), &first);
    const auto& entry = log.GetEntries().front();
    EXPECT_EQ(entry.code, 0);
    EXPECT_EQ(entry.level, 0);
}

TEST(SkinModelRegistry, ATakenDescriptionStopsTheDerivedValues)
{
    CFakeParam squatter;
    CCaptureParam param;
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    ASSERT_TRUE(model.AddConstParam("p.info", squatter, 1, false));

    EXPECT_FALSE(model.AddParam("p", param, 31, false));
    EXPECT_EQ(Texts(log), std::vector<std::string>{TakenMessage("p.info")});
    EXPECT_EQ(Ids(model.GetAllObjects()), (std::vector<std::string>{"p", "p.info"}));
}

TEST(SkinModelRegistry, ARefusedDefaultDoesNotStopTheMinimumAndMaximum)
{
    // Sources outlive the model that reads their descriptions.
    CFakeParam squatter;
    CCaptureParam param;
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    ASSERT_TRUE(model.AddConstParam("p.default", squatter, 1, false));

    EXPECT_FALSE(model.AddParam("p", param, 1 | 4 | 8 | 16, false));
    EXPECT_EQ(Texts(log), std::vector<std::string>{TakenMessage("p.default")});
    EXPECT_EQ(Ids(model.GetAllObjects()), (std::vector<std::string>{"p", "p.default", "p.max", "p.min"}));
    EXPECT_EQ(FindModelObject<ConstParam>(model.GetAllObjects(), "p.default", true), &squatter);
}

TEST(SkinModelRegistry, AnIdentifierTakenByADerivedNameRefusesTheLaterParameterValue)
{
    CFakeParam declared;
    CFakeParam param;
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    ASSERT_TRUE(model.AddConstParam("p.min", declared, 1, false));
    EXPECT_FALSE(model.AddConstParam("p", param, 1 | 8, false));
    EXPECT_EQ(Texts(log), std::vector<std::string>{TakenMessage("p.min")});
    EXPECT_EQ(FindModelObject<ConstParam>(model.GetAllObjects(), "p", true), &param);
}

TEST(SkinModelRegistry, ARefusedAxisDescriptionStopsTheFollowingAxes)
{
    struct CCase
    {
        const char* taken;
        std::vector<std::string> ids;
    };
    const CCase cases[] = {
        {"s.x_info", {"s", "s.x_info"}},
        {"s.y_info", {"s", "s.x_info", "s.y_info"}},
        {"s.z_info", {"s", "s.x_info", "s.y_info", "s.z_info"}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.taken);
        CFakeParam squatter;
        CConstCaptureSurface surface;
        CMemMessageLog log;
        CSkinModel model(nullptr, nullptr, &log);
        ASSERT_TRUE(model.AddConstParam(c.taken, squatter, 1, false));
        EXPECT_FALSE(model.AddConstSurface("s", surface, 3, false));
        EXPECT_EQ(Texts(log), std::vector<std::string>{TakenMessage(c.taken)});
        EXPECT_EQ(Ids(model.GetAllObjects()), c.ids);
        // The squatter keeps its name.
        EXPECT_EQ(FindModelObject<ConstParam>(model.GetAllObjects(), c.taken, false), &squatter);
    }
}

TEST(SkinModelRegistry, RefusalsWithoutALogAreSilentAndALogSetLaterReceivesThem)
{
    CFakeParam first, second, third;
    CSkinModel model(nullptr, nullptr, nullptr);
    ASSERT_TRUE(model.AddConstParam("p", first, 1, false));
    EXPECT_FALSE(model.AddConstParam("p", second, 1, false));

    CMemMessageLog log;
    EXPECT_EQ(model.SetMessageLog(&log), nullptr);
    EXPECT_FALSE(model.AddConstParam("p", third, 1, false));
    EXPECT_EQ(Texts(log), std::vector<std::string>{TakenMessage("p")});
    EXPECT_EQ(model.SetMessageLog(nullptr), &log);
}

// ---------------------------------------------------------------------------
// Ownership

TEST(SkinModelRegistry, OwnedObjectsAreDeletedAtOnceWithoutFlagsAndOtherwiseByClearNewestFirst)
{
    std::vector<std::string> deleted;
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);

    EXPECT_TRUE(model.AddConstParam("gone", *new CTrackedParam("gone", deleted), 0, true));
    EXPECT_EQ(deleted, std::vector<std::string>{"gone"});
    EXPECT_EQ(Ids(model.GetAllObjects()), std::vector<std::string>{});

    EXPECT_TRUE(model.AddConstParam("a", *new CTrackedParam("a", deleted), 1, true));
    // Only the description is wanted: the parameter is not registered, but
    // the model keeps it for its description.
    EXPECT_TRUE(model.AddConstParam("b", *new CTrackedParam("b", deleted), 2, true));
    // Refused, still handed over.
    EXPECT_FALSE(model.AddConstParam("a", *new CTrackedParam("a again", deleted), 1, true));
    auto* link = new CTrackedParam("link", deleted);
    model.KeepOwnedObject(new CoreUtilities::TDestroyAdapter<CTrackedParam>(link));
    CTrackedParam* notOwned = new CTrackedParam("not owned", deleted);
    EXPECT_TRUE(model.AddConstParam("c", *notOwned, 31, false));

    EXPECT_EQ(Ids(model.GetAllObjects()),
              (std::vector<std::string>{"a", "b.info", "c", "c.default", "c.info", "c.max", "c.min"}));
    EXPECT_EQ(deleted.size(), 1u);

    model.Clear();
    EXPECT_EQ(deleted, (std::vector<std::string>{"gone", "link", "a again", "b", "a"}));
    EXPECT_EQ(Ids(model.GetAllObjects()), std::vector<std::string>{});
    delete notOwned;
}

TEST(SkinModelRegistry, TheModelDestroysWhatItOwnsAndLetsGoOfTheRest)
{
    std::vector<std::string> deleted;
    CTrackedParam kept("kept", deleted);
    {
        CSkinModel model(nullptr, nullptr, nullptr);
        model.AddConstParam("owned", *new CTrackedParam("owned", deleted), 31, true);
        model.AddConstParam("kept", kept, 31, false);
        auto* link = new CFakeLink;
        model.KeepLink(*link, true);
    }
    EXPECT_EQ(deleted, std::vector<std::string>{"owned"});
}

// ---------------------------------------------------------------------------
// Derived description objects

class DerivedValues : public ::testing::Test
{
protected:
    DerivedValues() : m_model(nullptr, nullptr, &m_log)
    {
        m_source.GetEditableInfo().CopyFrom(CParamInfo(2, "Gain", "dB", "", nullptr, 0.0f, 10.0f, 3.0f, 1));
    }

    ConstParam* Find(const char* id)
    {
        return FindModelObject<ConstParam>(m_model.GetAllObjects(), id, true);
    }
    Param* FindWritable(const char* id) { return FindModelObject<Param>(m_model.GetAllObjects(), id, true); }

    CMemMessageLog m_log;
    // Declared before the model, which must not outlive it.
    CCaptureParam m_source;
    CSkinModel m_model;
};

TEST_F(DerivedValues, ReadOnlyValuesShowTheSourceDescriptionWithTheirOwnSingleValueRange)
{
    ASSERT_TRUE(m_model.AddConstParam("p", static_cast<ConstParam&>(m_source), 31, false));
    struct CExpected
    {
        const char* id;
        float value, min, max, def;
        const char* name;
    };
    const CExpected expected[] = {
        {"p.min", 0.0f, 0.0f, 0.0f, 0.0f, "Gain Min"},
        {"p.max", 10.0f, 10.0f, 10.0f, 10.0f, "Gain Max"},
        {"p.default", 3.0f, 0.0f, 10.0f, 3.0f, "Gain Default"},
    };
    for (const CExpected& e : expected)
    {
        SCOPED_TRACE(e.id);
        ConstParam* value = Find(e.id);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(FindWritable(e.id), nullptr);
        EXPECT_FLOAT_EQ(value->GetValue(), e.value);
        EXPECT_FLOAT_EQ(value->GetInfo().GetMin(), e.min);
        EXPECT_FLOAT_EQ(value->GetInfo().GetMax(), e.max);
        EXPECT_FLOAT_EQ(value->GetInfo().GetDefault(), e.def);
        EXPECT_STREQ(value->GetInfo().GetName(), e.name);
        EXPECT_STREQ(value->GetInfo().GetUnit(), "dB");
        EXPECT_FALSE(value->IsCapturing());
    }
    // The description object is the source's own, live.
    EXPECT_EQ(FindModelObject<IConstParamInfo>(m_model.GetAllObjects(), "p.info", true), &m_source.GetInfo());
}

TEST_F(DerivedValues, WritingTheMaximumOfAStoredParameterSetsTheSourceAndRaisesOnEveryDerivedValue)
{
    ASSERT_TRUE(m_model.AddParam("p", m_source, 31, false));
    Param* max = FindWritable("p.max");
    ASSERT_NE(max, nullptr);
    CRaiseCounter defaultChanged(Find("p.default")->GetValueChangedEvent());
    CRaiseCounter minChanged(Find("p.min")->GetValueChangedEvent());
    CRaiseCounter maxChanged(max->GetValueChangedEvent());

    max->SetValue(20.0f);
    EXPECT_FLOAT_EQ(m_source.GetInfo().GetMax(), 20.0f);
    EXPECT_FLOAT_EQ(max->GetValue(), 20.0f);
    EXPECT_EQ(defaultChanged.count, 1);
    EXPECT_EQ(minChanged.count, 1);
    EXPECT_EQ(maxChanged.count, 1);
    // Its own description was made once, unbounded.
    EXPECT_FLOAT_EQ(max->GetInfo().GetMin(), -FLT_MAX);
    EXPECT_FLOAT_EQ(max->GetInfo().GetMax(), FLT_MAX);
    EXPECT_FLOAT_EQ(max->GetInfo().GetDefault(), 10.0f);
    EXPECT_STREQ(max->GetInfo().GetName(), "Gain Max");

    max->SetValue(20.0f);
    EXPECT_EQ(maxChanged.count, 1);

    // Any change of the source description raises them, even a rename.
    m_source.GetEditableInfo().SetName("Level");
    EXPECT_EQ(defaultChanged.count, 2);
    EXPECT_FLOAT_EQ(Find("p.default")->GetValue(), 3.0f);

    FindWritable("p.min")->SetValue(-5.0f);
    FindWritable("p.default")->SetValue(7.0f);
    EXPECT_FLOAT_EQ(m_source.GetInfo().GetMin(), -5.0f);
    EXPECT_FLOAT_EQ(m_source.GetInfo().GetDefault(), 7.0f);
    EXPECT_FLOAT_EQ(Find("p.default")->GetInfo().GetMin(), -FLT_MAX);
    EXPECT_FLOAT_EQ(Find("p.min")->GetInfo().GetDefault(), 0.0f);
}

TEST_F(DerivedValues, AGestureOnAWritableValueStaysItsOwn)
{
    ASSERT_TRUE(m_model.AddParam("p", m_source, 16, false));
    Param* max = FindWritable("p.max");
    ASSERT_NE(max, nullptr);
    CRaiseCounter started(max->GetCaptureStartedEvent());
    CRaiseCounter ended(max->GetCaptureEndedEvent());
    CRaiseCounter sourceStarted(m_source.GetCaptureStartedEvent());

    max->StartCapture();
    max->StartCapture();
    EXPECT_EQ(started.count, 1);
    EXPECT_TRUE(max->IsCapturing());
    max->StopCapture();
    max->StopCapture();
    EXPECT_EQ(ended.count, 1);
    EXPECT_FALSE(m_source.IsCapturing());
    EXPECT_EQ(sourceStarted.count, 0);
}

TEST_F(DerivedValues, KeepWorkingAfterDisconnectObjectsAndLetGoOfTheSourceAtClear)
{
    ASSERT_TRUE(m_model.AddParam("p", m_source, 31, false));
    CRaiseCounter maxChanged(Find("p.max")->GetValueChangedEvent());
    m_model.DisconnectObjects();
    m_source.GetEditableInfo().SetMax(12.0f);
    EXPECT_EQ(maxChanged.count, 1);
    EXPECT_FLOAT_EQ(Find("p.max")->GetValue(), 12.0f);

    maxChanged.Detach();
    m_model.Clear();
    EXPECT_EQ(Ids(m_model.GetAllObjects()), std::vector<std::string>{});
    // The derived values are gone and no longer listen to the source.
    m_source.GetEditableInfo().SetMax(14.0f);
    m_source.GetEditableInfo().SetName("Level");
}

TEST_F(DerivedValues, ASourceRemovedFromTheRegistryStillFeedsItsDerivedValues)
{
    ASSERT_TRUE(m_model.AddParam("p", *new CCaptureParam, 31, true));
    Param* max = FindWritable("p.max");
    m_model.RemoveObject("p");
    EXPECT_EQ(Ids(m_model.GetAllObjects()),
              (std::vector<std::string>{"p.default", "p.info", "p.max", "p.min"}));
    max->SetValue(4.0f);
    EXPECT_FLOAT_EQ(FindModelObject<IConstParamInfo>(m_model.GetAllObjects(), "p.info", true)->GetMax(),
                    4.0f);
}

// ---------------------------------------------------------------------------
// Persistence, exposure and lifecycle

class ModelLifecycle : public ::testing::Test
{
protected:
    ModelLifecycle()
        : m_model(nullptr, nullptr, &m_log), m_persistentChanged(m_model.GetPersistentChangedEvent()),
          m_trackedChanged(m_model.GetTrackedChangedEvent()), m_enableChanged(m_model.GetEnableChangedEvent())
    {
        m_model.AddParam("tracked", m_tracked, 31, false);
        m_model.AddParam("untracked", m_untracked, 1, false);
        m_model.AddCollection("k", m_collection, false);
        m_model.AddAction("a", m_action, false);
    }

    CMemMessageLog m_log;
    CCaptureParam m_tracked;
    CCaptureParam m_untracked;
    CFakeCollection m_collection;
    CAction m_action{nullptr, 0};
    CSkinModel m_model;
    CRaiseCounter m_persistentChanged;
    CRaiseCounter m_trackedChanged;
    CRaiseCounter m_enableChanged;
};

TEST_F(ModelLifecycle, PersistentObjectsRaiseTheModelEventsOncePerChange)
{
    EXPECT_TRUE(m_model.MakePersistent("tracked", true));
    EXPECT_FALSE(m_model.MakePersistent("tracked", true));
    EXPECT_TRUE(m_model.MakePersistent("untracked", false));
    EXPECT_TRUE(m_model.MakePersistent("k", true));
    EXPECT_TRUE(m_model.MakePersistent("a", true));
    EXPECT_FALSE(m_model.MakePersistent("unknown", true));
    EXPECT_FALSE(m_model.MakePersistent(nullptr, true));
    EXPECT_EQ(Ids(m_model.GetPersistentObjects()),
              (std::vector<std::string>{"a", "k", "tracked", "untracked"}));

    m_tracked.SetValue(0.0f); // no change, no event
    m_tracked.GetEditableInfo().SetMax(5.0f);
    m_tracked.SetValue(1.0f);
    EXPECT_EQ(m_persistentChanged.count, 1);
    EXPECT_EQ(m_trackedChanged.count, 1);

    m_untracked.GetEditableInfo().SetMax(5.0f);
    m_untracked.SetValue(1.0f);
    EXPECT_EQ(m_persistentChanged.count, 2);
    EXPECT_EQ(m_trackedChanged.count, 1);

    m_collection.SetCount(3);
    EXPECT_EQ(m_persistentChanged.count, 3);
    EXPECT_EQ(m_trackedChanged.count, 2);
    // No event is logged by the model itself.
    EXPECT_TRUE(m_log.GetEntries().empty());
}

TEST_F(ModelLifecycle, ExposingEntersTheSameObjectOnce)
{
    EXPECT_TRUE(m_model.Expose("tracked.max"));
    EXPECT_FALSE(m_model.Expose("tracked.max"));
    EXPECT_FALSE(m_model.Expose("nothing"));
    EXPECT_EQ(Ids(m_model.GetExposedObjects()), std::vector<std::string>{"tracked.max"});
    EXPECT_EQ(m_model.GetExposedObjects().Find("tracked.max"), m_model.GetAllObjects().Find("tracked.max"));
}

TEST_F(ModelLifecycle, RemovingAnObjectFreesItsIdentifierAndStopsFollowingIt)
{
    ASSERT_TRUE(m_model.MakePersistent("tracked", true));
    ASSERT_TRUE(m_model.Expose("tracked"));
    m_model.RemoveObject("tracked");
    EXPECT_EQ(m_model.GetAllObjects().Find("tracked"), nullptr);
    EXPECT_EQ(Ids(m_model.GetPersistentObjects()), std::vector<std::string>{});
    EXPECT_EQ(Ids(m_model.GetExposedObjects()), std::vector<std::string>{});
    EXPECT_FALSE(m_model.MakePersistent("tracked", true));

    m_tracked.GetEditableInfo().SetMax(5.0f);
    m_tracked.SetValue(2.0f);
    EXPECT_EQ(m_persistentChanged.count, 0);
    // Its derived objects stay.
    EXPECT_NE(m_model.GetAllObjects().Find("tracked.info"), nullptr);

    EXPECT_TRUE(m_model.AddParam("tracked", *new CCaptureParam, 1, true));
    EXPECT_TRUE(m_model.MakePersistent("tracked", false));
    m_model.RemoveObject("nothing");
    EXPECT_TRUE(m_log.GetEntries().empty());
}

TEST_F(ModelLifecycle, DisconnectObjectsSilencesTheModelAndDisconnectsWhatItKeeps)
{
    m_model.SetEnabled(true);
    EXPECT_EQ(m_enableChanged.count, 1);
    m_model.SetEnabled(true);
    EXPECT_EQ(m_enableChanged.count, 1);

    CFakeLink link, plainLink;
    CFakeCollection foreach;
    CParamInfo info;
    std::unique_ptr<SkinEngine::CParamInfoValueWrapper> wrapper(
        SkinEngine::NewParamInfoWrapper(info, SkinEngine::EParamInfoField::kMax, info));
    m_model.KeepLink(link, false);
    m_model.KeepLink(static_cast<Core::IDisconnect&>(plainLink), false);
    m_model.AddConstCollection("each", foreach, false);
    m_model.AddParam("wrapper", *wrapper, 1, false);
    ASSERT_TRUE(m_model.MakePersistent("tracked", true));
    ASSERT_TRUE(m_model.MakePersistent("k", true));

    m_model.DisconnectObjects();
    EXPECT_FALSE(m_model.IsEnabled());
    EXPECT_EQ(m_enableChanged.count, 2);
    EXPECT_EQ(link.disconnects, 1);
    EXPECT_EQ(plainLink.disconnects, 1);
    EXPECT_EQ(foreach.disconnects, 1);
    EXPECT_EQ(m_collection.disconnects, 1);
    // A disconnected wrapper forgets the description it showed.
    info.SetMax(8.0f);
    EXPECT_FLOAT_EQ(wrapper->GetValue(), 0.0f);

    m_tracked.GetEditableInfo().SetMax(5.0f);
    m_tracked.SetValue(2.0f);
    m_collection.SetCount(4);
    EXPECT_EQ(m_persistentChanged.count, 0);
    EXPECT_EQ(m_trackedChanged.count, 0);
    // The dictionaries keep their entries.
    EXPECT_EQ(Ids(m_model.GetPersistentObjects()), (std::vector<std::string>{"k", "tracked"}));

    m_model.DisconnectObjects();
    EXPECT_EQ(link.disconnects, 1);
    EXPECT_EQ(m_collection.disconnects, 1);
    EXPECT_EQ(m_enableChanged.count, 2);
}

TEST(SkinModel, AfterConstructionItIsEmptyDisabledAndHasItsFallbackObjects)
{
    ZarvoTest::CManualTimerProvider timers;
    CSkinModel model(&timers, nullptr, nullptr);
    EXPECT_FALSE(model.IsEnabled());
    EXPECT_STREQ(model.GetName(), "");
    model.SetName("main");
    EXPECT_STREQ(model.GetName(), "main");
    EXPECT_EQ(model.GetTimerProvider(), &timers);
    EXPECT_EQ(model.GetThreadInvoker(), nullptr);
    EXPECT_EQ(model.GetObjectFilter().GetParamFlags("x"), 0);

    const IConstParamInfo& param = model.GetFallbackParam().GetInfo();
    EXPECT_STREQ(param.GetName(), "?");
    EXPECT_STREQ(param.GetUnit(), "?");
    EXPECT_STREQ(param.GetComment(), "Parameter not found");
    EXPECT_EQ(param.GetType(), 2);
    EXPECT_FLOAT_EQ(param.GetMax(), 0.0f);
    EXPECT_FLOAT_EQ(model.GetFallbackParam().GetValue(), 0.0f);
    EXPECT_STREQ(model.GetFallbackCurve().GetInfo().GetComment(), "Curve not found");
    EXPECT_STREQ(model.GetFallbackCurve().GetInfo().GetYInfo().GetUnit(), "?");
    EXPECT_STREQ(model.GetFallbackSurface().GetInfo().GetComment(), "Surface not found");
    EXPECT_STREQ(model.GetFallbackSurface().GetInfo().GetZInfo().GetName(), "?");
    EXPECT_STREQ(model.GetFallbackString().GetValue(), "?");
    EXPECT_STREQ(model.GetFallbackString().GetInfo().GetComment(), "String not found");
    EXPECT_STREQ(model.GetFallbackAction().GetInfo().GetName(), "?");
    EXPECT_STREQ(model.GetFallbackAction().GetInfo().GetComment(), "Action not found");
    model.GetFallbackAction().Execute();
}

} // namespace
