#pragma once

#include "Zarvo/DataModel/CaptureMTProxy.h"
#include "Zarvo/DataModel/MTProxySupport.h"

#include <memory>

namespace Zarvo
{
namespace DataModel
{

// What a thread-crossing proxy of a plain value (a float, a string) keeps:
// the published copy of the value that its users read, and the latest value
// noted on the source's thread. Holder stores one value (see
// Objects/ValueHolders.h) and decides how values compare.
template <class T, class Holder> class TPublishedValue
{
public:
    using Value = T;

    template <class Source> void Connect(Source& source)
    {
        const T value = source.GetValue();
        m_published.Set(value);
        m_latest.Set(value);
    }

    // A float, or the characters of the published string, valid until the
    // next update or write.
    T Get() const { return m_published.Get(); }

    // Posts only when the noted value differs from the published one.
    template <class Source> bool Note(Source& source)
    {
        return m_latest.StoreAndCompare(source.GetValue(), m_published);
    }

    // Publishes the latest value when it differs from the published one, and
    // raises value-changed; again while the source moved meanwhile, so that
    // the published value ends equal to the source's.
    void Publish(Core::CEventProvider& changedEvent, const std::shared_ptr<CProxyLifetime>& lifetime)
    {
        const std::shared_ptr<CProxyLifetime> alive = lifetime;
        while (m_latest.PublishTo(m_published))
        {
            changedEvent.Notify();
            if (!alive->IsAlive())
                return;
        }
    }

    // Publishes a value that differs from the published one before the
    // write, so that the source's own change event posts nothing; the write
    // reaches the source in any case. A value that the source keeps
    // otherwise (after clamping) is published later by the update that its
    // change posts. Value-changed follows at once when the value differed.
    template <class HandOver> bool Write(T value, const HandOver& write)
    {
        const bool differs = m_published.Differs(value);
        if (differs)
            m_published.Set(value);
        write();
        return differs;
    }

private:
    Holder m_published;
    Holder m_latest;
};

// The proxies of plain values (see TConstCaptureMTProxy and
// TCaptureMTProxy).
template <class ConstObject, class Info, class T, class Holder>
using TConstCaptureValueMTProxy = TConstCaptureMTProxy<ConstObject, Info, TPublishedValue<T, Holder>>;

template <class Object, class ConstObject, class Info, class T, class Holder>
using TCaptureValueMTProxy = TCaptureMTProxy<Object, ConstObject, Info, TPublishedValue<T, Holder>>;

} // namespace DataModel
} // namespace Zarvo
