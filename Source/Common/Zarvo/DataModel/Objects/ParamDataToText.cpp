#include "Zarvo/DataModel/Objects/ParamDataToText.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CParamDataToText::CParamDataToText(const char* numberFormat, bool useUnitPrefix, const char* textTemplate)
    : CParamValueToText(numberFormat, useUnitPrefix, textTemplate)
{
}

CParamDataToText::CParamDataToText(const CParamValueToText& settings) : CParamValueToText(settings) {}

CParamDataToText::~CParamDataToText() = default;

void CParamDataToText::ToText(char*& out, float value) const
{
    Core::CCharString text;
    Expand(text, value, &m_info);
    out = text.Duplicate();
}

IParamValueToText* CParamDataToText::Clone() const
{
    return new CParamDataToText(static_cast<const CParamValueToText&>(*this));
}

void CParamDataToText::SetParamInfo(const IConstParamInfo& info)
{
    m_info.CopyFrom(info);
    NotifyFormatChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
