// What variable substitution makes is bounded: a value at most
// kMaxSubstitutedValueLength bytes, all values of a parse together at most
// kSubstitutionBudget bytes. Past either the value is cut before the piece
// that does not fit, with one error naming the variable.

#include "SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace ZarvoTest;
using Strings = std::vector<std::string>;

// A parser whose element E keeps the length of its attribute "a".
struct CValueParse
{
    CMemMessageLog log;
    CSkinParser parser{&log};
    std::vector<size_t> lengths;

    CValueParse()
    {
        parser.SetRootElementName("SKIN");
        parser.RegisterElementHandler(
            "SKIN", new CLambdaStartHandler([](const IConstNamedAttributes&) { return true; }));
        parser.RegisterElementHandler("E",
                                      new CLambdaStartHandler(
                                          [this](const IConstNamedAttributes& attributes)
                                          {
                                              const char* value = attributes.GetValue("a");
                                              lengths.push_back(value != nullptr ? std::strlen(value) : 0);
                                              return true;
                                          }));
    }

    bool Parse(const std::string& path)
    {
        log.Clear();
        lengths.clear();
        return parser.Parse(path.c_str());
    }
};

// VARIABLEs "<prefix>0" (`first` bytes of 'a') to "<prefix><levels>", each
// the one before twice.
std::string DoublingVariables(const std::string& prefix, size_t first, int levels)
{
    std::string text = "<VARIABLE id='" + prefix + "0' value='" + std::string(first, 'a') + "'/>";
    for (int i = 1; i <= levels; ++i)
    {
        const std::string before = "$" + prefix + std::to_string(i - 1) + "$";
        text += "<VARIABLE id='" + prefix + std::to_string(i) + "' value='" + before + before + "'/>";
    }
    return text;
}

constexpr size_t kHalf = CSkinParser::kMaxSubstitutedValueLength / 2;
// "h9": half the value limit (512 KB), made from 1 KB in nine doublings
// (1022 KB made in all).
const std::string kHalfVariable = DoublingVariables("h", 1024, 9);

std::string ValueError(const std::string& attribute, const std::string& element, const std::string& variable)
{
    return "line 1: the value of '" + attribute + "' of '" + element + "' made with '$" + variable +
           "$' is longer than 1048576 bytes (the limit of a value made by variables); the rest of it is not "
           "made (skin.xml)";
}

TEST(SubstitutionLimits, AValueMadeByVariablesIsCutBeforeThePieceThatPassesTheLimit)
{
    static_assert(CSkinParser::kMaxSubstitutedValueLength == 1048576, "the values below are sized for 1 MB");
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const struct
    {
        const char* name;
        std::string body;
        size_t length;
        Strings errors;
    } table[] = {
        {"exactly the limit", "<E a='$h9$$h9$'/>", 2 * kHalf, {}},
        {"the text after the last reference", "<E a='$h9$$h9$x'/>", 2 * kHalf, {ValueError("a", "E", "h9")}},
        {"a reference", "<E a='x$h9$$h9$'/>", 1 + kHalf, {ValueError("a", "E", "h9")}},
        {"a template's parameter",
         "<TEMPLATE id='T' p=''><E a='$p$$p$$p$'/></TEMPLATE><T p='$h9$'/>",
         2 * kHalf,
         {ValueError("a", "E", "p")}},
        {"a repetition's index",
         "<REPEAT index_list='$h9$'><E a='$index$$index$$index$'/></REPEAT>",
         2 * kHalf,
         {ValueError("a", "E", "index")}},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.name);
        CValueParse parse;
        EXPECT_EQ(parse.Parse(folder.Write("skin.xml", "<SKIN>" + kHalfVariable + row.body + "</SKIN>")),
                  row.errors.empty());
        EXPECT_EQ(Messages(parse.log, 0), row.errors);
        EXPECT_EQ(parse.lengths, std::vector<size_t>{row.length});
    }
}

// The values of one parse make at most kSubstitutionBudget bytes: 15 values
// of 1 MB fit beside the variables that make them, a 16th is refused with
// the limit's one error and the values after it are made empty. The budget
// is the parse's: the next parse of the same parser has its own.
TEST(SubstitutionLimits, TheValuesOfOneParseMakeAtMostTheSubstitutionBudget)
{
    static_assert(CSkinParser::kSubstitutionBudget == 16 * CSkinParser::kMaxSubstitutedValueLength,
                  "the counts below are sized for 16 values");
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const auto skin = [&folder](int count)
    {
        return folder.Write("skin.xml", "<SKIN>" + kHalfVariable + "<REPEAT count='" + std::to_string(count) +
                                            "'><E a='$h9$$h9$'/></REPEAT><E a='x$h0$'/></SKIN>");
    };
    CValueParse parse;
    EXPECT_FALSE(parse.Parse(skin(16)));
    EXPECT_EQ(
        Messages(parse.log, 0),
        Strings{"Substitution limit reached: more than 16777216 bytes made by variables in one parse; the "
                "value of 'a' of 'E' made with '$h9$' and the rest are not made (skin.xml)"});
    std::vector<size_t> expected(15, 2 * kHalf);
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(parse.lengths, expected);

    EXPECT_TRUE(parse.Parse(skin(15))) << DumpLog(parse.log);
    expected.assign(15, 2 * kHalf);
    expected.push_back(1025);
    EXPECT_EQ(parse.lengths, expected);
}

// A variable made of the one before twice, 40 times from 100 bytes, would
// make 100 TB: each level from the 15th on is cut to what fits (and logs
// it), until the parse's budget is spent at the 33rd with the limit's one
// error; the levels after it are made empty, without a word.
TEST(SubstitutionLimits, DoublingVariablesAreCutAndThenRefusedWithinTheBudget)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CValueParse parse;
    EXPECT_FALSE(parse.Parse(folder.Write("skin.xml", "<SKIN>" + DoublingVariables("v", 100, 40) +
                                                          "<E a='$v40$'/><E a='$v13$'/></SKIN>")));
    const Strings errors = Messages(parse.log, 0);
    // v0 to v13 make 1.6 MB; v14 to v31 are cut to v13's 800 KB each (14.1
    // MB); v32 does not fit in the 0.4 MB left.
    ASSERT_EQ(errors.size(), 19u);
    for (int i = 14; i < 32; ++i)
        EXPECT_EQ(errors[static_cast<size_t>(i - 14)],
                  ValueError("value", "VARIABLE", "v" + std::to_string(i - 1)));
    EXPECT_EQ(errors.back(),
              "Substitution limit reached: more than 16777216 bytes made by variables in one "
              "parse; the value of 'value' of 'VARIABLE' made with '$v31$' and the rest are not "
              "made (skin.xml)");
    EXPECT_EQ(parse.lengths, (std::vector<size_t>{0, 0}));
}

} // namespace
