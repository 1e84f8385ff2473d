// The action target: a control's action runs the command the target holds;
// the target never owns the command.

#include "NativeCommands.h"

#include "Zarvo/GUI/Native/ActionTarget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{

using DisplayTest::CCountingCommand;
namespace GUI = Zarvo::GUI;

TEST(ActionTargetTest, EachActionRunsTheHeldCommandAndReleaseLeavesItAlone)
{
    std::atomic<int> deletions{0};
    auto command = std::make_unique<CCountingCommand>(&deletions);
    const struct
    {
        int actions;
    } rows[] = {{0}, {1}, {3}};
    int expectedRuns = 0;
    for (const auto& row : rows)
    {
        GUI::COSXActionTarget* target = GUI::Native::CreateActionTarget(command.get());
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetCommand(), command.get());
        for (int i = 0; i < row.actions; ++i)
            target->OnAction(nullptr);
        expectedRuns += row.actions;
        EXPECT_EQ(command->runs, expectedRuns);
        GUI::Native::ReleaseActionTarget(target);
        EXPECT_EQ(deletions, 0);
    }
    command->Execute();
    EXPECT_EQ(command->runs, expectedRuns + 1);
}

TEST(ActionTargetTest, NullCommandAndNullTargetDoNothing)
{
    GUI::COSXActionTarget* target = GUI::Native::CreateActionTarget(nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetCommand(), nullptr);
    target->OnAction(nullptr);
    GUI::Native::ReleaseActionTarget(target);
    GUI::Native::ReleaseActionTarget(nullptr);
}

} // namespace
