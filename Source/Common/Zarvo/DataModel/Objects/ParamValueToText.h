#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/EventProvider.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

class IConstParamInfo;

// Turns a value of a parameter into its display text.
class IParamValueToText
{
public:
    // Stores in `out` a new[] array holding the text of `value`; the caller
    // owns it and frees it with delete[]. Never fails; readers take a null
    // result as the empty text.
    virtual void ToText(char*& out, float value) const = 0;
    // A new object of the same class with the same settings, owned by the
    // caller.
    virtual IParamValueToText* Clone() const = 0;
    virtual ~IParamValueToText() = default;
};

// A text template in which "{value}" stands for the value, printed with a
// printf number format for one double, optionally rounded to a number of
// significant digits and scaled to a unit prefix (n, µ, m, k, M, G, T).
// "{{" gives one "{"; any other brace token stays as it is. Numbers are
// printed in the classic "C" locale whatever the process locale.
//
// The number format reaches printf from skin files, so only literal text
// with "%%" and exactly one conversion of a double is accepted: flags from
// "-+ #0", a width and a precision of at most three digits each, no "*", no
// length modifier, and one of f F e E g G a A. Any other format is refused
// and the previous one stays ("%.2f" at construction). A printed number is
// cut to 511 characters.
class CParamValueToText : public virtual IParamValueToText
{
public:
    CParamValueToText(const char* numberFormat, bool useUnitPrefix, const char* textTemplate);
    // Copies the settings; the copy's format-changed event starts without
    // listeners.
    CParamValueToText(const CParamValueToText& other);
    CParamValueToText& operator=(const CParamValueToText&) = delete;
    ~CParamValueToText() override;

    void ToText(char*& out, float value) const override;
    IParamValueToText* Clone() const override;

    // The setters raise format-changed only when the setting changes. A
    // null text reads as the empty text.
    void SetTextTemplate(const char* textTemplate);
    // Refuses a format that is not one conversion of a double (see above).
    void SetNumberFormat(const char* numberFormat);
    void SetUseUnitPrefix(bool useUnitPrefix);
    // Rounds to that many significant digits; 0 or less turns it off.
    void SetSignificantDigits(int digits);

    const char* GetTextTemplate() const { return m_textTemplate.GetString(); }
    const char* GetNumberFormat() const { return m_numberFormat.GetString(); }
    bool GetUseUnitPrefix() const { return m_bUseUnitPrefix; }
    int GetSignificantDigits() const { return m_nSignificantDigits; }

    Core::IEventProvider& GetFormatChangedEvent();

    // Whether printf may be given `numberFormat` with one double.
    static bool IsValidNumberFormat(const char* numberFormat);

protected:
    // Expands the template for `value` into `out`. With a description the
    // placeholders of its fields are expanded too; without one only
    // "{value}" is.
    void Expand(Core::CCharString& out, float value, const IConstParamInfo* info) const;
    void NotifyFormatChanged();

private:
    void ExpandToken(Core::CCharString& out, const char* token, int length, float value,
                     const IConstParamInfo* info) const;
    void AppendNumber(Core::CCharString& out, float value) const;

    Core::CCharString m_textTemplate;
    Core::CCharString m_numberFormat;
    bool m_bUseUnitPrefix;
    Core::CEventProvider m_formatChangedEvent;
    int m_nSignificantDigits = -1;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
