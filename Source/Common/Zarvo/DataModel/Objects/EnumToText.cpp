#include "Zarvo/DataModel/Objects/EnumToText.h"

#include <cmath>

#include "Zarvo/Core/StringTokenizer.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CEnumToText::CEnumToText(const char* names, int firstValue) : m_nFirstValue(firstValue)
{
    Rebuild(names, firstValue);
}

CEnumToText::CEnumToText(const CEnumToText& other)
    : IParamValueToText(), m_names(other.m_names), m_nFirstValue(other.m_nFirstValue)
{
}

CEnumToText::~CEnumToText() = default;

const char* CEnumToText::GetOutOfBoundsText()
{
    return "Out Of Bounds";
}

void CEnumToText::ToText(char*& out, float value) const
{
    // In double, so that no conversion to int is out of range: NaN, the
    // infinities and values far outside the list fail the range test.
    const double index = std::floor(static_cast<double>(value) + 0.5) - static_cast<double>(m_nFirstValue);
    if (index >= 0.0 && index < static_cast<double>(m_names.size()))
        out = m_names[static_cast<size_t>(index)].Duplicate();
    else
        out = Core::CCharString(GetOutOfBoundsText()).Duplicate();
}

IParamValueToText* CEnumToText::Clone() const
{
    return new CEnumToText(*this);
}

void CEnumToText::Rebuild(const char* names, int firstValue)
{
    std::vector<Core::CCharString> split;
    const Core::CCharString source(names);
    Core::CStringTokenizer tokenizer(source, ';');
    for (tokenizer.First(); !tokenizer.IsEnd(); tokenizer.Next())
        split.push_back(tokenizer.GetToken());
    m_names.swap(split);
    m_nFirstValue = firstValue;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
