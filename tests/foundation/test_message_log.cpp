#include <gtest/gtest.h>

#include "Zarvo/CoreUtilities/MemMessageLog.h"

#include <iterator>
#include <string>

using Zarvo::Core::IMessageLog;
using Zarvo::CoreUtilities::CMemMessageLog;

namespace
{
const int kError = 0;
const int kWarning = 1;
const int kInformation = 2;
} // namespace

TEST(MessageLog, ANewLogIsEmpty)
{
    CMemMessageLog log;
    EXPECT_EQ(log.GetCount(), 0u);
    for (int code : {kError, kWarning, kInformation, -1})
        EXPECT_EQ(log.GetCodeCount(code), 0u);
    log.Clear();
    EXPECT_EQ(log.GetCount(), 0u);
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST(MessageLog, CountsByCodeAndRemoveCodeKeepsTheOrderOfTheRest)
{
    CMemMessageLog log;
    IMessageLog& asInterface = log;
    asInterface.Log(kWarning, "w1", 0);
    asInterface.Log(kError, "e1", 0);
    asInterface.Log(kInformation, "i1", 0);
    asInterface.Log(kError, "e2", 0);
    asInterface.Log(kWarning, "w2", 0);

    EXPECT_EQ(asInterface.GetCount(), 5u);
    EXPECT_EQ(asInterface.GetCodeCount(kError), 2u);
    EXPECT_EQ(asInterface.GetCodeCount(kWarning), 2u);
    EXPECT_EQ(asInterface.GetCodeCount(kInformation), 1u);

    asInterface.RemoveCode(kError);
    EXPECT_EQ(asInterface.GetCount(), 3u);
    EXPECT_EQ(asInterface.GetCodeCount(kError), 0u);
    const auto& entries = log.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    const struct
    {
        int code;
        const char* text;
    } expected[] = {{kWarning, "w1"}, {kInformation, "i1"}, {kWarning, "w2"}};
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].code, expected[i].code) << i;
        EXPECT_STREQ(entries[i].text.GetString(), expected[i].text) << i;
        EXPECT_EQ(entries[i].level, 0) << i;
    }

    asInterface.RemoveCode(kError); // none left: nothing changes
    EXPECT_EQ(asInterface.GetCount(), 3u);
    asInterface.Clear();
    EXPECT_EQ(asInterface.GetCount(), 0u);
    EXPECT_EQ(asInterface.GetCodeCount(kWarning), 0u);
}

TEST(MessageLog, KeepsItsOwnCopyOfTheTextAndLogsANullTextAsEmpty)
{
    CMemMessageLog log;
    char text[] = "unknown element";
    log.Log(kError, text, 0);
    text[0] = 'X';
    log.Log(kWarning, nullptr, 0);

    ASSERT_EQ(log.GetCount(), 2u);
    EXPECT_STREQ(log.GetEntries()[0].text.GetString(), "unknown element");
    EXPECT_STREQ(log.GetEntries()[1].text.GetString(), "");
    EXPECT_EQ(log.GetEntries()[1].code, kWarning);
}

TEST(MessageLog, NoLevelIsDroppedByTheInitialThreshold)
{
    CMemMessageLog log;
    log.Log(kInformation, "verbose", 7);
    log.Log(kInformation, "most verbose", 0xFFFFFFFFu);
    EXPECT_EQ(log.GetCount(), 2u);
    EXPECT_EQ(log.GetCodeCount(kInformation), 2u);
}

// A text is kept whole up to kMaxTextLength bytes; a longer one is kept
// cut, ending in "...", never inside a character.
TEST(MessageLog, ALongTextIsKeptCutToTheBoundAtACharacter)
{
    const std::size_t bound = CMemMessageLog::kMaxTextLength;
    const std::string fits(bound, 'a');
    const std::string accent = "\xC3\xA9";
    const struct
    {
        std::string text;
        std::string kept;
    } cases[] = {
        {"short", "short"},
        {fits, fits},
        {fits + "b", fits.substr(0, bound - 3) + "..."},
        {std::string(1 << 20, 'c'), std::string(bound - 3, 'c') + "..."},
        // The two bytes of the character across the cut go together.
        {std::string(bound - 4, 'a') + accent + fits, std::string(bound - 4, 'a') + "..."},
        {std::string(bound - 5, 'a') + accent + fits, std::string(bound - 5, 'a') + accent + "..."},
    };
    CMemMessageLog log;
    for (const auto& c : cases)
        log.Log(kError, c.text.c_str(), 0);
    log.Log(kWarning, nullptr, 0);
    const auto& entries = log.GetEntries();
    ASSERT_EQ(entries.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(std::string(entries[i].text.GetString()), cases[i].kept) << i;
    EXPECT_STREQ(entries.back().text.GetString(), "");
}
