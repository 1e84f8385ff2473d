#include "Zarvo/DataModel/Objects/CaptureLinks.h"

#include "Zarvo/Core/Value.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/ScaleFunctions.h"
#include "Zarvo/Math/SharedDefaults.h"

#include <memory>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// CCaptureParamLink

CCaptureParamLink::CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* destination)
    : TCaptureObjectLink<IConstCaptureParam, ICaptureParam>(source, destination),
      m_function(Math::Detail::SharedIdentity(), 0)
{
}

CCaptureParamLink::~CCaptureParamLink() = default;

void CCaptureParamLink::SetFunction(const Math::IFunction* function, int owned)
{
    if (function == nullptr)
        return;
    m_function.Set(function, owned);
    if (!m_bModifyOnly)
        Update();
}

void CCaptureParamLink::SetCurve(int kind)
{
    const Math::IFunction* curve = nullptr;
    const Math::IFunction* inverse = nullptr;
    Math::GetScaleFunctions(kind, curve, inverse);
    m_function.Set(curve, 0);
    if (!m_bModifyOnly)
        Update();
}

void CCaptureParamLink::SetDiffMode(bool diffMode)
{
    if (diffMode == m_bDiffMode)
        return;
    m_bDiffMode = diffMode;
    // Leaving relative mode pushes the plain value; entering it moves nothing.
    if (!diffMode && !m_bModifyOnly)
        Update();
}

bool CCaptureParamLink::IsDiffMode() const
{
    return m_bDiffMode;
}

void CCaptureParamLink::SetNormalized(bool normalized)
{
    if (normalized == m_bNormalized)
        return;
    m_bNormalized = normalized;
    if (!m_bModifyOnly)
        Update();
}

void CCaptureParamLink::SetReverse(bool reverse)
{
    if (reverse == m_bReversed)
        return;
    m_bReversed = reverse;
    if (!m_bModifyOnly)
        Update();
    m_reverseChangedEvent.Notify();
}

bool CCaptureParamLink::IsReversed() const
{
    return m_bReversed;
}

Core::IEventProvider& CCaptureParamLink::GetReverseChangedEvent()
{
    return m_reverseChangedEvent;
}

void CCaptureParamLink::Update()
{
    if (m_pSource == nullptr)
        return;
    const float x = m_pSource->GetValue();
    if (m_bModifyOnly && !Core::IsValueChange(m_fLastSourceValue, x))
        return;
    if (m_pDestination != nullptr)
    {
        if (m_bDiffMode)
        {
            const float a = MapValue(m_fLastSourceValue);
            const float b = MapValue(x);
            m_pDestination->SetValue(m_pDestination->GetValue() + b - a);
        }
        else
        {
            m_pDestination->SetValue(MapValue(x));
        }
    }
    m_fLastSourceValue = x;
}

void CCaptureParamLink::OnActivate()
{
    if (m_pSource != nullptr)
        m_fLastSourceValue = m_pSource->GetValue();
}

// Called with both ends set.
float CCaptureParamLink::MapValue(float x) const
{
    const IConstParamInfo& to = m_pDestination->GetInfo();
    if (m_bNormalized)
    {
        const IConstParamInfo& from = m_pSource->GetInfo();
        float y =
            m_function.Get()->GetValue(Math::FunctionsLibrary::Normalize(x, from.GetMin(), from.GetMax()));
        if (m_bReversed)
            y = 1.0f - y;
        if (y > 1.0f)
            y = 1.0f;
        if (!(y >= 0.0f))
            y = 0.0f;
        return Math::FunctionsLibrary::Denormalize(y, to.GetMin(), to.GetMax());
    }
    const float y = m_function.Get()->GetValue(x);
    return m_bReversed ? to.GetMin() + (to.GetMax() - y) : y;
}

// CCaptureCurveLink, CCaptureStringLink

CCaptureCurveLink::CCaptureCurveLink(IConstCaptureCurve* source, ICaptureCurve* destination)
    : TCaptureObjectLink<IConstCaptureCurve, ICaptureCurve>(source, destination)
{
}

CCaptureCurveLink::~CCaptureCurveLink() = default;

CCaptureStringLink::CCaptureStringLink(IConstCaptureString* source, ICaptureString* destination)
    : TCaptureObjectLink<IConstCaptureString, ICaptureString>(source, destination)
{
}

CCaptureStringLink::~CCaptureStringLink() = default;

// CCaptureParamToStringLink

CCaptureParamToStringLink::CCaptureParamToStringLink(IConstCaptureParam* source, ICaptureString* destination)
    : TBaseCaptureObjectLink<IConstCaptureParam, ICaptureString>(source, destination),
      m_formatter("%.1f", false, "{text_value} {unit}"),
      m_formatChangedCommand(&CCaptureParamToStringLink::OnTextFormatChanged, this)
{
    // The base bound the source before this part existed: describe it now,
    // before listening, so that construction writes nothing.
    OnSourceChanged();
    m_formatter.GetFormatChangedEvent().AddListener(&m_formatChangedCommand);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink()
{
    m_formatter.GetFormatChangedEvent().RemoveListener(&m_formatChangedCommand);
}

CParamDataToText& CCaptureParamToStringLink::GetValueToText()
{
    return m_formatter;
}

void CCaptureParamToStringLink::Update()
{
    if (m_pSource == nullptr || m_pDestination == nullptr)
        return;
    char* text = nullptr;
    m_formatter.ToText(text, m_pSource->GetValue());
    const std::unique_ptr<char[]> buffer(text);
    m_pDestination->SetValue(text != nullptr ? text : "");
}

void CCaptureParamToStringLink::OnSourceChanged()
{
    if (m_pSource != nullptr)
        m_formatter.SetParamInfo(m_pSource->GetInfo());
    else
        m_formatter.SetParamInfo(CParamInfo());
}

void CCaptureParamToStringLink::OnTextFormatChanged()
{
    if (!m_bModifyOnly)
        Update();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
