#pragma once

// A registry of the library's own (the live native objects, the views, the
// tooltip rectangles, the event records) that must outlive every one of its
// users and must not outlive the library.
//
// Users may end late: static objects of other files, or objects that a host
// frees after the library's statics are destroyed, so a function-local static
// would be used after its destruction. Hosts also unload plug-ins (right
// after a scan, or when a project closes), and the registry goes with the
// library: nothing stays allocated from one load to the next.
//
// A TLibraryRegistry is constant-initialised and trivially destructible: it
// stays usable as long as the library is mapped. Its TLibraryRegistryUnload
// (a static object of the same file, made when the library is loaded, so
// destroyed after every function-local static made later) marks the library
// as being unloaded. From then on the registry is freed as soon as it is idle
// and no one uses it: at the unload itself, or when the last user leaves.
//
// Users reach the registry only through a CHandle, and the registry is not
// freed while any handle lives. Handles are counted under the registry's
// lock, and idleness is read under that lock with no handle held, so no other
// thread touches the registry then and none can reach it afterwards. Objects
// may thus end on several threads while the library unloads: none of them
// reads the registry while another frees it. Users that only look something
// up or remove themselves use Find, which never makes a registry again.
//
// T provides `bool IsIdle() const`: nothing is registered any more. A handle
// only keeps the registry alive; T guards its own contents when its users
// run on several threads.

#include <mutex>
#include <type_traits>
#include <utility>

namespace Platform
{

template <class T> class TLibraryRegistry
{
public:
    // A use of the registry, which stays while the handle lives; empty
    // (false) when Find found none. Leaving frees the registry when the
    // library is being unloaded, no other handle is held and it is idle.
    class CHandle
    {
    public:
        CHandle(const CHandle&) = delete;
        CHandle& operator=(const CHandle&) = delete;
        ~CHandle()
        {
            if (m_value != nullptr)
                m_registry.Leave();
        }

        explicit operator bool() const { return m_value != nullptr; }
        T* operator->() const { return m_value; }
        T& operator*() const { return *m_value; }

    private:
        friend class TLibraryRegistry;
        CHandle(TLibraryRegistry& registry, T* value) : m_registry(registry), m_value(value) {}

        TLibraryRegistry& m_registry;
        T* const m_value;
    };

    constexpr TLibraryRegistry()
    {
        static_assert(std::is_trivially_destructible_v<TLibraryRegistry>,
                      "used by objects that end after the library's statics are destroyed");
    }

    // The registry, made on first use.
    CHandle Get() { return Enter(true); }

    // The registry when it exists; empty before the first use and once freed.
    CHandle Find() { return Enter(false); }

    // At the library's unload (TLibraryRegistryUnload).
    void Unload()
    {
        T* freed;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_bUnloading = true;
            freed = TakeWhenDone();
        }
        delete freed;
    }

private:
    CHandle Enter(bool make)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_value == nullptr && make)
            m_value = new T();
        if (m_value != nullptr)
            ++m_nUsers;
        return CHandle(*this, m_value);
    }

    void Leave()
    {
        T* freed;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            --m_nUsers;
            freed = TakeWhenDone();
        }
        delete freed;
    }

    // The registry to free, taken out of reach; null while it is still
    // needed. Under the lock.
    T* TakeWhenDone()
    {
        if (!m_bUnloading || m_nUsers != 0 || m_value == nullptr || !m_value->IsIdle())
            return nullptr;
        return std::exchange(m_value, nullptr);
    }

    std::mutex m_lock;
    // Guarded by m_lock.
    T* m_value = nullptr;
    int m_nUsers = 0;
    bool m_bUnloading = false;
};

// Declared at namespace scope beside its registry (see above).
template <class T> class TLibraryRegistryUnload
{
public:
    explicit TLibraryRegistryUnload(TLibraryRegistry<T>& registry) : m_registry(registry) {}
    ~TLibraryRegistryUnload() { m_registry.Unload(); }
    TLibraryRegistryUnload(const TLibraryRegistryUnload&) = delete;
    TLibraryRegistryUnload& operator=(const TLibraryRegistryUnload&) = delete;

private:
    TLibraryRegistry<T>& m_registry;
};

} // namespace Platform
