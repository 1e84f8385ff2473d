#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/CaptureObjectLink.h"
#include "Zarvo/System/PreciseCPUWatch.h"
#include "Zarvo/System/TimerProvider.h"

namespace Zarvo
{
namespace DataModel
{

// A link that moves the destination towards the source's value over a
// duration (250 ms at first), one step per tick of a timer (every 50 ms at
// first) of the timer provider it is given. Each update of the link starts
// an animation from where the destination is; a duration of 0 or less
// completes it at once. The timer runs for the link's whole life; a tick
// without an animation does nothing. Disabling or pausing the link stops
// new animations, not one in progress.
//
// The source's gesture is started on the destination at once. Its end
// reaches the destination at once when no animation runs, and otherwise
// when the animation ends, so that the host sees the whole glide inside the
// gesture and the gesture is never left open.
//
// The timer provider runs the ticks on the thread that changes the source
// (the skin model's timer); nothing here is locked.
template <class From, class To>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<From, To>, public virtual Core::IRefreshTime
{
    using Base = TBaseCaptureObjectLink<From, To>;

public:
    ~TCaptureObjectTimeLink() override
    {
        if (m_pTimerProvider != nullptr)
        {
            Core::ICommand* tick = &m_tickCommand;
            m_pTimerProvider->StopTimer(tick, false);
        }
    }

    // Restarts the timer with the new period, on a change only.
    void SetRefreshTime(int milliseconds) override
    {
        if (milliseconds == m_nRefreshTime)
            return;
        m_nRefreshTime = milliseconds;
        StartTimer();
    }

    int GetRefreshTime() const override { return m_nRefreshTime; }

    // A running animation goes on with the new duration from its next tick.
    virtual void SetDurationMs(int milliseconds)
    {
        const double duration = milliseconds;
        if (duration != m_fDuration)
            m_fDuration = duration;
    }

    bool IsAnimating() const { return m_bAnimating; }
    // True while a step writes into the destination.
    bool IsStepping() const { return m_bStepping; }

protected:
    TCaptureObjectTimeLink(System::ITimerProvider* timerProvider, From* source, To* destination)
        : Base(source, destination), m_pTimerProvider(timerProvider),
          m_tickCommand(&TCaptureObjectTimeLink::OnTimer, this)
    {
        StartTimer();
    }

    // Prepares an animation from the destination's value towards the
    // source's; false when there is nothing to animate.
    virtual bool PrepareAnimation() = 0;
    // Writes the step at `fraction` (0..1) of the duration; false ends the
    // animation.
    virtual bool UpdateAnimation(double fraction) = 0;

    // Starts an animation from now.
    void Update() override
    {
        m_clock.Start();
        m_bAnimating = PrepareAnimation();
        if (m_fDuration <= 0.0)
            OnTimer();
    }

    void OnSourceCaptureStarted() override
    {
        m_bEndPending = false;
        Base::OnSourceCaptureStarted();
    }

    void OnSourceCaptureEnded() override
    {
        if (m_bAnimating)
        {
            m_bEndPending = true;
            return;
        }
        m_bEndPending = false;
        this->EndForwardedGesture();
    }

    void OnTimer()
    {
        if (!m_bAnimating)
            return;
        double fraction = 1.0;
        if (m_fDuration > 0.0)
        {
            fraction = m_clock.GetElapsedMs() / m_fDuration;
            if (fraction > 1.0)
                fraction = 1.0;
        }
        if (!(fraction > 0.0))
            fraction = 0.0;
        m_bStepping = true;
        const bool goOn = UpdateAnimation(fraction);
        m_bStepping = false;
        if (fraction == 1.0 || !goOn)
        {
            m_bAnimating = false;
            if (m_bEndPending && this->m_pDestination != nullptr)
            {
                this->m_bGestureForwarded = false;
                m_bEndPending = false;
                this->m_pDestination->StopCapture();
            }
        }
    }

private:
    void StartTimer()
    {
        if (m_pTimerProvider == nullptr)
            return;
        Core::ICommand* tick = &m_tickCommand;
        m_pTimerProvider->StopTimer(tick, false);
        m_pTimerProvider->StartTimer(m_nRefreshTime, tick);
    }

    System::CPreciseCPUWatch m_clock;
    bool m_bAnimating = false;
    bool m_bStepping = false;
    bool m_bEndPending = false;
    System::ITimerProvider* m_pTimerProvider;
    double m_fDuration = 250.0;
    int m_nRefreshTime = 50;
    Core::TCommand<TCaptureObjectTimeLink> m_tickCommand;
};

} // namespace DataModel
} // namespace Zarvo
