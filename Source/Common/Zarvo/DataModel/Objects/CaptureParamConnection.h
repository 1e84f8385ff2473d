#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/DisconnectAndPause.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/DataModel/Reverse.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// Ties two writable parameters together in both directions: a change of
// either is mapped (as a parameter link maps, with one transfer function for
// both ways) and written into the other, and a gesture on either is started
// and ended on the other. The first parameter leads whenever the two are
// brought in step: at switch-on, on resume and after a mode change.
//
// With the constraint on (plain mode), a value that one side cannot take
// because it clamps it is mapped back into the side being edited, so that
// the edited side stays within what the other can follow. The echo of the
// connection's own write is stopped by a depth counter and by the event
// provider, which never re-enters a listener whose call is still running.
//
// The connection switches on only with both parameters bound; rebinding a
// side passes through off. Pausing stops values, not gestures. It never owns
// its parameters. One thread.
class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause
{
public:
    // Note the order: the first argument is the second parameter.
    CCaptureParamConnection(ICaptureParam* secondParam, ICaptureParam* firstParam);
    ~CCaptureParamConnection() override;

    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEvent() override;
    // With a side missing only the flag is stored. Switching on forwards a
    // running gesture and maps the first parameter into the second; switching
    // off ends the gestures that the connection started.
    void SetEnabled(bool enabled) override;
    // Resuming an enabled connection switches it off and on again (two
    // enable-changed events).
    void SetPaused(bool paused) override;
    // Unbinds both sides; the enabled flag stays.
    void Disconnect() override;
    void SetReverse(bool reverse) override;
    bool IsReversed() const override;
    Core::IEventProvider& GetReverseChangedEvent() override;

    void SetFirstParam(ICaptureParam* param);
    void SetSecondParam(ICaptureParam* param);
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const;
    void SetNormalized(bool normalized);
    // Stores the flag only; nothing is pushed.
    void SetConstraint(bool constraint);
    // The transfer function becomes the response curve of scale kind `kind`.
    void SetCurve(int kind);

protected:
    virtual void OnFirstCaptureStarted();
    virtual void OnFirstValueChanged();
    virtual void OnFirstCaptureEnded();
    virtual void OnSecondCaptureStarted();
    virtual void OnSecondValueChanged();
    virtual void OnSecondCaptureEnded();

private:
    using Command = Core::TCommand<CCaptureParamConnection>;

    float MapValue(const ICaptureParam& from, const ICaptureParam& to, float x) const;
    void Propagate(ICaptureParam* from, ICaptureParam* to, float lastFromValue);
    void Register(ICaptureParam& param, Core::ICommand*& valueChanged, Core::ICommand*& captureStarted,
                  Core::ICommand*& captureEnded, void (CCaptureParamConnection::*onValue)(),
                  void (CCaptureParamConnection::*onStarted)(), void (CCaptureParamConnection::*onEnded)());
    static void Unregister(ICaptureParam* param, Core::ICommand*& valueChanged,
                           Core::ICommand*& captureStarted, Core::ICommand*& captureEnded);

    ICaptureParam* m_pFirst = nullptr;
    ICaptureParam* m_pSecond = nullptr;
    Core::ICommand* m_pFirstValueChanged = nullptr;
    Core::ICommand* m_pFirstCaptureStarted = nullptr;
    Core::ICommand* m_pFirstCaptureEnded = nullptr;
    Core::ICommand* m_pSecondValueChanged = nullptr;
    Core::ICommand* m_pSecondCaptureStarted = nullptr;
    Core::ICommand* m_pSecondCaptureEnded = nullptr;
    bool m_bEnabled = false;
    const Math::IFunction* m_pFunction = nullptr;
    bool m_bReversed = false;
    Core::CEventProvider m_reverseChangedEvent;
    bool m_bNormalized = false;
    bool m_bConstraint = false;
    int m_nDepth = 0;
    bool m_bDiffMode = false;
    float m_fLastFirstValue = 0.0f;
    float m_fLastSecondValue = 0.0f;
    Core::CEventProvider m_enableChangedEvent;
    bool m_bPaused = false;
    // A gesture of the first parameter started on the second by this
    // connection, and the other way round.
    bool m_bSecondForwarded = false;
    bool m_bFirstForwarded = false;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
