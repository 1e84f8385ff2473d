#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

// The viewer part of the widgets that draw a function of two variables: one
// viewer configuration per axis (x, y and the value z), and the value's view
// position at any x and y view position.
class ISurfaceViewer : public virtual Core::IConstCapture
{
public:
    virtual const IParamViewerConfig& GetXViewerConfig() const = 0;
    virtual IParamViewerConfig& GetXViewerConfig() = 0;
    virtual const IParamViewerConfig& GetYViewerConfig() const = 0;
    virtual IParamViewerConfig& GetYViewerConfig() = 0;
    virtual const IParamViewerConfig& GetZViewerConfig() const = 0;
    virtual IParamViewerConfig& GetZViewerConfig() = 0;
    // The value axis position of the surface's value at the values that the
    // x and y configurations show at positions x and y.
    virtual float ValueAt(bool clamp, float x, float y) const = 0;
    // Gives every axis its natural positions count.
    virtual void RefreshPositions() = 0;
    // Raised when the surface or any axis configuration changed.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    // Raised when any axis configuration changed.
    virtual Core::IEventProvider& GetConfigChangedEvent() = 0;
    // Raised when the zoom of any axis changed.
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& GetSurface() = 0;
    // Follows another surface; the axes take its axis descriptions.
    virtual void
    Connect(TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface) = 0;
};

// The surface viewer: owns its three configurations and its listeners; the
// surface is not owned and must outlive the viewer. Its gesture state and
// events are the surface's. ValueAt allocates nothing. Single-threaded.
class CSurfaceViewer : public virtual ISurfaceViewer,
                       public virtual Core::IUpdate,
                       public virtual Core::TIConnect<
                           TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>>
{
public:
    explicit CSurfaceViewer(
        TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface);
    ~CSurfaceViewer() override;

    CSurfaceViewer(const CSurfaceViewer&) = delete;
    CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;

    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    const IParamViewerConfig& GetXViewerConfig() const override;
    IParamViewerConfig& GetXViewerConfig() override;
    const IParamViewerConfig& GetYViewerConfig() const override;
    IParamViewerConfig& GetYViewerConfig() override;
    const IParamViewerConfig& GetZViewerConfig() const override;
    IParamViewerConfig& GetZViewerConfig() override;
    float ValueAt(bool clamp, float x, float y) const override;
    void RefreshPositions() override;
    Core::IEventProvider& GetChangedEvent() override;
    Core::IEventProvider& GetConfigChangedEvent() override;
    Core::IEventProvider& GetZoomChangedEvent() override;
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& GetSurface() override;
    void
    Connect(TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface) override;
    // Raises the changed event.
    void Update() override;

protected:
    // Moves the surface listeners to `surface`, then binds the x, y and z
    // configurations to its axis descriptions (each raises config-changed
    // and changed).
    virtual void
    BindSurface(TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>& surface);

private:
    void OnSurfaceCaptureStarted();
    void OnSurfaceCaptureEnded();
    void OnAxisConfigChanged();
    void OnAxisZoomChanged();

    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>* m_pSurface;
    CParamViewerConfig m_xConfig;
    CParamViewerConfig m_yConfig;
    CParamViewerConfig m_zConfig;
    Core::CEventProvider m_changedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    Core::CEventProvider m_configChangedEvent;
    Core::CEventProvider m_zoomChangedEvent;
    Core::ICommand* m_pValueListener = nullptr;
    Core::ICommand* m_pCaptureStartedListener = nullptr;
    Core::ICommand* m_pCaptureEndedListener = nullptr;
    Core::ICommand* m_pConfigListeners[3] = {nullptr, nullptr, nullptr};
    Core::ICommand* m_pZoomListeners[3] = {nullptr, nullptr, nullptr};
};

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
