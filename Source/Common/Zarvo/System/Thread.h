#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Ownership.h"

#include <atomic>
#include <pthread.h>

namespace Zarvo::System
{

// One platform thread running an entry function with an argument. The thread
// gets the system's default attributes (stack size, scheduling).
//
// The owner starts, joins and destroys the object from its own thread, and
// the object must outlive its thread: stop the thread's work and Join before
// destroying it. The destructor neither joins nor cancels; a thread that was
// started and never joined is detached then, so that its resources are freed
// when it ends.
class CThread
{
public:
    using Function = void (*)(void* argument);

    // Stores the entry function and its argument; starts the thread at once
    // when `start` is true.
    CThread(Function function, void* argument, bool start);
    virtual ~CThread();

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Creates the platform thread, which calls the entry function with the
    // argument (nothing when the function is null) and ends. Returns false
    // when the platform could not create it. Starting a thread that was
    // started and not joined yet does nothing and returns false.
    virtual bool Start();
    // Asks the platform to cancel the thread. The framework never cancels a
    // thread: cancellation unwinds C++ frames by force.
    virtual void Cancel();
    // True when called on this object's thread while it is started and not
    // joined yet.
    virtual bool IsCurrentThread() const;
    // With a time-out of -1 (or any negative value) waits until the thread has
    // ended and returns true. Any other time-out returns false at once without
    // waiting. Returns false as well when there is no thread to join, or when
    // called on the thread itself.
    virtual bool Join(int timeoutMs);

    // True while a started thread has not been joined.
    bool IsJoinable() const { return m_started.load(); }

private:
    static void* Trampoline(void* self);

    std::atomic<pthread_t> m_handle{};
    std::atomic<bool> m_started{false};
    // Held by Start while the platform creates the thread and the handle is
    // stored; the new thread takes it once before calling the entry function,
    // so it sees its own handle.
    pthread_mutex_t m_startLock;
    void* m_argument;
    Function m_function;
};

// A thread whose body is one command, run once. The command is deleted with
// the object when it is owned.
class CCommandThread : public CThread
{
public:
    // The thread is started only after the command is stored, when `start`
    // is true.
    CCommandThread(Core::ICommand* command, bool owned, bool start);
    ~CCommandThread() override;

private:
    static void Run(void* self);

    Core::TOwnership<Core::ICommand> m_command;
};

} // namespace Zarvo::System
