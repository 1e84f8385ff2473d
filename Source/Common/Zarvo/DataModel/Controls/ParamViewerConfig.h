#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Reverse.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

// The display configuration of one parameter axis: maps a view position
// (0 to 1 along a widget's axis) to a value of the bound description's range
// and back, through an optional logarithmic scale, a response curve, the
// reverse switch, a number of discrete positions and a zoom window (zoom z
// and offset o show the fraction o * (z - 1) / z .. (o * (z - 1) + 1) / z of
// the range).
//
// Positions counts: -1 is continuous; any other count is at least 1. With
// "zoom positions" on (the default) the whole range holds the configured
// count; with it off the visible window keeps it and the whole range holds
// (count - 1) * zoom + 1.
class IParamViewerConfig : public virtual IReverse
{
public:
    virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;
    // Takes the shared response-curve pair of a scale kind (identity for any
    // unknown kind) and raises config-changed, also for the kind in use.
    virtual void SetResponseCurve(int kind) = 0;
    // Takes a response curve and its inverse on 0..1 (not owned; they must
    // outlive the configuration) and raises config-changed.
    virtual void SetResponseFunctions(const Math::IFunction* forward, const Math::IFunction* inverse) = 0;
    virtual void SetLogScale(bool logScale) = 0;
    // Below 1 gives 1; NaN and infinities are ignored.
    virtual void SetZoom(float zoom) = 0;
    virtual float GetZoom() const = 0;
    // Not bounded; NaN and infinities are ignored.
    virtual void SetOffset(float offset) = 0;
    virtual float GetOffset() const = 0;
    virtual void SetZoomPositions(bool zoomPositions) = 0;
    virtual bool IsZoomPositions() const = 0;
    // 0 gives 1, negatives -1; an integer or two-state description never
    // gets more than its natural count.
    virtual void SetPositionsCount(int count) = 0;
    // The count over the whole range (see above); -1 when continuous.
    virtual int GetPositionsCount() const = 0;
    // The count inside the visible window; -1 when continuous.
    virtual float GetVisiblePositionsCount() const = 0;
    // Sets the description's natural count.
    virtual void RefreshPositions() = 0;
    virtual float GetDefaultPosition(bool clamp) const = 0;
    // The view positions of the range's first and last value (start is the
    // maximum when reversed); outside 0..1 once zoomed unless clamped.
    virtual float GetRangeStartPosition(bool clamp) const = 0;
    virtual float GetRangeEndPosition(bool clamp) const = 0;
    // The view position of a value; with clamp limited to 0..1 (NaN gives 0).
    virtual float ValueToPosition(bool clamp, float value) const = 0;
    // The value shown at a view position.
    virtual float PositionToValue(float position) const = 0;
    // Raised after any change that moves positions or values.
    virtual Core::IEventProvider& GetConfigChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual Core::IEventProvider& GetOffsetChangedEvent() = 0;
    // Raised after the configuration was bound to a description.
    virtual Core::IEventProvider& GetParamInfoChangedEvent() = 0;
};

// The viewer configuration bound to one parameter description, which it
// follows through the description's info-changed event. The description is
// not owned and must outlive the configuration (or be replaced with
// SetParamInfo first).
//
// Mappings allocate nothing and use the spans kept ready when the
// description, the zoom or the offset changes. Single-threaded: every call
// and the description's events come on one thread.
class CParamViewerConfig : public virtual IParamViewerConfig
{
public:
    explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
    ~CParamViewerConfig() override;

    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;

    void SetReverse(bool reverse) override;
    bool IsReversed() const override;
    Core::IEventProvider& GetReverseChangedEvent() override;

    const Objects::IConstParamInfo& GetParamInfo() const override;
    void SetResponseCurve(int kind) override;
    // A null function stands for the identity.
    void SetResponseFunctions(const Math::IFunction* forward, const Math::IFunction* inverse) override;
    void SetLogScale(bool logScale) override;
    void SetZoom(float zoom) override;
    float GetZoom() const override;
    void SetOffset(float offset) override;
    float GetOffset() const override;
    void SetZoomPositions(bool zoomPositions) override;
    bool IsZoomPositions() const override;
    void SetPositionsCount(int count) override;
    int GetPositionsCount() const override;
    float GetVisiblePositionsCount() const override;
    void RefreshPositions() override;
    float GetDefaultPosition(bool clamp) const override;
    float GetRangeStartPosition(bool clamp) const override;
    float GetRangeEndPosition(bool clamp) const override;
    float ValueToPosition(bool clamp, float value) const override;
    float PositionToValue(float position) const override;
    Core::IEventProvider& GetConfigChangedEvent() override;
    Core::IEventProvider& GetZoomChangedEvent() override;
    Core::IEventProvider& GetOffsetChangedEvent() override;
    Core::IEventProvider& GetParamInfoChangedEvent() override;

    // Brings a count into range (see SetPositionsCount) and stores it
    // without raising anything.
    virtual void ApplyPositionsCount(int count);

    // Follows another description: takes its range and bounds the count,
    // raises config-changed, then param-info-changed.
    void SetParamInfo(const Objects::IConstParamInfo& info);

protected:
    // The count of the description's type: integers max + 1 - min, booleans
    // and two-state kinds 2, anything else -1 (continuous).
    int GetNaturalPositionsCount() const;
    // The configured count, before the zoom is applied (-1: continuous).
    int GetStoredPositionsCount() const { return m_nPositionsCount; }

private:
    void OnParamInfoChanged();

    int m_nPositionsCount = -1;
    bool m_bReversed = false;
    bool m_bLogScale = false;
    const Objects::IConstParamInfo* m_pInfo = nullptr;
    Core::CEventProvider m_reverseChangedEvent;
    Core::CEventProvider m_zoomChangedEvent;
    Core::CEventProvider m_offsetChangedEvent;
    Core::CEventProvider m_configChangedEvent;
    Core::CEventProvider m_paramInfoChangedEvent;
    const Math::IFunction* m_pForward = nullptr;
    const Math::IFunction* m_pInverse = nullptr;
    float m_fZoom = 1.0f;
    float m_fOffset = 0.0f;
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
    float m_fInvSpan = 0.0f;
    float m_fInvLogSpan = 0.0f;
    float m_fRangeRatio = 1.0f;
    float m_fOffsetTerm = 0.0f;
    float m_fInvZoom = 1.0f;
    Core::TCommand<CParamViewerConfig> m_infoListener;
    bool m_bZoomPositions = true;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
