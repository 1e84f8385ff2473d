#pragma once

// A registry of the library's own (the live native objects, the views, the
// tooltip rectangles) that must outlive every one of its users and must not
// outlive the library.
//
// Users may end late: static objects of other files, or objects that a host
// frees after the library's statics are destroyed. A function-local static
// would be used after its destruction, so these registries used to be
// allocated once and never freed; but hosts unload plug-ins (right after a
// scan, or when a project closes), and every unload then lost them.
//
// A TLibraryRegistry is constant-initialised and trivially destructible: it
// stays usable as long as the library is mapped. Its TLibraryRegistryUnload
// (a static object of the same file, made when the library is loaded, so
// destroyed after every function-local static made later) marks the library
// as being unloaded and frees the registry if it is idle; otherwise the last
// user to leave frees it (Prune). Users that only look something up or
// remove themselves use Find, which never makes a registry again.
//
// T provides `bool IsIdle() const`: nothing is registered any more.

#include <atomic>

namespace Platform
{

template <class T> class TLibraryRegistry
{
public:
    constexpr TLibraryRegistry() = default;

    // The registry, made on first use.
    T& Get()
    {
        T* value = m_value.load(std::memory_order_acquire);
        if (value != nullptr)
            return *value;
        T* made = new T();
        if (m_value.compare_exchange_strong(value, made, std::memory_order_acq_rel))
            return *made;
        delete made;
        return *value;
    }

    // The registry when it exists; null before the first use and once freed.
    T* Find() const { return m_value.load(std::memory_order_acquire); }

    // After a user left: frees the registry when the library is being
    // unloaded and nothing is registered any more.
    void Prune()
    {
        if (!m_bUnloading.load(std::memory_order_acquire))
            return;
        T* value = m_value.load(std::memory_order_acquire);
        if (value != nullptr && value->IsIdle() &&
            m_value.compare_exchange_strong(value, nullptr, std::memory_order_acq_rel))
            delete value;
    }

    // At the library's unload (TLibraryRegistryUnload).
    void Unload()
    {
        m_bUnloading.store(true, std::memory_order_release);
        Prune();
    }

private:
    std::atomic<T*> m_value{nullptr};
    std::atomic<bool> m_bUnloading{false};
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
