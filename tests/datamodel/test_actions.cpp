// Actions and their descriptions.

#include "DataModelTestSupport.h"

#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/DataModel/Objects/ActionInfo.h"

// The graphics library defines the real interface; this program stands in
// for it with the one property the data model relies on: a graphics object
// is destroyable through Core::IDestroy.
namespace Zarvo::Graphics
{
class I2DGraphics : public virtual Core::IDestroy
{
public:
    ~I2DGraphics() override = default;
};
} // namespace Zarvo::Graphics

using namespace Zarvo;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CEventJournal;

namespace
{

// A graphics object that counts its deletions.
class CFakeGraphics : public Graphics::I2DGraphics
{
public:
    explicit CFakeGraphics(int* deletions) : m_deletions(deletions) {}
    ~CFakeGraphics() override { ++*m_deletions; }

private:
    int* m_deletions;
};

class CCountingCommand : public Core::ICommand
{
public:
    CCountingCommand(int* runs, int* deletions) : m_runs(runs), m_deletions(deletions) {}
    ~CCountingCommand() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }
    void Execute() override { ++*m_runs; }

private:
    int* m_runs;
    int* m_deletions;
};

} // namespace

TEST(Action, RunsItsCommandOnlyWhileEnabled)
{
    int runs = 0;
    CCountingCommand command(&runs, nullptr);
    CAction action(&command, 0);
    EXPECT_TRUE(action.IsEnabled());
    action.Execute();
    action.Execute();
    EXPECT_EQ(runs, 2);

    CEventJournal journal;
    journal.Listen(action.GetEnableChangedEvent(), "enabled");
    action.SetEnabled(false);
    action.Execute();
    EXPECT_EQ(runs, 2);
    action.SetEnabled(false);
    EXPECT_EQ(journal.Count("enabled"), 1);
    action.SetEnabled(true);
    EXPECT_EQ(journal.Count("enabled"), 2);
    action.Execute();
    EXPECT_EQ(runs, 3);
}

TEST(Action, WithoutCommandDoesNothing)
{
    CAction action(nullptr, 1);
    action.Execute();
    action.SetEnabled(false);
    action.Execute();
    EXPECT_FALSE(action.IsEnabled());
}

TEST(Action, DeletesItsCommandOnlyWhenOwned)
{
    int runs = 0;
    int deletions = 0;
    {
        CAction action(new CCountingCommand(&runs, &deletions), 1);
        action.Execute();
    }
    EXPECT_EQ(deletions, 1);

    CCountingCommand kept(&runs, &deletions);
    {
        CAction action(&kept, 0);
    }
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(runs, 1);
}

TEST(Action, IsNamedThroughItsDescription)
{
    CAction action(nullptr, 0);
    EXPECT_STREQ(action.GetInfo().GetName(), "");
    EXPECT_EQ(action.GetInfo().GetGraphics(), nullptr);
    CEventJournal journal;
    journal.Listen(action.GetInfo().GetInfoChangedEvent(), "info");
    action.GetEditableInfo().SetName("Factory preset");
    EXPECT_STREQ(action.GetInfo().GetName(), "Factory preset");
    EXPECT_EQ(journal.Count("info"), 1);
}

TEST(ActionInfo, OwnsItsGraphicsOnlyWhenToldAndFiresNothingForThem)
{
    int deletions = 0;
    {
        auto* first = new CFakeGraphics(&deletions);
        CActionInfo info("name", "comment", first, 1);
        EXPECT_EQ(info.GetGraphics(), first);
        CEventJournal journal;
        journal.Listen(info.GetInfoChangedEvent(), "info");

        info.SetGraphics(first, 1); // the same object again: kept
        EXPECT_EQ(deletions, 0);
        auto* second = new CFakeGraphics(&deletions);
        info.SetGraphics(second, 1);
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(info.GetGraphics(), second);
        EXPECT_TRUE(journal.Entries().empty());
    }
    EXPECT_EQ(deletions, 2);

    CFakeGraphics borrowed(&deletions);
    {
        CActionInfo info(nullptr, nullptr, nullptr, 1);
        EXPECT_EQ(info.GetGraphics(), nullptr);
        info.SetGraphics(&borrowed, 0);
        EXPECT_EQ(info.GetGraphics(), &borrowed);
        info.SetGraphics(nullptr, 1);
        EXPECT_EQ(info.GetGraphics(), nullptr);
        info.SetGraphics(&borrowed, 0);
    }
    EXPECT_EQ(deletions, 2);
}

TEST(ActionInfo, NameAndCommentBehaveAsAnObjectDescription)
{
    CActionInfo info(nullptr, nullptr);
    EXPECT_STREQ(info.GetName(), "");
    CEventJournal journal;
    journal.Listen(info.GetInfoChangedEvent(), "info");
    info.SetName("Load");
    info.SetComment("Loads");
    info.SetName("Load");
    EXPECT_EQ(journal.Count("info"), 3);

    CActionInfo other("Save", "Saves");
    info.CopyFrom(other);
    EXPECT_EQ(journal.Count("info"), 4);
    EXPECT_STREQ(info.GetName(), "Save");
    EXPECT_STREQ(info.GetComment(), "Saves");
}
