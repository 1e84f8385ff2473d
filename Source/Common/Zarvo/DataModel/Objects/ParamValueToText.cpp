#include "Zarvo/DataModel/Objects/ParamValueToText.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Zarvo/CoreUtilities/ClassicLocale.h"
#include "Zarvo/CoreUtilities/StringUtilities.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

const char kDefaultNumberFormat[] = "%.2f";

// Room for one printed number with its terminator.
constexpr int kNumberBufferSize = 512;

// Widths and precisions beyond this many digits are refused: no display
// needs them, and printf would build the whole number before cutting it.
constexpr int kMaxFormatDigits = 3;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsOneOf(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Skips at most kMaxFormatDigits digits; false when there are more.
bool SkipDigits(const char*& p)
{
    int digits = 0;
    while (IsDigit(*p))
    {
        if (++digits > kMaxFormatDigits)
            return false;
        ++p;
    }
    return true;
}

// x rounded to `digits` significant digits: t = log10(|x|) + 1 truncated
// toward zero, s = 10^(digits - t), |x| becomes floor(|x| s + 0.5) / s, all
// in double precision. A result that a float cannot hold (more digits than
// the computation can scale) leaves x as it is.
float RoundToSignificantDigits(float x, int digits)
{
    if (x == 0.0f)
        return x;
    const double magnitude = std::fabs(static_cast<double>(x));
    // |x| of a finite float lies between 1e-46 and 4e38: t fits an int.
    const double t = std::trunc(std::log10(magnitude) + 1.0);
    const double scale = std::pow(10.0, static_cast<double>(digits) - t);
    const double rounded = std::floor(magnitude * scale + 0.5) / scale;
    if (!std::isfinite(rounded) || rounded > FLT_MAX)
        return x;
    const float result = static_cast<float>(rounded);
    return x < 0.0f ? -result : result;
}

// Scales a positive finite x to the unit prefix of its group of three
// decades, counted from the decimal exponent truncated toward zero.
float ApplyUnitPrefix(float x, const char*& prefix)
{
    prefix = nullptr;
    if (!(x > 0.0f) || std::isinf(x))
        return x;
    // log10 of a positive finite float lies between -46 and 39.
    const int exponent = static_cast<int>(std::log10(x));
    switch (exponent / 3)
    {
    case -3:
        prefix = "n";
        return x * 1e9f;
    case -2:
        prefix = "\xC2\xB5"; // the micro sign in UTF-8
        return x * 1e6f;
    case -1:
        prefix = "m";
        return x * 1e3f;
    case 1:
        prefix = "k";
        return x * 1e-3f;
    case 2:
        prefix = "M";
        return x * 1e-6f;
    case 3:
        prefix = "G";
        return x * 1e-9f;
    case 4:
        prefix = "T";
        return x * 1e-12f;
    default:
        return x;
    }
}

bool TokenIs(const char* token, int length, const char* name)
{
    return static_cast<int>(std::strlen(name)) == length && std::strncmp(token, name, length) == 0;
}

void AppendText(Core::CCharString& out, const char* text)
{
    if (text != nullptr)
        out.Append(text, false);
}

} // namespace

CParamValueToText::CParamValueToText(const char* numberFormat, bool useUnitPrefix, const char* textTemplate)
    : m_textTemplate(textTemplate),
      m_numberFormat(IsValidNumberFormat(numberFormat) ? numberFormat : kDefaultNumberFormat),
      m_bUseUnitPrefix(useUnitPrefix)
{
}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(), m_textTemplate(other.m_textTemplate), m_numberFormat(other.m_numberFormat),
      m_bUseUnitPrefix(other.m_bUseUnitPrefix), m_nSignificantDigits(other.m_nSignificantDigits)
{
}

CParamValueToText::~CParamValueToText() = default;

void CParamValueToText::ToText(char*& out, float value) const
{
    Core::CCharString text;
    Expand(text, value, nullptr);
    out = text.Duplicate();
}

IParamValueToText* CParamValueToText::Clone() const
{
    return new CParamValueToText(*this);
}

void CParamValueToText::SetTextTemplate(const char* textTemplate)
{
    if (m_textTemplate == textTemplate)
        return;
    m_textTemplate = textTemplate;
    m_formatChangedEvent.Notify();
}

void CParamValueToText::SetNumberFormat(const char* numberFormat)
{
    if (m_numberFormat == numberFormat || !IsValidNumberFormat(numberFormat))
        return;
    m_numberFormat = numberFormat;
    m_formatChangedEvent.Notify();
}

