#include "Zarvo/Containers/NamedAttributes.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Zarvo/Containers/HashMapIterator.h"
#include "Zarvo/CoreUtilities/ClassicLocale.h"
#include "Zarvo/CoreUtilities/FilePath.h"
#include "Zarvo/CoreUtilities/StringUtilities.h"

namespace Zarvo
{
namespace Containers
{

namespace
{

using CTable = TStringHashMap<Core::CCharString>;

class CNamesIterator : public THashMapIteratorBase<const CTable, TIConstValueIterator<const char*>>
{
public:
    using THashMapIteratorBase::THashMapIteratorBase;
    const char* Get() const override { return m_position->GetKey().GetString(); }
};

class CValuesIterator : public THashMapIteratorBase<const CTable, TIConstValueIterator<const char*>>
{
public:
    using THashMapIteratorBase::THashMapIteratorBase;
    const char* Get() const override { return m_position->GetValue().GetString(); }
};

unsigned long ParseHex(const char* text)
{
    locale_t classic = CoreUtilities::GetClassicLocale();
    return classic != static_cast<locale_t>(0) ? strtoul_l(text, nullptr, 16, classic)
                                               : std::strtoul(text, nullptr, 16);
}

} // namespace

// --- CNamedAttributes ---

CNamedAttributes::CNamedAttributes() : m_attributes(100) {}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other)
    : IConstNamedAttributes(), INamedAttributes(), m_attributes(100)
{
    AddAll(other);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other) : m_attributes(100)
{
    AddAll(other);
}

CNamedAttributes::~CNamedAttributes() = default;

const char* CNamedAttributes::GetValue(const char* name) const
{
    const Core::CCharString* value = m_attributes.Find(name);
    return value != nullptr ? value->GetString() : nullptr;
}

TIConstValueIterator<const char*>* CNamedAttributes::CreateNamesIterator() const
{
    return new CNamesIterator(m_attributes);
}

TIConstValueIterator<const char*>* CNamedAttributes::CreateValuesIterator() const
{
    return new CValuesIterator(m_attributes);
}

void CNamedAttributes::SetValue(const char* name, const char* value)
{
    if (Core::CCharString* stored = m_attributes.Find(name))
    {
        *stored = value;
        return;
    }
    m_attributes.Insert(name, Core::CCharString(value));
}

void CNamedAttributes::RemoveValue(const char* name)
{
    m_attributes.Remove(name);
}

void CNamedAttributes::Clear()
{
    m_attributes.Clear();
}

void CNamedAttributes::AddAll(const IConstNamedAttributes& source)
{
    std::unique_ptr<TIConstValueIterator<const char*>> names(source.CreateNamesIterator());
    std::unique_ptr<TIConstValueIterator<const char*>> values(source.CreateValuesIterator());
    if (!names || !values)
        return;
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        SetValue(names->Get(), values->Get());
}

int CNamedAttributes::GetInt(const IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    const char* value = attributes.GetValue(name);
    int parsed = 0;
    if (value == nullptr || CoreUtilities::ParseInt(value, parsed, 10) == 0)
        return defaultValue;
    return parsed;
}

float CNamedAttributes::GetFloat(const IConstNamedAttributes& attributes, const char* name,
                                 float defaultValue)
{
    const char* value = attributes.GetValue(name);
    double parsed = 0;
    if (value == nullptr || CoreUtilities::ParseDouble(value, parsed) == 0)
        return defaultValue;
    return static_cast<float>(parsed);
}

CColor CNamedAttributes::GetColor(const IConstNamedAttributes& attributes, const char* name,
                                  const CColor& defaultValue)
{
    const char* value = attributes.GetValue(name);
    if (value == nullptr || std::strchr(value, '#') == nullptr)
        return defaultValue;
    // The value holds a '#', so it has a first character to pass over.
    const std::uint32_t n = static_cast<std::uint32_t>(ParseHex(value + 1));
    return CColor{static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                  static_cast<std::uint8_t>(n)};
}

bool CNamedAttributes::IsValue(const IConstNamedAttributes& attributes, const char* name, const char* text)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr && text != nullptr && std::strcmp(value, text) == 0;
}

char* CNamedAttributes::GetFilePath(const IConstNamedAttributes& attributes, const char* name,
                                    const char* folder)
{
    const char* value = attributes.GetValue(name);
    if (value == nullptr)
        return nullptr;
    CoreUtilities::CFilePath path(folder);
    path.Append(value);
    path.Normalize();
    return path.Duplicate();
}

// --- Variable substitution ---

