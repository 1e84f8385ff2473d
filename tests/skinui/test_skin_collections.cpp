// Collections in a skin: items built where the collection element was, one
// after the other, with their objects published in the skin's model; the
// layout while items change; queued openings of items that go before the
// skin is built; reports of errors in a body.
#include "SkinWindowTestSupport.h"

#include "Zarvo/SkinEngine/Parser/SkinCollection.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Parser/SkinParsingReportSink.h"

#include <algorithm>
#include <filesystem>

using namespace SkinUITest;

namespace
{

// The clock that the collections' steps are budgeted by: the time of the
// host's turns, set by the test, and one millisecond per TEST_WIDGET made,
// the cost of building an item.
double g_turnTime = 0.0;

double TestStepClock()
{
    const CTestWidgets* made = TestWidgets();
    return g_turnTime + 1e-3 * static_cast<double>(made != nullptr ? made->widgets.size() : 0);
}

class CollectionFixture : public SkinFixture
{
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        g_turnTime = 1000.0;
        CSkinCollection::SetStepClock(&TestStepClock);
    }

    void TearDown() override
    {
        CSkinCollection::SetStepClock(nullptr);
        SkinFixture::TearDown();
    }

    // One turn of the skin's thread (a host's idle call), `periodMs` after
    // the last.
    void Turn(double periodMs = 33.0)
    {
        g_turnTime += periodMs * 1e-3;
        skinWindow->GetTimers().Tick();
    }
};

Zarvo::DataModel::ICollection* FindCollection(CFakeSkinWindow& window, const char* id)
{
    return FindModelObject<Zarvo::DataModel::ICollection>(window.GetModel().GetAllObjects(), id, false);
}

size_t SubviewCount(CFakeSkinWindow& window)
{
    return static_cast<D::CView*>(window.GetNativeHandle())->GetSubviews().size();
}

TEST_F(CollectionFixture, ItemsFollowEachOtherWhereTheCollectionWasAndPublishTheirObjects)
{
    const std::string path = folder.WriteSkin(R"(
<ROW spacing="0" margin="0">
  <TEST_WIDGET width="5"/>
  <COLLECTION id="bands" count="2">
    <PARAM id="$item_id$.gain" min="-10" max="10"/>
    <TEST_WIDGET param_id="$item_id$.gain"/>
  </COLLECTION>
  <TEST_WIDGET param_id="bands[1].gain" width="7"/>
</ROW>)",
                                              R"( margin="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ModelTypes::Param* gain0 = FindParam("bands[0].gain");
    ModelTypes::Param* gain1 = FindParam("bands[1].gain");
    ASSERT_NE(gain0, nullptr);
    ASSERT_NE(gain1, nullptr);
    // The outer widgets first (the items are built at the linking step),
    // then item 0's and item 1's.
    ASSERT_EQ(made.widgets.size(), 4u);
    CTestWidget* first = made.widgets[0];
    CTestWidget* last = made.widgets[1];
    CTestWidget* item0 = made.widgets[2];
    CTestWidget* item1 = made.widgets[3];
    EXPECT_EQ(last->param, gain1);
    EXPECT_EQ(item0->param, gain0);
    EXPECT_EQ(item1->param, gain1);
    // In the row: the first widget, item 0, item 1, the last widget.
    EXPECT_EQ(item0->GetPosition().x, first->GetPosition().x + 5);
    EXPECT_EQ(item1->GetPosition().x, item0->GetPosition().x + 20);
    EXPECT_EQ(last->GetPosition().x, item1->GetPosition().x + 20);
    EXPECT_TRUE(item1->GetNativeHost() != nullptr && item1->GetNativeHost()->HasNativeHandle());
}

