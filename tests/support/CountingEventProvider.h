#pragma once

// A multi-threaded event provider that also keeps count of its
// registrations, so that a test can see that a subscriber removed itself.

#include "Zarvo/Core/MTEventProvider.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace ZarvoTest
{

class CCountingMTEventProvider : public Zarvo::System::CMTEventProvider
{
public:
    void AddListener(Zarvo::Core::ICommand* listener) override
    {
        Zarvo::System::CMTEventProvider::AddListener(listener);
        Record(listener);
    }

    void AddListener(Zarvo::Core::INotify* listener) override
    {
        Zarvo::System::CMTEventProvider::AddListener(listener);
        Record(listener);
    }

    void RemoveListener(Zarvo::Core::ICommand*& listener, bool destroy) override
    {
        Forget(listener);
        Zarvo::System::CMTEventProvider::RemoveListener(listener, destroy);
    }

    void RemoveListener(Zarvo::Core::ICommand* listener) override
    {
        Forget(listener);
        Zarvo::System::CMTEventProvider::RemoveListener(listener);
    }

    void RemoveListener(Zarvo::Core::INotify* listener) override
    {
        Forget(listener);
        Zarvo::System::CMTEventProvider::RemoveListener(listener);
    }

    // The registrations left, counting a listener added twice twice.
    int GetListenerCount() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return static_cast<int>(m_registered.size());
    }

private:
    void Record(const void* listener)
    {
        if (listener == nullptr)
            return;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_registered.push_back(listener);
    }

    void Forget(const void* listener)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_registered.erase(std::remove(m_registered.begin(), m_registered.end(), listener),
                           m_registered.end());
    }

    mutable std::mutex m_mutex;
    std::vector<const void*> m_registered;
};

} // namespace ZarvoTest
