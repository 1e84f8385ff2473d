#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Lock.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/DataModel/CaptureObjectProxy.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/MTProxySupport.h"
#include "Zarvo/System/CriticalSection.h"
#include "Zarvo/System/ThreadInvoker.h"

#include <atomic>
#include <memory>

namespace Zarvo
{
namespace DataModel
{

// Shows a function-valued object (a curve, a surface) that lives on one
// thread, the source's, to users on another, the target thread. Each change
// of the source is cloned on the source's thread into a pending copy; the
// first change of a burst posts one update to the target thread, which makes
// the latest pending copy current and raises value-changed. The target
// thread only exchanges pointers. The gesture state crosses as with the
// value proxies (CaptureValueMTProxy.h), and so do the threads' duties.
//
// Function is Math::IFunction or Math::IBinaryFunction.
template <class ConstObject, class Info, class Function>
class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<ConstObject>
{
public:
    TConstObjectMTProxy(ConstObject* source, System::IThreadInvoker* targetInvoker,
                        System::IThreadInvoker* sourceInvoker)
        : m_pTargetInvoker(targetInvoker), m_pSourceInvoker(sourceInvoker), m_pSource(source),
          m_updateCommand(&TConstObjectMTProxy::UpdateValue, this),
          m_captureCommand(&TConstObjectMTProxy::PublishCaptureState, this),
          m_pLifetime(std::make_shared<CProxyLifetime>())
    {
        m_pSourceInvoker->InvokeSync(new Command(&TConstObjectMTProxy::ConnectSource, this), true);
        if (m_bPublishedCapturing)
            m_captureStartedEvent.Notify();
    }

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    ~TConstObjectMTProxy() override
    {
        // Updates still queued on this thread find the proxy gone.
        m_pLifetime->End();
        m_pSourceInvoker->InvokeSync(new Command(&TConstObjectMTProxy::DisconnectSource, this), true);
        delete m_pCurrentCopy;
        Core::CAutoLock lock(m_lock);
        delete m_pPendingCopy;
        m_pPendingCopy = nullptr;
    }

    // The current copy, valid until the next update or write.
    const Function& GetValue() const override { return *m_pCurrentCopy; }
    // The source's description, read on the calling thread.
    const IConstObjectInfo& GetObjectInfo() const override { return m_pSource->GetInfo(); }
    const Info& GetInfo() const override { return m_pSource->GetInfo(); }
    Core::IEventProvider& GetCaptureStartedEvent() override { return m_captureStartedEvent; }
    Core::IEventProvider& GetCaptureEndedEvent() override { return m_captureEndedEvent; }
    bool IsCapturing() const override { return m_bPublishedCapturing; }

    // Makes the pending copy current, if there is one, and raises
    // value-changed.
    void UpdateValue() override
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
        m_valueChangedEvent.Notify();
    }

    void PublishCaptureState()
    {
        PublishNotedCapture(m_bPublishedCapturing, m_bNotedCapturing, m_captureStartedEvent,
                            m_captureEndedEvent, m_pLifetime);
    }

    TConstObjectMTProxy(const TConstObjectMTProxy&) = delete;
    TConstObjectMTProxy& operator=(const TConstObjectMTProxy&) = delete;

protected:
    using Command = Core::TCommand<TConstObjectMTProxy>;

    // On the source's thread.
    void ConnectSource()
    {
        m_pCaptureStartedListener = new Command(&TConstObjectMTProxy::OnSourceCaptureStarted, this);
        m_pSource->GetCaptureStartedEvent().AddListener(m_pCaptureStartedListener);
        m_pCaptureEndedListener = new Command(&TConstObjectMTProxy::OnSourceCaptureEnded, this);
        m_pSource->GetCaptureEndedEvent().AddListener(m_pCaptureEndedListener);
        m_pValueListener = new Command(&TConstObjectMTProxy::OnSourceValueChanged, this);
        m_pSource->GetValueChangedEvent().AddListener(m_pValueListener);

        m_pCurrentCopy = m_pSource->GetValue().Clone();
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

    // On the source's thread: replaces the pending copy; only the first
    // change after an update posts, the update takes the latest copy.
    void OnSourceValueChanged()
    {
        Function* copy = m_pSource->GetValue().Clone();
        Function* replaced;
        {
            Core::CAutoLock lock(m_lock);
            replaced = m_pPendingCopy;
            m_pPendingCopy = copy;
        }
        if (replaced != nullptr)
        {
            delete replaced;
            return;
        }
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
    System::CCriticalSection m_lock;
    Function* m_pCurrentCopy = nullptr;
    Function* m_pPendingCopy = nullptr;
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

// The writable function proxy. SetValue makes a copy of the new function
// current at once and waits until the source's thread has written it into
// the source; value-changed follows when the update that the source's change
// posts has published the source's own copy. StartCapture and StopCapture
// behave as those of the writable value proxy.
template <class Object, class ConstObject, class Info, class Function>
class TObjectMTProxy : public virtual TICaptureObjectProxy<ConstObject, Object>,
                       public TConstObjectMTProxy<ConstObject, Info, Function>
{
    using Base = TConstObjectMTProxy<ConstObject, Info, Function>;

public:
    TObjectMTProxy(Object* source, System::IThreadInvoker* targetInvoker,
                   System::IThreadInvoker* sourceInvoker)
        : Base(source, targetInvoker, sourceInvoker), m_pWritableSource(source)
    {
    }

    ~TObjectMTProxy() override = default;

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

    void SetValue(const Function& function) override
    {
        // The argument may be this proxy's own current copy: the former copy
        // is kept until the source has taken the argument.
        Function* former = this->m_pCurrentCopy;
        this->m_pCurrentCopy = function.Clone();
        this->m_pSourceInvoker->InvokeSync(
            new Core::TArgCommandWrapper<Core::TArgCommand<Core::TIValue<const Function&>, const Function&>>(
                &Core::TIValue<const Function&>::SetValue, m_pWritableSource, function),
            true);
        delete former;
    }

private:
    Object* m_pWritableSource;
};

} // namespace DataModel
} // namespace Zarvo
