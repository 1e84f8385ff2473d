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
    // INCLUDE reads regular files only: a named pipe (or a terminal as
    // "/dev/stdin") would block the parse for ever, and a folder or a device
    // is no file either.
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

namespace
{

// Writes part0.xml .. part<levels - 1>.xml into the folder, each a PART
// element that includes the next file `fanOut` times (the last one includes
// nothing): reading part0.xml reads fanOut^k copies of part<k>.xml.
void WriteIncludeChain(const CTempFolder& folder, int levels, int fanOut)
{
    for (int i = 0; i < levels; ++i)
    {
        std::string text = "<PART>";
        for (int j = 0; i + 1 < levels && j < fanOut; ++j)
            text += "<INCLUDE file='part" + std::to_string(i + 1) + ".xml'/>";
        folder.Write("part" + std::to_string(i) + ".xml", text + "</PART>");
    }
}

struct CCountingParse
{
    CMemMessageLog log;
    CSkinParser parser{&log};
    CRecorder recorder;
    int parts = 0;

    CCountingParse()
    {
        parser.SetRootElementName("SKIN");
        recorder.Register(parser, {"SKIN", "AFTER"});
        // A plain counter for the included parts keeps the test cheap.
        parser.RegisterElementHandler("PART", new CLambdaStartHandler(
                                                  [this](const IConstNamedAttributes&)
                                                  {
                                                      ++parts;
                                                      return true;
                                                  }));
        parser.RegisterElementEndHandler("PART", new CLambdaEndHandler([] { return true; }));
    }

    bool Parse(const std::string& path)
    {
        log.Clear();
        recorder.events.clear();
        parts = 0;
        return parser.Parse(path.c_str());
    }
};

const Strings kSkinWithAfter = {"1 <SKIN>", "2 <AFTER>", "2 </AFTER>", "1 </SKIN>"};

} // namespace

TEST(StructuralElements, AParseReadsAtMostTheFileBudgetAndTheSkinFileCounts)
{
    static_assert(CSkinParser::kFileReadBudget == 1024, "the chains below are sized for 1024 files");
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Ten levels, each included twice: the skin and 1023 parts.
    WriteIncludeChain(folder, 10, 2);
    folder.Write("extra.xml", "<PART/>");
    const std::string atLimit = folder.Write("at_limit.xml", "<SKIN><INCLUDE file='part0.xml'/><AFTER/></SKIN>");
    // One file more, by INCLUDE_ONCE, which counts as well.
    const std::string beyond = folder.Write(
        "beyond.xml", "<SKIN><INCLUDE file='part0.xml'/><INCLUDE_ONCE file='extra.xml'/><AFTER/></SKIN>");

    CCountingParse parse;
    EXPECT_TRUE(parse.Parse(atLimit)) << DumpLog(parse.log);
    EXPECT_EQ(parse.parts, CSkinParser::kFileReadBudget - 1);
    EXPECT_EQ(parse.recorder.events, kSkinWithAfter);

    EXPECT_FALSE(parse.Parse(beyond));
    EXPECT_EQ(parse.parts, CSkinParser::kFileReadBudget - 1);
    EXPECT_EQ(Messages(parse.log, 0),
              Strings{"Include limit reached: more than 1024 files read in one parse; 'extra.xml' and the "
                      "rest are skipped"});
    // The skin is read to its end.
    EXPECT_EQ(parse.recorder.events, kSkinWithAfter);

    // The budget is per parse: a skin's pre-parse and its build each have
    // all of it.
    EXPECT_TRUE(parse.Parse(atLimit)) << DumpLog(parse.log);
    EXPECT_EQ(parse.parts, CSkinParser::kFileReadBudget - 1);
}

TEST(StructuralElements, IncludesThatWouldReadFilesWithoutEndAreRefusedWithOneError)
{
    struct CCase
    {
        const char* name;
        int levels;
        int fanOut;
        const char* body;
    };
    static_assert(CSkinParser::kFileReadBudget == 1024, "the repetitions below are sized for 1024 files");
    for (const CCase& c :
         {// 2^24 copies of the last part, no file including itself.
          CCase{"25 files, each including the next twice", 25, 2, "<INCLUDE file='part0.xml'/>"},
          // Twice the budget's passes: the passes past it read nothing.
          CCase{"one file included by a long repetition", 1, 0,
                "<REPEAT count='2048'><INCLUDE file='part0.xml'/></REPEAT>"},
          CCase{"a template that includes a file, used in a long repetition", 1, 0,
                "<TEMPLATE id='T'><INCLUDE file='part0.xml'/></TEMPLATE><REPEAT count='2048'><T/></REPEAT>"}})
    {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        ASSERT_TRUE(folder.IsValid());
        WriteIncludeChain(folder, c.levels, c.fanOut);
        CCountingParse parse;
        EXPECT_FALSE(parse.Parse(folder.Write("skin.xml", std::string("<SKIN>") + c.body + "<AFTER/></SKIN>")));
        EXPECT_EQ(parse.parts, CSkinParser::kFileReadBudget - 1);
        const Strings errors = Messages(parse.log, 0);
        ASSERT_EQ(errors.size(), 1u) << DumpLog(parse.log);
        EXPECT_EQ(errors[0].rfind("Include limit reached: more than 1024 files read in one parse; 'part", 0), 0u)
            << errors[0];
        EXPECT_NE(errors[0].find(".xml' and the rest are skipped"), std::string::npos) << errors[0];
        EXPECT_EQ(parse.recorder.events, kSkinWithAfter);
    }
}

