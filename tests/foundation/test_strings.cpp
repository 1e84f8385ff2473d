#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <locale>
#include <string>
#include <vector>

#include "CommaLocale.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/StringTokenizer.h"
#include "Zarvo/CoreUtilities/StringHash.h"
#include "Zarvo/CoreUtilities/StringUtilities.h"

using namespace Zarvo;
using Core::CCharString;
using Core::CStringTokenizer;

// --- Empty strings and storage ---

TEST(CharString, NullConstructionAndNullAssignmentGiveTheSharedEmptyTextWithoutBuffer)
{
    CCharString constructed(nullptr);
    CCharString assigned("text");
    assigned = static_cast<const char*>(nullptr);

    for (const CCharString* s : {&constructed, &assigned})
    {
        EXPECT_STREQ(s->GetString(), "");
        EXPECT_EQ(s->GetLength(), 0);
        EXPECT_EQ(s->GetBuffer(), nullptr);
        EXPECT_EQ(s->GetAt(0), s->GetString());
        EXPECT_EQ(s->GetAt(1), nullptr);
        EXPECT_EQ(s->GetAt(-1), nullptr);
    }
    EXPECT_EQ(constructed.GetString(), assigned.GetString()); // one shared text
}

TEST(CharString, ACountBelowTwoReadsAsEmptyWhateverTheBufferHolds)
{
    CCharString s("abc");
    s.Truncate(0, false);
    EXPECT_EQ(s.GetCount(), 1);
    EXPECT_NE(s.GetBuffer(), nullptr);
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_EQ(s, "");
    EXPECT_EQ(s, static_cast<const char*>(nullptr));
}

TEST(CharString, GetAtReachesEveryCharacterAndTheTerminator)
{
    CCharString s("abc");
    EXPECT_EQ(*s.GetAt(0), 'a');
    EXPECT_EQ(*s.GetAt(3), '\0');
    EXPECT_EQ(s.GetAt(4), nullptr);
    *s.GetAt(1) = 'X';
    EXPECT_STREQ(s.GetString(), "aXc");
}

TEST(CharString, ReserveThenFormatFillsTheReservedRoom)
{
    CCharString s;
    s.Reserve(50, true);
    EXPECT_EQ(s.GetCapacity(), 52);
    EXPECT_EQ(s.GetCount(), 1);
    EXPECT_STREQ(s.GetString(), "");

    const char* buffer = s.GetBuffer();
    s.Format("dsp.output%d", 12);
    EXPECT_STREQ(s.GetString(), "dsp.output12");
    EXPECT_EQ(s.GetCount(), 13);
    EXPECT_EQ(s.GetCapacity(), 52);

    s.Format("%s", "x"); // a shorter text keeps the buffer
    EXPECT_STREQ(s.GetString(), "x");
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_EQ(s.GetCapacity(), 52);
}

TEST(CharString, FormatKeepsOnlyCapacityMinusOneCharacters)
{
    CCharString s;
    s.Reserve(10, true);
    ASSERT_EQ(s.GetCapacity(), 12);
    s.Format("%s-%d", "abcdefghijklmnop", 12345);
    EXPECT_STREQ(s.GetString(), "abcdefghijk");
    EXPECT_EQ(s.GetLength(), 11);
    EXPECT_EQ(s.GetCapacity(), 12);
}

