// Display texts of values: number formats, significant digits, unit
// prefixes, templates and the placeholders of a held description.

#include "CommaLocale.h"
#include "DataModelTestSupport.h"

#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/ParamDataToText.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <memory>
#include <string>

using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CEventJournal;
using ZarvoTest::TextOf;

namespace
{

using ZarvoTest::kNaN;
using ZarvoTest::kInf;

struct SFormatCase
{
    const char* format;
    bool prefix;
    int digits;
    float value;
    const char* expected;
};

std::string Format(const SFormatCase& c, const char* textTemplate = "{value}")
{
    CParamValueToText text(c.format, c.prefix, textTemplate);
    text.SetSignificantDigits(c.digits);
    return TextOf(text, c.value);
}

} // namespace

TEST(ParamValueToText, FormatsNumbersAsTheTableSays)
{
    const SFormatCase cases[] = {
        // printf semantics, no sign correction.
        {"%.2f", false, -1, 0.0f, "0.00"},
        {"%.2f", false, -1, 1.5f, "1.50"},
        {"%.2f", false, -1, -0.001f, "-0.00"},
        {"%.2f", false, -1, -0.0f, "-0.00"},
        {"%+.1f", false, -1, 3.0f, "+3.0"},
        {"%.0f", false, -1, 2.5f, "2"},
        {"%.1f%%", false, -1, 50.0f, "50.0%"},
        // Significant digits.
        {"%.1f", false, 3, 0.0f, "0.0"},
        {"%.1f", false, 3, 1234.5f, "1230.0"},
        {"%.1f", false, 3, -0.51234f, "-0.5"},
        {"%.4f", false, 3, 0.51234f, "0.5120"},
        {"%.4f", false, 3, 0.0512345f, "0.0510"},
        {"%.1f", false, 0, 1234.5f, "1234.5"},
        {"%.1f", false, -5, 1234.5f, "1234.5"},
        // Unit prefixes.
        {"%.1f", true, -1, 2500.0f, "2.5k"},
        {"%.2f", true, -1, 2500.0f, "2.50k"},
        {"%.1f", true, -1, 1500.0f, "1.5k"},
        {"%.1f", true, -1, 2500000.0f, "2.5M"},
        {"%.1f", true, -1, 2.5e9f, "2.5G"},
        {"%.1f", true, -1, 2.5e12f, "2.5T"},
        {"%.1f", true, -1, 4503599627370496.0f, "4503599627370496.0"}, // 2^52: no prefix
        {"%.1f", true, -1, 999.0f, "999.0"},
        {"%.1f", true, -1, 0.5f, "0.5"},
        {"%.1f", true, -1, 0.0005f, "0.5m"},
        {"%.3f", true, -1, 0.000002f, "0.002m"},
        {"%.1f", true, -1, 0.0000005f, "0.5\xC2\xB5"},
        {"%.1f", true, -1, 5e-10f, "0.5n"},
        {"%.1f", true, -1, -2500.0f, "-2500.0"},
        {"%.1f", true, -1, 0.0f, "0.0"},
        // Both: rounding first, then the prefix.
        {"%.2f", true, 2, 12345.0f, "12.00k"},
    };
    for (const SFormatCase& c : cases)
        EXPECT_EQ(Format(c), c.expected)
            << c.format << " prefix " << c.prefix << " digits " << c.digits << " value " << c.value;
}

TEST(ParamValueToText, NonFiniteValuesArePrintedWithoutRoundingOrPrefix)
{
    for (float value : {kNaN, kInf, -kInf})
    {
        char expected[64];
        std::snprintf(expected, sizeof(expected), "%.2f", static_cast<double>(value));
        EXPECT_EQ(Format({"%.2f", true, 3, value, ""}), expected) << value;
    }
}

TEST(ParamValueToText, HugeSignificantDigitCountsLeaveTheValueAsItIs)
{
    for (int digits : {20, 300, 400, 2147483647})
    {
        EXPECT_EQ(Format({"%.3f", false, digits, 1.5f, ""}), "1.500") << digits;
        EXPECT_EQ(Format({"%.3g", false, digits, 1e-40f, ""}), "1e-40") << digits;
        EXPECT_EQ(Format({"%.3g", false, digits, 3.4e38f, ""}), "3.4e+38") << digits;
    }
    // Rounding up past the largest float keeps the value.
    EXPECT_EQ(Format({"%.8g", false, 8, std::numeric_limits<float>::max(), ""}), "3.4028235e+38");
}

