#pragma once

#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A CParamValueToText whose template may also name the fields of a
// parameter description that it holds a copy of: "{unit}", "{min}",
// "{max}", "{default}", "{comment}", "{name}" and "{text_value}" (the text
// that the description's own value-to-text object gives for the value).
// Numbers are formatted as "{value}" is; null texts expand to nothing.
class CParamDataToText : public CParamValueToText
{
public:
    // The held description starts blank: type 2, empty texts, zeros.
    CParamDataToText(const char* numberFormat, bool useUnitPrefix, const char* textTemplate);
    CParamDataToText(const CParamDataToText&) = delete;
    CParamDataToText& operator=(const CParamDataToText&) = delete;
    ~CParamDataToText() override;

    void ToText(char*& out, float value) const override;
    // The same formatting settings with a blank description.
    IParamValueToText* Clone() const override;

    // Makes the held description a copy of `info` (its info-changed event
    // fires once), then raises format-changed.
    void SetParamInfo(const IConstParamInfo& info);

private:
    explicit CParamDataToText(const CParamValueToText& settings);

    CParamInfo m_info;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
