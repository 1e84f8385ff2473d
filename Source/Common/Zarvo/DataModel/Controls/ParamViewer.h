#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Capture.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Controls/Enable.h"
#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

// A viewer configuration bound to a live parameter: it follows the value
// and publishes the view position (0 to 1) at which it is shown.
//
// Two gesture states: the IConstCapture face says that the user edits
// through this viewer's control; GetParamCapture mirrors the bound
// parameter's own gesture, whoever opened it.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig
{
public:
    virtual TIConstCaptureObject<float, Objects::IConstParamInfo>& GetParam() = 0;
    // The clamped position of the bound value.
    virtual float GetDisplayedValue() const = 0;
    virtual Core::IConstCapture& GetParamCapture() = 0;
    // Raised when the displayed position changed.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
};

// A viewer that edits its parameter: gestures, writes from a position, reset
// to the default, a fine mode that multiplies the positions, and an enable
// state that blocks writes (not gestures).
class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable
{
public:
    // Opens the control's own gesture and the parameter's (once).
    void StartCapture() override = 0;
    // Ends the control's own gesture and the parameter's (once).
    void StopCapture() override = 0;
    // Writes the value at the position, bounded to 0..1 (NaN gives 1).
    virtual void SetNormalizedValue(float position) = 0;
    // Writes the description's default; opens no gesture.
    virtual void ResetToDefault() = 0;
    // Move only the mirror (GetParamCapture); the parameter is not touched.
    virtual void StartParamCapture() = 0;
    virtual void StopParamCapture() = 0;
    virtual void SetFineMode(bool fine) = 0;
    virtual bool IsFineMode() const = 0;
    // Below 1 gives 1.
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() const = 0;
    virtual TICaptureObject<float, Objects::IConstParamInfo>& GetEditedParam() = 0;
    // The multiplier of a keyboard step for a large step.
    virtual float GetPageStepFactor() const = 0;
};

// The viewer part: a configuration on the parameter's description that
// recomputes the displayed position on every value change and every
// config-changed event. The parameter is not owned and must outlive the
// viewer; single-threaded.
class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate
{
public:
    explicit CBaseParamViewer(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CBaseParamViewer() override;

    CBaseParamViewer(const CBaseParamViewer&) = delete;
    CBaseParamViewer& operator=(const CBaseParamViewer&) = delete;

    Core::IEventProvider& GetChangedEvent() override;
    TIConstCaptureObject<float, Objects::IConstParamInfo>& GetParam() override;
    float GetDisplayedValue() const override;
    Core::IConstCapture& GetParamCapture() override;
    // Refresh.
    void Update() override;
    // The viewer's own gesture (only a control opens one).
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

    // Recomputes the displayed position; raises changed when it moved.
    virtual void Refresh();

protected:
    // Moves the listeners to `param`, binds the configuration to its
    // description and refreshes. The mirror keeps its state.
    void BindParam(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    // Removes the listeners from the bound parameter; the viewer then no
    // longer follows it.
    void UnhookParam();

    float m_fDisplayedValue = 0.0f;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    bool m_bCapturing = false;
    Core::CCapture m_paramCapture;
    TIConstCaptureObject<float, Objects::IConstParamInfo>* m_pParam = nullptr;
    Core::CEventProvider m_changedEvent;

private:
    Core::TCommand<CBaseParamViewer> m_valueListener;
    Core::TCommand<Core::CCapture> m_paramCaptureStartedListener;
    Core::TCommand<Core::CCapture> m_paramCaptureEndedListener;
    Core::TCommand<CBaseParamViewer> m_refreshListener;
};

// The read-only viewer (meters).
class CParamViewer : public CBaseParamViewer,
                     public virtual Core::TIConnect<TIConstCaptureObject<float, Objects::IConstParamInfo>>
{
public:
    explicit CParamViewer(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CParamViewer() override;

    // Follows another parameter.
    void Connect(TIConstCaptureObject<float, Objects::IConstParamInfo>& param) override;
};

// The control of every widget that edits one parameter. A gesture of its own
// that is still open when it is rebound is ended first; one still open when
// it is destroyed is ended on the parameter without raising anything.
class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<TICaptureObject<float, Objects::IConstParamInfo>>
{
public:
    static constexpr float kPageStepFactor = 5.0f;
    static constexpr int kDefaultFineRatio = 10;

    explicit CParamControl(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CParamControl() override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEvent() override;
    // Ends an open gesture of its own, then edits and follows `param`.
    void Connect(TICaptureObject<float, Objects::IConstParamInfo>& param) override;
    void StartCapture() override;
    void SetNormalizedValue(float position) override;
    void ResetToDefault() override;
    void StopCapture() override;
    TICaptureObject<float, Objects::IConstParamInfo>& GetEditedParam() override;
    float GetPageStepFactor() const override;
    // On: the positions count becomes (count - 1) * ratio + 1, unless the
    // description bounds it, in which case fine mode switches itself off
    // again. Off: back to (count - 1) / ratio + 1 without config-changed. A
    // continuous axis only keeps the flag.
    void SetFineMode(bool fine) override;
    bool IsFineMode() const override;
    // In fine mode the count follows the new ratio.
    void SetFineRatio(int ratio) override;
    int GetFineRatio() const override;
    void StartParamCapture() override;
    void StopParamCapture() override;

private:
    Core::CEnable m_enable;
    TICaptureObject<float, Objects::IConstParamInfo>* m_pEditedParam;
    float m_fPageStepFactor = kPageStepFactor;
    int m_nFineRatio = kDefaultFineRatio;
    bool m_bFineMode = false;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
