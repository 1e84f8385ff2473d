// The structural layer read from fixture files: includes, variables, local
// variables, repetitions and scripts, as a recording handler sees them.

#include "FifoSupport.h"
#include "SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace
{

using namespace ZarvoTest;
using Strings = std::vector<std::string>;

struct CFixtureParse
{
    CMemMessageLog log;
    CSkinParser parser{&log};
    CRecorder recorder;
    bool result = false;

    CFixtureParse(const std::string& file, const Strings& recorded)
    {
        parser.ResetElementHandlers();
        parser.SetRootElementName("SKIN");
        recorder.Register(parser, recorded);
        result = parser.Parse(FixturePath(file).c_str());
    }
};

TEST(StructuralElements, IncludeReadsAFileEachTimeAndIncludeOnceOnlyOnceWithPathsFromTheRootFolder)
{
    CFixtureParse parse("includes.xml", {"SKIN", "A", "B", "C", "END"});

    const Strings includedA = {"2 <A>", "3 <C>", "3 </C>", "2 </A>"};
    Strings expected = {"1 <SKIN>"};
    expected.insert(expected.end(), includedA.begin(), includedA.end());
    expected.insert(expected.end(), includedA.begin(), includedA.end());
    expected.insert(expected.end(), {"2 <B>", "2 </B>"});
    // A file read by INCLUDE can still be read once by INCLUDE_ONCE.
    expected.insert(expected.end(), includedA.begin(), includedA.end());
    // A variable set in an included file stays defined after it.
    expected.insert(expected.end(), {"2 <END seen=yes>", "2 </END>", "1 </SKIN>"});
    EXPECT_EQ(parse.recorder.events, expected);

    // The missing file is reported, the including file is read to its end.
    EXPECT_EQ(Messages(parse.log, 0), Strings{FixturePath("parts/missing.xml") + ": file does not exist"});
    EXPECT_TRUE(Messages(parse.log, 1).empty()) << DumpLog(parse.log);
    EXPECT_TRUE(Messages(parse.log, 2).empty()) << DumpLog(parse.log);
    EXPECT_FALSE(parse.result);
}

TEST(StructuralElements, VariablesHoldFormulaTextsAndAreSubstitutedIntoAttributeValues)
{
    CFixtureParse parse("variables.xml", {"SKIN", "E", "BOX"});

    const Strings expected = {
        "1 <SKIN>",
        // Integral values print as integers, others with 11 significant
        // digits of the float; a lone '$' stays and the reference after it
        // is still replaced; unknown names stay as written.
        "2 <E empty=[] price=$5 and hello quarter=0.25 six=6 tenth=0.10000000149 unknown=$nothing$>",
        "2 </E>",
        "2 <E word=quiet>",
        "2 </E>",
        "2 <BOX>",
        "3 <E local=inside word=changed>",
        "3 </E>",
        "2 </BOX>",
        // The local variable is gone with its element; the redefined global
        // one keeps its new text; the failed formula defined nothing.
        "2 <E bad=$bad$ local=$local$ word=changed>",
        "2 </E>",
        "1 </SKIN>",
    };
    EXPECT_EQ(parse.recorder.events, expected);

    const std::string redefined = "word variable already in use. New definition will overwrite previous one.";
    EXPECT_EQ(Messages(parse.log, 1), (Strings{redefined, redefined}));
    EXPECT_EQ(Messages(parse.log, 0), (Strings{"bad:'2*' is an invalid formula.",
                                               "mandatory id for VARIABLE attribute empty or missing",
                                               "mandatory id for VARIABLE attribute empty or missing"}));
    EXPECT_FALSE(parse.result);
}

TEST(StructuralElements, RepeatReplaysItsBodyOncePerIndex)
{
    CFixtureParse parse("repeat.xml", {"SKIN", "E", "F", "G", "H", "I", "X"});

    Strings expected = {"1 <SKIN>"};
    auto add = [&expected](const std::string& start, const std::string& name)
    {
        expected.push_back("2 <" + start + ">");
        expected.push_back("2 </" + name + ">");
    };
    for (const char* i : {"5", "6", "7"})
        add(std::string("E i=") + i, "E");
    for (const char* k : {"0", "1", "2", "3"})
        add(std::string("F k=") + k, "F");
    add("G i=a", "G");
    add("G i=b", "G");
    for (const char* row : {"0", "1"})
    {
        for (const char* col : {"0", "1"})
            add(std::string("H col=") + col + " row=" + row, "H");
    }
    // With one index name for both, the outer pass replaces the reference
    // before the inner REPEAT runs.
    for (const char* i : {"0", "0", "1", "1"})
        add(std::string("I i=") + i, "I");
    // Count 0, a negative count and no count make no pass.
    expected.push_back("1 </SKIN>");
    EXPECT_EQ(parse.recorder.events, expected);

    EXPECT_EQ(Messages(parse.log, 1), Strings{"REPEAT: index_list attribute overrides count attribute"});
    EXPECT_TRUE(Messages(parse.log, 0).empty()) << DumpLog(parse.log);
    EXPECT_TRUE(parse.result);
}

TEST(StructuralElements, RepeatWithAnInvalidCountReportsItsLineAndMakesNoPass)
{
    CFixtureParse parse("repeat_invalid.xml", {"SKIN", "X", "AFTER"});

    EXPECT_EQ(parse.recorder.events, (Strings{"1 <SKIN>", "2 <AFTER>", "2 </AFTER>", "1 </SKIN>"}));
    EXPECT_EQ(Messages(parse.log, 0), Strings{"Line 3:'2+' is an invalid formula."});
    EXPECT_FALSE(parse.result);
}

TEST(StructuralElements, ScriptIsAcknowledgedWithAWarningAndNeedsASource)
{
    CFixtureParse parse("script.xml", {"SKIN"});

    EXPECT_EQ(Messages(parse.log, 1), Strings{"SCRIPT: current engine does not supports scripts."});
    EXPECT_EQ(Messages(parse.log, 0), Strings{"SCRIPT: missing mandatory src attribute."});
    EXPECT_FALSE(parse.result);
}

} // namespace

