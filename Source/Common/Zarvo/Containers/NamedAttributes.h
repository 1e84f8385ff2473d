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

} // namespace Containers
} // namespace Zarvo
