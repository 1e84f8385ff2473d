#pragma once

// Driving a window that runs its own nested modal pump (a list, a menu, a
// message box) from a test: steps run one per turn of the run loop while a
// window of the kind shows (W::GetOpen() finds it), and a guard closes one
// that a test leaves open, failing the test.

#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

template <class W> class TNestedPumpSteps
{
public:
    using Step = std::function<void(W&)>;

    // `what` names the window in the failure the guard reports.
    explicit TNestedPumpSteps(const char* what) : m_what(what) {}
    ~TNestedPumpSteps() { Disarm(); }
    TNestedPumpSteps(const TNestedPumpSteps&) = delete;
    TNestedPumpSteps& operator=(const TNestedPumpSteps&) = delete;

    // After three seconds of a run, a window still open gets Escape.
    void Arm()
    {
        m_guard = Platform::Display::CRunLoop::Get().AddTimer(
            3000,
            [what = m_what] {
                if (W* open = W::GetOpen())
                {
                    ADD_FAILURE() << "the " << what << " was left open";
                    Platform::Display::Headless::InjectKey(open->GetWindow(), Platform::Display::kEventKeyDown,
                                                           u"\x1b", u"\x1b");
                }
            },
            Platform::Display::kTimerModal);
    }
    void Disarm()
    {
        if (m_guard)
            Platform::Display::CRunLoop::Get().RemoveTimer(m_guard);
        m_guard = 0;
    }

    // A step that finds no window open waits for the next turn.
    void WhileOpen(std::vector<Step> steps)
    {
        m_pending.assign(steps.begin(), steps.end());
        stepsRun = 0;
        PostStep();
    }

    int stepsRun = 0;

private:
    void PostStep()
    {
        Platform::Display::CRunLoop::Get().Post([this] {
            if (m_pending.empty())
                return;
            if (W* open = W::GetOpen())
            {
                Step step = std::move(m_pending.front());
                m_pending.pop_front();
                ++stepsRun;
                step(*open);
            }
            if (!m_pending.empty())
                PostStep();
        });
    }

    const char* m_what;
    std::deque<Step> m_pending;
    Platform::Display::CRunLoop::TimerId m_guard = 0;
};
