#pragma once

// Commands for the invoker and timer tests: they count their runs and
// deletions and may do something more when they run.
#include "Zarvo/Core/Command.h"

#include <atomic>
#include <functional>

namespace DisplayTest
{

class CCountingCommand : public Zarvo::Core::ICommand
{
public:
    explicit CCountingCommand(std::atomic<int>* deletions = nullptr, std::function<void()> action = {})
        : deletions(deletions), action(std::move(action))
    {
    }
    ~CCountingCommand() override
    {
        if (deletions != nullptr)
            ++*deletions;
    }
    void Execute() override
    {
        ++runs;
        if (action)
            action();
    }

    std::atomic<int> runs{0};
    std::atomic<int>* deletions;
    std::function<void()> action;
};

} // namespace DisplayTest
