#pragma once

#include "Zarvo/Core/Lock.h"
#include "Zarvo/DataModel/CaptureMTProxy.h"
#include "Zarvo/DataModel/MTProxySupport.h"
#include "Zarvo/System/CriticalSection.h"

#include <memory>

namespace Zarvo
{
namespace DataModel
{

// What a thread-crossing proxy of a function-valued object (a curve, a
// surface) keeps. Each change of the source is cloned on the source's
// thread into a pending copy; the first change of a burst posts one update
// to the target thread, which makes the latest pending copy current. The
// target thread only exchanges pointers.
//
// Function is Math::IFunction or Math::IBinaryFunction.
template <class Function> class TPublishedFunction
{
public:
    using Value = const Function&;

    TPublishedFunction() = default;
    TPublishedFunction(const TPublishedFunction&) = delete;
    TPublishedFunction& operator=(const TPublishedFunction&) = delete;

    ~TPublishedFunction()
    {
        delete m_pCurrentCopy;
        Core::CAutoLock lock(m_lock);
        delete m_pPendingCopy;
        m_pPendingCopy = nullptr;
    }

    template <class Source> void Connect(Source& source) { m_pCurrentCopy = source.GetValue().Clone(); }

    // The current copy, valid until the next update or write.
    const Function& Get() const { return *m_pCurrentCopy; }

    // Replaces the pending copy; only the first change after an update
    // posts, the update takes the latest copy.
    template <class Source> bool Note(Source& source)
    {
        Function* copy = source.GetValue().Clone();
        Function* replaced;
        {
            Core::CAutoLock lock(m_lock);
            replaced = m_pPendingCopy;
            m_pPendingCopy = copy;
        }
        if (replaced != nullptr)
        {
            delete replaced;
            return false;
        }
        return true;
    }

    // Makes the pending copy current, if there is one, and raises
    // value-changed.
    void Publish(Core::CEventProvider& changedEvent, const std::shared_ptr<CProxyLifetime>&)
    {
        Function* pending;
        {
            Core::CAutoLock lock(m_lock);
            pending = m_pPendingCopy;
            m_pPendingCopy = nullptr;
        }
        if (pending == nullptr)
            return;
        Function* former = m_pCurrentCopy;
        m_pCurrentCopy = pending;
        delete former;
        changedEvent.Notify();
    }

    // Makes a copy of the new function current at once; value-changed
    // follows only when the update that the source's change posts has
    // published the source's own copy. The argument may be the current copy
    // itself: the former copy is kept until the source has taken it.
    template <class HandOver> bool Write(const Function& function, const HandOver& write)
    {
        Function* former = m_pCurrentCopy;
        m_pCurrentCopy = function.Clone();
        write();
        delete former;
        return false;
    }

private:
    System::CCriticalSection m_lock;
    Function* m_pCurrentCopy = nullptr;
    Function* m_pPendingCopy = nullptr;
};

// The proxies of function-valued objects (see TConstCaptureMTProxy and
// TCaptureMTProxy).
template <class ConstObject, class Info, class Function>
using TConstObjectMTProxy = TConstCaptureMTProxy<ConstObject, Info, TPublishedFunction<Function>>;

template <class Object, class ConstObject, class Info, class Function>
using TObjectMTProxy = TCaptureMTProxy<Object, ConstObject, Info, TPublishedFunction<Function>>;

} // namespace DataModel
} // namespace Zarvo
