#include "Zarvo/Math/Formula/FormulaSyntaxTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Zarvo::Math::CFormulaNode;
using Zarvo::Math::CFormulaSyntaxTree;

namespace
{

// The tree with token type names in place of texts: "(POW INTEGER INTEGER)".
std::string TypeTree(const CFormulaNode& node)
{
    if (node.GetChildCount() == 0)
        return node.GetTypeName();
    std::string out = "(";
    out += node.GetTypeName();
    for (int i = 0; i < node.GetChildCount(); ++i)
        out += " " + TypeTree(node.GetChild(i));
    return out + ")";
}

struct SParsed
{
    bool valid;
    std::string texts;
    std::string types;
    std::string errors;
};

SParsed Parse(const char* formula)
{
    testing::internal::CaptureStderr();
    SParsed parsed{};
    {
        CFormulaSyntaxTree tree(formula);
        parsed.valid = tree.IsValid();
        parsed.texts = tree.GetRoot().ToStringTree();
        parsed.types = TypeTree(tree.GetRoot());
    }
    parsed.errors = testing::internal::GetCapturedStderr();
    return parsed;
}

struct SValidCase
{
    const char* formula;
    const char* texts;
    const char* types;
};

// clang-format off
const SValidCase kValidCases[] = {
    // Leaves.
    {"1", "1", "INTEGER"},
    {"1.5", "1.5", "FLOAT"},
    {".5", ".5", "FLOAT"},
    {"007", "007", "INTEGER"},
    {"true", "true", "BOOLEAN"},
    {"false", "false", "BOOLEAN"},
    {"'it\\'s'", "'it\\'s'", "STRING"},
    {"'a\\\\b\\n\\r\\t\\u00e9 #(,)'", "'a\\\\b\\n\\r\\t\\u00e9 #(,)'", "STRING"},
    {"''", "''", "STRING"},
    {"'caf\xc3\xa9'", "'caf\xc3\xa9'", "STRING"},
    {"#2010-01-01#", "#2010-01-01#", "DATETIME"},
    {"#a'\n\\#", "#a'\n\\#", "DATETIME"},

    // Names used as values: a PARAM over one IDENT. A keyword counts only
    // when no identifier character follows, and keywords are lowercase.
    {"orange", "(PARAM orange)", "(PARAM IDENT)"},
    {"notx", "(PARAM notx)", "(PARAM IDENT)"},
    {"True", "(PARAM True)", "(PARAM IDENT)"},
    {"x.y", "(PARAM x.y)", "(PARAM IDENT)"},
    {"order", "(PARAM order)", "(PARAM IDENT)"},
    {"android", "(PARAM android)", "(PARAM IDENT)"},
    {"nothing", "(PARAM nothing)", "(PARAM IDENT)"},
    {"true2", "(PARAM true2)", "(PARAM IDENT)"},
    {"or.x", "(PARAM or.x)", "(PARAM IDENT)"},
    {"not_", "(PARAM not_)", "(PARAM IDENT)"},
    {"OR", "(PARAM OR)", "(PARAM IDENT)"},
    {"NOT", "(PARAM NOT)", "(PARAM IDENT)"},
    {"dsp.input0", "(PARAM dsp.input0)", "(PARAM IDENT)"},
    {"a.", "(PARAM a.)", "(PARAM IDENT)"},
    {"x.y.z", "(PARAM x.y.z)", "(PARAM IDENT)"},
    {"$_a$9", "(PARAM $_a$9)", "(PARAM IDENT)"},

    // Function calls: an IDENT root over the arguments.
    {"f()", "f", "IDENT"},
    {"sin(x)", "(sin (PARAM x))", "(IDENT (PARAM IDENT))"},
    {"sin (x)", "(sin (PARAM x))", "(IDENT (PARAM IDENT))"},
    {"max(a, b)", "(max (PARAM a) (PARAM b))", "(IDENT (PARAM IDENT) (PARAM IDENT))"},
    {"min(gain * 2, 1)", "(min (* (PARAM gain) 2) 1)", "(IDENT (MULT (PARAM IDENT) INTEGER) INTEGER)"},
    {"f(g(x), h(), 3)", "(f (g (PARAM x)) h 3)", "(IDENT (IDENT (PARAM IDENT)) IDENT INTEGER)"},

    // Every binary operator, with the text as written.
    {"a or b", "(or (PARAM a) (PARAM b))", "(OR (PARAM IDENT) (PARAM IDENT))"},
    {"a || b", "(|| (PARAM a) (PARAM b))", "(OR (PARAM IDENT) (PARAM IDENT))"},
    {"a and b", "(and (PARAM a) (PARAM b))", "(AND (PARAM IDENT) (PARAM IDENT))"},
    {"a && b", "(&& (PARAM a) (PARAM b))", "(AND (PARAM IDENT) (PARAM IDENT))"},
    {"a = b", "(= (PARAM a) (PARAM b))", "(EQUALS (PARAM IDENT) (PARAM IDENT))"},
    {"a == b", "(== (PARAM a) (PARAM b))", "(EQUALS (PARAM IDENT) (PARAM IDENT))"},
    {"a <> b", "(<> (PARAM a) (PARAM b))", "(NOTEQUALS (PARAM IDENT) (PARAM IDENT))"},
    {"a != b", "(!= (PARAM a) (PARAM b))", "(NOTEQUALS (PARAM IDENT) (PARAM IDENT))"},
    {"1<2", "(< 1 2)", "(LTH INTEGER INTEGER)"},
    {"1<=2", "(<= 1 2)", "(LTEQ INTEGER INTEGER)"},
    {"1>2", "(> 1 2)", "(GT INTEGER INTEGER)"},
    {"1>=2", "(>= 1 2)", "(GTEQ INTEGER INTEGER)"},
    {"1+2", "(+ 1 2)", "(PLUS INTEGER INTEGER)"},
    {"1-2", "(- 1 2)", "(MINUS INTEGER INTEGER)"},
    {"1*2", "(* 1 2)", "(MULT INTEGER INTEGER)"},
    {"1/2", "(/ 1 2)", "(DIV INTEGER INTEGER)"},
    {"7 % 2", "(% 7 2)", "(MOD INTEGER INTEGER)"},
    {"2^3", "(^ 2 3)", "(POW INTEGER INTEGER)"},
    {"'a' + #2010-01-01#", "(+ 'a' #2010-01-01#)", "(PLUS STRING DATETIME)"},

    // Precedence and associativity: every binary level is left-associative.
    {"2^3^2", "(^ (^ 2 3) 2)", "(POW (POW INTEGER INTEGER) INTEGER)"},
    {"1-2-3", "(- (- 1 2) 3)", "(MINUS (MINUS INTEGER INTEGER) INTEGER)"},
    {"8/4/2", "(/ (/ 8 4) 2)", "(DIV (DIV INTEGER INTEGER) INTEGER)"},
    {"a or b and c", "(or (PARAM a) (and (PARAM b) (PARAM c)))", "(OR (PARAM IDENT) (AND (PARAM IDENT) (PARAM IDENT)))"},
    {"a and b or c", "(or (and (PARAM a) (PARAM b)) (PARAM c))", "(OR (AND (PARAM IDENT) (PARAM IDENT)) (PARAM IDENT))"},
    {"1 = 2 and 3", "(and (= 1 2) 3)", "(AND (EQUALS INTEGER INTEGER) INTEGER)"},
    {"1 < 2 == 3 > 4", "(== (< 1 2) (> 3 4))", "(EQUALS (LTH INTEGER INTEGER) (GT INTEGER INTEGER))"},
    {"1 + 2 < 3", "(< (+ 1 2) 3)", "(LTH (PLUS INTEGER INTEGER) INTEGER)"},
    {"1 + 2 * 3", "(+ 1 (* 2 3))", "(PLUS INTEGER (MULT INTEGER INTEGER))"},
    {"2 * 3 ^ 2", "(* 2 (^ 3 2))", "(MULT INTEGER (POW INTEGER INTEGER))"},
    {"(1 + 2) * 3", "(* (+ 1 2) 3)", "(MULT (PLUS INTEGER INTEGER) INTEGER)"},
    {"((1))", "1", "INTEGER"},

    // Prefix operators bind tighter than the power operator, one at a time.
    {"-2^2", "(^ (NEGATE 2) 2)", "(POW (NEGATE INTEGER) INTEGER)"},
    {"-(-2)", "(NEGATE (NEGATE 2))", "(NEGATE (NEGATE INTEGER))"},
    {"-x", "(NEGATE (PARAM x))", "(NEGATE (PARAM IDENT))"},
    {"!x", "(! (PARAM x))", "(NOT (PARAM IDENT))"},
    {"not x", "(not (PARAM x))", "(NOT (PARAM IDENT))"},
    {"not(x)", "(not (PARAM x))", "(NOT (PARAM IDENT))"},
    {"2^-1", "(^ 2 (NEGATE 1))", "(POW INTEGER (NEGATE INTEGER))"},
    {"a * -b", "(* (PARAM a) (NEGATE (PARAM b)))", "(MULT (PARAM IDENT) (NEGATE (PARAM IDENT)))"},
    {"1 - -2", "(- 1 (NEGATE 2))", "(MINUS INTEGER (NEGATE INTEGER))"},
    {"-f(1)", "(NEGATE (f 1))", "(NEGATE (IDENT INTEGER))"},

    // The four blanks separate tokens and leave nothing behind.
    {" \t1\n+\r2\f ", "(+ 1 2)", "(PLUS INTEGER INTEGER)"},
};

// Texts that must fail, lexical errors included: the lexer's recovery would
// otherwise skip what it cannot read and build something else.
const char* const kInvalidCases[] = {
    // Syntax errors.
    "1 2", "(1", "1)", "a b", "5a", "1e5", "f(,)", "f(a,)", "f(a b)", "a not b", "1.2.3", "f(1)(2)", "true(1)",
    "a < = b", "1 +", "* 2", "()", "f(",
    // Nothing where an operand is required.
    "", "   ", "or", "and", "not",
    // At most one prefix operator.
    "--2", "-!x", "!-x", "not not x", "- -2",
    // Lexical errors.
    "1.", ".", "1.+2", "'a", "'\\q'", "'tab\there'", "#2010-01-01", "a | b", "a & b", "a |", "\"a\"",
    "1 + 2 @", "@", "a ? b", "a; b", "a:b", "[1]", "{1}", "~a", "`a`", "\\a", "a\vb", "x\x01", "caf\xc3\xa9",
};
// clang-format on

TEST(FormulaGrammar, ValidFormulasGiveTheExpectedTree)
{
    for (const auto& c : kValidCases)
    {
        SCOPED_TRACE(c.formula);
        const SParsed parsed = Parse(c.formula);
        EXPECT_TRUE(parsed.valid);
        EXPECT_EQ(parsed.texts, c.texts);
        EXPECT_EQ(parsed.types, c.types);
        EXPECT_EQ(parsed.errors, "");
    }
}

TEST(FormulaGrammar, InvalidFormulasFailAndReportOnStandardError)
{
    for (const char* formula : kInvalidCases)
    {
        SCOPED_TRACE(formula);
        const SParsed parsed = Parse(formula);
        EXPECT_FALSE(parsed.valid);
        EXPECT_EQ(parsed.texts, "");
        EXPECT_NE(parsed.errors, "");
    }
}

TEST(FormulaGrammar, NullFormulaIsNotParsed)
{
    const SParsed parsed = Parse(nullptr);
    EXPECT_FALSE(parsed.valid);
    EXPECT_EQ(parsed.errors, "");
}

TEST(FormulaGrammar, NodesAreReadByTypeNameTextAndChildren)
{
    CFormulaSyntaxTree tree("max(x, 2.5) >= -y");
    ASSERT_TRUE(tree.IsValid());

    const CFormulaNode root = tree.GetRoot();
    EXPECT_TRUE(root.IsType("GTEQ"));
    EXPECT_FALSE(root.IsType("GT"));
    EXPECT_FALSE(root.IsType(nullptr));
    EXPECT_STREQ(root.GetText(), ">=");
    ASSERT_EQ(root.GetChildCount(), 2);

    const CFormulaNode call = root.GetChild(0);
    EXPECT_STREQ(call.GetTypeName(), "IDENT");
    EXPECT_STREQ(call.GetText(), "max");
    ASSERT_EQ(call.GetChildCount(), 2);
    const CFormulaNode param = call.GetChild(0);
    EXPECT_STREQ(param.GetTypeName(), "PARAM");
    EXPECT_STREQ(param.GetText(), "PARAM");
    ASSERT_EQ(param.GetChildCount(), 1);
    EXPECT_STREQ(param.GetChild(0).GetTypeName(), "IDENT");
    EXPECT_STREQ(param.GetChild(0).GetText(), "x");
    EXPECT_EQ(param.GetChild(0).GetChildCount(), 0);
    EXPECT_STREQ(call.GetChild(1).GetTypeName(), "FLOAT");
    EXPECT_STREQ(call.GetChild(1).GetText(), "2.5");

    const CFormulaNode negate = root.GetChild(1);
    EXPECT_STREQ(negate.GetTypeName(), "NEGATE");
    EXPECT_STREQ(negate.GetText(), "NEGATE");
    EXPECT_EQ(negate.GetChild(0).ToStringTree(), "(PARAM y)");
}

TEST(FormulaGrammar, NullNodeAndOutOfRangeChildrenAreEmpty)
{
    CFormulaSyntaxTree tree("1 + 2");
    ASSERT_TRUE(tree.IsValid());
    const CFormulaNode root = tree.GetRoot();
    for (const CFormulaNode& node :
         {CFormulaNode(), root.GetChild(-1), root.GetChild(2), root.GetChild(0).GetChild(0)})
    {
        EXPECT_TRUE(node.IsNull());
        EXPECT_STREQ(node.GetTypeName(), "");
        EXPECT_STREQ(node.GetText(), "");
        EXPECT_EQ(node.GetChildCount(), 0);
        EXPECT_TRUE(node.GetChild(0).IsNull());
        EXPECT_EQ(node.ToStringTree(), "");
        EXPECT_FALSE(node.IsType(""));
    }

    testing::internal::CaptureStderr();
    CFormulaSyntaxTree failed("1 +");
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(failed.IsValid());
    EXPECT_TRUE(failed.GetRoot().IsNull());
}

TEST(FormulaGrammar, LongFormulasParse)
{
    // A long chain and deep nesting, as generated skins may write them (the
    // chain just within kMaxTextLength).
    std::string chain = "0";
    std::string nested = "x";
    std::string expected = "0";
    for (int i = 1; i <= 340; ++i)
    {
        chain += " + " + std::to_string(i);
        expected = "(+ " + expected + " " + std::to_string(i) + ")";
    }
    for (int i = 0; i < 100; ++i)
        nested = "abs(" + nested + ")";

    ASSERT_LE(chain.size(), CFormulaSyntaxTree::kMaxTextLength);
    CFormulaSyntaxTree chainTree(chain.c_str());
    ASSERT_TRUE(chainTree.IsValid());
    EXPECT_EQ(chainTree.GetRoot().ToStringTree(), expected);

    CFormulaSyntaxTree nestedTree(nested.c_str());
    ASSERT_TRUE(nestedTree.IsValid());
    CFormulaNode node = nestedTree.GetRoot();
    int depth = 0;
    while (node.IsType("IDENT"))
    {
        ++depth;
        node = node.GetChild(0);
    }
    EXPECT_EQ(depth, 100);
    EXPECT_EQ(node.ToStringTree(), "(PARAM x)");
}

TEST(FormulaGrammar, NestingBeyondTheLimitsFailsInsteadOfOverflowingTheStack)
{
    // Without the limits, 3000 nested parentheses would overflow the stack in
    // the recognizers, and a chain of 10000 operators in the readers of its
    // tree (such a chain is also longer than kMaxTextLength now).
    const int parentheses = CFormulaSyntaxTree::kMaxParenthesesDepth;
    const int levels = CFormulaSyntaxTree::kMaxTreeDepth;
    struct SCase
    {
        std::string formula;
        bool valid;
    };
    std::vector<SCase> cases;
    cases.push_back({std::string(parentheses, '(') + "1" + std::string(parentheses, ')'), true});
    cases.push_back({std::string(parentheses + 1, '(') + "1" + std::string(parentheses + 1, ')'), false});
    cases.push_back({std::string(3000, '(') + "1" + std::string(3000, ')'), false});
    // Only the depth counts, not the number of parentheses.
    std::string pairs;
    for (int i = 0; i < 2 * parentheses; ++i)
        pairs += i == 0 ? "(1)" : "+(1)";
    cases.push_back({pairs, true});
    // A chain of n operators over names is a tree of n + 2 levels (a name
    // is a PARAM node over its IDENT).
    std::string chain = "x";
    for (int i = 2; i < levels; ++i)
        chain += "^x";
    cases.push_back({chain, true});
    cases.push_back({chain + "^x", false});
    std::string longChain = "1";
    for (int i = 0; i < 10000; ++i)
        longChain += "+1";
    cases.push_back({longChain, false});

    for (const SCase& c : cases)
    {
        ::testing::internal::CaptureStderr();
        CFormulaSyntaxTree tree(c.formula.c_str());
        const std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(tree.IsValid(), c.valid) << c.formula.size() << " characters";
        EXPECT_EQ(messages.empty(), c.valid) << c.formula.size() << " characters";
    }
}

// Texts up to kMaxTextLength bytes are parsed; a longer one fails before
// it is parsed. Every message names the formula by its excerpt, so a
// failure prints short lines whatever the length of the text or of the
// token at fault.
TEST(FormulaGrammar, ATextOverTheLengthBoundFailsAndEveryMessageLineIsShort)
{
    const std::size_t bound = CFormulaSyntaxTree::kMaxTextLength;
    const auto padded = [](std::string text, std::size_t length)
    {
        text.resize(length, ' ');
        return text;
    };
    const std::string longName(bound - 10, 'n');
    const struct
    {
        const char* name;
        std::string formula;
        bool valid;
    } cases[] = {
        {"at the bound", padded("2 + 1", bound), true},
        {"one over", padded("2 + 1", bound + 1), false},
        {"a megabyte", padded("2 + 1", std::size_t(1) << 20), false},
        {"a long token at a syntax error", "(1 " + longName + ")", false},
        {"a long text with a lexical error at its end", padded("a", bound - 4) + "| b", false},
        {"a long text nested too deep", std::string(300, '(') + longName.substr(0, 1000) + std::string(300, ')'),
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const bool valid = CFormulaSyntaxTree(c.formula.c_str()).IsValid();
        const std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(messages.empty(), c.valid) << messages;
        std::size_t start = 0;
        while (start < messages.size())
        {
            std::size_t end = messages.find('\n', start);
            if (end == std::string::npos)
                end = messages.size();
            EXPECT_LE(end - start, 200u) << messages.substr(start, 200);
            start = end + 1;
        }
    }
}

TEST(FormulaGrammar, AnExcerptIsTheTextOrItsStartCutAtACharacter)
{
    using Zarvo::Math::FormulaExcerpt;
    using Zarvo::Math::kMaxFormulaExcerpt;
    const std::string fits(kMaxFormulaExcerpt, 'a');
    EXPECT_EQ(FormulaExcerpt(fits.c_str()), fits);
    EXPECT_EQ(FormulaExcerpt(nullptr), "");
    const std::string longer = fits + "b";
    EXPECT_EQ(FormulaExcerpt(longer.c_str()), fits.substr(0, kMaxFormulaExcerpt - 3) + "...");
    // A two-byte character across the cut is left out whole.
    const std::string accented = std::string(kMaxFormulaExcerpt - 4, 'a') + "\xC3\xA9" + fits;
    EXPECT_EQ(FormulaExcerpt(accented.c_str()), std::string(kMaxFormulaExcerpt - 4, 'a') + "...");
}

} // namespace