// A FOREACH over a collection builds its body once per item of the
// collection, in the item's place in the row, bound to that item's objects.
TEST_F(CollectionFixture, AForEachBuildsItsBodyForEveryItemOfItsCollection)
{
    const std::string path = folder.WriteSkin(R"(
<COLLECTION id="bands" count="2">
  <PARAM id="$item_id$.gain" min="-10" max="10"/>
</COLLECTION>
<ROW spacing="0" margin="0">
  <TEST_WIDGET width="5"/>
  <FOREACH id="each" collection_id="bands">
    <TEST_WIDGET param_id="$bands_item_id$.gain"/>
  </FOREACH>
</ROW>)",
                                              R"( margin="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ModelTypes::Param* gain0 = FindParam("bands[0].gain");
    ModelTypes::Param* gain1 = FindParam("bands[1].gain");
    ASSERT_NE(gain0, nullptr);
    ASSERT_NE(gain1, nullptr);
    ASSERT_EQ(made.widgets.size(), 3u);
    EXPECT_EQ(made.widgets[1]->param, gain0);
    EXPECT_EQ(made.widgets[2]->param, gain1);
    EXPECT_EQ(made.widgets[1]->GetPosition().x, made.widgets[0]->GetPosition().x + 5);
    EXPECT_EQ(made.widgets[2]->GetPosition().x, made.widgets[1]->GetPosition().x + 20);
}

TEST_F(CollectionFixture, AGrowingCollectionIsLaidOutOnceWhenItsItemsExist)
{
    const std::string path = folder.WriteSkin(R"(
<ROW spacing="0" margin="0" internal_h_align="left">
  <COLLECTION id="bands" count="2"><TEST_WIDGET/></COLLECTION>
</ROW>)",
                                              R"( margin="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    Zarvo::DataModel::ICollection* bands = FindCollection(*skinWindow, "bands");
    ASSERT_NE(bands, nullptr);
    ASSERT_EQ(made.widgets.size(), 2u);
    const int before = made.widgets[0]->placements;
    bands->SetCount(5);
    ASSERT_EQ(made.widgets.size(), 5u);
    EXPECT_EQ(made.widgets[0]->placements - before, 1);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(made.widgets[i]->GetPosition().x, static_cast<int>(20 * i)) << i;
        EXPECT_TRUE(made.widgets[i]->GetNativeHost() != nullptr);
    }
    EXPECT_EQ(skinWindow->GetSize().width, 100);
}

TEST_F(CollectionFixture, ItemsGoneBeforeTheSkinIsBuiltLeaveNoQueuedOpening)
{
    // The link brings the count from 3 down to 1 at the linking step, after
    // the items queued their hosts' opening and before the widgets open.
    const std::string path = folder.WriteSkin(R"(
<PARAM id="n" min="0" max="10" default="1"/>
<PARAM_LINK from="n" to="bands.count"/>
<COLLECTION id="bands" count="3" max_count="10"><TEST_WIDGET/></COLLECTION>)",
                                              R"( light_mode="false")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(FindCollection(*skinWindow, "bands")->GetCount(), 1);
    EXPECT_EQ(SubviewCount(*skinWindow), 1u);
}

TEST_F(CollectionFixture, AnErrorInTheBodyIsReportedOncePerItem)
{
    CRecordingReports reports;
    const std::string path = folder.WriteSkin(R"(<COLLECTION id="rows" count="2"><TABLE_ROW/></COLLECTION>)");
    OpenSkinWindow();
    EXPECT_TRUE(ParseWithTestWidget(path));
    EXPECT_EQ(reports.titles, (std::vector<std::string>{"Skin Parsing Error", "Skin Parsing Error"}));
}

// Past ten items with errors, the items' reports are no longer shown (each
// would be a box to close); the skin's log says so once.
TEST_F(CollectionFixture, AtMostTenItemsWithErrorsShowTheirReport)
{
    static_assert(CSkinParser::kMaxItemReports == 10, "the message below names 10");
    CRecordingReports reports;
    const std::string path =
        folder.WriteSkin(R"(<COLLECTION id="rows" count="12"><TABLE_ROW/></COLLECTION>)");
    OpenSkinWindow();
    EXPECT_TRUE(ParseWithTestWidget(path));
    EXPECT_EQ(reports.titles, std::vector<std::string>(10, "Skin Parsing Error"));
    EXPECT_EQ(Messages(1),
              std::vector<std::string>{"The errors of more than 10 collection items are not shown, only "
                                       "those of the first 10"});
}

