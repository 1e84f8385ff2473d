#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/DisconnectAndPause.h"

namespace Zarvo
{
namespace DataModel
{

// Keeps one data-model object (the destination) following another (the
// source): a change of the source's value makes the link transfer it with
// Update, and the source's edit gestures are started and ended on the
// destination. From is a TIConstCaptureObject, To a TICaptureObject; the
// link owns neither and stays registered on the source until it is
// disconnected or destroyed.
//
// A link is enabled or not and, independently, paused or not; it moves
// values and gestures only while enabled and not paused. It is created
// disabled. With modify-only set it writes only because the source really
// changed: nothing at binding, switch-on, resume or from a mode setter.
//
// A gesture that the link started on the destination is ended before the
// link lets the destination go (SetDestination, Disconnect, destruction),
// also while paused, so that the host never keeps a begin-edit without its
// end-edit.
//
// One thread: the link, its source and its destination are used by the
// thread that changes the source.
template <class From, class To>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

    ~TBaseCaptureObjectLink() override
    {
        EndForwardedGesture();
        SetSource(nullptr);
        Activate(false);
    }

    bool IsEnabled() const override { return m_bEnabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }

    // Switches the link on or off; raises enable-changed on a change only.
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_bEnabled)
            return;
        Activate(enabled);
        m_enableChangedEvent.Notify();
    }

    // Pausing only freezes the link: a gesture already forwarded stays open.
    // Resuming an enabled link switches it off and on again, which brings the
    // destination up to date without an enable-changed event.
    void SetPaused(bool paused) override
    {
        if (paused == m_bPaused)
            return;
        m_bPaused = paused;
        if (!paused && m_bEnabled)
        {
            Activate(false);
            Activate(true);
        }
    }

    // Lets go of both ends, the destination first.
    void Disconnect() override
    {
        SetDestination(nullptr);
        SetSource(nullptr);
    }

    // Rebinds the source (may be null). An enabled link is switched off and on
    // around the change, raising enable-changed twice: the new source's
    // running gesture is forwarded and, unless modify-only, its value pushed.
    void SetSource(From* source)
    {
        const bool wasEnabled = m_bEnabled;
        SetEnabled(false);
        if (m_pSource != nullptr)
        {
            m_pSource->GetValueChangedEvent().RemoveListener(&m_valueChangedCommand);
            m_pSource->GetCaptureStartedEvent().RemoveListener(&m_captureStartedCommand);
            m_pSource->GetCaptureEndedEvent().RemoveListener(&m_captureEndedCommand);
        }
        m_pSource = source;
        if (source != nullptr)
        {
            source->GetValueChangedEvent().AddListener(&m_valueChangedCommand);
            source->GetCaptureStartedEvent().AddListener(&m_captureStartedCommand);
            source->GetCaptureEndedEvent().AddListener(&m_captureEndedCommand);
        }
        OnSourceChanged();
        SetEnabled(wasEnabled);
    }

    // Rebinds the destination (may be null). A gesture forwarded to the
    // previous destination is ended there first. Unless modify-only, the new
    // destination receives the source's value at once when the link is
    // active.
    void SetDestination(To* destination)
    {
        if (destination != m_pDestination)
            EndForwardedGesture();
        m_pDestination = destination;
        OnDestinationChanged();
        if (!m_bModifyOnly && destination != nullptr)
            OnSourceValueChanged();
    }

    // Stores the flag and nothing else.
    void SetModifyOnly(bool modifyOnly) { m_bModifyOnly = modifyOnly; }

    // The internal switch behind SetEnabled, SetPaused and SetSource; raises
    // nothing. Without a source it only stores the flag.
    void Activate(bool on)
    {
        if (m_pSource == nullptr)
        {
            m_bEnabled = on;
            return;
        }
        if (on)
        {
            if (m_bEnabled)
                return;
            m_bEnabled = true;
            if (m_pSource->IsCapturing())
                OnSourceCaptureStarted();
            OnActivate();
            if (!m_bModifyOnly)
                OnSourceValueChanged();
        }
        else
        {
            // Ends the forwarded gesture while the link still counts as on.
            if (m_bGestureForwarded)
                OnSourceCaptureEnded();
            m_bEnabled = false;
            OnDeactivate();
        }
    }

protected:
    TBaseCaptureObjectLink(From* source, To* destination)
        : m_valueChangedCommand(&TBaseCaptureObjectLink::OnSourceValueChanged, this),
          m_captureStartedCommand(&TBaseCaptureObjectLink::OnSourceCaptureStarted, this),
          m_captureEndedCommand(&TBaseCaptureObjectLink::OnSourceCaptureEnded, this)
    {
        // The link is still disabled: binding pushes nothing.
        SetSource(source);
        SetDestination(destination);
    }

    // Transfers the source's value to the destination.
    virtual void Update() = 0;
    // Run while the link switches on, before the value is pushed.
    virtual void OnActivate() {}
    // Run after the link switched off.
    virtual void OnDeactivate() {}
    // Run after the source was replaced.
    virtual void OnSourceChanged() {}
    // Run after the destination was replaced.
    virtual void OnDestinationChanged() {}

    virtual void OnSourceCaptureStarted()
    {
        if (m_bPaused || !m_bEnabled || m_pDestination == nullptr)
            return;
        m_bGestureForwarded = true;
        m_pDestination->StartCapture();
    }

    virtual void OnSourceValueChanged()
    {
        if (!m_bPaused && m_bEnabled)
            Update();
    }

    virtual void OnSourceCaptureEnded()
    {
        if (m_bPaused || !m_bEnabled || m_pDestination == nullptr)
            return;
        m_bGestureForwarded = false;
        m_pDestination->StopCapture();
    }

    // Ends on the destination the gesture that this link started there,
    // whatever the link's state.
    void EndForwardedGesture()
    {
        if (!m_bGestureForwarded)
            return;
        m_bGestureForwarded = false;
        if (m_pDestination != nullptr)
            m_pDestination->StopCapture();
    }

    From* m_pSource = nullptr;
    To* m_pDestination = nullptr;
    bool m_bModifyOnly = false;
    // Set while a gesture that this link started on the destination runs.
    bool m_bGestureForwarded = false;
    bool m_bEnabled = false;
    bool m_bPaused = false;

private:
    Core::TCommand<TBaseCaptureObjectLink> m_valueChangedCommand;
    Core::TCommand<TBaseCaptureObjectLink> m_captureStartedCommand;
    Core::TCommand<TBaseCaptureObjectLink> m_captureEndedCommand;
    Core::CEventProvider m_enableChangedEvent;
};

// A link whose Update copies the source's value into the destination.
template <class From, class To> class TCaptureObjectLink : public TBaseCaptureObjectLink<From, To>
{
public:
    ~TCaptureObjectLink() override = default;

protected:
    TCaptureObjectLink(From* source, To* destination) : TBaseCaptureObjectLink<From, To>(source, destination)
    {
    }

    void Update() override
    {
        if (this->m_pSource != nullptr && this->m_pDestination != nullptr)
            this->m_pDestination->SetValue(this->m_pSource->GetValue());
    }
};

} // namespace DataModel
} // namespace Zarvo
