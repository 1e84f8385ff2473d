#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/System/CriticalSection.h"

namespace Zarvo::System
{

// An event provider for values that several threads reach: every add, remove
// and raise holds the provider's recursive lock for its whole duration. Listeners
// therefore run under the lock; they may add, remove or raise on the same
// provider from the raising thread, while other threads wait until the raise is
// over. A listener must not wait for another thread that needs this provider.
// Unlike the plain provider, it must not be destroyed by one of its listeners.
class CMTEventProvider : public Core::CEventProvider
{
public:
    CMTEventProvider() = default;
    ~CMTEventProvider() override = default;

    void AddListener(Core::ICommand* listener) override;
    void AddListener(Core::INotify* listener) override;
    void RemoveListener(Core::ICommand*& listener, bool destroy) override;
    void RemoveListener(Core::ICommand* listener) override;
    void RemoveListener(Core::INotify* listener) override;

    void Notify() override;
    // Raises the event only when no other thread holds the provider now
    // (raising it, or adding or removing a listener): false, with nothing
    // raised, when one does. Never waits.
    bool TryNotify();

private:
    CCriticalSection m_lock;
};

} // namespace Zarvo::System
