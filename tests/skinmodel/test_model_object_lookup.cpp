// The typed look-up of model objects: an identifier is found only as a kind
// its registration offers, and every miss is reported once with the
// identifier first.

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/Runtime/DynamicObject.h"
#include "Zarvo/Runtime/DynamicObjectsDictionary.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using namespace Zarvo;
using Core::TOwnership;
using CoreUtilities::CMemMessageLog;
using DataModel::ICollection;
using DataModel::IConstCollection;
using DataModel::TICaptureObject;
using DataModel::TIConstCaptureObject;
using DataModel::Objects::CAction;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::IConstAction;
using DataModel::Objects::IConstParamInfo;
using Runtime::CDynamicObject;
using Runtime::TIdentifier;
using SkinEngine::CDynamicObjectsDictionary;
using SkinEngine::FindModelObject;
using SkinEngine::ISkinDynamicObjectsDictionary;

using Param = TICaptureObject<float, IConstParamInfo>;
using ConstParam = TIConstCaptureObject<float, IConstParamInfo>;

template <class I> void Offer(CDynamicObject& object, I* pointer)
{
    object.AddInterface(new TOwnership<I>(pointer, 0), TIdentifier<I>::Get());
}

// A dictionary filled as a model registers a writable parameter "gain", its
// description "gain.info", a read-only parameter "alive" and an action
// "reset".
class ModelObjectLookup : public ::testing::Test
{
protected:
    ModelObjectLookup() : m_dictionary(&m_log), m_action(nullptr, 0)
    {
        auto* gain = new CDynamicObject;
        Offer<ConstParam>(*gain, &m_gain);
        Offer<Param>(*gain, &m_gain);
        m_dictionary.Add("gain", gain, 1);
        auto* info = new CDynamicObject;
        // Dynamic objects hold non-const pointers; the look-up hands it out read-only.
        Offer<IConstParamInfo>(*info, const_cast<IConstParamInfo*>(&m_gain.GetInfo()));
        m_dictionary.Add("gain.info", info, 1);
        auto* alive = new CDynamicObject;
        Offer<ConstParam>(*alive, &m_alive);
        m_dictionary.Add("alive", alive, 1);
        auto* reset = new CDynamicObject;
        Offer<IConstAction>(*reset, &m_action);
        m_dictionary.Add("reset", reset, 1);
    }

    std::string LastMessage() const
    {
        return m_log.GetEntries().empty() ? std::string() : m_log.GetEntries().back().text.GetString();
    }

    CMemMessageLog m_log;
    CDynamicObjectsDictionary m_dictionary;
    CCaptureParam m_gain;
    CCaptureParam m_alive;
    CAction m_action;
};