TEST_F(CollectionFixture, ARelativePathInTheBodyResolvesAsAtTheElement)
{
    const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    std::filesystem::create_directory(folder.GetPath() + "/fonts");
    std::filesystem::copy_file(font, folder.GetPath() + "/fonts/Skin Font.ttf");
    CRecordingReports reports;
    const std::string path =
        folder.WriteSkin(R"(<COLLECTION id="c" count="1"><LOAD_FONT file="fonts/Skin Font.ttf"/></COLLECTION>)");
    OpenSkinWindow();
    EXPECT_TRUE(ParseWithTestWidget(path));
    EXPECT_TRUE(reports.titles.empty());
}

// The items read their files within the skin's budget: past it the skin
// fails with the limit's one error, in the skin's report, not in items'
// reports. A count changed later rebuilds with a budget of its own, whose
// limit the item that reaches it reports.
TEST_F(CollectionFixture, ItemsReadTheirFilesWithinTheSkinsBudget)
{
    static_assert(CSkinParser::kFileReadBudget == 1024, "the counts below are sized for 1024 files");
    // Each item includes part.xml, which defines "<item>.read" and includes
    // leaf.xml: two files per item.
    const std::string path = folder.WriteSkin(R"(
<COLLECTION id="c" count="1000" max_count="4096">
  <VARIABLE id="item" value="$item_id$"/><PARAM id="$item_id$.v" exposed="true"/><INCLUDE file="part.xml"/>
</COLLECTION>)");
    const std::string part =
        R"(<PART><PARAM id="$item$.read" exposed="true"/><INCLUDE file="leaf.xml"/></PART>)";
    folder.Write("part.xml", std::vector<std::uint8_t>(part.begin(), part.end()));
    folder.Write("leaf.xml", std::vector<std::uint8_t>{'<', 'P', 'A', 'R', 'T', '/', '>'});
    const auto readItems = [this]
    {
        int read = 0;
        for (int i = 0; i < CSkinCollection::kMaxCount; ++i)
            read += FindParam(("c[" + std::to_string(i) + "].read").c_str()) != nullptr ? 1 : 0;
        return read;
    };

    CRecordingReports reports;
    OpenSkinWindow();
    EXPECT_FALSE(factory->Parse(path.c_str()));
    // The skin file, 511 items, then item 511's part.xml without its leaf.
    EXPECT_EQ(readItems(), 512);
    EXPECT_NE(FindParam("c[999].v"), nullptr);
    EXPECT_EQ(Messages(0),
              (std::vector<std::string>{"Include limit reached: more than 1024 files read in one parse; "
                                        "'leaf.xml' and the rest are skipped",
                                        "Fatal error: skin parsing failed"}));
    EXPECT_TRUE(reports.titles.empty());

    Zarvo::DataModel::ICollection* collection = FindCollection(*skinWindow, "c");
    ASSERT_NE(collection, nullptr);
    collection->SetCount(0);
    collection->SetCount(CSkinCollection::kMaxCount);
    EXPECT_EQ(readItems(), 512);
    EXPECT_NE(FindParam("c[4095].v"), nullptr);
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_NE(
        reports.texts[0].find("Include limit reached: more than 1024 files read in one parse; 'part.xml'"),
        std::string::npos)
        << reports.texts[0];
}

