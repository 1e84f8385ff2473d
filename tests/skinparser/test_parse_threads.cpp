// Several threads parse at the same time, each with its own parsers, while
// the XML library is initialised and terminated as parsers come and go.

#include "SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using namespace ZarvoTest;
using Strings = std::vector<std::string>;

struct CResult
{
    bool parsed;
    Strings events;
    std::string log;
};

CResult ParseFixture(CSkinParser& parser, CMemMessageLog& log, const std::string& file)
{
    CRecorder recorder;
    parser.ResetElementHandlers();
    parser.SetRootElementName("SKIN");
    recorder.Register(parser, {"SKIN", "A", "B", "C", "END", "E", "F", "G", "H", "I", "X", "Y", "LEAKED"});
    log.Clear();
    CResult result;
    result.parsed = parser.Parse(FixturePath(file).c_str());
    result.events = recorder.events;
    result.log = DumpLog(log);
    return result;
}

TEST(ParseThreads, ParsersOnSeveralThreadsReadTheSameFilesAlike)
{
    const Strings files = {"includes.xml", "repeat.xml", "external/external.xml"};
    std::vector<CResult> expected;
    {
        CMemMessageLog log;
        CSkinParser parser(&log);
        for (const std::string& file : files)
            expected.push_back(ParseFixture(parser, log, file));
    }
    ASSERT_FALSE(expected[0].events.empty());

    constexpr int kThreads = 4;
    constexpr int kRounds = 12;
    std::atomic<int> mismatches{0};
    std::atomic<int> parses{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                // One parser kept for the whole run on even threads; a new parser
                // for every file on odd ones, so that the library's users come
                // and go while others parse.
                CMemMessageLog keptLog;
                std::unique_ptr<CSkinParser> kept(t % 2 == 0 ? new CSkinParser(&keptLog) : nullptr);
                for (int round = 0; round < kRounds; ++round)
                {
                    for (size_t f = 0; f < files.size(); ++f)
                    {
                        CResult result;
                        if (kept)
                        {
                            result = ParseFixture(*kept, keptLog, files[f]);
                        }
                        else
                        {
                            CMemMessageLog log;
                            CSkinParser parser(&log);
                            result = ParseFixture(parser, log, files[f]);
                        }
                        ++parses;
                        if (result.parsed != expected[f].parsed || result.events != expected[f].events ||
                            result.log != expected[f].log)
                            ++mismatches;
                    }
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(parses.load(), kThreads * kRounds * static_cast<int>(files.size()));
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
