#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The stored float parameter. It starts at 0 with a blank real description
// (range and default 0); its owner fills the description through
// GetEditableInfo and then sets the value.
//
// SetValue ignores NaN and a value equal to the stored one; otherwise it
// stores the value clamped into the description's current range (the
// maximum is tested first) and raises value-changed, then set-value. The
// equality test is made before clamping, so asking for a value beyond a
// bound while the value sits at that bound raises both events again.
// Changing the range later does not clamp the stored value.
class CCaptureParam : public virtual TICaptureObject<float, IConstParamInfo>
{
public:
    CCaptureParam();
    ~CCaptureParam() override;

    CCaptureParam(const CCaptureParam&) = delete;
    CCaptureParam& operator=(const CCaptureParam&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override;
    float GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    void SetValue(float value) override;
    void StartCapture() override;
    void StopCapture() override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

    // Raised after value-changed by every SetValue that stored a value.
    Core::IEventProvider& GetSetValueEvent();
    // The description, for its owner to fill.
    CParamInfo& GetEditableInfo();

private:
    CParamInfo m_info;
    float m_fValue = 0.0f;
    bool m_bCaptured = false;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    Core::CEventProvider m_setValueEvent;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
