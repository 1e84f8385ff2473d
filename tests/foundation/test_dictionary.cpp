#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/Runtime/DynamicObject.h"
#include "Zarvo/Runtime/DynamicObjectsDictionary.h"

using namespace Zarvo;
using Runtime::CDynamicObject;
using Runtime::IDynamicObject;
using SkinEngine::CDynamicObjectsDictionary;
using Entry = SkinEngine::ISkinDynamicObjectsDictionary::Entry;

namespace
{

// A dynamic object that counts its living instances.
class CCountedObject : public CDynamicObject
{
public:
    explicit CCountedObject(int& alive) : m_alive(alive) { ++m_alive; }
    ~CCountedObject() override { --m_alive; }

private:
    int& m_alive;
};

// Records the events of a dictionary as "+id" and "-id", and runs an
// optional action inside each removal.
class CEventLog : public Core::TIArgNotify<Entry&>
{
public:
    void Notify(Entry& entry) override
    {
        records.push_back(std::string(prefix) + entry.id);
        objects.push_back(entry.object);
        if (during)
            during(entry);
    }

    const char* prefix = "";
    std::vector<std::string> records;
    std::vector<IDynamicObject*> objects;
    std::function<void(Entry&)> during;
};

class Dictionary : public ::testing::Test
{
protected:
    Dictionary() : dictionary(&log)
    {
        added.prefix = "+";
        removed.prefix = "-";
        dictionary.GetObjectAddedEvent().AddListener(&added);
        dictionary.GetObjectRemovedEvent().AddListener(&removed);
    }

    CoreUtilities::CMemMessageLog log;
    int alive = 0;
    CEventLog added;
    CEventLog removed;
    CDynamicObjectsDictionary dictionary;
};

std::set<std::string> Ids(const CDynamicObjectsDictionary& dictionary)
{
    std::set<std::string> ids;
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> it(dictionary.CreateIdsIterator());
    for (it->First(); !it->IsEnd(); it->Next())
        ids.insert(it->Get());
    return ids;
}

} // namespace

TEST_F(Dictionary, AddStoresTheObjectAndRaisesTheAddedEventWithItsOwnCopyOfTheId)
{
    IDynamicObject* knob = new CCountedObject(alive);
    std::string id = "knob";
    const char* raised = nullptr;
    added.during = [&](Entry& entry) { raised = entry.id; };
    EXPECT_TRUE(dictionary.Add(id.c_str(), knob, 1));
    EXPECT_EQ(added.records, std::vector<std::string>({"+knob"}));
    EXPECT_EQ(added.objects, std::vector<IDynamicObject*>({knob}));
    EXPECT_NE(raised, id.c_str());
    id = "changed";
    EXPECT_EQ(dictionary.Find("knob"), knob);
    EXPECT_EQ(dictionary.Find("Knob"), nullptr); // case-sensitive
    EXPECT_EQ(dictionary.Find(nullptr), nullptr);
    EXPECT_EQ(removed.records.size(), 0u);
}

TEST_F(Dictionary, ADuplicateIdIsRefusedLoggedAndAnOwnedSecondObjectDeleted)
{
    IDynamicObject* first = new CCountedObject(alive);
    ASSERT_TRUE(dictionary.Add("knob", first, 1));
    EXPECT_FALSE(dictionary.Add("knob", new CCountedObject(alive), 1));
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(dictionary.Find("knob"), first);
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_EQ(log.GetEntries()[0].code, 0);
    EXPECT_EQ(log.GetEntries()[0].level, 0);
    EXPECT_STREQ(log.GetEntries()[0].text.GetString(),
                 "'knob' : this object identifier already exists, use another identifier.");
    EXPECT_EQ(added.records, std::vector<std::string>({"+knob"}));

    // A refused object that is not owned is left alone.
    CCountedObject stack(alive);
    EXPECT_FALSE(dictionary.Add("knob", &stack, 0));
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(log.GetCount(), 2u);

    // Without a log nothing is reported.
    EXPECT_EQ(dictionary.SetMessageLog(nullptr), &log);
    EXPECT_EQ(dictionary.GetMessageLog(), nullptr);
    EXPECT_FALSE(dictionary.Add("knob", new CCountedObject(alive), 1));
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(log.GetCount(), 2u);
    EXPECT_EQ(dictionary.SetMessageLog(&log), nullptr);
}

TEST_F(Dictionary, IdsDifferingOnlyInCaseAreTwoEntries)
{
    EXPECT_TRUE(dictionary.Add("Knob", new CCountedObject(alive), 1));
    EXPECT_TRUE(dictionary.Add("knob", new CCountedObject(alive), 1));
    EXPECT_EQ(Ids(dictionary), std::set<std::string>({"Knob", "knob"}));
    EXPECT_NE(dictionary.Find("Knob"), dictionary.Find("knob"));
    EXPECT_EQ(log.GetCount(), 0u);
}

TEST_F(Dictionary, DetachWritesTheFlagRaisesTheRemovedEventAndLeavesTheObjectAlive)
{
    IDynamicObject* owned = new CCountedObject(alive);
    CCountedObject shared(alive);
    ASSERT_TRUE(dictionary.Add("owned", owned, 1));
    ASSERT_TRUE(dictionary.Add("shared", &shared, 0));

    int flag = -1;
    EXPECT_EQ(dictionary.Detach("owned", &flag), owned);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(removed.records, std::vector<std::string>({"-owned"}));
    EXPECT_EQ(dictionary.Find("owned"), nullptr);
    EXPECT_EQ(alive, 2);
    delete owned;

    EXPECT_EQ(dictionary.Detach("shared", &flag), &shared);
    EXPECT_EQ(flag, 0);

    flag = 7;
    EXPECT_EQ(dictionary.Detach("absent", &flag), nullptr);
    EXPECT_EQ(dictionary.Detach(nullptr, &flag), nullptr);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(removed.records.size(), 2u);
}

