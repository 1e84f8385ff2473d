#pragma once

#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A writable string whose text is an enumeration list ("Off;On") and which
// installs that list as the display text of a parameter description (the
// target). Each new text rebuilds the enumeration, with the first name
// standing for floor(target min + 0.5), and lends it to the target
// (SetValueToText with ownership 0), whose info-changed fires before the
// string's value-changed. The builder must outlive the target's use of the
// enumeration, or the target must be given another display text first.
class CParamTextEnumValueBuilderString : public CCaptureString
{
public:
    explicit CParamTextEnumValueBuilderString(IParamInfo& target);
    ~CParamTextEnumValueBuilderString() override;

protected:
    void StoreValue(const char* text) override;

private:
    CEnumToText m_enum;
    IParamInfo* m_pTarget;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