TEST(CharString, FormatWithoutRoomLeavesTheStringEmptyAndUnallocated)
{
    CCharString s;
    s.Format("line %d: ", 3);
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(CharString, ReserveKeepsTheTextEvenWhenAskedForLessRoom)
{
    CCharString s("hello world");
    s.Reserve(2, true);
    EXPECT_STREQ(s.GetString(), "hello world");
    EXPECT_EQ(s.GetLength(), 11);

    CCharString longText("0123456789012345678901234567890123456789");
    longText.Reserve(50, true);
    EXPECT_EQ(longText.GetLength(), 40);
    EXPECT_GE(longText.GetCapacity(), 51);
    EXPECT_STREQ(longText.GetString(), "0123456789012345678901234567890123456789");
}

TEST(CharString, ClearKeepsTheBufferUnlessShrinkingIsAllowed)
{
    CCharString s("some text");
    s.Clear(false);
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_NE(s.GetBuffer(), nullptr);
    s.Clear(true);
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(CharString, AppendsWithoutShrinkingReuseTheBuffer)
{
    CCharString s;
    s.Append("data", false);
    s.Append(static_cast<const char*>(nullptr), false);
    s.Append("", false);
    s.Append("/", false);
    s.Append(CCharString("b.xml"), false);
    s.Append(CCharString(), false);
    EXPECT_STREQ(s.GetString(), "data/b.xml");

    CCharString chars;
    chars.Append("a\0b", 3, false);
    EXPECT_EQ(chars.GetLength(), 3);
    EXPECT_EQ(std::memcmp(chars.GetString(), "a\0b", 4), 0);
}

TEST(CharString, AssigningOrAppendingAStringToItselfWorks)
{
    CCharString s("abc");
    s = s;
    EXPECT_STREQ(s.GetString(), "abc");
    s.Append(s, false);
    EXPECT_STREQ(s.GetString(), "abcabc");
    s.Append(s.GetString() + 4, true);
    EXPECT_STREQ(s.GetString(), "abcabcbc");
    s.Assign(s.GetString() + 6, true);
    EXPECT_STREQ(s.GetString(), "bc");

    CCharString big;
    big.Reserve(100, false);
    big = "0123456789";
    big.Assign(big.GetString() + 5, true); // shrinks while reading itself
    EXPECT_STREQ(big.GetString(), "56789");
}

TEST(CharString, DuplicateDetachAndAttachTransferNewArrayBuffers)
{
    char* empty = CCharString().Duplicate();
    EXPECT_EQ(empty[0], '\0');
    delete[] empty;

    CCharString s("text");
    char* copy = s.Duplicate();
    EXPECT_STREQ(copy, "text");
    EXPECT_NE(copy, s.GetBuffer());
    delete[] copy;

    char* detached = s.Detach();
    EXPECT_STREQ(detached, "text");
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_EQ(CCharString().Detach(), nullptr);

    CCharString other("old");
    other.Attach(detached);
    EXPECT_STREQ(other.GetString(), "text");
    EXPECT_EQ(other.GetCount(), 5);
    EXPECT_EQ(other.GetCapacity(), 5);
    other.Attach(other.GetBuffer()); // its own buffer again: kept
    EXPECT_STREQ(other.GetString(), "text");
    other.Attach(nullptr);
    EXPECT_EQ(other.GetBuffer(), nullptr);
    EXPECT_STREQ(other.GetString(), "");
}

TEST(CharString, ComparisonsUseTheTextsAndTreatNullAsEmpty)
{
    CCharString a("abc"), b("abd"), empty;
    EXPECT_TRUE(a == CCharString("abc"));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(empty < a);
    EXPECT_TRUE(empty == static_cast<const char*>(nullptr));
    EXPECT_TRUE(a != static_cast<const char*>(nullptr));
    EXPECT_TRUE(a == "abc");
}

TEST(CharString, MakeLowerChangesOnlyAsciiLetters)
{
    CCharString s("AbC-\xC3\x84-Z");
    s.MakeLower();
    EXPECT_STREQ(s.GetString(), "abc-\xC3\x84-z");
}

TEST(CharString, TruncateCutsOnlyLongerTexts)
{
    struct CCase
    {
        const char* text;
        int length;
        const char* expected;
    };
    const CCase cases[] = {
        {"abcdef", 3, "abc"}, {"abc", 3, "abc"}, {"abc", 10, "abc"}, {"abc", -2, ""}, {"", 0, ""}};
    for (const CCase& c : cases)
    {
        CCharString s(c.text);
        s.Truncate(c.length, true);
        EXPECT_STREQ(s.GetString(), c.expected) << c.text << " to " << c.length;
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.expected)));
    }
}