TEST_F(ModelObjectLookup, FindsEachObjectOnlyAsAKindItOffersAndReportsEveryMiss)
{
    using Lookup = std::function<const void*(ISkinDynamicObjectsDictionary&, const char*)>;
    const Lookup asParam = [](ISkinDynamicObjectsDictionary& d, const char* id)
    { return static_cast<const void*>(FindModelObject<Param>(d, id, true)); };
    const Lookup asConstParam = [](ISkinDynamicObjectsDictionary& d, const char* id)
    { return static_cast<const void*>(FindModelObject<ConstParam>(d, id, true)); };
    const Lookup asInfo = [](ISkinDynamicObjectsDictionary& d, const char* id)
    { return static_cast<const void*>(FindModelObject<IConstParamInfo>(d, id, true)); };
    const Lookup asAction = [](ISkinDynamicObjectsDictionary& d, const char* id)
    { return static_cast<const void*>(FindModelObject<IConstAction>(d, id, true)); };
    const Lookup asCollection = [](ISkinDynamicObjectsDictionary& d, const char* id)
    { return static_cast<const void*>(FindModelObject<ICollection>(d, id, true)); };
    const Lookup asConstCollection = [](ISkinDynamicObjectsDictionary& d, const char* id)
    { return static_cast<const void*>(FindModelObject<IConstCollection>(d, id, true)); };
    struct Case
    {
        const char* id;
        const Lookup* lookup;
        bool found;
        const char* message; // null: nothing logged
    };
    const Case cases[] = {
        {"gain", &asParam, true, nullptr},
        {"gain", &asConstParam, true, nullptr},
        {"gain.info", &asInfo, true, nullptr},
        {"reset", &asAction, true, nullptr},
        {"alive", &asParam, false, "alive: Unknown parameter identifier (wrong object type)."},
        {"alive", &asConstParam, true, nullptr},
        {"gain", &asInfo, false, "gain: Unknown parameter info identifier (wrong object type)."},
        {"gain.info", &asConstParam, false,
         "gain.info: Unknown read only parameter identifier (wrong object type)."},
        {"reset", &asParam, false, "reset: Unknown parameter identifier (wrong object type)."},
        {"gain", &asCollection, false, "gain: Unknown collection identifier (wrong object type)."},
        {"gain", &asConstCollection, false,
         "gain: Unknown read only collection identifier (wrong object type)."},
        {"Gain", &asParam, false, "Gain: Unknown identifier (object does not exist)."},
        {"", &asParam, false, ": Unknown identifier (object does not exist)."},
        {nullptr, &asParam, false, ": Unknown identifier (object does not exist)."},
    };
    for (const Case& c : cases)
    {
        m_log.Clear();
        const char* shown = c.id != nullptr ? c.id : "(null)";
        EXPECT_EQ(c.found, (*c.lookup)(m_dictionary, c.id) != nullptr) << shown;
        if (c.message == nullptr)
        {
            EXPECT_EQ(0u, m_log.GetCount()) << shown;
            continue;
        }
        ASSERT_EQ(1u, m_log.GetCount()) << shown;
        EXPECT_EQ(c.message, LastMessage());
        EXPECT_EQ(0, m_log.GetEntries()[0].code);
        EXPECT_EQ(0, m_log.GetEntries()[0].level);
    }
}

TEST_F(ModelObjectLookup, AnswersTheRegisteredObjectItself)
{
    EXPECT_EQ(static_cast<Param*>(&m_gain), FindModelObject<Param>(m_dictionary, "gain", true));
    EXPECT_EQ(&m_gain.GetInfo(), FindModelObject<IConstParamInfo>(m_dictionary, "gain.info", true));
    EXPECT_EQ(static_cast<IConstAction*>(&m_action),
              FindModelObject<IConstAction>(m_dictionary, "reset", true));
}

TEST_F(ModelObjectLookup, WritesNothingWithoutReportOrWithoutALog)
{
    EXPECT_EQ(nullptr, FindModelObject<Param>(m_dictionary, "alive", false));
    EXPECT_EQ(nullptr, FindModelObject<Param>(m_dictionary, "missing", false));
    EXPECT_EQ(0u, m_log.GetCount());

    m_dictionary.SetMessageLog(nullptr);
    EXPECT_EQ(nullptr, FindModelObject<Param>(m_dictionary, "alive", true));
    EXPECT_EQ(nullptr, FindModelObject<Param>(m_dictionary, nullptr, true));
    EXPECT_NE(nullptr, FindModelObject<ConstParam>(m_dictionary, "alive", true));
    EXPECT_EQ(0u, m_log.GetCount());
}

TEST_F(ModelObjectLookup, TheFormWithAGivenKindWordUsesThatWord)
{
    EXPECT_EQ(nullptr, FindModelObject<Param>(m_dictionary, "alive", "knob", true));
    EXPECT_EQ("alive: Unknown knob identifier (wrong object type).", LastMessage());
}

TEST_F(ModelObjectLookup, AnObjectRegisteredUnderTheEmptyIdentifierIsFoundByIt)
{
    auto* empty = new CDynamicObject;
    Offer<ConstParam>(*empty, &m_alive);
    ASSERT_TRUE(m_dictionary.Add("", empty, 1));
    EXPECT_NE(nullptr, FindModelObject<ConstParam>(m_dictionary, "", true));
    EXPECT_EQ(nullptr, FindModelObject<ConstParam>(m_dictionary, nullptr, true));
    EXPECT_EQ(": Unknown identifier (object does not exist).", LastMessage());
}

} // namespace
