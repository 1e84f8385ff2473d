#pragma once

#include <cstdint>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace Containers
{

// A colour as attributes give it: red, green and blue bytes.
struct CColor
{
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;

    bool operator==(const CColor& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const CColor& other) const { return !(*this == other); }
};

// A read-only set of attributes: texts by name.
class IConstNamedAttributes
{
public:
    // The value of the attribute, or null when there is none.
    virtual const char* GetValue(const char* name) const = 0;
    // New iterators, standing at the end, that the caller deletes. Both walk
    // the set in the same order, so the n-th name and the n-th value belong
    // together; the set must not change while they are used.
    virtual TIConstValueIterator<const char*>* CreateNamesIterator() const = 0;
    virtual TIConstValueIterator<const char*>* CreateValuesIterator() const = 0;
    virtual ~IConstNamedAttributes() = default;
};

class INamedAttributes : public virtual IConstNamedAttributes
{
public:
    ~INamedAttributes() override = default;
    // Adds the attribute or replaces its value; a null value is stored as
    // the empty text.
    virtual void SetValue(const char* name, const char* value) = 0;
    virtual void RemoveValue(const char* name) = 0;
    virtual void Clear() = 0;
};

// The attribute set as a hash table (193 buckets to start with) of copies of
// the names (case-sensitive) and values. It iterates in table order, not in
// the order in which attributes were set; replacing a value keeps the
// attribute's place. Names must not be null. One thread at a time.
//
// The typed reads work on any attribute set and fall back to their default
// when the attribute is absent.
class CNamedAttributes : public INamedAttributes
{
public:
    CNamedAttributes();
    CNamedAttributes(const CNamedAttributes& other);
    explicit CNamedAttributes(const IConstNamedAttributes& other);
    CNamedAttributes& operator=(const CNamedAttributes&) = delete;

    const char* GetValue(const char* name) const override;
    TIConstValueIterator<const char*>* CreateNamesIterator() const override;
    TIConstValueIterator<const char*>* CreateValuesIterator() const override;
    ~CNamedAttributes() override;

    void SetValue(const char* name, const char* value) override;
    void RemoveValue(const char* name) override;
    void Clear() override;

    // Sets every attribute of the source, walking its names and values
    // together.
    void AddAll(const IConstNamedAttributes& source);

    int GetCount() const { return m_attributes.GetCount(); }

    // The value as a decimal integer (leading blanks and a sign allowed,
    // trailing text ignored: "12px" gives 12); the default when nothing
    // parses.
    static int GetInt(const IConstNamedAttributes& attributes, const char* name, int defaultValue);
    // The value as strtod reads it in the classic locale, rounded to float;
    // the default when nothing parses.
    static float GetFloat(const IConstNamedAttributes& attributes, const char* name, float defaultValue);
    // A value holding '#' anywhere is read as hexadecimal from its second
    // character on, red in bits 16-23, green in 8-15, blue in 0-7; text that
    // is not hexadecimal reads as 0, so "#zz" gives black. A value without
    // '#' gives the default.
    static CColor GetColor(const IConstNamedAttributes& attributes, const char* name,
                           const CColor& defaultValue);
    // True when the attribute exists and equals the text exactly.
    static bool IsValue(const IConstNamedAttributes& attributes, const char* name, const char* text);
    // A new[] path, freed by the caller with delete[]: the folder (null for
    // none) with the value appended after a '/', normalised. The value is
    // appended as it is, even when absolute. Null when the attribute is
    // absent.
    static char* GetFilePath(const IConstNamedAttributes& attributes, const char* name, const char* folder);

private:
    TStringHashMap<Core::CCharString> m_attributes;
};

// Replaces every "<marker>name<marker>" of the text whose name is a variable
// by the variable's value; the markers of an unknown name stay, and the
// closing marker of one candidate opens the next. Inserted values are not
// scanned again. True when the text changed.
bool SubstituteVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char marker);

// Applies SubstituteVariables to every value of the attributes; true when
// any value changed.
bool SubstituteAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& attributes,
                                  char marker);

// What substitutions may still make: a value that a substitution changes is
// at most maxValueLength bytes long, and its length is taken from
// `remaining`. The bounded substitutions below check each piece before they
// append it, so a value past a limit is never built whole.
struct CSubstitutionLimits
{
    unsigned long long maxValueLength;
    unsigned long long remaining;
};

// What a bounded substitution did to a value.
enum class ESubstitution
{
    kUnchanged,
    kChanged,
    // Cut before the reference (or the text after the last one) that would
    // have made it longer than maxValueLength: the rest is not made.
    kValueTooLong,
    // Cut the same way where it would have passed `remaining`.
    kTotalSpent
};

// SubstituteVariables within the limits. A value past either limit keeps
// what was made before the piece that does not fit; `refused` receives the
// name of the reference that did not fit, or of the last one inserted when
// it is the text after it. What was made is taken from limits.remaining.
ESubstitution SubstituteVariables(const IConstNamedAttributes& variables, Core::CCharString& text,
                                  char marker, CSubstitutionLimits& limits, Core::CCharString& refused);

// The first value that a bounded substitution of the attributes cut.
struct CSubstitutionCut
{
    // kValueTooLong or kTotalSpent; kUnchanged or kChanged when nothing was
    // cut (kChanged when any value changed).
    ESubstitution result = ESubstitution::kUnchanged;
    Core::CCharString attribute;
    Core::CCharString variable;
};

// The bounded SubstituteVariables of every value, each within the limits
// (the values after a cut are substituted too, within what is left).
void SubstituteAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& attributes,
                                  char marker, CSubstitutionLimits& limits, CSubstitutionCut& cut);

} // namespace Containers
} // namespace Zarvo
