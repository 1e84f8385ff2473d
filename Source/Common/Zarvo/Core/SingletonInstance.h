#pragma once

#include <new>

namespace Zarvo::Core
{

// A reference-counted share of one process-wide instance of T. Each user
// embeds a holder; the first holder to Acquire creates the instance (through
// CreateInstance), later holders get the same one, and when the last holder
// that acquired is destroyed the instance is deleted.
//
// The shared state (count, instance, lock) belongs to the library that
// instantiates the template: it is kept out of the dynamic symbol table, so
// two plug-in libraries loaded into one host never share an instance. It is
// built on first use and never destroyed, so holders may be released from
// static destructors in any order.
//
// TLock is a recursive lock with Lock and Unlock. The instance is deleted
// after the lock is released, so its destructor may join a thread that is
// itself acquiring or releasing a holder.
template <class T, class TLock> class __attribute__((visibility("hidden"))) TSingletonInstance
{
public:
    TSingletonInstance() = default;
    // Releases this holder's share. Virtual, so that a holder with its own
    // CreateInstance may be deleted through the template type.
    virtual ~TSingletonInstance()
    {
        T* doomed = nullptr;
        {
            StateGuard guard;
            if (m_acquired)
            {
                m_acquired = false;
                if (--guard.state.count == 0)
                {
                    doomed = guard.state.instance;
                    guard.state.instance = nullptr;
                }
            }
        }
        delete doomed;
    }

    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    // Counts this holder as a user, once however often it is called, and
    // returns the shared instance, creating it for the first user.
    T* Acquire()
    {
        StateGuard guard;
        if (!m_acquired)
        {
            if (guard.state.count == 0)
                guard.state.instance = CreateInstance();
            m_acquired = true;
            ++guard.state.count;
        }
        return guard.state.instance;
    }

protected:
    // Makes the shared instance; called under the process-wide lock.
    virtual T* CreateInstance() { return new T(); }

private:
    struct State
    {
        int count = 0;
        T* instance = nullptr;
        TLock lock;
    };

    // Holds the process-wide lock for a scope, also when CreateInstance throws.
    struct StateGuard
    {
        StateGuard() : state(GetState()) { state.lock.Lock(); }
        ~StateGuard() { state.lock.Unlock(); }
        StateGuard(const StateGuard&) = delete;
        StateGuard& operator=(const StateGuard&) = delete;
        State& state;
    };

    static State& GetState()
    {
        // Placed in static storage and never destroyed (see above).
        alignas(State) static unsigned char storage[sizeof(State)];
        static State* state = new (storage) State();
        return *state;
    }

    bool m_acquired = false;
};

} // namespace Zarvo::Core
