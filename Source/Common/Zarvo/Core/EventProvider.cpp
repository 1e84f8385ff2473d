#include "Zarvo/Core/EventProvider.h"

namespace Zarvo::Core
{

void CEventProvider::AddListener(ICommand* listener)
{
    m_listeners.Add(listener);
}

void CEventProvider::AddListener(INotify* listener)
{
    m_listeners.Add(listener);
}

void CEventProvider::RemoveListener(ICommand*& listener, bool destroy)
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

void CEventProvider::RemoveListener(ICommand* listener)
{
    m_listeners.Remove(listener);
}

void CEventProvider::RemoveListener(INotify* listener)
{
    m_listeners.Remove(listener);
}

void CEventProvider::Notify()
{
    m_listeners.Raise(
        [](CItem& item)
        {
            if (item.command != nullptr)
                item.command->Execute();
            else
                item.notify->Notify();
        });
}

} // namespace Zarvo::Core