TEST_F(Dictionary, RemoveRaisesTheEventWhileTheEntryIsStillThereThenDeletesAnOwnedObject)
{
    IDynamicObject* knob = new CCountedObject(alive);
    ASSERT_TRUE(dictionary.Add("knob", knob, 1));
    IDynamicObject* found = nullptr;
    int aliveDuring = 0;
    removed.during = [&](Entry& entry)
    {
        found = dictionary.Find(entry.id);
        aliveDuring = alive;
    };
    dictionary.Remove("knob");
    EXPECT_EQ(found, knob);
    EXPECT_EQ(aliveDuring, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(dictionary.Find("knob"), nullptr);

    dictionary.Remove("absent");
    dictionary.Remove(nullptr);
    EXPECT_EQ(removed.records, std::vector<std::string>({"-knob"}));
}

TEST_F(Dictionary, RemovingThroughTheDictionarysOwnIdIsSafe)
{
    ASSERT_TRUE(dictionary.Add("knob", new CCountedObject(alive), 1));
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> ids(dictionary.CreateIdsIterator());
    ids->First();
    const char* ownId = ids->Get();
    ids.reset();
    dictionary.Remove(ownId); // the key copy is freed by the removal itself
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(removed.records, std::vector<std::string>({"-knob"}));
}

TEST_F(Dictionary, AListenerThatRemovesTheEntryItselfLeavesNothingToDetach)
{
    ASSERT_TRUE(dictionary.Add("knob", new CCountedObject(alive), 1));
    removed.during = [&](Entry& entry)
    {
        removed.during = nullptr;
        dictionary.Remove(entry.id);
    };
    int flag = -1;
    EXPECT_EQ(dictionary.Detach("knob", &flag), nullptr);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(dictionary.Find("knob"), nullptr);
}

TEST_F(Dictionary, ClearRaisesNothingAndDeletesExactlyTheOwnedObjects)
{
    CCountedObject shared(alive);
    for (int i = 0; i < 300; ++i) // beyond the initial bucket count
        ASSERT_TRUE(dictionary.Add(("owned" + std::to_string(i)).c_str(), new CCountedObject(alive), 1));
    ASSERT_TRUE(dictionary.Add("shared", &shared, 0));
    EXPECT_EQ(alive, 301);
    EXPECT_EQ(dictionary.Find("owned123") != nullptr, true);

    dictionary.Clear();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(dictionary.GetCount(), 0);
    EXPECT_EQ(removed.records.size(), 0u);
}

TEST_F(Dictionary, DestructionDeletesTheOwnedObjects)
{
    {
        CDynamicObjectsDictionary local(nullptr);
        ASSERT_TRUE(local.Add("a", new CCountedObject(alive), 1));
        ASSERT_TRUE(local.Add("b", new CCountedObject(alive), 1));
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(Dictionary, TheEmptyIdIsAnIdLikeAnyOtherAndNullAddsUnderIt)
{
    IDynamicObject* empty = new CCountedObject(alive);
    ASSERT_TRUE(dictionary.Add(nullptr, empty, 1));
    EXPECT_EQ(dictionary.Find(""), empty);
    EXPECT_EQ(dictionary.Find(nullptr), nullptr);
    EXPECT_FALSE(dictionary.Add("", new CCountedObject(alive), 1));
    EXPECT_STREQ(log.GetEntries().back().text.GetString(),
                 "'' : this object identifier already exists, use another identifier.");
    dictionary.Remove("");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(dictionary.Find(""), nullptr);
}

TEST_F(Dictionary, IteratorsVisitEveryEntryOnce)
{
    std::set<IDynamicObject*> objects;
    for (const char* id : {"a", "b", "c"})
    {
        IDynamicObject* object = new CCountedObject(alive);
        objects.insert(object);
        ASSERT_TRUE(dictionary.Add(id, object, 1));
    }
    // An entry stored without object is passed over by the objects
    // iterators (they hand out references).
    ASSERT_TRUE(dictionary.Add("none", nullptr, 1));
    EXPECT_EQ(Ids(dictionary), std::set<std::string>({"a", "b", "c", "none"}));

    std::unique_ptr<Containers::TIIterator<IDynamicObject>> it(dictionary.CreateObjectsIterator());
    EXPECT_TRUE(it->IsEnd()); // made standing at the end
    std::set<IDynamicObject*> seen;
    for (it->First(); !it->IsEnd(); it->Next())
        seen.insert(&it->Get());
    EXPECT_EQ(seen, objects);

    const CDynamicObjectsDictionary& constDictionary = dictionary;
    std::unique_ptr<Containers::TIConstIterator<IDynamicObject>> constIt(
        constDictionary.CreateObjectsIterator());
    int count = 0;
    for (constIt->First(); !constIt->IsEnd(); constIt->Next())
        count += objects.count(const_cast<IDynamicObject*>(&constIt->Get())) != 0 ? 1 : 0;
    EXPECT_EQ(count, 3);
    constIt->SetEnd();
    EXPECT_TRUE(constIt->IsEnd());
}
