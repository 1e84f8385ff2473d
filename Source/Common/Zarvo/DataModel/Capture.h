#pragma once

#include "Zarvo/Core/Capabilities.h"

namespace Zarvo
{
namespace Core
{

// A stand-alone edit-gesture state that widgets and viewers embed.
// StartCapture and StopCapture change the flag only when it differs, and
// raise their event after the flag changed, so that listeners asking
// IsCapturing see the new state.
class CCapture : public virtual ICapture
{
public:
    CCapture();
    ~CCapture() override;

    CCapture(const CCapture&) = delete;
    CCapture& operator=(const CCapture&) = delete;

    IEventProvider& GetCaptureStartedEvent() override;
    IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    void StartCapture() override;
    void StopCapture() override;

private:
    CEventProvider m_captureStartedEvent;
    CEventProvider m_captureEndedEvent;
    bool m_bCaptured = false;
};

} // namespace Core
} // namespace Zarvo