// Collections inside items place their items in the row in order, laid out
// once the skin is built; a count changed later lays the row out once.
TEST_F(CollectionFixture, CollectionsInsideItemsAreLaidOutInOrder)
{
    const std::string path = folder.WriteSkin(R"(
<ROW spacing="0" margin="0" internal_h_align="left">
  <COLLECTION id="a" count="2">
    <COLLECTION id="$item_id$.b" item_name="inner" count="3"><TEST_WIDGET/></COLLECTION>
  </COLLECTION>
  <TEST_WIDGET width="7"/>
</ROW>)",
                                              R"( margin="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    // The widget after the collection first, then the items' widgets.
    ASSERT_EQ(made.widgets.size(), 7u);
    for (size_t i = 1; i < 7; ++i)
        EXPECT_EQ(made.widgets[i]->GetPosition().x, static_cast<int>(20 * (i - 1))) << i;
    EXPECT_EQ(made.widgets[0]->GetPosition().x, 120);
    EXPECT_EQ(skinWindow->GetSize().width, 127);

    Zarvo::DataModel::ICollection* inner = FindCollection(*skinWindow, "a[1].b");
    ASSERT_NE(inner, nullptr);
    const int before = made.widgets[1]->placements;
    inner->SetCount(1);
    EXPECT_EQ(made.widgets[1]->placements - before, 1);
    EXPECT_EQ(made.widgets[0]->GetPosition().x, 80);
}

// Collections inside items build at most the item budget over every level:
// the items past it are left empty, with the limit's one error in the
// skin's log and no report of an item.
TEST_F(CollectionFixture, CollectionsInsideItemsBuildAtMostTheItemBudget)
{
    static_assert(CSkinParser::kItemBudget == 4096, "the count below is sized for 4096 items");
    CRecordingReports reports;
    const std::string path = folder.WriteSkin(R"(
<COLLECTION id="a" count="128">
  <PARAM id="$item_id$.v" exposed="true"/>
  <COLLECTION id="$item_id$.b" item_name="inner" count="128"><PARAM id="$inner$.v" exposed="true"/></COLLECTION>
</COLLECTION>)");
    OpenSkinWindow();
    EXPECT_FALSE(factory->Parse(path.c_str()));
    int outer = 0;
    int inner = 0;
    for (int i = 0; i < 128; ++i)
    {
        const std::string item = "a[" + std::to_string(i) + "]";
        outer += FindParam((item + ".v").c_str()) != nullptr ? 1 : 0;
        for (int j = 0; j < 128; ++j)
            inner += FindParam((item + ".b[" + std::to_string(j) + "].v").c_str()) != nullptr ? 1 : 0;
    }
    // 31 outer items of 129 items each, then item 31 and 96 of its items.
    EXPECT_EQ(outer, 32);
    EXPECT_EQ(inner, 31 * 128 + 96);
    EXPECT_EQ(Messages(0),
              (std::vector<std::string>{"Collection limit reached: more than 4096 collection items "
                                        "built in one parse; the rest are left empty",
                                        "Fatal error: skin parsing failed"}));
    EXPECT_TRUE(reports.titles.empty());
}

// Counts the resizes of a collection (each raises count-changing once).
class CResizeCounter : public Zarvo::Core::TIArgCommand<int>
{
public:
    void Execute(int) override { ++count; }
    int count = 0;
};

// A count that a host's automation drives through the count parameter while
// the skin runs: however many counts are asked between two turns of the
// skin's thread, each turn makes at most one resize, towards the last count
// asked, and the items below it are never built again.
TEST_F(CollectionFixture, ACountAskedThroughItsParameterIsBuiltAtMostOneResizePerTurn)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="n" min="0" max="4096" default="2"/>
<PARAM_LINK from="n" to="bands.count"/>
<ROW spacing="0" margin="0" internal_h_align="left">
  <COLLECTION id="bands" max_count="4096"><TEST_WIDGET width="1" height="1"/></COLLECTION>