// --- Searching ---

TEST(CharString, SearchesFollowTheirStartRules)
{
    CCharString abc("abc"), axya("axya"), aaaa("aaaa");
    EXPECT_EQ(abc.Find("b", 0), 1);
    EXPECT_EQ(abc.Find("b", 3), -1); // start at the length
    EXPECT_EQ(abc.Find("bc", 1), 1);
    EXPECT_EQ(abc.Find("x", 0), -1);
    EXPECT_EQ(abc.Find(nullptr, 0), -1);

    EXPECT_EQ(abc.FindChar('\0', 0), 3);
    EXPECT_EQ(abc.FindChar('c', 3), -1);
    EXPECT_EQ(abc.FindChar('a', 4), -1);
    EXPECT_EQ(abc.FindChar('a', -1), -1);

    EXPECT_EQ(axya.ReverseFindChar('a', 0), 0); // a start of 0 is position 0
    EXPECT_EQ(axya.ReverseFindChar('a', 2), 0);
    EXPECT_EQ(axya.ReverseFindChar('a', -1), 3);
    EXPECT_EQ(axya.ReverseFindChar('a', 99), 3);
    EXPECT_EQ(axya.ReverseFindChar('q', -1), -1);

    EXPECT_EQ(aaaa.CountOccurrences("aa"), 2);
    EXPECT_EQ(aaaa.CountOccurrences(""), 0);
    EXPECT_EQ(aaaa.CountOccurrences(nullptr), 0);
}

TEST(CharString, AssignLeftAndAssignMidClampToTheSource)
{
    CCharString abc("abc"), s;
    s.AssignMid(abc, 1, 99, false);
    EXPECT_STREQ(s.GetString(), "bc");
    EXPECT_EQ(s.GetLength(), 2);

    s.AssignLeft(abc, 5, false);
    EXPECT_STREQ(s.GetString(), "abc");
    EXPECT_EQ(s.GetLength(), 3);

    s.AssignLeft(abc, 2, false);
    EXPECT_STREQ(s.GetString(), "ab");

    s.AssignLeft(abc, 0, false); // empties with shrinking allowed
    EXPECT_EQ(s.GetBuffer(), nullptr);

    s = "xyz";
    s.AssignMid(abc, 3, 5, false); // first at the length
    EXPECT_EQ(s.GetBuffer(), nullptr);

    s = "xyz";
    s.AssignMid(abc, 2, 1, false); // an empty range keeps the buffer without shrinking
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_NE(s.GetBuffer(), nullptr);

    CCharString out;
    abc.Mid(0, 1, out);
    EXPECT_STREQ(out.GetString(), "ab");
    abc.Mid(1, 1, abc); // into itself
    EXPECT_STREQ(abc.GetString(), "b");
}

// --- Replace and Insert ---

