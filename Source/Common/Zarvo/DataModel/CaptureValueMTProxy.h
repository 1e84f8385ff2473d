#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/DataModel/CaptureObjectProxy.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/MTProxySupport.h"
#include "Zarvo/System/ThreadInvoker.h"

#include <atomic>
#include <memory>

namespace Zarvo
{
namespace DataModel
{

// Shows a plain value (a float, a string) that lives on one thread, the
// source's, to users on another, the target thread. The proxy keeps the
// published copy of the value and of the gesture state that its users read;
// listeners on the source's thread note each change and post an update to
// the target thread, where the proxy publishes it and raises its own events.
// Source-side code never waits for the target thread.
//
// The constructor, the destructor, every read and the events belong to the
// target thread; the constructor and the destructor wait while the source's
// thread connects and disconnects the listeners. The source, both invokers
// and both threads must outlive the proxy. Holder stores one value (see
// Objects/ValueHolders.h) and decides how values compare.
template <class ConstObject, class Info, class T, class Holder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<ConstObject>
{
public:
    TConstCaptureValueMTProxy(ConstObject* source, System::IThreadInvoker* targetInvoker,
                              System::IThreadInvoker* sourceInvoker)
        : m_pTargetInvoker(targetInvoker), m_pSourceInvoker(sourceInvoker), m_pSource(source),
          m_updateCommand(&IProxyValueUpdate::UpdateValue, this),
          m_captureCommand(&TConstCaptureValueMTProxy::PublishCaptureState, this),
          m_pLifetime(std::make_shared<CProxyLifetime>())
    {
        m_pSourceInvoker->InvokeSync(
            new Core::TCommand<TConstCaptureValueMTProxy>(&TConstCaptureValueMTProxy::ConnectSource, this),
            true);
        if (m_bPublishedCapturing)
            m_captureStartedEvent.Notify();
    }

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    ~TConstCaptureValueMTProxy() override
    {
        // Updates still queued on this thread find the proxy gone.
        m_pLifetime->End();
        m_pSourceInvoker->InvokeSync(
            new Core::TCommand<TConstCaptureValueMTProxy>(&TConstCaptureValueMTProxy::DisconnectSource, this),
            true);
    }

    // The published value: a float, or the characters of the published
    // string, valid until the next update or write.
    T GetValue() const override { return m_published.Get(); }
    // The source's description, read on the calling thread.
    const IConstObjectInfo& GetObjectInfo() const override { return m_pSource->GetInfo(); }
    const Info& GetInfo() const override { return m_pSource->GetInfo(); }
    Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStartedEvent; }
    Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEndedEvent; }
    bool IsCapturing() const override { return m_bPublishedCapturing; }

    // Publishes the latest value noted on the source's thread when it
    // differs from the published one, and raises value-changed; again while
    // the source moved meanwhile, so that the published value ends equal to
    // the source's.
    void UpdateValue() override
    {
        const std::shared_ptr<CProxyLifetime> lifetime = m_pLifetime;
        while (m_latest.PublishTo(m_published))
        {
            m_valueChangedEvent.Notify();
            if (!lifetime->IsAlive())
                return;
        }
    }

    // Publishes the gesture state noted on the source's thread when it
    // differs from the published one, with the matching event.
    void PublishCaptureState()
    {
        PublishNotedCapture(m_bPublishedCapturing, m_bNotedCapturing, m_captureStartedEvent,
                            m_captureEndedEvent, m_pLifetime);
    }

    TConstCaptureValueMTProxy(const TConstCaptureValueMTProxy&) = delete;
    TConstCaptureValueMTProxy& operator=(const TConstCaptureValueMTProxy&) = delete;

protected:
    using Command = Core::TCommand<TConstCaptureValueMTProxy>;

    // On the source's thread.
    void ConnectSource()
    {
        m_pCaptureStartedListener = new Command(&TConstCaptureValueMTProxy::OnSourceCaptureStarted, this);
        m_pSource->GetCaptureStartedEvent().AddListener(m_pCaptureStartedListener);
        m_pCaptureEndedListener = new Command(&TConstCaptureValueMTProxy::OnSourceCaptureEnded, this);
        m_pSource->GetCaptureEndedEvent().AddListener(m_pCaptureEndedListener);
        m_pValueListener = new Command(&TConstCaptureValueMTProxy::OnSourceValueChanged, this);
        m_pSource->GetValueChangedEvent().AddListener(m_pValueListener);

        const T value = m_pSource->GetValue();
        m_published.Set(value);
        m_latest.Set(value);
        const bool capturing = m_pSource->IsCapturing();
        m_bPublishedCapturing = capturing;
        m_bNotedCapturing = capturing;
    }

