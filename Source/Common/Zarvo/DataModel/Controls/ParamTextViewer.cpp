#include "Zarvo/DataModel/Controls/ParamTextViewer.h"

#include "Zarvo/CoreUtilities/StringUtilities.h"

#include <cmath>
#include <limits>

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

namespace
{

constexpr const char* kRealNumberFormat = "%.1f";
constexpr const char* kWholeNumberFormat = "%.0f";
constexpr const char* kTextTemplate = "{text_value} {unit}";

// Boolean, integer and two-state parameters show no decimals.
bool ShowsWholeNumbers(int type)
{
    return type == 0 || type == 1 || type == 3;
}

} // namespace

CBaseParamTextViewer::CBaseParamTextViewer(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : m_formatter(kRealNumberFormat, false, kTextTemplate),
      m_updateListener(&CBaseParamTextViewer::Update, this),
      m_captureStartedListener(&CBaseParamTextViewer::OnParamCaptureStarted, this),
      m_captureEndedListener(&CBaseParamTextViewer::OnParamCaptureEnded, this),
      m_infoListener(&CBaseParamTextViewer::OnParamInfoChanged, this)
{
    // The format is chosen before the first text is made, so that a
    // template naming "{value}" never shows the wrong one.
    if (ShowsWholeNumbers(param.GetInfo().GetType()))
        m_formatter.SetNumberFormat(kWholeNumberFormat);
    BindParam(param);
    m_formatter.GetFormatChangedEvent().AddListener(&m_updateListener);
}

CBaseParamTextViewer::~CBaseParamTextViewer()
{
    UnhookParam();
    m_formatter.GetFormatChangedEvent().RemoveListener(&m_updateListener);
}

Core::IEventProvider& CBaseParamTextViewer::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

const char* CBaseParamTextViewer::GetValue() const
{
    return m_text.GetString();
}

TIConstCaptureObject<float, Objects::IConstParamInfo>& CBaseParamTextViewer::GetParam()
{
    return *m_pParam;
}

Core::IEventProvider& CBaseParamTextViewer::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CBaseParamTextViewer::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CBaseParamTextViewer::IsCapturing() const
{
    return m_pParam->IsCapturing();
}

void CBaseParamTextViewer::Update()
{
    char* buffer = nullptr;
    m_formatter.ToText(buffer, m_pParam->GetValue());
    Core::CCharString text;
    text.Attach(buffer);
    if (text == m_text)
        return;
    m_text = text;
    m_valueChangedEvent.Notify();
}

void CBaseParamTextViewer::BindParam(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
{
    UnhookParam();
    m_pParam = &param;
    param.GetValueChangedEvent().AddListener(&m_updateListener);
    param.GetCaptureStartedEvent().AddListener(&m_captureStartedListener);
    param.GetCaptureEndedEvent().AddListener(&m_captureEndedListener);
    param.GetInfo().GetInfoChangedEvent().AddListener(&m_infoListener);
    m_formatter.SetParamInfo(param.GetInfo());
    Update();
}

void CBaseParamTextViewer::OnParamCaptureStarted()
{
    m_captureStartedEvent.Notify();
}

void CBaseParamTextViewer::OnParamCaptureEnded()
{
    m_captureEndedEvent.Notify();
}

void CBaseParamTextViewer::OnParamInfoChanged()
{
    m_formatter.SetParamInfo(m_pParam->GetInfo());
    Update();
}

void CBaseParamTextViewer::UnhookParam()
{
    if (m_pParam == nullptr)
        return;
    m_pParam->GetValueChangedEvent().RemoveListener(&m_updateListener);
    m_pParam->GetCaptureStartedEvent().RemoveListener(&m_captureStartedListener);
    m_pParam->GetCaptureEndedEvent().RemoveListener(&m_captureEndedListener);
    m_pParam->GetInfo().GetInfoChangedEvent().RemoveListener(&m_infoListener);
}

CParamTextViewer::CParamTextViewer(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : CBaseParamTextViewer(param)
{
}

CParamTextViewer::~CParamTextViewer() = default;

void CParamTextViewer::Connect(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
{
    BindParam(param);
}

CParamTextControl::CParamTextControl(TICaptureObject<float, Objects::IConstParamInfo>& param)
    : CBaseParamTextViewer(param), m_pEditedParam(&param)
{
    BindParam(param);
}

CParamTextControl::~CParamTextControl() = default;

void CParamTextControl::Connect(TICaptureObject<float, Objects::IConstParamInfo>& param)
{
    m_pEditedParam = &param;
    BindParam(param);
}

void CParamTextControl::StartCapture()
{
    m_pEditedParam->StartCapture();
}

void CParamTextControl::SetValue(const char* text)
{
    double number = 0.0;
    const int used = CoreUtilities::ParseDouble(text, number);
    m_text = text;
    // A parsed "nan" is no number. Bounds are applied in double so that a
    // huge number becomes the maximum instead of overflowing the float.
    if (used > 0 && !std::isnan(number))
    {
        const Objects::IConstParamInfo& info = m_pEditedParam->GetInfo();
        const double min = info.GetMin();
        const double max = info.GetMax();
        if (number < min)
            number = min;
        if (number > max)
            number = max;
        // Only an unbounded range lets a number beyond the float range
        // through; it is shown as the infinity of its sign.
        if (std::fabs(number) > std::numeric_limits<float>::max())
            number = std::copysign(std::numeric_limits<double>::infinity(), number);
        m_pEditedParam->SetValue(static_cast<float>(number));
    }
    m_valueChangedEvent.Notify();
    Update();
}

void CParamTextControl::StopCapture()
{
    m_pEditedParam->StopCapture();
}

TICaptureObject<float, Objects::IConstParamInfo>& CParamTextControl::GetEditedParam()
{
    return *m_pEditedParam;
}

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
