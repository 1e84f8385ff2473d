#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <cmath>
#include <cstring>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

// A new[] copy of the text, or null for null.
char* DuplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

IParamValueToText* CParamInfo::CreateDefaultValueToText(int type)
{
    const bool whole = type == 0 || type == 1 || type == 3;
    return new CParamValueToText(whole ? "%.0f" : "%.2f", false, "{value}");
}

CParamInfo::CParamInfo(int type, const char* name, const char* unit, const char* comment,
                       IParamValueToText* valueToText, float min, float max, float defaultValue, int owned)
    : m_nType(type), m_pName(nullptr), m_pUnit(nullptr), m_pComment(nullptr), m_fMin(min), m_fMax(max),
      m_fDefault(defaultValue)
{
    if (valueToText != nullptr)
        m_valueToText.Set(valueToText, owned);
    else
        m_valueToText.Set(CreateDefaultValueToText(type), 1);
    m_pName = DuplicateText(name);
    m_pUnit = DuplicateText(unit);
    m_pComment = DuplicateText(comment);
}

CParamInfo::CParamInfo(const CParamInfo& other) : CParamInfo(static_cast<const IConstParamInfo&>(other)) {}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : m_nType(other.GetType()), m_pName(nullptr), m_pUnit(nullptr), m_pComment(nullptr),
      m_fMin(other.GetMin()), m_fMax(other.GetMax()), m_fDefault(other.GetDefault())
{
    m_valueToText.Set(other.GetValueToText().Clone(), 1);
    m_pName = DuplicateText(other.GetName());
    m_pUnit = DuplicateText(other.GetUnit());
    m_pComment = DuplicateText(other.GetComment());
}

CParamInfo& CParamInfo::operator=(const CParamInfo& other)
{
    CopyFrom(other);
    return *this;
}

CParamInfo::~CParamInfo()
{
    delete[] m_pName;
    delete[] m_pUnit;
    delete[] m_pComment;
}

const char* CParamInfo::GetName() const
{
    return m_pName;
}

const char* CParamInfo::GetComment() const
{
    return m_pComment;
}

Core::IEventProvider& CParamInfo::GetInfoChangedEvent() const
{
    return m_infoChangedEvent;
}

int CParamInfo::GetType() const
{
    return m_nType;
}

const char* CParamInfo::GetUnit() const
{
    return m_pUnit;
}

const IParamValueToText& CParamInfo::GetValueToText() const
{
    return *m_valueToText.Get();
}

float CParamInfo::GetMin() const
{
    return m_fMin;
}

float CParamInfo::GetDefault() const
{
    return m_fDefault;
}

float CParamInfo::GetMax() const
{
    return m_fMax;
}

void CParamInfo::SetType(int type)
{
    if (type == m_nType)
        return;
    m_nType = type;
    m_infoChangedEvent.Notify();
}

void CParamInfo::SetName(const char* name)
{
    SetText(m_pName, name);
}

void CParamInfo::SetUnit(const char* unit)
{
    SetText(m_pUnit, unit);
}

void CParamInfo::SetComment(const char* comment)
{
    SetText(m_pComment, comment);
}

void CParamInfo::SetMin(float min)
{
    SetNumber(m_fMin, min);
}

void CParamInfo::SetDefault(float value)
{
    SetNumber(m_fDefault, value);
}

void CParamInfo::SetMax(float max)
{
    SetNumber(m_fMax, max);
}

void CParamInfo::SetValueToText(IParamValueToText* valueToText, int owned)
{
    if (valueToText != nullptr)
        m_valueToText.Set(valueToText, owned);
    else
        m_valueToText.Set(CreateDefaultValueToText(m_nType), 1);
    m_infoChangedEvent.Notify();
}

void CParamInfo::CopyFrom(const IConstParamInfo& other)
{
    if (&other == static_cast<const IConstParamInfo*>(this))
    {
        // Onto itself: a borrowed value-to-text object stays borrowed.
        m_infoChangedEvent.Notify();
        return;
    }
    // Each text is copied before the old one is freed, and the value-to-text
    // object is cloned before the old one is deleted: the other description
    // may share them (a copy of this one's texts, a borrowed object).
    char* comment = DuplicateText(other.GetComment());
    delete[] m_pComment;
    m_pComment = comment;
    m_fDefault = other.GetDefault();
    m_fMax = other.GetMax();
    m_fMin = other.GetMin();
    char* name = DuplicateText(other.GetName());
    delete[] m_pName;
    m_pName = name;
    m_nType = other.GetType();
    char* unit = DuplicateText(other.GetUnit());
    delete[] m_pUnit;
    m_pUnit = unit;
    m_valueToText.Set(other.GetValueToText().Clone(), 1);
    m_infoChangedEvent.Notify();
}

void CParamInfo::SetNumber(float& field, float value)
{
    // A NaN argument is no change; a stored NaN is replaced by any number.
    if (std::isnan(value) || (!std::isnan(field) && value == field))
        return;
    field = value;
    m_infoChangedEvent.Notify();
}

void CParamInfo::SetText(char*& field, const char* text)
{
    // Copy first: the new text may be the description's own.
    char* copy = DuplicateText(text);
    delete[] field;
    field = copy;
    m_infoChangedEvent.Notify();
}

float ValueInRange(const IConstParamInfo& info, float value)
{
    if (std::isnan(value))
        return info.GetDefault();
    const float min = info.GetMin();
    const float max = info.GetMax();
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    return value < low ? low : (value > high ? high : value);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
