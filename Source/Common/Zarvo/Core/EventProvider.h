#pragma once

#include "Zarvo/Core/Command.h"

#include <list>

namespace Zarvo::Core
{

// An event source: listeners are called synchronously, in registration order,
// each time the event is raised. Listeners are not owned.
class IEventProvider
{
public:
    // Appends a registration; a listener added twice is called twice per raise.
    virtual void AddListener(ICommand* listener) = 0;
    // Appends a registration of another event source's raise face.
    virtual void AddListener(INotify* listener) = 0;
    // Removes every registration of the listener; when destroy is true, then
    // deletes it and nulls the caller's pointer. A null listener does nothing.
    virtual void RemoveListener(ICommand*& listener, bool destroy) = 0;
    // Removes every registration of the listener without deleting it.
    virtual void RemoveListener(ICommand* listener) = 0;
    // Removes every registration of a raise face added with AddListener(INotify*).
    virtual void RemoveListener(INotify* listener) = 0;
    virtual ~IEventProvider() = default;
};

// An event source whose listeners take one argument.
template <class A> class TIArgEventProvider
{
public:
    virtual void AddListener(TIArgCommand<A>* listener) = 0;
    virtual void AddListener(TIArgNotify<A>* listener) = 0;
    virtual void RemoveListener(TIArgCommand<A>*& listener, bool destroy) = 0;
    virtual void RemoveListener(TIArgCommand<A>* listener) = 0;
    virtual void RemoveListener(TIArgNotify<A>* listener) = 0;
    virtual ~TIArgEventProvider() = default;
};

namespace Detail
{

// The registrations of an event provider and the raise that walks them.
//
// A raise neither copies the list nor allocates. Registrations appended while
// a raise runs are reached by it. A registration removed while a raise runs is
// only marked, so that no running raise loses its place; marked registrations
// are erased when the outermost raise ends. Each registration is busy while
// its call runs, and a nested raise skips busy registrations, so a listener is
// never re-entered through the same registration. The list may be destroyed by
// one of its listeners: the running raises notice it and stop.
template <class TCommandI, class TNotifyI> class TListenerList
{
public:
    struct CItem
    {
        TCommandI* command; // exactly one of command and notify is set
        TNotifyI* notify;
        bool busy;
        bool removed;
    };

    TListenerList() = default;
    ~TListenerList()
    {
        for (CRaiseFrame* frame = m_raising; frame != nullptr; frame = frame->outer)
            frame->listDestroyed = true;
    }

    TListenerList(const TListenerList&) = delete;
    TListenerList& operator=(const TListenerList&) = delete;

    void Add(TCommandI* listener)
    {
        if (listener != nullptr)
            m_items.push_back(CItem{listener, nullptr, false, false});
    }

    void Add(TNotifyI* listener)
    {
        if (listener != nullptr)
            m_items.push_back(CItem{nullptr, listener, false, false});
    }

    void Remove(TCommandI* listener)
    {
        if (listener != nullptr)
            RemoveIf([listener](const CItem& item) { return item.command == listener; });
    }

    void Remove(TNotifyI* listener)
    {
        if (listener != nullptr)
            RemoveIf([listener](const CItem& item) { return item.notify == listener; });
    }

    // Calls call(item) for every registration that is neither busy nor removed
    // when the walk reaches it.
    template <class Call> void Raise(const Call& call)
    {
        CRaiseFrame frame{m_raising, false};
        m_raising = &frame;
        CRaiseEnd raiseEnd{*this, frame};
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
        {
            CItem& item = *it;
            if (item.busy || item.removed)
                continue;
            item.busy = true;
            CCallEnd callEnd{item, frame};
            call(item);
            if (frame.listDestroyed)
                return;
        }
    }

private:
    // One running raise; raises nest on the stack of the raising thread.
    struct CRaiseFrame
    {
        CRaiseFrame* outer;
        bool listDestroyed;
    };

    // Ends a raise, also when a listener throws.
    struct CRaiseEnd
    {
        TListenerList& list;
        CRaiseFrame& frame;
        ~CRaiseEnd()
        {
            if (frame.listDestroyed)
                return;
            list.m_raising = frame.outer;
            if (list.m_raising == nullptr && list.m_purgePending)
                list.Purge();
        }
    };

    // Ends one listener's call, also when it throws.
    struct CCallEnd
    {
        CItem& item;
        CRaiseFrame& frame;
        ~CCallEnd()
        {
            if (!frame.listDestroyed)
                item.busy = false;
        }
    };

    template <class Predicate> void RemoveIf(const Predicate& matches)
    {
        for (auto it = m_items.begin(); it != m_items.end();)
        {
            if (it->removed || !matches(*it))
            {
                ++it;
            }
            else if (m_raising != nullptr)
            {
                it->removed = true;
                m_purgePending = true;
                ++it;
            }
            else
            {
                it = m_items.erase(it);
            }
        }
    }

    void Purge()
    {
        m_items.remove_if([](const CItem& item) { return item.removed; });
        m_purgePending = false;
    }

    std::list<CItem> m_items;
    CRaiseFrame* m_raising = nullptr;
    bool m_purgePending = false;
};

} // namespace Detail

// The plain event provider: no lock, used by one thread or under its owner's
// lock. Its INotify face raises the event, so it can listen to another provider.
// A listener may add, remove, raise again, or destroy the provider.
class CEventProvider : public virtual IEventProvider, public virtual INotify
{
public:
    using CItem = Detail::TListenerList<ICommand, INotify>::CItem;

    CEventProvider() = default;
    ~CEventProvider() override = default;

    void AddListener(ICommand* listener) override;
    void AddListener(INotify* listener) override;
    void RemoveListener(ICommand*& listener, bool destroy) override;
    void RemoveListener(ICommand* listener) override;
    void RemoveListener(INotify* listener) override;

    // Raises the event.
    void Notify() override;

private:
    Detail::TListenerList<ICommand, INotify> m_listeners;
};

// The plain event provider whose listeners take one argument; it follows the
// rules of CEventProvider and passes the raise's argument to every listener.
template <class A>
class TArgEventProvider : public virtual TIArgEventProvider<A>, public virtual TIArgNotify<A>
{
public:
    using CItem = typename Detail::TListenerList<TIArgCommand<A>, TIArgNotify<A>>::CItem;

    TArgEventProvider() = default;
    ~TArgEventProvider() override = default;

    void AddListener(TIArgCommand<A>* listener) override { m_listeners.Add(listener); }
    void AddListener(TIArgNotify<A>* listener) override { m_listeners.Add(listener); }

    void RemoveListener(TIArgCommand<A>*& listener, bool destroy) override
    {
        if (listener == nullptr)
            return;
        m_listeners.Remove(listener);
        if (destroy)
        {
            delete listener;
            listener = nullptr;
        }
    }

    void RemoveListener(TIArgCommand<A>* listener) override { m_listeners.Remove(listener); }
    void RemoveListener(TIArgNotify<A>* listener) override { m_listeners.Remove(listener); }

    void Notify(A argument) override
    {
        m_listeners.Raise(
            [&argument](CItem& item)
            {
                if (item.command != nullptr)
                    item.command->Execute(static_cast<A>(argument));
                else
                    item.notify->Notify(static_cast<A>(argument));
            });
    }

private:
    Detail::TListenerList<TIArgCommand<A>, TIArgNotify<A>> m_listeners;
};

} // namespace Zarvo::Core