</ROW>)",
                                              R"( margin="0")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    auto* bands = dynamic_cast<CSkinCollection*>(FindCollection(*skinWindow, "bands"));
    ModelTypes::Param* n = FindParam("n");
    ASSERT_NE(bands, nullptr);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(bands->GetCount(), 2);
    ASSERT_EQ(made.widgets.size(), 2u);
    const std::vector<CTestWidget*> first(made.widgets);
    CResizeCounter resizes;
    bands->GetCountChangingEvent().AddListener(&resizes);
    ZarvoTest::CManualTimerProvider& timers = skinWindow->GetTimers();
    const int idleTimers = timers.GetSlotCount();

    // Between two turns: the automation goes between 0 and 4096, then 300.
    for (int i = 0; i < 100; ++i)
        n->SetValue(i % 2 == 0 ? 0.0f : 4096.0f);
    n->SetValue(300.0f);
    EXPECT_EQ(resizes.count, 0);
    EXPECT_EQ(bands->GetCount(), 2);
    EXPECT_EQ(bands->GetRequestedCount(), 300);

    int turns = 0;
    while (bands->GetCount() != 300 && turns < 300)
    {
        const int before = resizes.count;
        Turn();
        ++turns;
        ASSERT_LE(resizes.count - before, 1) << "turn " << turns;
    }
    EXPECT_EQ(bands->GetCount(), 300);
    // Each item was built once: the two first ones kept, 298 more.
    ASSERT_EQ(made.widgets.size(), 300u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), made.widgets.begin()));
    for (size_t i = 0; i < 300; ++i)
        EXPECT_EQ(made.widgets[i]->GetPosition().x, static_cast<int>(i)) << i;
    Turn();
    EXPECT_EQ(timers.GetSlotCount(), idleTimers);

    // Down to 0 and back to 5 before the next turn: items 0 to 4 stay.
    n->SetValue(0.0f);
    n->SetValue(5.0f);
    for (int i = 0; i < 300 && bands->GetCount() != 5; ++i)
        Turn();
    EXPECT_EQ(bands->GetCount(), 5);
    EXPECT_EQ(made.widgets.size(), 300u);

    // A count set directly (a restored state) is built at once and ends the
    // request.
    n->SetValue(100.0f);
    bands->SetCount(10);
    EXPECT_EQ(bands->GetCount(), 10);
    const int before = resizes.count;
    Turn();
    EXPECT_EQ(resizes.count, before);
    EXPECT_EQ(bands->GetCount(), 10);
    bands->GetCountChangingEvent().RemoveListener(&resizes);
}

TEST_F(CollectionFixture, AnItemWithdrawsOnlyItsOwnObjects)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="shared" max="5"/>
<COLLECTION id="c" count="1"><PARAM id="shared" max="7"/><PARAM id="$item_id$.own"/></COLLECTION>
<COLLECTION id="empty" count="2"></COLLECTION>
<PARAM_LINK from="shared" to="c[0].own"/>)");
    OpenSkinWindow();
    ParseWithTestWidget(path);
    ModelTypes::Param* shared = FindParam("shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetInfo().GetMax(), 5.0f);
    ASSERT_NE(FindParam("c[0].own"), nullptr);
    FindCollection(*skinWindow, "c")->SetCount(0);
    EXPECT_EQ(FindParam("shared"), shared);
    EXPECT_EQ(FindParam("c[0].own"), nullptr);
    // A collection without content builds nothing, whatever its count.
    FindCollection(*skinWindow, "empty")->SetCount(3);
}