TEST(ParamValueToText, ExpandsTemplatesAsTheTableSays)
{
    struct SCase
    {
        const char* textTemplate;
        const char* expected;
    };
    const SCase cases[] = {
        {"{value}", "1.50"},
        {"a{{b", "a{b"},
        {"{{value}", "{value}"},
        {"x{value", "x{value"},
        {"x{", "x{"},
        {"{", "{"},
        {"}{value}}", "}1.50}"},
        {"{value} {unit}", "1.50 {unit}"},
        {"{Value}", "{Value}"},
        {"{a{value}", "{a{value}"},
        {"no placeholders", "no placeholders"},
        {"", ""},
        {"[{value}|{value}]", "[1.50|1.50]"},
        {"{text_value}", "{text_value}"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Format({"%.2f", false, -1, 1.5f, ""}, c.textTemplate), c.expected) << c.textTemplate;

    CParamValueToText nullTemplate("%.2f", false, nullptr);
    EXPECT_EQ(TextOf(nullTemplate, 1.0f), "");
}

TEST(ParamValueToText, AcceptsOnlyOneConversionOfADouble)
{
    const char* refused[] = {
        "%n", "%s",     "%d",      "%*f", "%.*f", "%lf", "%Lf", "%hf", "%.2f%.2f", "%",     "abc",
        "",   "%1234f", "%.1000f", "%.2", "%-",   "%%",  "%p",  "%c",  "%#x",      "%'.2f", "%.2f %n",
    };
    for (const char* format : refused)
    {
        CParamValueToText text("%.3f", false, "{value}");
        CEventJournal journal;
        journal.Listen(text.GetFormatChangedEvent(), "format");
        text.SetNumberFormat(format);
        EXPECT_STREQ(text.GetNumberFormat(), "%.3f") << format;
        EXPECT_TRUE(journal.Entries().empty()) << format;
        EXPECT_FALSE(CParamValueToText::IsValidNumberFormat(format)) << format;

        CParamValueToText constructed(format, false, "{value}");
        EXPECT_STREQ(constructed.GetNumberFormat(), "%.2f") << format;
    }
    CParamValueToText text("%.3f", false, "{value}");
    text.SetNumberFormat(nullptr);
    EXPECT_STREQ(text.GetNumberFormat(), "%.3f");

    const char* accepted[] = {
        "%.2f",       "%+.1f", "% 8.3e",    "%.1f%%",         "%f",       "%F", "%E", "%g", "%G", "%a", "%A",
        "%-+ #08.3f", "%.f",   "%999.999f", "value: %.1f dB", "%%%.0f%%",
    };
    for (const char* format : accepted)
    {
        CParamValueToText accepting("%.3f", false, "{value}");
        CEventJournal journal;
        journal.Listen(accepting.GetFormatChangedEvent(), "format");
        accepting.SetNumberFormat(format);
        EXPECT_STREQ(accepting.GetNumberFormat(), format);
        EXPECT_EQ(journal.Count("format"), 1) << format;
    }
    EXPECT_EQ(Format({"value: %.1f dB", false, -1, 2.0f, ""}), "value: 2.0 dB");
    EXPECT_EQ(Format({"%%%.0f%%", false, -1, 2.0f, ""}), "%2%");
}

TEST(ParamValueToText, LongNumbersAreCutTo511Characters)
{
    const std::string long1 = Format({"%.600f", false, -1, 1.0f, ""});
    EXPECT_EQ(long1.size(), 511u);
    EXPECT_EQ(long1.substr(0, 4), "1.00");

    const std::string long2 = Format({"%999.999f", true, -1, 2500.0f, ""});
    EXPECT_EQ(long2.size(), 511u + 1u); // the prefix follows the cut number
    EXPECT_EQ(long2.back(), 'k');
}

TEST(ParamValueToText, SettersFireFormatChangedOnlyOnAChange)
{
    CParamValueToText text("%.2f", false, "{value}");
    CEventJournal journal;
    journal.Listen(text.GetFormatChangedEvent(), "format");

    text.SetNumberFormat("%.2f");
    text.SetTextTemplate("{value}");
    text.SetUseUnitPrefix(false);
    text.SetSignificantDigits(-1);
    EXPECT_TRUE(journal.Entries().empty());

    text.SetNumberFormat("%.1f");
    text.SetTextTemplate("{value} Hz");
    text.SetUseUnitPrefix(true);
    text.SetSignificantDigits(2);
    EXPECT_EQ(journal.Count("format"), 4);
    EXPECT_EQ(TextOf(text, 1234.0f), "1.2k Hz");

    text.SetTextTemplate(nullptr);
    text.SetTextTemplate("");
    EXPECT_EQ(journal.Count("format"), 5);
    EXPECT_STREQ(text.GetTextTemplate(), "");
}

TEST(ParamValueToText, CopiesAndClonesKeepTheSettingsButNoListeners)
{
    CParamValueToText text("%.1f", true, "<{value}>");
    text.SetSignificantDigits(2);
    CEventJournal journal;
    journal.Listen(text.GetFormatChangedEvent(), "format");

    std::unique_ptr<IParamValueToText> clone(text.Clone());
    EXPECT_EQ(TextOf(*clone, 1234.0f), "<1.2k>");
    CParamValueToText copy(text);
    EXPECT_EQ(TextOf(copy, 1234.0f), "<1.2k>");
    copy.SetNumberFormat("%.3f");
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_EQ(TextOf(text, 1234.0f), "<1.2k>");
}

TEST(ParamDataToText, FillsThePlaceholdersOfTheHeldDescription)
{
    CParamInfo freq(2, "Freq", "Hz", "centre", new CParamValueToText("%.0f", true, "{value}"), 20.0f,
                    22000.0f, 650.0f);
    CParamDataToText text("%.1f", false, "{name}: {text_value} {unit} ({min}..{max}, {default}) {comment}");
    text.SetParamInfo(freq);
    EXPECT_EQ(TextOf(text, 1500.0f), "Freq: 2k Hz (20.0..22000.0, 650.0) centre");

    CParamDataToText unit("%.2f", false, "{value} {unit}");
    unit.SetParamInfo(freq);
    EXPECT_EQ(TextOf(unit, 5.0f), "5.00 Hz");
}

TEST(ParamDataToText, NullTextsExpandToNothingAndABlankDescriptionShowsTwoDecimals)
{
    CParamDataToText text("%.1f", false, "[{name}|{unit}|{comment}|{text_value}|{value}]");
    EXPECT_EQ(TextOf(text, 2.0f), "[|||2.00|2.0]");

    CParamInfo nulls(1, nullptr, nullptr, nullptr, new CEnumToText("off;on", 0), 0.0f, 1.0f, 0.0f);
    text.SetParamInfo(nulls);
    EXPECT_EQ(TextOf(text, 1.0f), "[|||on|1.0]");
}

TEST(ParamDataToText, SetParamInfoCopiesTheDescriptionAndFiresFormatChanged)
{
    auto* names = new CEnumToText("low;high", 0);
    CParamInfo source(1, "Mode", "", "", names, 0.0f, 1.0f, 0.0f);
    CParamDataToText text("%.1f", false, "{text_value}");
    CEventJournal journal;
    journal.Listen(text.GetFormatChangedEvent(), "format");
    text.SetParamInfo(source);
    EXPECT_EQ(journal.Count("format"), 1);
    EXPECT_EQ(TextOf(text, 1.0f), "high");

    // The held copy does not follow the source.
    source.SetValueToText(new CEnumToText("a;b", 0), 1);
    source.SetName("Other");
    EXPECT_EQ(TextOf(text, 1.0f), "high");

    // A clone keeps the settings with a blank description.
    std::unique_ptr<IParamValueToText> clone(text.Clone());
    EXPECT_EQ(TextOf(*clone, 1.0f), "1.00");
}

// Runs with a comma-decimal process locale, as a host may set it.
using CommaLocaleTest = ZarvoTest::CCommaLocaleTest;

TEST_F(CommaLocaleTest, TextsUseADecimalPointWhateverTheProcessLocale)
{
    EXPECT_EQ(Format({"%.2f", false, -1, 1.5f, ""}), "1.50");
    EXPECT_EQ(Format({"%.1f", true, 3, 2500.0f, ""}), "2.5k");

    CParamInfo info(2, "p", "Hz", "", nullptr, 0.5f, 1.5f, 1.0f);
    CParamDataToText text("%.1f", false, "{min} {text_value}");
    text.SetParamInfo(info);
    EXPECT_EQ(TextOf(text, 0.25f), "0.5 0.25");
    // The thread's locale is back afterwards.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}
