#pragma once

#include "Zarvo/System/ThreadInvoker.h"

#include <cstddef>
#include <memory>
#include <thread>

namespace Zarvo
{
namespace GUI
{

// Runs commands on the user-interface thread: the thread that pumps the
// display layer's run loop. Commands handed over on another thread are posted
// to the run loop and run at its next pump; InvokeSync then waits for that
// pump. On the target thread itself InvokeSync runs the command at once.
//
// Every invocation stays pending until it ran or was cancelled. CancelAll
// (and the destructor) drops what is pending without running it, deleting
// owned commands, and releases waiting InvokeSync callers. A command that is
// running finishes before a cancellation on another thread goes on; a
// running command may invoke again on the same invoker (the locks are
// recursive).
class COSXThreadInvoker : public virtual System::IThreadInvoker
{
public:
    // Without a thread the invoker refuses every command until bound.
    COSXThreadInvoker();
    explicit COSXThreadInvoker(std::thread::id thread);
    ~COSXThreadInvoker() override;

    COSXThreadInvoker(const COSXThreadInvoker&) = delete;
    COSXThreadInvoker& operator=(const COSXThreadInvoker&) = delete;

    // Replaces the target thread; a default id detaches the invoker.
    void SetThread(std::thread::id thread);
    // Binds the invoker, and the run loop, to the calling thread.
    void BindToCurrentThread();
    bool IsBound() const;

    // Without a thread: an owned command is deleted and the answer is false.
    bool InvokeSync(Core::ICommand* command, bool owned) override;
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    void CancelAll();
    // Invocations not yet run or cancelled.
    size_t GetPendingCount() const;

    struct SShared;

private:
    bool Invoke(Core::ICommand* command, bool owned, bool wait);

    std::shared_ptr<SShared> m_shared;
};

} // namespace GUI
} // namespace Zarvo
