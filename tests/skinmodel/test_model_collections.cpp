// Collections of a MODEL file: their items publish their objects in the
// file's model, are reached by its links, follow count changes and saved
// states, and withdraw only what they published.

#include "ModelBuilderTestSupport.h"

#include "Zarvo/DataModel/Collection.h"
#include "Zarvo/SkinEngine/Model/SkinModelCollectionItem.h"
#include "Zarvo/SkinEngine/Parser/SkinCollection.h"
#include "Zarvo/SkinEngine/Parser/XercesSupport.h"

#include <fstream>

namespace
{

using namespace ModelBuilderTest;
using Zarvo::DataModel::ICollection;
using Zarvo::DataModel::IConstCollection;

using ModelCollections = ModelBuilderFixture;

TEST_F(ModelCollections, ItemsPublishTheirObjectsForTheLinksOfTheFile)
{
    ASSERT_TRUE(Parse(FixturePath("collections.model"))) << (Errors().empty() ? "" : Errors().front());
    ASSERT_NE(Param("bands[0].gain"), nullptr);
    ASSERT_NE(Param("bands[1].gain"), nullptr);
    EXPECT_EQ(Param("bands[2].gain"), nullptr);
    // master -> bands[0].gain, bands[1].gain -> echo
    EXPECT_FLOAT_EQ(Param("bands[0].gain")->GetValue(), 4.0f);
    Param("bands[1].gain")->SetValue(-2.0f);
    EXPECT_FLOAT_EQ(Param("echo")->GetValue(), -2.0f);
    // Kept persistent in both models.
    EXPECT_NE(model.GetPersistentObjects().Find("bands[1].gain"), nullptr);
    // The FOREACH follows the smaller of bands (2) and taps (3), and its
    // items link to the collection they pair with.
    ASSERT_NE(Find<IConstCollection>("pairs"), nullptr);
    EXPECT_EQ(Find<IConstCollection>("pairs")->GetCount(), 2);
    EXPECT_NE(Param("pairs[1].copy"), nullptr);
    EXPECT_EQ(Param("pairs[2].copy"), nullptr);
    EXPECT_FLOAT_EQ(Param("pairs[1].copy")->GetValue(), -2.0f);
    ASSERT_NE(ConstParam("pairs.count"), nullptr);
    EXPECT_EQ(Param("pairs.count"), nullptr);
}

TEST_F(ModelCollections, AReducedParseBuildsItemObjectsThroughTheirPattern)
{
    const std::string path = FixturePath("collections.model");
    ASSERT_TRUE(builder.ParseModel(path.c_str(), true));
    EXPECT_NE(Param("bands[0].gain"), nullptr);
    EXPECT_NE(Param("bands[1].gain"), nullptr);
    // Referenced by nothing and not kept.
    EXPECT_EQ(Param("taps[0].x"), nullptr);
}

TEST_F(ModelCollections, LoweringTheCountWithdrawsOnlyTheLastItemsObjects)
{
    ASSERT_TRUE(Parse(FixturePath("collections.model")));
    ICaptureParam* count = Param("bands.count");
    ASSERT_NE(count, nullptr);
    EXPECT_FLOAT_EQ(count->GetInfo().GetMax(), 8.0f);
    count->SetValue(1.0f);
    EXPECT_NE(Param("bands[0].gain"), nullptr);
    EXPECT_EQ(Param("bands[1].gain"), nullptr);
    EXPECT_EQ(model.GetPersistentObjects().Find("bands[1].gain"), nullptr);
    EXPECT_NE(Param("master"), nullptr);
    // The FOREACH follows.
    EXPECT_EQ(Find<IConstCollection>("pairs")->GetCount(), 1);
    EXPECT_EQ(Param("pairs[1].copy"), nullptr);
    count->SetValue(3.0f);
    EXPECT_NE(Param("bands[2].gain"), nullptr);
    // The file's link from the withdrawn bands[1].gain to echo still holds
    // that parameter: it lives on, withdrawn, until the model is cleared
    // (the sanitizer build checks the teardown).
    EXPECT_NE(Param("echo"), nullptr);
}

TEST_F(ModelCollections, ACountSubObjectHasTheElementsRangeAndItsInitialCount)
{
    ASSERT_TRUE(ParseBody(R"(
        <COLLECTION id="c" count="5" min_count="2" max_count="4"/>
        <COLLECTION id=""/>
        <COLLECTION id=""/>
        <FOREACH collection_id="c"/>)"));
    ICaptureParam* count = Param("c.count");
    ASSERT_NE(count, nullptr);
    EXPECT_FLOAT_EQ(count->GetInfo().GetMin(), 2.0f);
    EXPECT_FLOAT_EQ(count->GetInfo().GetMax(), 4.0f);
    EXPECT_FLOAT_EQ(count->GetInfo().GetDefault(), 4.0f);
    EXPECT_FLOAT_EQ(count->GetValue(), 4.0f);
    count->SetValue(10.0f);
    EXPECT_EQ(Find<ICollection>("c")->GetCount(), 10);
    EXPECT_FALSE(Has(".count"));
}

TEST_F(ModelCollections, CollectionFailuresLogTheirTexts)
{
    EXPECT_FALSE(ParseBody(R"(
        <COLLECTION count="2"><PARAM id="$item_id$.x"/></COLLECTION>
        <FOREACH id="f"><PARAM id="$item_id$.y"/></FOREACH>)"));
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Cannot create collection, id field is empty.",
                                        "Cannot create \"foreach\" collection, collection_id field is empty.",
                                        "Fatal error: model parsing failed"}));
}

