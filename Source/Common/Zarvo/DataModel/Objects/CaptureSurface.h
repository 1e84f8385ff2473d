#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A stored surface, read-only: it always holds a function of two
// variables, which GetValue answers until the next change. The description
// is a member that the owner fills through GetEditableInfo.
class CConstCaptureSurface
    : public virtual TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    // Holds `function` with its ownership flag (1: the surface deletes it).
    // Without a function the surface holds an owned copy of the shared
    // average, so that it reads as the average of its two variables.
    explicit CConstCaptureSurface(const Math::IBinaryFunction* function = nullptr, int owned = 1);
    ~CConstCaptureSurface() override;

    CConstCaptureSurface(const CConstCaptureSurface&) = delete;
    CConstCaptureSurface& operator=(const CConstCaptureSurface&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override;
    const Math::IBinaryFunction& GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstSurfaceInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

    CSurfaceInfo& GetEditableInfo();

protected:
    CSurfaceInfo m_info;
    Core::TOwnershipWithClone<const Math::IBinaryFunction> m_function;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    bool m_bCaptured = false;
};

// A stored surface that can be set: SetValue keeps its own copy (Clone) of
// the function and raises value-changed on every call.
class CCaptureSurface : public CConstCaptureSurface,
                        public virtual TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    CCaptureSurface();
    ~CCaptureSurface() override;

    Core::IEventProvider& GetValueChangedEvent() override;
    const Math::IBinaryFunction& GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstSurfaceInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    void SetValue(const Math::IBinaryFunction& function) override;
    void StartCapture() override;
    void StopCapture() override;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
