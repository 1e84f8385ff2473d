#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/System/ThreadInvoker.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// An action over member functions of an owner: executing it (while enabled)
// calls the owner's execute member at once. Its enabled state is the owner's
// when an is-enabled member is given, else a flag of its own (true at
// creation); a new value goes to the owner's setter when one is given, else
// into that flag with the enabled-changed event raised. The event is the
// owner's when an event member is given. The owner is not owned and must
// outlive the action.
template <class T> class TActionWrapper : public virtual IAction
{
public:
    using ExecuteMember = void (T::*)();
    using IsEnabledMember = bool (T::*)() const;
    using SetEnabledMember = void (T::*)(bool);
    using EventMember = Core::IEventProvider& (T::*)();

    TActionWrapper(T* owner, ExecuteMember execute, IsEnabledMember isEnabled = nullptr,
                   SetEnabledMember setEnabled = nullptr, EventMember enabledChangedEvent = nullptr)
        : m_pOwner(owner), m_execute(execute), m_isEnabled(isEnabled), m_setEnabled(setEnabled),
          m_enabledChangedEvent(enabledChangedEvent)
    {
    }
    ~TActionWrapper() override = default;

    TActionWrapper(const TActionWrapper&) = delete;
    TActionWrapper& operator=(const TActionWrapper&) = delete;

    bool IsEnabled() const override
    {
        return m_isEnabled != nullptr ? (m_pOwner->*m_isEnabled)() : m_bEnabled;
    }
    Core::IEventProvider& GetEnableChangedEvent() override
    {
        return m_enabledChangedEvent != nullptr ? (m_pOwner->*m_enabledChangedEvent)() : m_ownEvent;
    }
    void SetEnabled(bool enabled) override
    {
        if (m_setEnabled != nullptr)
        {
            (m_pOwner->*m_setEnabled)(enabled);
            return;
        }
        if (enabled == m_bEnabled)
            return;
        m_bEnabled = enabled;
        // The owner's event is raised when it can be (a CEventProvider is).
        if (auto* notify = dynamic_cast<Core::INotify*>(&GetEnableChangedEvent()))
            notify->Notify();
    }
    void Execute() override
    {
        if (IsEnabled() && m_execute != nullptr)
            (m_pOwner->*m_execute)();
    }
    const IConstActionInfo& GetInfo() const override { return m_info; }
    // The description, for the owner to name.
    CActionInfo& GetEditableInfo() { return m_info; }

private:
    T* m_pOwner;
    ExecuteMember m_execute;
    IsEnabledMember m_isEnabled;
    SetEnabledMember m_setEnabled;
    EventMember m_enabledChangedEvent;
    CActionInfo m_info;
    Core::CEventProvider m_ownEvent;
    bool m_bEnabled = true;
};

// A read-only action whose execution (while enabled) posts the owner's
// execute member through a thread invoker (InvokeAsync), so that the call
// runs on the invoker's thread after the event that triggered it. Its
// enabled state is the owner's is-enabled member (always enabled without
// one) and its enabled-changed event the owner's event member (an event of
// its own, never raised, without one). Neither the invoker nor the owner is
// owned; both must outlive the work posted.
template <class T> class TConstAsyncActionWrapper : public virtual IConstAction
{
public:
    using ExecuteMember = void (T::*)();
    using IsEnabledMember = bool (T::*)() const;
    using EventMember = Core::IEventProvider& (T::*)();

    TConstAsyncActionWrapper(System::IThreadInvoker* invoker, T* owner, ExecuteMember execute,
                             IsEnabledMember isEnabled = nullptr, EventMember enabledChangedEvent = nullptr)
        : m_pInvoker(invoker), m_pOwner(owner), m_execute(execute), m_isEnabled(isEnabled),
          m_enabledChangedEvent(enabledChangedEvent)
    {
    }
    ~TConstAsyncActionWrapper() override = default;

    TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
    TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;

    bool IsEnabled() const override { return m_isEnabled != nullptr ? (m_pOwner->*m_isEnabled)() : true; }
    Core::IEventProvider& GetEnableChangedEvent() override
    {
        return m_enabledChangedEvent != nullptr ? (m_pOwner->*m_enabledChangedEvent)() : m_ownEvent;
    }
    void Execute() override
    {
        if (m_pInvoker == nullptr || m_execute == nullptr || !IsEnabled())
            return;
        m_pInvoker->InvokeAsync(new Core::TCommand<T>(m_execute, m_pOwner), true);
    }
    const IConstActionInfo& GetInfo() const override { return m_info; }
    CActionInfo& GetEditableInfo() { return m_info; }

private:
    System::IThreadInvoker* m_pInvoker;
    T* m_pOwner;
    ExecuteMember m_execute;
    IsEnabledMember m_isEnabled;
    EventMember m_enabledChangedEvent;
    CActionInfo m_info;
    Core::CEventProvider m_ownEvent;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