// The bytes of every file a parse reads count, a file read again counted
// again: a file of the largest size included a thousand times stays within
// the file budget but is read only as often as the byte budget allows.
TEST(StructuralElements, AParseReadsAtMostTheByteBudgetOverEveryFileItReads)
{
    static_assert(CSkinParser::kByteReadBudget == 4 * CSkinParser::kMaxSkinFileSize,
                  "the skin below fits three copies of the part beside itself");
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string open = "<PART><!--";
    const std::string close = "--></PART>";
    folder.Write("big.xml",
                 open + std::string(CSkinParser::kMaxSkinFileSize - open.size() - close.size(), 'x') + close);
    std::string skin = "<SKIN>";
    for (int i = 0; i < CSkinParser::kFileReadBudget - 1; ++i)
        skin += "<INCLUDE file='big.xml'/>";
    CCountingParse parse;
    EXPECT_FALSE(parse.Parse(folder.Write("skin.xml", skin + "<AFTER/></SKIN>")));
    EXPECT_EQ(parse.parts, 3);
    EXPECT_EQ(
        Messages(parse.log, 0),
        Strings{"Size limit reached: more than 4194304 bytes read in one parse; 'big.xml' and the rest are "
                "skipped"});
    EXPECT_EQ(parse.recorder.events, kSkinWithAfter);
}

// A file larger than the limit is not read, whether it is the skin or a file
// that it includes, nor any file after it; the including skin is read to its
// end.
TEST(StructuralElements, AFileLargerThanTheLimitIsNotRead)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string large = "<SKIN><!--" + std::string(CSkinParser::kMaxSkinFileSize, 'x') + "--></SKIN>";
    const struct
    {
        const char* name;
        std::string skin;
        Strings events;
        const char* error;
    } table[] = {{"the skin",
                  large,
                  {},
                  "File too large: more than 1048576 bytes; 'skin0.xml' and the rest are skipped"},
                 {"an included file",
                  "<SKIN><REPEAT count='1000'><INCLUDE file='large.xml'/></REPEAT><INCLUDE file='part.xml'/>"
                  "<AFTER/></SKIN>",
                  kSkinWithAfter,
                  "File too large: more than 1048576 bytes; 'large.xml' and the rest are skipped"}};
    folder.Write("large.xml", large);
    folder.Write("part.xml", "<PART/>");
    int files = 0;
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.name);
        CCountingParse parse;
        EXPECT_FALSE(parse.Parse(folder.Write("skin" + std::to_string(files++) + ".xml", row.skin)));
        EXPECT_EQ(Messages(parse.log, 0), Strings{row.error});
        EXPECT_EQ(parse.recorder.events, row.events);
        EXPECT_EQ(parse.parts, 0);
    }
}

// A parse logs at most kMaxLoggedMessages errors and warnings, then one
// warning that says so, and apart from them at most as many information
// messages, then one information that says so: information never crowds
// out an error, and its limit brings no warning. The limits' errors are
// logged all the same.
TEST(StructuralElements, AParseLogsAtMostTheMessageLimitOfEachRankAndAlwaysTheLimitsErrors)
{
    static_assert(CSkinParser::kMaxLoggedMessages == 1000, "the repetitions below are sized for 1000");
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.Write("large.xml", std::string(CSkinParser::kMaxSkinFileSize + 1, ' '));
    const std::string informationLimit =
        "Too many messages: more than 1000 information messages in one parse; the rest are not logged";
    const std::string errorLimit =
        "Too many messages: more than 1000 errors and warnings in one parse; the rest are not logged";
    const std::string missing = folder.Path("missing.xml") + ": file does not exist";
    const std::string large = "File too large: more than 1048576 bytes; 'large.xml' and the rest are skipped";
    const struct
    {
        const char* name;
        std::string body;
        size_t errors;   // logged errors besides the limits' error
        size_t warnings; // warnings, the limit's included
        size_t infos;    // information entries, the limit's included
        std::string first;
    } table[] = {
        {"information first, then an error",
         "<REPEAT count='5000'><UNKNOWN/></REPEAT><INCLUDE file='missing.xml'/>", 1, 0, 1001,
         "Skipping 'UNKNOWN': unknown tag"},
        {"errors past the limit", "<REPEAT count='1500'><VARIABLE/></REPEAT><INCLUDE file='missing.xml'/>",
         1000, 1, 0, "mandatory id for VARIABLE attribute empty or missing"},
        {"warnings and errors share the limit",
         "<REPEAT count='600'><REPEAT index_list='1' count='1'/><VARIABLE/></REPEAT>", 500, 501, 0,
         "REPEAT: index_list attribute overrides count attribute"},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.name);
        CCountingParse parse;
        EXPECT_FALSE(parse.Parse(
            folder.Write("skin.xml", "<SKIN>" + row.body + "<INCLUDE file='large.xml'/><AFTER/></SKIN>")));
        const auto& entries = parse.log.GetEntries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front().text.GetString(), row.first);
        const Strings errors = Messages(parse.log, 0);
        ASSERT_EQ(errors.size(), row.errors + 1);
        // The limits' error is always logged; an error after the
        // information is not crowded out.
        EXPECT_EQ(errors.back(), large);
        if (row.errors == 1)
        {
            EXPECT_EQ(errors.front(), missing);
        }
        const Strings warnings = Messages(parse.log, 1);
        ASSERT_EQ(warnings.size(), row.warnings);
        const bool errorsCut =
            row.errors + row.warnings > static_cast<size_t>(CSkinParser::kMaxLoggedMessages);
        if (errorsCut)
        {
            EXPECT_EQ(warnings.back(), errorLimit);
        }
        const Strings infos = Messages(parse.log, 2);
        ASSERT_EQ(infos.size(), row.infos);
        if (row.infos > 0)
        {
            EXPECT_EQ(infos.back(), informationLimit);
        }
        EXPECT_EQ(parse.recorder.events, kSkinWithAfter);
    }
}