// Building towards a count asked takes at most its share of the thread's
// time (a fifth, so that laying out and painting the new items stay within
// a quarter), whatever the rate of the host's idle calls: a turn spends the share
// of the time since the last one (at most CSkinCollection::kStepMs), and a
// step that cost more than planned is paid back before the next.
TEST_F(CollectionFixture, BuildingTowardsAnAskedCountTakesAtMostItsShareOfTheThreadAtAnyIdleRate)
{
    constexpr double share = CSkinCollection::kStepShare;
    static_assert(share <= 0.2 && CSkinCollection::kStepMs == 20,
                  "the steps leave room for layout and painting within a quarter, 20 ms a call");
    const std::string path = folder.WriteSkin(R"(
<PARAM id="n" min="0" max="4096"/>
<PARAM_LINK from="n" to="bands.count"/>
<ROW><COLLECTION id="bands" max_count="4096"><TEST_WIDGET width="1" height="1"/></COLLECTION></ROW>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    auto* bands = dynamic_cast<CSkinCollection*>(FindCollection(*skinWindow, "bands"));
    ModelTypes::Param* n = FindParam("n");
    ASSERT_NE(bands, nullptr);
    ASSERT_NE(n, nullptr);

    // 400 items of 1 ms each: 400 ms of work. The host calls at a steady
    // rate: each turn starts a period after the one before.
    for (const double periodMs : {2.0, 10.0, 33.0, 100.0, 250.0})
    {
        SCOPED_TRACE(testing::Message() << "idle every " << periodMs << " ms");
        n->SetValue(0.0f);
        bands->SetCount(0);
        // Long enough since the last step for a full budget.
        g_turnTime += 1.0;
        const size_t base = made.widgets.size();
        const double origin = TestStepClock();
        n->SetValue(400.0f);
        double workMs = 0.0;
        int turns = 0;
        while (bands->GetCount() != 400 && turns < 100000)
        {
            const size_t before = made.widgets.size();
            // The next call, or at once when the last one ran past it.
            g_turnTime += std::max(0.0, origin + turns * periodMs * 1e-3 - TestStepClock());
            const double startMs = (TestStepClock() - origin) * 1e3;
            skinWindow->GetTimers().Tick();
            ++turns;
            const double turnMs = static_cast<double>(made.widgets.size() - before);
            workMs += turnMs;
            // One idle call: at most a full budget.
            ASSERT_LE(turnMs, CSkinCollection::kStepMs) << "turn " << turns;
            // The work so far: the share of the time passed, and the full
            // budget that the first turn found.
            ASSERT_LE(workMs, share * startMs + CSkinCollection::kStepMs + 1e-6) << "turn " << turns;
        }
        EXPECT_EQ(bands->GetCount(), 400);
        EXPECT_EQ(made.widgets.size() - base, 400u);
        // And no slower than the budget allows: the share of each period, at
        // most 20 ms a turn, give or take the first turns.
        const double perTurnMs = std::min(share * periodMs, 20.0);
        EXPECT_LE((TestStepClock() - origin) * 1e3, 400.0 / perTurnMs * periodMs + 3 * periodMs + 20.0);
    }
}

// A state taken while the items follow a count asked (an undo snapshot, a
// chunk, a preset) records that count, not the items built so far; the
// state restored builds it at once.
TEST_F(CollectionFixture, AStateRecordsTheCountAskedAndARestoredStateBuildsIt)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="n" min="0" max="4096" default="2"/>
<PARAM_LINK from="n" to="bands.count"/>
<ROW><COLLECTION id="bands" count="2" max_count="4096" persistent="true"><TEST_WIDGET width="1" height="1"/></COLLECTION></ROW>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    auto* bands = dynamic_cast<CSkinCollection*>(FindCollection(*skinWindow, "bands"));
    ModelTypes::Param* n = FindParam("n");
    ASSERT_NE(bands, nullptr);
    ASSERT_NE(n, nullptr);
    CSkinModel& model = skinWindow->GetModel();
    const auto savedCount = [](const CSkinModel::CState& state)
    {
        for (const auto& entry : state.collectionCountStates)
        {
            if (std::string(entry.GetName().GetString()) == "bands.count")
                return entry.GetValue();
        }
        return -1;
    };

    n->SetValue(300.0f);
    CSkinModel::CState asked;
    model.GetState(asked);
    EXPECT_EQ(bands->GetCount(), 2);
    EXPECT_EQ(savedCount(asked), 300);
    Turn();
    Turn();
    ASSERT_GT(bands->GetCount(), 2);
    ASSERT_LT(bands->GetCount(), 300);
    CSkinModel::CState halfway;
    model.GetState(halfway);
    EXPECT_EQ(savedCount(halfway), 300);

    // Somewhere else, then the state back: 300 items at once.
    bands->SetCount(5);
    const size_t before = made.widgets.size();
    model.ApplyState(halfway);
    EXPECT_EQ(bands->GetCount(), 300);
    EXPECT_EQ(bands->GetRequestedCount(), 300);
    EXPECT_EQ(made.widgets.size() - before, 295u);
    // Nothing is left for the turns to do.
    const size_t built = made.widgets.size();
    Turn();
    EXPECT_EQ(made.widgets.size(), built);
    EXPECT_EQ(bands->GetCount(), 300);
}

} // namespace
