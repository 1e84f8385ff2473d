#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/CaptureObjectLink.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/DataModel/Objects/ParamDataToText.h"
#include "Zarvo/DataModel/Reverse.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A parameter following another through a transfer function.
//
// Plain mode writes f(x) (reversed: destination minimum + destination
// maximum - f(x)), unclamped; the destination clamps it if it is a stored
// parameter. Normalized mode maps x to 0..1 of the source's range, applies
// f, reverses (1 - y), clamps to 0..1 (NaN gives 0) and maps the result into
// the destination's range. Relative ("diff") mode moves the destination by
// the difference of the mapped values between the last source value and the
// new one, so switching on or resuming moves nothing.
//
// The mode setters push at once unless modify-only, also while the link is
// disabled or paused.
class CCaptureParamLink : public TCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                          public virtual IReverse
{
public:
    // The transfer function starts as the shared identity.
    CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* destination);
    ~CCaptureParamLink() override;

    // Holds `function` (owned 1: deleted when replaced or with the link). A
    // null function is refused and the held one stays.
    void SetFunction(const Math::IFunction* function, int owned);
    // The transfer function becomes the response curve of scale kind `kind`.
    void SetCurve(int kind);
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const;
    void SetNormalized(bool normalized);
    void SetReverse(bool reverse) override;
    bool IsReversed() const override;
    Core::IEventProvider& GetReverseChangedEvent() override;

protected:
    void Update() override;
    void OnActivate() override;

private:
    float MapValue(float x) const;

    Core::TOwnership<const Math::IFunction> m_function;
    bool m_bReversed = false;
    Core::CEventProvider m_reverseChangedEvent;
    bool m_bNormalized = false;
    bool m_bDiffMode = false;
    float m_fLastSourceValue = 0.0f;
};

// A curve following another: the destination takes a copy of the source's
// function.
class CCaptureCurveLink : public TCaptureObjectLink<IConstCaptureCurve, ICaptureCurve>
{
public:
    CCaptureCurveLink(IConstCaptureCurve* source, ICaptureCurve* destination);
    ~CCaptureCurveLink() override;
};

// A string following another: the destination takes a copy of the text.
class CCaptureStringLink : public TCaptureObjectLink<IConstCaptureString, ICaptureString>
{
public:
    CCaptureStringLink(IConstCaptureString* source, ICaptureString* destination);
    ~CCaptureStringLink() override;
};

// A string showing a parameter's value as text, formatted by the link's own
// formatter ("%.1f", no unit prefix, "{text_value} {unit}" at first), which
// holds a copy of the source's description taken when the source is bound.
// Any change of the formatter's settings rewrites the destination at once
// unless modify-only, also while the link is disabled or paused.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstCaptureParam, ICaptureString>
{
public:
    CCaptureParamToStringLink(IConstCaptureParam* source, ICaptureString* destination);
    ~CCaptureParamToStringLink() override;

    // The formatter, for its owner to set up.
    CParamDataToText& GetValueToText();

protected:
    void Update() override;
    void OnSourceChanged() override;

private:
    void OnTextFormatChanged();

    CParamDataToText m_formatter;
    Core::TCommand<CCaptureParamToStringLink> m_formatChangedCommand;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
