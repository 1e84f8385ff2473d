#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

// The viewer part of the widgets that draw a function of one variable: one
// viewer configuration per axis (x the curve's input, y its output), the
// orientation, and the y position of the curve at any x position. Positions
// are the configurations' view positions (0 to 1 across the visible window);
// turning them into pixels is the drawing classes' business.
class ICurveViewer : public virtual Core::IConstCapture
{
public:
    // False draws the curve's x axis across the widget, true down it.
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() const = 0;
    virtual IParamViewerConfig& GetXViewerConfig() = 0;
    virtual const IParamViewerConfig& GetXViewerConfig() const = 0;
    virtual IParamViewerConfig& GetYViewerConfig() = 0;
    virtual const IParamViewerConfig& GetYViewerConfig() const = 0;
    virtual Objects::IConstCaptureCurve& GetCurve() = 0;
    // The y position of the curve's value at the x value that the x
    // configuration shows at position x; with clamp limited to 0..1.
    virtual float ValueAt(bool clamp, float x) const = 0;
    // Gives both axes their natural positions count.
    virtual void RefreshPositions() = 0;
    // Raised when what the view shows changed: the curve's value, a mapping
    // setting of either axis, the orientation or the bound curve.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    // Raised, before changed, when a mapping setting of either axis or the
    // orientation changed.
    virtual Core::IEventProvider& GetViewChangedEvent() = 0;
    // Raised, before view-changed, when the zoom of either axis changed.
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
};

// The curve viewer: owns its two configurations and its listeners; the
// curve is not owned and must outlive the viewer (or be replaced with
// Connect first). The gesture state is the curve's, and its gesture events
// are relayed. ValueAt allocates nothing. Single-threaded: every call and
// the curve's events come on one thread.
//
// ValueAt passes a non-finite value of the curve through the y mapping:
// unclamped it stays NaN or infinite, clamped NaN gives 0 and an infinity
// the nearer end.
class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<Objects::IConstCaptureCurve>
{
public:
    explicit CCurveViewer(Objects::IConstCaptureCurve& curve);
    ~CCurveViewer() override;

    CCurveViewer(const CCurveViewer&) = delete;
    CCurveViewer& operator=(const CCurveViewer&) = delete;

    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    // A new orientation raises view-changed, then changed; the same one
    // raises nothing.
    void SetVertical(bool vertical) override;
    bool IsVertical() const override;
    IParamViewerConfig& GetXViewerConfig() override;
    const IParamViewerConfig& GetXViewerConfig() const override;
    IParamViewerConfig& GetYViewerConfig() override;
    const IParamViewerConfig& GetYViewerConfig() const override;
    Objects::IConstCaptureCurve& GetCurve() override;
    float ValueAt(bool clamp, float x) const override;
    void RefreshPositions() override;
    Core::IEventProvider& GetChangedEvent() override;
    Core::IEventProvider& GetViewChangedEvent() override;
    Core::IEventProvider& GetZoomChangedEvent() override;

    // Follows another curve: moves the curve listeners to it, rebinds the x
    // and y configurations to its axis descriptions (each raises
    // view-changed and changed), then raises changed.
    void Connect(Objects::IConstCaptureCurve& curve) override;
    // Raises the changed event.
    void Update() override;

private:
    void ReleaseCurve();
    void OnCurveCaptureStarted();
    void OnCurveCaptureEnded();
    void OnAxisConfigChanged();
    void OnAxisZoomChanged();

    Objects::IConstCaptureCurve* m_pCurve = nullptr;
    CParamViewerConfig m_xConfig;
    CParamViewerConfig m_yConfig;
    Core::CEventProvider m_changedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    Core::CEventProvider m_viewChangedEvent;
    Core::CEventProvider m_zoomChangedEvent;
    Core::ICommand* m_pValueListener = nullptr;
    Core::ICommand* m_pCaptureStartedListener = nullptr;
    Core::ICommand* m_pCaptureEndedListener = nullptr;
    Core::ICommand* m_pConfigListeners[2] = {nullptr, nullptr};
    Core::ICommand* m_pZoomListeners[2] = {nullptr, nullptr};
    bool m_bVertical = false;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
