#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureObjectWrapper.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// Read-only parameters whose value is computed on every read from other
// objects. They relay their sources' value-changed events (without
// comparing values) so that viewers redraw, and merge the sources' gestures
// into one: capture-started when the first source starts one, capture-ended
// when the last one ends. Unbinding a source whose gesture is open counts
// as the end of that gesture.
//
// Each value parameter binds its sources without owning them; unbinding
// (null) keeps the description, so an unbound parameter reads the last
// default. One thread.

// The value of a curve at the position given by a parameter: curve(x). The
// description is a copy of the curve's Y axis.
class CCaptureCurveValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
    // Either may be null.
    CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* position);
    ~CCaptureCurveValueParam() override;

    CCaptureCurveValueParam(const CCaptureCurveValueParam&) = delete;
    CCaptureCurveValueParam& operator=(const CCaptureCurveValueParam&) = delete;

    void SetCurve(IConstCaptureCurve* curve);
    void SetXParam(IConstCaptureParam* position);
    // Unbinds the curve, then the position.
    void Disconnect() override;

    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    // The curve at the position; the description's default while either is
    // unbound, and when the read comes back to this parameter (the position
    // is the parameter itself, or a formula curve that reads it).
    float GetValue() const override;
    Core::IEventProvider& GetValueChangedEvent() override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

private:
    using GestureCommand = Core::TArgCommandWrapper<Core::TArgCommand<CCaptureCurveValueParam, bool*>>;

    void OnSourceValueChanged();
    void OnCurveInfoChanged();
    void OnSourceCaptureStarted(bool* flag);
    void OnSourceCaptureEnded(bool* flag);
    void BindGestures(Core::IConstCapture& source, bool* flag, Core::ICommand*& started,
                      Core::ICommand*& ended);
    void UnbindGestures(Core::IConstCapture& source, bool* flag, Core::ICommand*& started,
                        Core::ICommand*& ended);

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    IConstCaptureCurve* m_pCurve = nullptr;
    IConstCaptureParam* m_pPosition = nullptr;
    CParamInfo m_info;
    bool m_bPositionCapturing = false;
    bool m_bCurveCapturing = false;
    // Set while GetValue reads the sources: a read that comes back answers
    // the default instead of recursing without end.
    mutable bool m_bReading = false;
    Core::TCommand<CCaptureCurveValueParam> m_changedCommand;
    Core::TCommand<CCaptureCurveValueParam> m_infoCommand;
    Core::ICommand* m_pPositionStartedCommand = nullptr;
    Core::ICommand* m_pPositionEndedCommand = nullptr;
    Core::ICommand* m_pCurveStartedCommand = nullptr;
    Core::ICommand* m_pCurveEndedCommand = nullptr;
};

// The value of a surface at the point given by two parameters: surface(x,
// y). The description is a copy of the surface's Z axis.
class CCaptureSurfaceValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
    // Any may be null.
    CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* x, IConstCaptureParam* y);
    ~CCaptureSurfaceValueParam() override;

    CCaptureSurfaceValueParam(const CCaptureSurfaceValueParam&) = delete;
    CCaptureSurfaceValueParam& operator=(const CCaptureSurfaceValueParam&) = delete;

    void SetSurface(IConstCaptureSurface* surface);
    void SetXParam(IConstCaptureParam* x);
    void SetYParam(IConstCaptureParam* y);
    // Unbinds the surface, then x, then y.
    void Disconnect() override;

    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    // The surface at (x, y); the description's default while any is unbound,
    // and when the read comes back to this parameter.
    float GetValue() const override;
    Core::IEventProvider& GetValueChangedEvent() override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

private:
    using GestureCommand = Core::TArgCommandWrapper<Core::TArgCommand<CCaptureSurfaceValueParam, bool*>>;

    void SetPosition(IConstCaptureParam*& position, IConstCaptureParam* newPosition, bool* flag,
                     Core::ICommand*& started, Core::ICommand*& ended);
    void OnSourceValueChanged();
    void OnSurfaceInfoChanged();
    void OnSourceCaptureStarted(bool* flag);
    void OnSourceCaptureEnded(bool* flag);
    void BindGestures(Core::IConstCapture& source, bool* flag, Core::ICommand*& started,
                      Core::ICommand*& ended);
    void UnbindGestures(Core::IConstCapture& source, bool* flag, Core::ICommand*& started,
                        Core::ICommand*& ended);

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    IConstCaptureSurface* m_pSurface = nullptr;
    IConstCaptureParam* m_pX = nullptr;
    IConstCaptureParam* m_pY = nullptr;
    CParamInfo m_info;
    bool m_bXCapturing = false;
    bool m_bYCapturing = false;
    bool m_bSurfaceCapturing = false;
    // As in CCaptureCurveValueParam.
    mutable bool m_bReading = false;
    Core::TCommand<CCaptureSurfaceValueParam> m_changedCommand;
    Core::TCommand<CCaptureSurfaceValueParam> m_infoCommand;
    Core::ICommand* m_pXStartedCommand = nullptr;
    Core::ICommand* m_pXEndedCommand = nullptr;
    Core::ICommand* m_pYStartedCommand = nullptr;
    Core::ICommand* m_pYEndedCommand = nullptr;
    Core::ICommand* m_pSurfaceStartedCommand = nullptr;
    Core::ICommand* m_pSurfaceEndedCommand = nullptr;
};

// A constant function object seen as a read-only parameter: its value is the
// constant's current value, read each time. The adapter raises no event of
// its own and never reports a gesture. The description starts blank (real,
// range and default 0) for a derived parameter to fill.
class CConstantToCaptureParamAdapter : public virtual IConstCaptureParam
{
public:
    // Holds `constant` (owned 1: deleted with the adapter); without one, an
    // owned constant of 0.
    CConstantToCaptureParamAdapter(Math::IConstant* constant, int owned);
    ~CConstantToCaptureParamAdapter() override;

    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
    CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override;
    float GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

protected:
    CParamInfo m_info;
    Core::TOwnershipWithClone<Math::IConstant> m_constant;
    bool m_bCapturing = false;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