TEST_F(ModelCollections, AHugeSavedCountIsBoundedAndAppliedAtOnce)
{
    ASSERT_TRUE(ParseBody(R"(
        <COLLECTION id="c" count="1" persistent="true"><PARAM id="$item_id$.v"/></COLLECTION>)"));
    CSkinModel::CState state;
    // The entry names the collection followed by ".count".
    state.collectionCountStates.emplace_back("c.count", 2147483647);
    model.ApplyState(state);
    EXPECT_EQ(Find<ICollection>("c")->GetCount(), CSkinCollection::kMaxCount);
    EXPECT_NE(Param("c[4095].v"), nullptr);
    EXPECT_EQ(Param("c[4096].v"), nullptr);
}

TEST_F(ModelCollections, ARestoredCountIsBroughtIntoTheElementsRange)
{
    CSkinCollection collection("c");
    collection.SetCountRange(2, 4);
    const struct
    {
        int restored;
        int count;
    } table[] = {{10, 4}, {0, 2}, {3, 3}, {-5, 2}};
    for (const auto& row : table)
    {
        collection.RestoreCount(row.restored);
        EXPECT_EQ(collection.GetCount(), row.count) << row.restored;
    }
}

TEST_F(ModelCollections, ApplyStateBringsASavedCountIntoTheElementsRange)
{
    ASSERT_TRUE(ParseBody(R"(
        <COLLECTION id="c" count="2" min_count="1" max_count="3" persistent="true"><PARAM id="$item_id$.v"/></COLLECTION>)"));
    const struct
    {
        int saved;
        int count;
    } table[] = {{10, 3}, {0, 1}, {2, 2}};
    for (const auto& row : table)
    {
        CSkinModel::CState state;
        state.collectionCountStates.emplace_back("c.count", row.saved);
        model.ApplyState(state);
        EXPECT_EQ(Find<ICollection>("c")->GetCount(), row.count) << row.saved;
    }
}

TEST_F(ModelCollections, WithdrawingAnItemLeavesAParentObjectThatOnlySharesItsName)
{
    // The parent holds its own "bands[0].gain" before the collection is
    // built: the item's object of that name is refused there.
    ASSERT_TRUE(ParseBody(R"(
        <PARAM id="bands[0].gain" min="0" max="1" default="0.5"/>
        <COLLECTION id="bands" count="1"><PARAM id="$item_id$.gain" min="-10" max="10"/></COLLECTION>)"));
    ICaptureParam* own = Param("bands[0].gain");
    ASSERT_NE(own, nullptr);
    Param("bands.count")->SetValue(0.0f);
    EXPECT_EQ(Param("bands[0].gain"), own);
    EXPECT_FLOAT_EQ(own->GetValue(), 0.5f);
}

TEST_F(ModelCollections, ForEachModelObjectRemovesOnlyTheObjectsTheSourceHolds)
{
    CSkinModel source(&timers, &invoker, nullptr);
    auto* shared = new CCaptureParam();
    ASSERT_TRUE(source.AddParam("shared", *shared, 1, true));
    ASSERT_TRUE(model.GetAllObjects().Add("shared", source.GetAllObjects().Find("shared"), 0));
    auto* other = new CCaptureParam();
    ASSERT_TRUE(source.AddParam("other", *other, 1, true));
    auto* namesake = new CCaptureParam();
    ASSERT_TRUE(model.AddParam("other", *namesake, 1, true));
    ASSERT_TRUE(source.AddParam("lonely", *new CCaptureParam(), 1, true));

    ForEachModelObject(model, source);
    EXPECT_FALSE(Has("shared"));
    EXPECT_EQ(Param("other"), namesake);
    EXPECT_FALSE(Has("lonely"));
}

// Item bodies that read files: each item includes part.xml, which defines
// "<item>.read" (the variable "item" holds the item's name) and includes
// leaf.xml, two files per item.
class ItemFileBudget : public ModelBuilderFixture
{
protected:
    // Writes the model file and the two files beside it.
    std::string WriteFiles(const std::string& body)
    {
        const std::string path = scratch.WriteModel(body);
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        std::ofstream(folder + "part.xml")
            << R"(<PART><PARAM id="$item$.read"/><INCLUDE file="leaf.xml"/></PART>)";
        std::ofstream(folder + "leaf.xml") << "<PART/>";
        return path;
    }
    // The collection "c" of `count` items.
    std::string WriteFiles(int count)
    {
        return WriteFiles("<COLLECTION id=\"c\" count=\"" + std::to_string(count) + R"(" max_count="4096">
               <VARIABLE id="item" value="$item_id$"/><PARAM id="$item_id$.v"/><INCLUDE file="part.xml"/>
             </COLLECTION>)");
    }

    // How many items read part.xml.
    int ReadItems()
    {
        int read = 0;
        std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> ids(
            model.GetAllObjects().CreateIdsIterator());
        for (ids->First(); !ids->IsEnd(); ids->Next())
        {
            const std::string id = ids->Get();
            read += id.size() > 5 && id.compare(id.size() - 5, 5, ".read") == 0 ? 1 : 0;
        }
        return read;
    }

    static constexpr int kItemsWithin = CSkinParser::kFileReadBudget / 2;
    const std::vector<std::string> kLimitErrors{
        "Include limit reached: more than 1024 files read in one parse; 'leaf.xml' and the rest are skipped",
        "Fatal error: model parsing failed"};
};

// The items that a parse builds read their files within the parse's budget:
// the model file and 511 items fit; past them the parse fails with the
// limit's one error, and the remaining items (eight here) are still built,
// without their files.
TEST_F(ItemFileBudget, ItemsBuiltByAParseShareItsBudget)
{
    static_assert(CSkinParser::kFileReadBudget == 1024, "the counts below are sized for 1024 files");
    const struct
    {
        int count;
        bool parsed;
        int read;
    } table[] = {{kItemsWithin - 1, true, kItemsWithin - 1},
                 // The model file, 511 items, then item 511's part.xml (the
                 // 1024th file) without its leaf.
                 {kItemsWithin, false, kItemsWithin},
                 {kItemsWithin + 8, false, kItemsWithin}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.count);
        model.Clear();
        log.Clear();
        EXPECT_EQ(Parse(WriteFiles(row.count)), row.parsed);
        EXPECT_EQ(ReadItems(), row.read);
        EXPECT_NE(Param(("c[" + std::to_string(row.count - 1) + "].v").c_str()), nullptr);
        if (row.parsed)
            EXPECT_TRUE(Errors().empty()) << Errors().front();
        else
            EXPECT_EQ(Errors(), kLimitErrors);
    }
}

// The items of collections built inside items spend the same budget (63
// items of 64 items stay within the item budget).
TEST_F(ItemFileBudget, ItemsOfNestedCollectionsShareItToo)
{
    EXPECT_FALSE(Parse(WriteFiles(R"(
        <COLLECTION id="o" count="63">
          <COLLECTION id="$item_id$.c" count="64" item_name="inner">
            <VARIABLE id="item" value="$inner$"/><INCLUDE file="part.xml"/>
          </COLLECTION>
        </COLLECTION>)")));
    EXPECT_EQ(ReadItems(), kItemsWithin);
    EXPECT_NE(Param("o[7].c[63].read"), nullptr);
    EXPECT_EQ(Param("o[8].c[0].read"), nullptr);
    EXPECT_EQ(Errors(), kLimitErrors);
}

// Collections inside the items of collections build at most the item
// budget over every level; the items past it are left empty, with the
// limit's one error, and a later count change rebuilds within a budget of
// its own.
TEST_F(ModelCollections, CollectionsInsideItemsBuildAtMostTheItemBudgetOverAllLevels)
{
    static_assert(CSkinParser::kItemBudget == 4096, "the shapes below are sized for 4096 items");
    const auto builtItems = [this]
    {
        int built = 0;
        std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> ids(
            model.GetAllObjects().CreateIdsIterator());
        for (ids->First(); !ids->IsEnd(); ids->Next())
        {
            const std::string id = ids->Get();
            built += id.size() > 2 && id.compare(id.size() - 2, 2, ".v") == 0 ? 1 : 0;
        }
        return built;
    };
    // Each level names its items apart: a body is recorded with the names
    // of the levels around it already substituted.
    const auto nest = [](int outer, int inner, int third)
    {
        std::string body = "<COLLECTION id='o' count='" + std::to_string(outer) +
                           "'><PARAM id='$item_id$.v'/><COLLECTION id='$item_id$.c' item_name='i2' count='" +
                           std::to_string(inner) + "'><PARAM id='$i2$.v'/>";
        if (third > 0)
            body += "<COLLECTION id='$i2$.c' item_name='i3' count='" + std::to_string(third) +
                    "'><PARAM id='$i3$.v'/></COLLECTION>";
        return body + "</COLLECTION></COLLECTION>";
    };
    const struct
    {
        const char* name;
        std::string body;
        bool parsed;
        int built;
    } table[] = {{"63 of 64", nest(63, 64, 0), true, 63 + 63 * 64},
                 {"64 of 64 of 64", nest(64, 64, 64), false, 4096}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.name);
        model.Clear();
        log.Clear();
        EXPECT_EQ(ParseBody(row.body), row.parsed);
        EXPECT_EQ(builtItems(), row.built);
        if (row.parsed)
            EXPECT_TRUE(Errors().empty()) << Errors().front();
        else
            EXPECT_EQ(Errors(),
                      (std::vector<std::string>{"Collection limit reached: more than 4096 collection "
                                                "items built in one parse; the rest are left empty",
                                                "Fatal error: model parsing failed"}));
    }
    // The last outer item was left empty; a change of the count builds it
    // (and what fits of its collections) within a budget of its own.
    ICollection* outer = Find<ICollection>("o");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(Param("o[63].v"), nullptr);
    outer->SetCount(63);
    outer->SetCount(64);
    EXPECT_NE(Param("o[63].v"), nullptr);
    EXPECT_NE(Param("o[63].c[0].c[63].v"), nullptr);
}

// A count changed after the parse rebuilds items with a budget of its own
// per change, not with what the parse left, nor with what an earlier
// change spent; the items past a change's budget are built without their
// files.
TEST_F(ItemFileBudget, EachRebuildHasABudgetOfItsOwn)
{
    ASSERT_TRUE(Parse(WriteFiles(0)));
    ICollection* collection = Find<ICollection>("c");
    ASSERT_NE(collection, nullptr);
    collection->SetCount(kItemsWithin);
    EXPECT_EQ(ReadItems(), kItemsWithin);
    collection->SetCount(kItemsWithin * 2);
    EXPECT_EQ(ReadItems(), kItemsWithin * 2);
    collection->SetCount(0);
    collection->SetCount(kItemsWithin + 8);
    EXPECT_EQ(ReadItems(), kItemsWithin);
    EXPECT_NE(Param(("c[" + std::to_string(kItemsWithin + 7) + "].v").c_str()), nullptr);
}

// Replays of the items count against the parse's replay budget: each item's
// repetition costs half the budget and a little more (a pass and its
// element), which one item alone may spend. The first item's fits, the
// second item's is refused at once with the limit's one error, and the
// third item replays nothing.
TEST_F(ModelCollections, ItemsBuiltByAParseShareItsReplayBudget)
{
    static_assert(CSkinParser::kReplayBudget == 1000000, "the repetition below is sized for 1000000");
    EXPECT_FALSE(ParseBody(R"(
        <COLLECTION id="c" count="3"><PARAM id="$item_id$.v"/><REPEAT count="250001"><PART/></REPEAT></COLLECTION>)"));
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Replay limit reached: more than 1000000 elements replayed or "
                                        "repeated in one parse; the rest is skipped",
                                        "Fatal error: model parsing failed"}));
    EXPECT_NE(Param("c[0].v"), nullptr);
    EXPECT_NE(Param("c[1].v"), nullptr);
    EXPECT_EQ(Param("c[2].v"), nullptr);
}

// Each item is built by a parser of its own. A model loaded from a file
// outlives the file's parser; its collections keep the XML library
// initialised, else every item of a resize by thousands would initialise
// and terminate it once (seconds of work on the thread that sets the count).
TEST(ModelCollectionLibrary, ACollectionKeepsTheXmlLibraryInitialisedBetweenItsItems)
{
    ZarvoTest::CManualTimerProvider timers;
    ZarvoTest::CQueueInvoker invoker;
    CMemMessageLog log;
    CScratchFolder scratch;
    const int before = Zarvo::SkinEngine::GetXMLLibraryInitialization().GetCount();
    {
        CSkinModel model(&timers, &invoker, &log);
        {
            CSkinParser parser(&log);
            CSkinModelFactory builder(&log, &parser, &model);
            ASSERT_TRUE(builder.ParseModel(
                scratch.WriteModel(R"(<COLLECTION id="c" count="1"><PARAM id="$item_id$.v"/></COLLECTION>)")
                    .c_str(),
                false));
        }
        EXPECT_GT(Zarvo::SkinEngine::GetXMLLibraryInitialization().GetCount(), before);
        auto* collection = FindModelObject<ICollection>(model.GetAllObjects(), "c", false);
        ASSERT_NE(collection, nullptr);
        collection->SetCount(3);
        EXPECT_NE(model.GetAllObjects().Find("c[2].v"), nullptr);
        model.Clear();
    }
    EXPECT_EQ(Zarvo::SkinEngine::GetXMLLibraryInitialization().GetCount(), before);
}

} // namespace
