#pragma once

#include "Zarvo/Core/Command.h"

namespace Zarvo::System
{

// Runs commands periodically on the provider's thread. Periods are in
// milliseconds.
class ITimerProvider
{
public:
    // Runs the command every `periodMs` from now on, the first time one period
    // after the call. The caller keeps the command. Starting a command that
    // already has a timer replaces its period and counts it from now.
    virtual void StartTimer(int periodMs, Core::ICommand* command) = 0;
    // The command runs no more (nothing when it has no timer). When `destroy`
    // is true the provider then deletes the command and sets the caller's
    // pointer to null.
    virtual void StopTimer(Core::ICommand*& command, bool destroy) = 0;
    virtual ~ITimerProvider() = default;
};

} // namespace Zarvo::System