TEST(CharString, ReplaceSubstitutesNonOverlappingOccurrencesLeftToRight)
{
    struct CCase
    {
        const char* text;
        const char* pattern;
        const char* replacement;
        int expectedCount;
        const char* expected;
    };
    const CCase cases[] = {
        {"abab", "ab", "x", 2, "xx"},
        {"aaa", "aa", "b", 1, "ba"},
        {"aXa", "a", "aa", 2, "aaXaa"}, // the replacement is not searched again
        {"C:\\data\\a.xml", "\\", "/", 2, "C:/data/a.xml"},
        {"abc", "zz", "x", 0, "abc"},
        {"abc", "", "x", 0, "abc"},
        {"abc", nullptr, "x", 0, "abc"},
        {"abc", "b", nullptr, 1, "ac"},
    };
    for (const CCase& c : cases)
    {
        CCharString s(c.text);
        EXPECT_EQ(s.Replace(c.pattern, c.replacement), c.expectedCount) << c.text;
        EXPECT_STREQ(s.GetString(), c.expected) << c.text;
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(CharString, ReplacingEverythingByNothingReleasesTheBuffer)
{
    CCharString s("aaa");
    EXPECT_EQ(s.Replace("a", ""), 3);
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_EQ(s.GetBuffer(), nullptr);

    CCharString unchanged("abc");
    const char* buffer = unchanged.GetBuffer();
    EXPECT_EQ(unchanged.Replace("q", "r"), 0);
    EXPECT_EQ(unchanged.GetBuffer(), buffer);
}

TEST(CharString, ReplaceMayTakeItsPatternFromTheStringItself)
{
    CCharString s("abab");
    EXPECT_EQ(s.Replace(s.GetString() + 2, "-"), 2); // the pattern "ab" is the string's own tail
    EXPECT_STREQ(s.GetString(), "--");
}

TEST(CharString, InsertPlacesTheTextBeforeThePosition)
{
    struct CCase
    {
        int position;
        const char* expected;
    };
    const CCase cases[] = {{0, "Xab"}, {1, "aXb"}, {2, "abX"}, {3, "ab"}, {-1, "ab"}};
    for (const CCase& c : cases)
    {
        CCharString s("ab");
        s.Insert("X", c.position);
        EXPECT_STREQ(s.GetString(), c.expected) << "position " << c.position;
    }

    CCharString s("ab");
    s.Insert(nullptr, 0);
    EXPECT_STREQ(s.GetString(), "ab");
    s.Insert(s.GetString(), 1); // its own text
    EXPECT_STREQ(s.GetString(), "aabb");

    CCharString empty;
    empty.Insert("x", 0);
    EXPECT_STREQ(empty.GetString(), "x");
}

// --- Tokenizer ---

namespace
{

std::vector<std::string> Tokens(const char* text, char separator)
{
    CCharString source(text);
    CStringTokenizer tokenizer(source, separator);
    std::vector<std::string> tokens;
    for (tokenizer.First(); !tokenizer.IsEnd(); tokenizer.Next())
        tokens.push_back(tokenizer.GetToken().GetString());
    return tokens;
}

} // namespace

TEST(StringTokenizer, YieldsTheFieldsBetweenSeparatorsEmptyOnesIncluded)
{
    using V = std::vector<std::string>;
    struct CCase
    {
        const char* text;
        V expected;
    };
    const CCase cases[] = {
        {"", V{}},
        {";", V{"", ""}},
        {"x", V{"x"}},
        {"a;", V{"a", ""}},
        {";b", V{"", "b"}},
        {"a;;b", V{"a", "", "b"}},
        {"low;mid;high", V{"low", "mid", "high"}},
        {";;", V{"", "", ""}},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(Tokens(c.text, ';'), c.expected) << "'" << c.text << "'";
}

TEST(StringTokenizer, FirstRestartsAndTheEndIsStable)
{
    CCharString source("a;b");
    CStringTokenizer tokenizer(source, ';');
    tokenizer.First();
    tokenizer.Next();
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsEnd());
    EXPECT_STREQ(tokenizer.GetToken().GetString(), "");
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsEnd());

    tokenizer.First();
    EXPECT_FALSE(tokenizer.IsEnd());
    EXPECT_STREQ(tokenizer.GetToken().GetString(), "a");
}

// --- C-string utilities ---

TEST(WildcardMatch, MatchesStarsCaseAndStopCharacter)
{
    struct CCase
    {
        const char* text;
        const char* pattern;
        bool caseSensitive;
        char stop;
        bool expected;
    };
    const CCase cases[] = {
        {"filter.gain", "filter.*", true, '\0', true},
        {"filter.gain", "*.gain", true, '\0', true},
        {"filter.gain", "Filter.*", true, '\0', false},
        {"filter.gain", "Filter.*", false, '\0', true},
        {"a*b", "a*", true, '\0', false}, // the text's '*' is consumed literally
        {"ab.x", "ab", true, '.', true},
        {"ab.y", "ab", true, '.', true},
        {"ab.x", "ab", true, '\0', false},
        {"abc", "abc", true, '\0', true},
        {"abc", "abd", true, '\0', false},
        {"abc", "*", true, '\0', true},
        {"", "*", true, '\0', true},
        {"", "", true, '\0', true},
        {"abc", "", true, '\0', false},
        {"aab", "*ab", true, '\0', true},
        {"band.1.gain", "band.*.gain", true, '\0', true},
        {"band.1.freq", "band.*.gain", true, '\0', false},
        {"x.gain.gain", "*.gain", true, '\0', true},
        {"abc", "a*c*", true, '\0', true},
        {"ABC", "a*C", false, '\0', true},
    };
    for (const CCase& c : cases)
    {
        EXPECT_EQ(CoreUtilities::WildcardMatch(c.text, c.pattern, c.caseSensitive, c.stop), c.expected)
            << "'" << c.text << "' against '" << c.pattern << "'";
    }
}

TEST(StringUtilities, HasWildcardLooksForAStar)
{
    EXPECT_TRUE(CoreUtilities::HasWildcard("band.*"));
    EXPECT_FALSE(CoreUtilities::HasWildcard("band"));
    EXPECT_FALSE(CoreUtilities::HasWildcard(nullptr));
}

TEST(StringUtilities, NumberParsingReportsTheCharactersConsumed)
{
    int i = -99;
    EXPECT_EQ(CoreUtilities::ParseInt("12px", i, 10), 2);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(CoreUtilities::ParseInt("ff", i, 16), 2);
    EXPECT_EQ(i, 255);
    EXPECT_EQ(CoreUtilities::ParseInt(" -7", i, 10), 3);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(CoreUtilities::ParseInt("FFFFFFFF", i, 16), 8);
    EXPECT_EQ(static_cast<unsigned int>(i), 0xFFFFFFFFu); // the 32-bit pattern is kept

    i = 5;
    EXPECT_EQ(CoreUtilities::ParseInt(nullptr, i, 10), 0);
    EXPECT_EQ(i, 5);

    double d = 3.0;
    EXPECT_EQ(CoreUtilities::ParseDouble("abc", d), 0);
    EXPECT_EQ(CoreUtilities::ParseDouble("50%", d), 2);
    EXPECT_EQ(d, 50.0);
    EXPECT_EQ(CoreUtilities::ParseDouble("-1.5e2dB", d), 6);
    EXPECT_EQ(d, -150.0);
    d = 3.0;
    EXPECT_EQ(CoreUtilities::ParseDouble(nullptr, d), 0);
    EXPECT_EQ(d, 3.0);

    CCharString number("2.25"), word("x");
    EXPECT_TRUE(number.ToDouble(d));
    EXPECT_EQ(d, 2.25);
    EXPECT_FALSE(word.ToDouble(d));
    EXPECT_EQ(d, 0.0); // always written
}

TEST(StringUtilities, CStringSearchesFollowTheirPositionRules)
{
    EXPECT_EQ(CoreUtilities::StringLength("abc"), 3);
    EXPECT_EQ(CoreUtilities::FindChar("abc", '\0', 0), 3);
    EXPECT_EQ(CoreUtilities::FindChar("abc", 'b', 1), 1);
    EXPECT_EQ(CoreUtilities::FindChar("abc", 'a', 1), -1);
    EXPECT_EQ(CoreUtilities::FindChar("abc", 'a', 4), -1);

    EXPECT_EQ(CoreUtilities::ReverseFindChar("axya", 'a', 0), 3); // 0 means from the end
    EXPECT_EQ(CoreUtilities::ReverseFindChar("axya", 'a', 2), 0);
    EXPECT_EQ(CoreUtilities::ReverseFindChar("axya", 'a', 9), 3);
    EXPECT_EQ(CoreUtilities::ReverseFindChar("50%", '%', -1), 2);
    EXPECT_EQ(CoreUtilities::ReverseFindChar("axya", 'q', 0), -1);

    EXPECT_EQ(CoreUtilities::FindOneOf("key=value;x", "=;", 0), 3);
    EXPECT_EQ(CoreUtilities::FindOneOf("key=value;x", "=;", 4), 5); // counted from the position
    EXPECT_EQ(CoreUtilities::FindOneOf("abc", "xyz", 1), 2);
    EXPECT_EQ(CoreUtilities::FindOneOf("abc", "a", 3), -1);
}

TEST(StringUtilities, ToStringWritesPlainDecimalIntegers)
{
    struct CCase
    {
        int value;
        const char* expected;
    };
    const CCase cases[] = {{-5, "-5"}, {0, "0"}, {1234567, "1234567"}, {-2147483647 - 1, "-2147483648"}};
    for (const CCase& c : cases)
    {
        CCharString out("previous");
        CoreUtilities::ToString(c.value, out, false);
        EXPECT_STREQ(out.GetString(), c.expected);
    }
}

// --- Hash and equality functors ---

TEST(StringHash, HashesSignExtendedCharactersFiveTimesOver)
{
    CoreUtilities::CCharStringHash hash;
    EXPECT_EQ(hash(CCharString()), 0u);
    EXPECT_EQ(hash(CCharString("a")), 97u);
    EXPECT_EQ(hash(CCharString("ab")), 5u * 97u + 98u);
    // Bytes from 0x80 count as negative values.
    EXPECT_EQ(hash(CCharString("\xff")), static_cast<std::size_t>(~std::uint64_t(0)));
    EXPECT_EQ(hash(CCharString("a\xff")), 5u * 97u - 1u);

    CoreUtilities::CCharHash textHash;
    EXPECT_EQ(textHash("gain.\xe9"), hash(CCharString("gain.\xe9")));
    EXPECT_EQ(textHash(nullptr), 0u);
}

TEST(StringHash, EqualityFunctorsCompareTexts)
{
    CoreUtilities::CCharStringEquals equals;
    EXPECT_TRUE(equals(CCharString("x"), CCharString("x")));
    EXPECT_FALSE(equals(CCharString("x"), CCharString("y")));
    EXPECT_TRUE(equals(CCharString(), CCharString("")));

    CoreUtilities::CCharEquals charEquals;
    std::string a = "id", b = "id";
    EXPECT_TRUE(charEquals(a.c_str(), b.c_str()));
    EXPECT_FALSE(charEquals("id", "ib"));
}

// --- Locale independence ---

// Runs with a comma-decimal process locale, as a host may set it.
using CommaLocaleTest = ZarvoTest::CCommaLocaleTest;

TEST_F(CommaLocaleTest, NumbersAreParsedWithADecimalPoint)
{
    double d = 0;
    EXPECT_EQ(CoreUtilities::ParseDouble("0.5", d), 3);
    EXPECT_EQ(d, 0.5);

    EXPECT_TRUE(CCharString("0.5").ToDouble(d));
    EXPECT_EQ(d, 0.5);
    CCharString("1,5").ToDouble(d);
    EXPECT_EQ(d, 1.0);
}

TEST_F(CommaLocaleTest, NumbersArePrintedWithADecimalPointAndTheThreadLocaleIsRestored)
{
    CCharString s;
    s.Reserve(50, true);
    s.Format("%.2f", 0.5);
    EXPECT_STREQ(s.GetString(), "0.50");

    char check[16];
    std::snprintf(check, sizeof check, "%.2f", 0.5);
    EXPECT_STREQ(check, "0,50"); // the process locale is in force again
}

TEST_F(CommaLocaleTest, ToStringIgnoresTheGlobalStreamLocale)
{
    std::locale::global(std::locale(GetLocaleName()));
    CCharString out;
    CoreUtilities::ToString(1234567, out, true);
    EXPECT_STREQ(out.GetString(), "1234567");
}
