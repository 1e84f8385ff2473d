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

// Shows an object that lives on one thread, the source's, to users on
// another, the target thread. Listeners on the source's thread note each
// change and post an update to the target thread, where the proxy publishes
// it and raises its own events; the gesture state crosses the same way.
// Source-side code never waits for the target thread.
//
// Published keeps what users read and decides how a change crosses (see
// CaptureValueMTProxy.h for plain values, ObjectMTProxy.h for functions):
//   Value               the type that GetValue answers;
//   Connect(source)     takes the source's value, on the source's thread;
//   Get()               the published value, on the target thread;
//   Note(source)        notes a change on the source's thread; answers
//                       whether an update must be posted;
//   Publish(event, lifetime)
//                       publishes on the target thread, raising the event;
//   Write(value, write) publishes a value written through the proxy around
//                       `write`, which hands it to the source; answers
//                       whether value-changed is to be raised.
//
// The constructor, the destructor, every read and the events belong to the
// target thread; the constructor and the destructor wait while the source's
// thread connects and disconnects the listeners. The source, both invokers
// and both threads must outlive the proxy.
template <class ConstObject, class Info, class Published>
class TConstCaptureMTProxy : public virtual TIConstCaptureObjectProxy<ConstObject>
{
public:
    using Value = typename Published::Value;

    TConstCaptureMTProxy(ConstObject* source, System::IThreadInvoker* targetInvoker,
                         System::IThreadInvoker* sourceInvoker)
        : m_pTargetInvoker(targetInvoker), m_pSourceInvoker(sourceInvoker), m_pSource(source),
          m_updateCommand(&TConstCaptureMTProxy::UpdateValue, this),
          m_captureCommand(&TConstCaptureMTProxy::PublishCaptureState, this),
          m_pLifetime(std::make_shared<CProxyLifetime>())
    {
        m_pSourceInvoker->InvokeSync(new Command(&TConstCaptureMTProxy::ConnectSource, this), true);
        if (m_bPublishedCapturing)
            m_captureStartedEvent.Notify();
    }

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    ~TConstCaptureMTProxy() override
    {
        // Updates still queued on this thread find the proxy gone.
        m_pLifetime->End();
        m_pSourceInvoker->InvokeSync(new Command(&TConstCaptureMTProxy::DisconnectSource, this), true);
    }

    // The published value, valid until the next update or write.
    Value GetValue() const override { return m_published.Get(); }
    // The source's description, read on the calling thread.
    const IConstObjectInfo& GetObjectInfo() const override { return m_pSource->GetInfo(); }
    const Info& GetInfo() const override { return m_pSource->GetInfo(); }
    Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStartedEvent; }
    Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEndedEvent; }
    bool IsCapturing() const override { return m_bPublishedCapturing; }

    // Publishes what the source's thread noted, with value-changed.
    void UpdateValue() override { m_published.Publish(m_valueChangedEvent, m_pLifetime); }

    // Publishes the gesture state noted on the source's thread when it
    // differs from the published one, with the matching event.
    void PublishCaptureState()
    {
        PublishNotedCapture(m_bPublishedCapturing, m_bNotedCapturing, m_captureStartedEvent,
                            m_captureEndedEvent, m_pLifetime);
    }

    TConstCaptureMTProxy(const TConstCaptureMTProxy&) = delete;
    TConstCaptureMTProxy& operator=(const TConstCaptureMTProxy&) = delete;

protected:
    using Command = Core::TCommand<TConstCaptureMTProxy>;

    // On the source's thread.
    void ConnectSource()
    {
        m_pCaptureStartedListener = new Command(&TConstCaptureMTProxy::OnSourceCaptureStarted, this);
        m_pSource->GetCaptureStartedEvent().AddListener(m_pCaptureStartedListener);
        m_pCaptureEndedListener = new Command(&TConstCaptureMTProxy::OnSourceCaptureEnded, this);
        m_pSource->GetCaptureEndedEvent().AddListener(m_pCaptureEndedListener);
        m_pValueListener = new Command(&TConstCaptureMTProxy::OnSourceValueChanged, this);
        m_pSource->GetValueChangedEvent().AddListener(m_pValueListener);

        m_published.Connect(*m_pSource);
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
        if (m_published.Note(*m_pSource))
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
    Published m_published;
    std::atomic<bool> m_bPublishedCapturing{false};
    std::atomic<bool> m_bNotedCapturing{false};
    ConstObject* m_pSource;
    Core::ICommand* m_pValueListener = nullptr;
    Core::ICommand* m_pCaptureStartedListener = nullptr;
    Core::ICommand* m_pCaptureEndedListener = nullptr;
    Command m_updateCommand;
    Command m_captureCommand;
    // Shared with the posted commands, which outlive the proxy in the queue.
    std::shared_ptr<CProxyLifetime> m_pLifetime;
};

// The writable proxy. SetValue, StartCapture and StopCapture run on the
// target thread and wait until the source's thread has carried the call out
// on the source. StartCapture and StopCapture publish the gesture at once.
template <class Object, class ConstObject, class Info, class Published>
class TCaptureMTProxy : public virtual TICaptureObjectProxy<ConstObject, Object>,
                        public TConstCaptureMTProxy<ConstObject, Info, Published>
{
    using Base = TConstCaptureMTProxy<ConstObject, Info, Published>;

public:
    using Value = typename Base::Value;

    TCaptureMTProxy(Object* source, System::IThreadInvoker* targetInvoker,
                    System::IThreadInvoker* sourceInvoker)
        : Base(source, targetInvoker, sourceInvoker), m_pWritableSource(source)
    {
    }

    ~TCaptureMTProxy() override = default;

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

    void SetValue(Value value) override
    {
        const bool changed = this->m_published.Write(
            value,
            [this, &value]
            {
                // The argument stays valid: the call waits until the source
                // has it.
                this->m_pSourceInvoker->InvokeSync(
                    new Core::TArgCommandWrapper<Core::TArgCommand<Core::TIValue<Value>, Value>>(
                        &Core::TIValue<Value>::SetValue, m_pWritableSource, value),
                    true);
            });
        if (changed)
            this->m_valueChangedEvent.Notify();
    }

private:
    Object* m_pWritableSource;
};

} // namespace DataModel
} // namespace Zarvo