    // On the source's thread.
    void DisconnectSource()
    {
        m_pSource->GetCaptureStartedEvent().RemoveListener(m_pCaptureStartedListener, true);
        m_pSource->GetCaptureEndedEvent().RemoveListener(m_pCaptureEndedListener, true);
        m_pSource->GetValueChangedEvent().RemoveListener(m_pValueListener, true);
    }

    // On the source's thread: note the change, post when it needs publishing.
    void OnSourceValueChanged()
    {
        if (m_latest.StoreAndCompare(m_pSource->GetValue(), m_published))
            PostWhileAlive(*m_pTargetInvoker, m_pLifetime, m_updateCommand);
    }

    void OnSourceCaptureStarted()
    {
        m_bNotedCapturing = true;
        if (!m_bPublishedCapturing)
            PostWhileAlive(*m_pTargetInvoker, m_pLifetime, m_captureCommand);
    }

    void OnSourceCaptureEnded()
    {
        m_bNotedCapturing = false;
        if (m_bPublishedCapturing)
            PostWhileAlive(*m_pTargetInvoker, m_pLifetime, m_captureCommand);
    }

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    System::IThreadInvoker* m_pTargetInvoker;
    System::IThreadInvoker* m_pSourceInvoker;
    Holder m_published;
    Holder m_latest;
    std::atomic<bool> m_bPublishedCapturing{false};
    std::atomic<bool> m_bNotedCapturing{false};
    ConstObject* m_pSource;
    Core::ICommand* m_pValueListener = nullptr;
    Core::ICommand* m_pCaptureStartedListener = nullptr;
    Core::ICommand* m_pCaptureEndedListener = nullptr;
    Core::TCommand<IProxyValueUpdate> m_updateCommand;
    Command m_captureCommand;
    // Shared with the posted commands, which outlive the proxy in the queue.
    std::shared_ptr<CProxyLifetime> m_pLifetime;
};

// The writable value proxy. SetValue, StartCapture and StopCapture run on
// the target thread, publish at once, and wait until the source's thread has
// carried the write out on the source.
template <class Object, class ConstObject, class Info, class T, class Holder>
class TCaptureValueMTProxy : public virtual TICaptureObjectProxy<ConstObject, Object>,
                             public TConstCaptureValueMTProxy<ConstObject, Info, T, Holder>
{
    using Base = TConstCaptureValueMTProxy<ConstObject, Info, T, Holder>;

public:
    TCaptureValueMTProxy(Object* source, System::IThreadInvoker* targetInvoker,
                         System::IThreadInvoker* sourceInvoker)
        : Base(source, targetInvoker, sourceInvoker), m_pWritableSource(source)
    {
    }

    ~TCaptureValueMTProxy() override = default;

    // Raises capture-started when no gesture was published; the source is
    // asked in any case.
    void StartCapture() override
    {
        const bool wasCapturing = this->m_bPublishedCapturing.exchange(true);
        this->m_pSourceInvoker->InvokeSync(
            new Core::TCommand<Core::ICapture>(&Core::ICapture::StartCapture, m_pWritableSource), true);
        if (!wasCapturing)
            this->m_captureStartedEvent.Notify();
    }

    void StopCapture() override
    {
        const bool wasCapturing = this->m_bPublishedCapturing.exchange(false);
        this->m_pSourceInvoker->InvokeSync(
            new Core::TCommand<Core::ICapture>(&Core::ICapture::StopCapture, m_pWritableSource), true);
        if (wasCapturing)
            this->m_captureEndedEvent.Notify();
    }

    // Publishes a value that differs from the published one before the write,
    // so that the source's own change event posts nothing; the write reaches
    // the source in any case. A value that the source keeps otherwise (after
    // clamping) is published later by the update that its change posts.
    void SetValue(T value) override
    {
        const bool differs = this->m_published.Differs(value);
        if (differs)
            this->m_published.Set(value);
        // The argument stays valid: the call waits until the source has it.
        this->m_pSourceInvoker->InvokeSync(
            new Core::TArgCommandWrapper<Core::TArgCommand<Core::TIValue<T>, T>>(&Core::TIValue<T>::SetValue,
                                                                                 m_pWritableSource, value),
            true);
        if (differs)
            this->m_valueChangedEvent.Notify();
    }

private:
    Object* m_pWritableSource;
};

} // namespace DataModel
} // namespace Zarvo