bool SubstituteVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char marker)
{
    int b = text.FindChar(marker, 0);
    if (b < 0)
        return false;
    const int length = text.GetLength();
    const char* chars = text.GetString();
    Core::CCharString result;
    Core::CCharString name;
    int pos = 0;
    bool changed = false;
    for (;;)
    {
        const int c = text.FindChar(marker, b + 1);
        if (c < 0)
            break;
        name.Clear(false);
        name.Append(chars + b + 1, c - b - 1, false);
        if (const char* value = variables.GetValue(name.GetString()))
        {
            // When this name opens at the closing marker of the previous
            // replacement, that marker is consumed already: nothing lies
            // between them.
            if (b > pos)
                result.Append(chars + pos, b - pos, false);
            result.Append(value, false);
            pos = c + 1;
            changed = true;
        }
        b = c;
    }
    if (!changed)
        return false;
    if (pos < length)
        result.Append(chars + pos, length - pos, false);
    text = result;
    return true;
}

bool SubstituteAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& attributes,
                                  char marker)
{
    std::unique_ptr<TIConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    std::unique_ptr<TIConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    if (!names || !values)
        return false;
    bool changed = false;
    Core::CCharString value;
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
    {
        value = values->Get();
        if (SubstituteVariables(variables, value, marker))
        {
            // Replacing the value of an existing name keeps its place, so
            // the walk goes on undisturbed.
            attributes.SetValue(names->Get(), value.GetString());
            changed = true;
        }
    }
    return changed;
}

ESubstitution SubstituteVariables(const IConstNamedAttributes& variables, Core::CCharString& text,
                                  char marker, CSubstitutionLimits& limits, Core::CCharString& refused)
{
    int b = text.FindChar(marker, 0);
    if (b < 0)
        return ESubstitution::kUnchanged;
    const int length = text.GetLength();
    const char* chars = text.GetString();
    const unsigned long long allowed =
        limits.maxValueLength < limits.remaining ? limits.maxValueLength : limits.remaining;
    // Which limit a value of `wanted` bytes passes.
    const auto passed = [&limits](unsigned long long wanted)
    { return wanted > limits.maxValueLength ? ESubstitution::kValueTooLong : ESubstitution::kTotalSpent; };
    Core::CCharString result;
    Core::CCharString name;
    Core::CCharString lastInserted;
    int pos = 0;
    bool changed = false;
    ESubstitution outcome = ESubstitution::kChanged;
    for (;;)
    {
        const int c = text.FindChar(marker, b + 1);
        if (c < 0)
            break;
        name.Clear(false);
        name.Append(chars + b + 1, c - b - 1, false);
        if (const char* value = variables.GetValue(name.GetString()))
        {
            changed = true;
            const unsigned long long before = b > pos ? static_cast<unsigned long long>(b - pos) : 0;
            const std::size_t valueLength = std::strlen(value);
            const unsigned long long wanted =
                static_cast<unsigned long long>(result.GetLength()) + before + valueLength;
            if (wanted > allowed)
            {
                outcome = passed(wanted);
                refused = name;
                break;
            }
            if (before > 0)
                result.Append(chars + pos, b - pos, false);
            result.Append(value, static_cast<int>(valueLength), false);
            lastInserted = name;
            pos = c + 1;
        }
        b = c;
    }
    if (!changed)
        return ESubstitution::kUnchanged;
    if (outcome == ESubstitution::kChanged && pos < length)
    {
        const unsigned long long wanted =
            static_cast<unsigned long long>(result.GetLength()) + (length - pos);
        if (wanted > allowed)
        {
            outcome = passed(wanted);
            refused = lastInserted;
        }
        else
        {
            result.Append(chars + pos, length - pos, false);
        }
    }
    limits.remaining -= static_cast<unsigned long long>(result.GetLength());
    text = result;
    return outcome;
}

void SubstituteAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& attributes,
                                  char marker, CSubstitutionLimits& limits, CSubstitutionCut& cut)
{
    std::unique_ptr<TIConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    std::unique_ptr<TIConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    if (!names || !values)
        return;
    Core::CCharString value;
    Core::CCharString refused;
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
    {
        value = values->Get();
        const ESubstitution outcome = SubstituteVariables(variables, value, marker, limits, refused);
        if (outcome == ESubstitution::kUnchanged)
            continue;
        attributes.SetValue(names->Get(), value.GetString());
        if (cut.result == ESubstitution::kUnchanged || cut.result == ESubstitution::kChanged)
        {
            cut.result = outcome;
            if (outcome != ESubstitution::kChanged)
            {
                cut.attribute = names->Get();
                cut.variable = refused;
            }
        }
    }
}

} // namespace Containers
} // namespace Zarvo
