// Skin collections: items created and destroyed at the high end as the
// count changes, the two count events around them, the FOREACH that follows
// other collections, and teardown in both allowed orders.

#include "CollectionTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace
{

using namespace ZarvoTest;
using Zarvo::SkinEngine::CForEachSkinCollection;
using Zarvo::SkinEngine::CSkinCollection;

// A COLLECTION "bands" with a recording factory and a recorder of its events.
class SkinCollection : public ::testing::Test
{
protected:
    void SetUp() override { events.Attach(*collection); }

    // Attaches a factory and forgets what building the first items wrote.
    CRecordingItemFactory& AttachFactory(int initialCount)
    {
        collection->SetCount(initialCount);
        auto* factory = new CRecordingItemFactory("bands", journal, &factoryDeleted);
        collection->SetItemFactory(factory);
        journal.clear();
        return *factory;
    }

    // The recorder outlives the collection, whose destruction it records.
    Journal journal;
    bool factoryDeleted = false;
    CCountEventsRecorder events{"bands", journal};
    std::unique_ptr<CSkinCollection> collection = std::make_unique<CSkinCollection>("bands");
};

TEST_F(SkinCollection, GrowingCreatesOnlyTheNewItemsWithTheirNamesBetweenTheEvents)
{
    CRecordingItemFactory& factory = AttachFactory(2);
    CRecordingItem* first = factory.Item(0);
    collection->SetCount(4);
    EXPECT_EQ(journal, (Journal{"bands changing 4", "bands begin 2", "bands create 2 item_id=bands[2]",
                                "bands create 3 item_id=bands[3]", "bands end 2", "bands changed"}));
    EXPECT_EQ(factory.Item(0), first);
    EXPECT_EQ(collection->GetCount(), 4);
    EXPECT_EQ(factory.BuiltItems(), 4);
}

TEST_F(SkinCollection, ShrinkingDisconnectsThenDestroysTheHighItemsBetweenBeginAndEndResize)
{
    AttachFactory(4);
    collection->SetCount(1);
    EXPECT_EQ(journal, (Journal{"bands changing 1", "bands begin -3", "bands 1 disconnect",
                                "bands 2 disconnect", "bands 3 disconnect", "bands destroy 1",
                                "bands destroy 2", "bands destroy 3", "bands end -3", "bands changed"}));
}

TEST_F(SkinCollection, SettingTheSameCountDoesNothing)
{
    AttachFactory(3);
    collection->SetCount(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SkinCollection, WithoutAFactoryTheCountChangesSilentlyAndTheFactoryBuildsEveryItemAtOnce)
{
    collection->SetCount(3);
    collection->SetCount(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(collection->GetCount(), 2);

    collection->SetItemName("band");
    collection->SetItemFactory(new CRecordingItemFactory("bands", journal));
    EXPECT_EQ(journal, (Journal{"bands changing 2", "bands begin 2", "bands create 0 band=bands[0]",
                                "bands create 1 band=bands[1]", "bands end 2", "bands changed"}));
}

TEST_F(SkinCollection, AFactoryAttachedAtCountZeroBuildsNothing)
{
    collection->SetItemFactory(new CRecordingItemFactory("bands", journal));
    EXPECT_TRUE(journal.empty());
}

TEST_F(SkinCollection, NegativeCountsAreTakenAsZero)
{
    CRecordingItemFactory& factory = AttachFactory(2);
    collection->SetCount(-1);
    EXPECT_EQ(collection->GetCount(), 0);
    EXPECT_EQ(factory.BuiltItems(), 0);
    EXPECT_EQ(journal.front(), "bands changing 0");
    journal.clear();
    collection->SetCount(INT_MIN);
    EXPECT_EQ(collection->GetCount(), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SkinCollection, DisconnectUnbindsEveryItemAndKeepsThem)
{
    CRecordingItemFactory& factory = AttachFactory(2);
    collection->Disconnect();
    EXPECT_EQ(journal, (Journal{"bands 0 disconnect", "bands 1 disconnect"}));
    EXPECT_EQ(collection->GetCount(), 2);
    EXPECT_EQ(factory.BuiltItems(), 2);
}

TEST_F(SkinCollection, DestructionDestroysEveryItemAnnouncingZeroThenDeletesTheFactory)
{
    AttachFactory(2);
    collection.reset();
    EXPECT_EQ(journal, (Journal{"bands changing 0", "bands begin -2", "bands 0 disconnect",
                                "bands 1 disconnect", "bands destroy 0", "bands destroy 1", "bands end -2",
                                "bands changed", "bands deleted"}));
    EXPECT_TRUE(factoryDeleted);
}

TEST_F(SkinCollection, ACollectionWithoutItemsIsDestroyedSilently)
{
    collection->SetCount(3);
    collection.reset();
    EXPECT_TRUE(journal.empty());
}

// A listener that changes the count again while the items are being brought
// in line: the running change completes first and no slot is built twice.
class CCountResetter
{
public:
    CCountResetter(CSkinCollection& collection, int count) : m_collection(collection), m_count(count) {}
    void OnChanging(int /*count*/) { Reset(); }
    void OnChanged() { Reset(); }
    Zarvo::Core::TArgCommand<CCountResetter, int> changing{&CCountResetter::OnChanging, this};
    Zarvo::Core::TCommand<CCountResetter> changed{&CCountResetter::OnChanged, this};

private:
    void Reset()
    {
        if (m_done)
            return;
        m_done = true;
        m_collection.SetCount(m_count);
    }
    CSkinCollection& m_collection;
    int m_count;
    bool m_done = false;
};

TEST_F(SkinCollection, ACountSetFromTheChangingEventIsAnnouncedAndBuiltInsteadOfTheOldOne)
{
    CRecordingItemFactory& factory = AttachFactory(1);
    CCountResetter resetter(*collection, 3);
    collection->GetCountChangingEvent().AddListener(&resetter.changing);
    collection->SetCount(5);
    EXPECT_EQ(journal, (Journal{"bands changing 5", "bands changing 3", "bands begin 2",
                                "bands create 1 item_id=bands[1]", "bands create 2 item_id=bands[2]",
                                "bands end 2", "bands changed"}));
    EXPECT_EQ(factory.BuiltItems(), 3);
    collection->GetCountChangingEvent().RemoveListener(&resetter.changing);
}

TEST_F(SkinCollection, ACountSetFromTheChangedEventFollowsTheCompletedChange)
{
    CRecordingItemFactory& factory = AttachFactory(1);
    CCountResetter resetter(*collection, 0);
    collection->GetCountChangedEvent().AddListener(&resetter.changed);
    collection->SetCount(2);
    EXPECT_EQ(journal, (Journal{"bands changing 2", "bands begin 1", "bands create 1 item_id=bands[1]",
                                "bands end 1", "bands changed", "bands changing 0", "bands begin -2",
                                "bands 0 disconnect", "bands 1 disconnect", "bands destroy 0",
                                "bands destroy 1", "bands end -2", "bands changed"}));
    EXPECT_EQ(factory.BuiltItems(), 0);
    EXPECT_EQ(collection->GetCount(), 0);
    collection->GetCountChangedEvent().RemoveListener(&resetter.changed);
}

// ---------------------------------------------------------------------------
// FOREACH

class ForEachCollection : public ::testing::Test
{
protected:
    CForEachSkinCollection& MakeForEach(const char* id)
    {
        forEach = std::make_unique<CForEachSkinCollection>(id);
        forEach->SetItemFactory(new CRecordingItemFactory(id, journal));
        return *forEach;
    }

    CRecordingItemFactory& Factory(CSkinCollection& collection, const char* prefix)
    {
        auto* factory = new CRecordingItemFactory(prefix, journal);
        collection.SetItemFactory(factory);
        return *factory;
    }

    Journal journal;
    CSkinCollection bands{"bands"};
    CSkinCollection knobs{"knobs"};
    std::unique_ptr<CForEachSkinCollection> forEach;
};

TEST_F(ForEachCollection, ItsCountIsTheSmallestOfTheFollowedCounts)
{
    Factory(bands, "bands");
    Factory(knobs, "knobs");
    bands.SetCount(3);
    knobs.SetCount(5);
    CForEachSkinCollection& leds = MakeForEach("leds");
    leds.Connect("bands", bands);
    EXPECT_EQ(leds.GetCount(), 3);
    leds.Connect("knobs", knobs);
    EXPECT_EQ(leds.GetCount(), 3);
    bands.SetCount(6);
    EXPECT_EQ(leds.GetCount(), 5);
    knobs.SetCount(0);
    EXPECT_EQ(leds.GetCount(), 0);
}

// A followed collection announces its count only once it has a factory
// (see SkinCollection above): until then the FOREACH keeps the count it
// computed when it connected.
TEST_F(ForEachCollection, AFollowedCollectionWithoutFactoryChangesItsCountUnnoticed)
{
    bands.SetCount(3);
    CForEachSkinCollection& leds = MakeForEach("leds");
    leds.Connect("bands", bands);
    bands.SetCount(5);
    EXPECT_EQ(leds.GetCount(), 3);
    Factory(bands, "bands");
    EXPECT_EQ(leds.GetCount(), 5);
}

TEST_F(ForEachCollection, FollowingNothingItStaysAtZero)
{
    CForEachSkinCollection& leds = MakeForEach("leds");
    EXPECT_EQ(leds.GetCount(), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ForEachCollection, ItsItemsGetTheirOwnNameAndOneNamePerFollowedCollection)
{
    bands.SetCount(3);
    knobs.SetCount(4);
    forEach = std::make_unique<CForEachSkinCollection>("leds");
    forEach->Connect("bands", bands);
    forEach->Connect("knobs", knobs);
    forEach->SetItemFactory(new CRecordingItemFactory("leds", journal));
    EXPECT_EQ(journal.at(3), "leds create 2 bands_item_id=bands[2] item_id=leds[2] knobs_item_id=knobs[2]");

    journal.clear();
    CForEachSkinCollection renamed("");
    renamed.SetItemName("led");
    renamed.Connect("bands", bands);
    renamed.SetItemFactory(new CRecordingItemFactory("anonymous", journal));
    EXPECT_EQ(journal.at(1), "anonymous create 0 bands_led=bands[0] led=[0]");
}

TEST_F(ForEachCollection, AShrinkingFollowedCollectionFindsTheForEachItemsDisconnectedFirstAndDestroyedLast)
{
    Factory(bands, "bands");
    bands.SetCount(5);
    CForEachSkinCollection& leds = MakeForEach("leds");
    leds.Connect("bands", bands);
    ASSERT_EQ(leds.GetCount(), 5);
    journal.clear();

    bands.SetCount(2);
    EXPECT_EQ(journal,
              (Journal{"leds 2 disconnect", "leds 3 disconnect", "leds 4 disconnect", "bands begin -3",
                       "bands 2 disconnect", "bands 3 disconnect", "bands 4 disconnect", "bands destroy 2",
                       "bands destroy 3", "bands destroy 4", "bands end -3", "leds begin -3",
                       "leds 2 disconnect", "leds 3 disconnect", "leds 4 disconnect", "leds destroy 2",
                       "leds destroy 3", "leds destroy 4", "leds end -3"}));
    EXPECT_EQ(leds.GetCount(), 2);
}

TEST_F(ForEachCollection, AGrowingFollowedCollectionBuildsItsItemsBeforeTheForEachItems)
{
    Factory(bands, "bands");
    bands.SetCount(1);
    CForEachSkinCollection& leds = MakeForEach("leds");
    leds.Connect("bands", bands);
    journal.clear();

    bands.SetCount(2);
    EXPECT_EQ(journal,
              (Journal{"bands begin 1", "bands create 1 item_id=bands[1]", "bands end 1", "leds begin 1",
                       "leds create 1 bands_item_id=bands[1] item_id=leds[1]", "leds end 1"}));
}

TEST_F(ForEachCollection, AfterDisconnectItFollowsNothingAndKeepsItsItems)
{
    bands.SetCount(2);
    CForEachSkinCollection& leds = MakeForEach("leds");
    leds.Connect("bands", bands);
    journal.clear();

    leds.Disconnect();
    EXPECT_EQ(journal, (Journal{"leds 0 disconnect", "leds 1 disconnect"}));
    journal.clear();
    bands.SetCount(0);
    bands.SetCount(7);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(leds.GetCount(), 2);
}

TEST_F(ForEachCollection, DestroyedBeforeTheFollowedCollectionItLeavesNoListenerBehind)
{
    bands.SetCount(2);
    CForEachSkinCollection& leds = MakeForEach("leds");
    leds.Connect("bands", bands);
    journal.clear();
    forEach.reset();
    EXPECT_EQ(journal, (Journal{"leds 0 disconnect", "leds 1 disconnect", "leds begin -2",
                                "leds 0 disconnect", "leds 1 disconnect", "leds destroy 0", "leds destroy 1",
                                "leds end -2", "leds deleted"}));
    journal.clear();
    bands.SetCount(5);
    bands.SetCount(0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ForEachCollection, DisconnectedFirstItOutlivesTheCollectionItFollowed)
{
    auto followed = std::make_unique<CSkinCollection>("bands");
    Factory(*followed, "bands");
    followed->SetCount(3);
    CForEachSkinCollection& leds = MakeForEach("leds");
    leds.Connect("bands", *followed);
    leds.Disconnect();
    followed.reset();
    EXPECT_EQ(leds.GetCount(), 3);
    forEach.reset();
}

} // namespace
