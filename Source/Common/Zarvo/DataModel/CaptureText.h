#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/DataModel/CaptureValue.h"

namespace Zarvo
{
namespace DataModel
{

// A stored text with a gesture state, without description. SetValue stores
// a copy (null gives the empty text) and raises value-changed on every call,
// also when the text is unchanged.
class CCaptureText : public virtual TICaptureValue<const char*>
{
public:
    explicit CCaptureText(const char* text = nullptr);
    ~CCaptureText() override;

    CCaptureText(const CCaptureText&) = delete;
    CCaptureText& operator=(const CCaptureText&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override;
    // The text; "" when empty, never null.
    const char* GetValue() const override;
    void SetValue(const char* text) override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    void StartCapture() override;
    void StopCapture() override;

private:
    Core::CCharString m_text;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    bool m_bCaptured = false;
};

} // namespace DataModel
} // namespace Zarvo
