#pragma once

#include "Zarvo/Core/Command.h"

namespace Zarvo::System
{

// Runs commands on one particular thread.
class IThreadInvoker
{
public:
    // Runs the command on the invoker's thread and returns after it has run;
    // called on that thread itself, runs it at once. When `owned` is true the
    // invoker deletes the command after running it.
    virtual bool InvokeSync(Core::ICommand* command, bool owned) = 0;
    // Queues the command to run later on the invoker's thread and returns at
    // once. When `owned` is true the invoker deletes the command after running
    // it; otherwise the command is never deleted and may be queued again.
    virtual bool InvokeAsync(Core::ICommand* command, bool owned) = 0;
    virtual ~IThreadInvoker() = default;
};

} // namespace Zarvo::System
