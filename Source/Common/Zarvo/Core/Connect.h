#pragma once

#include "Zarvo/Core/EventProvider.h"

namespace Zarvo::Core
{

// The face of an object that needs a T supplied once it exists.
template <class T> class TIConnect
{
public:
    virtual void Connect(T& object) = 0;
    virtual ~TIConnect() = default;
};

// A connection point holding a pointer to a T (not owned). Connect raises the
// connecting event, stores the pointer, then raises the connected event.
template <class T> class TConnectablePointer : public virtual TIConnect<T>
{
public:
    TConnectablePointer() = default;
    TConnectablePointer(const TConnectablePointer&) = delete;
    TConnectablePointer& operator=(const TConnectablePointer&) = delete;

    void Connect(T& object) override
    {
        m_connectingEvent.Notify();
        m_pointer = &object;
        m_connectedEvent.Notify();
    }

    // The connected object, null before the first Connect.
    T* GetPointer() const { return m_pointer; }
    // Raised before the connection changes.
    IEventProvider& GetConnectingEvent() { return m_connectingEvent; }
    // Raised after the connection changed.
    IEventProvider& GetConnectedEvent() { return m_connectedEvent; }

private:
    T* m_pointer = nullptr;
    CEventProvider m_connectingEvent;
    CEventProvider m_connectedEvent;
};

} // namespace Zarvo::Core
