#pragma once

#include "Zarvo/Core/EventProvider.h"

namespace Zarvo::CoreUtilities
{

// A scoped subscription: registers the listener with the provider when
// constructed and removes its registrations when destroyed. Owns neither.
class CCallbackHelper
{
public:
    CCallbackHelper(Core::IEventProvider& provider, Core::ICommand* listener)
        : m_provider(provider), m_listener(listener)
    {
        m_provider.AddListener(m_listener);
    }

    virtual ~CCallbackHelper() { m_provider.RemoveListener(m_listener); }

    CCallbackHelper(const CCallbackHelper&) = delete;
    CCallbackHelper& operator=(const CCallbackHelper&) = delete;

private:
    Core::IEventProvider& m_provider;
    Core::ICommand* m_listener;
};

} // namespace Zarvo::CoreUtilities