void CParamValueToText::SetUseUnitPrefix(bool useUnitPrefix)
{
    if (useUnitPrefix == m_bUseUnitPrefix)
        return;
    m_bUseUnitPrefix = useUnitPrefix;
    m_formatChangedEvent.Notify();
}

void CParamValueToText::SetSignificantDigits(int digits)
{
    if (digits == m_nSignificantDigits)
        return;
    m_nSignificantDigits = digits;
    m_formatChangedEvent.Notify();
}

Core::IEventProvider& CParamValueToText::GetFormatChangedEvent()
{
    return m_formatChangedEvent;
}

void CParamValueToText::NotifyFormatChanged()
{
    m_formatChangedEvent.Notify();
}

bool CParamValueToText::IsValidNumberFormat(const char* numberFormat)
{
    if (numberFormat == nullptr)
        return false;
    int conversions = 0;
    const char* p = numberFormat;
    while (*p != '\0')
    {
        if (*p++ != '%')
            continue;
        if (*p == '%')
        {
            ++p;
            continue;
        }
        if (++conversions > 1)
            return false;
        while (IsOneOf(*p, "-+ #0"))
            ++p;
        if (!SkipDigits(p))
            return false;
        if (*p == '.')
        {
            ++p;
            if (!SkipDigits(p))
                return false;
        }
        if (!IsOneOf(*p, "fFeEgGaA"))
            return false;
        ++p;
    }
    return conversions == 1;
}

void CParamValueToText::Expand(Core::CCharString& out, float value, const IConstParamInfo* info) const
{
    const char* text = m_textTemplate.GetString();
    const int length = m_textTemplate.GetLength();
    int copy = 0;
    int scan = 0;
    for (;;)
    {
        const int open = CoreUtilities::FindChar(text, '{', scan);
        if (open < 0)
            break;
        if (text[open + 1] == '{')
        {
            // "{{" stands for one brace.
            out.Append(text + copy, open + 1 - copy, false);
            copy = scan = open + 2;
            continue;
        }
        const int close = CoreUtilities::FindChar(text, '}', open + 1);
        if (close < 0)
            break;
        out.Append(text + copy, open - copy, false);
        ExpandToken(out, text + open, close - open + 1, value, info);
        copy = scan = close + 1;
    }
    out.Append(text + copy, length - copy, false);
}

void CParamValueToText::ExpandToken(Core::CCharString& out, const char* token, int length, float value,
                                    const IConstParamInfo* info) const
{
    if (TokenIs(token, length, "{value}"))
    {
        AppendNumber(out, value);
        return;
    }
    if (info != nullptr)
    {
        if (TokenIs(token, length, "{unit}"))
        {
            AppendText(out, info->GetUnit());
            return;
        }
        if (TokenIs(token, length, "{min}"))
        {
            AppendNumber(out, info->GetMin());
            return;
        }
        if (TokenIs(token, length, "{max}"))
        {
            AppendNumber(out, info->GetMax());
            return;
        }
        if (TokenIs(token, length, "{default}"))
        {
            AppendNumber(out, info->GetDefault());
            return;
        }
        if (TokenIs(token, length, "{comment}"))
        {
            AppendText(out, info->GetComment());
            return;
        }
        if (TokenIs(token, length, "{name}"))
        {
            AppendText(out, info->GetName());
            return;
        }
        if (TokenIs(token, length, "{text_value}"))
        {
            char* valueText = nullptr;
            info->GetValueToText().ToText(valueText, value);
            AppendText(out, valueText);
            delete[] valueText;
            return;
        }
    }
    out.Append(token, length, false);
}

void CParamValueToText::AppendNumber(Core::CCharString& out, float value) const
{
    // NaN and the infinities are printed as they are.
    const char* prefix = nullptr;
    if (std::isfinite(value))
    {
        if (m_nSignificantDigits > 0)
            value = RoundToSignificantDigits(value, m_nSignificantDigits);
        if (m_bUseUnitPrefix)
            value = ApplyUnitPrefix(value, prefix);
    }

    char buffer[kNumberBufferSize];
    int printed;
    {
        CoreUtilities::CScopedClassicLocale classic;
        printed =
            std::snprintf(buffer, sizeof(buffer), m_numberFormat.GetString(), static_cast<double>(value));
    }
    if (printed < 0)
        buffer[0] = '\0';
    out.Append(buffer, false);
    AppendText(out, prefix);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
