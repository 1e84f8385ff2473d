#pragma once

#include <vector>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// One name out of a list separated by ";" ("Off;On"), chosen by the value
// rounded to the nearest integer: index = floor(value + 0.5) - first value.
// Empty fields are names of their own ("a;;b" holds three names); an empty
// list holds none. A value whose index lies outside the list, NaN and the
// infinities give "Out Of Bounds".
class CEnumToText : public virtual IParamValueToText
{
public:
    CEnumToText(const char* names, int firstValue);
    CEnumToText(const CEnumToText& other);
    CEnumToText& operator=(const CEnumToText&) = delete;
    ~CEnumToText() override;

    void ToText(char*& out, float value) const override;
    IParamValueToText* Clone() const override;

    // Replaces every name with those of `names` and stores the first value.
    void Rebuild(const char* names, int firstValue);

    // The text given for values outside the list.
    static const char* GetOutOfBoundsText();

private:
    std::vector<Core::CCharString> m_names;
    int m_nFirstValue;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