TEST(StructuralElements, IncludeReadsOnlyRegularFilesNeverAPipeOrAFolder)
{
    // An INCLUDE of a named pipe (or of a terminal as "/dev/stdin") used to
    // block the parse for ever; a folder or a device is no file either.
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ASSERT_EQ(mkfifo(folder.Path("pipe.xml").c_str(), 0600), 0);
    std::filesystem::create_directories(folder.Path("folder.xml"));
    std::filesystem::create_symlink("/dev/zero", folder.Path("zero.xml"));
    const std::string skin = folder.Write("skin.xml", "<SKIN><INCLUDE file='pipe.xml'/><INCLUDE file='folder.xml'/>"
                                                      "<INCLUDE_ONCE file='zero.xml'/><END/></SKIN>");
    CMemMessageLog log;
    CSkinParser parser(&log);
    CRecorder recorder;
    recorder.Register(parser, {"SKIN", "END"});
    ZarvoTest::CFifoGuard guard(folder.Path("pipe.xml"));
    EXPECT_FALSE(parser.Parse(skin.c_str()));
    EXPECT_TRUE(guard.Finish()) << guard.ElapsedMilliseconds() << " ms";
    EXPECT_EQ(Messages(log, 0), (Strings{folder.Path("pipe.xml") + ": not a file",
                                         folder.Path("folder.xml") + ": not a file",
                                         folder.Path("zero.xml") + ": not a file"}));
    // The including file is read to its end.
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <END>", "2 </END>", "1 </SKIN>"}));
}

TEST(StructuralElements, ASkinFileThatIsAPipeIsRefusedAtOnce)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ASSERT_TRUE(ZarvoTest::MakeFifo(folder.Path("skin.xml")));
    CMemMessageLog log;
    CSkinParser parser(&log);
    ZarvoTest::CFifoGuard guard(folder.Path("skin.xml"));
    EXPECT_FALSE(parser.Parse(folder.Path("skin.xml").c_str()));
    EXPECT_TRUE(guard.Finish()) << guard.ElapsedMilliseconds() << " ms";
    EXPECT_EQ(Messages(log, 0), (Strings{folder.Path("skin.xml") + ": not a file"}));
}
