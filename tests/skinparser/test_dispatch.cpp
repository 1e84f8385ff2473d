// Element dispatch of the skin parser: root checks, unknown tags, handler
// answers, reader messages, content recording, the public state, and the
// guards against files that include themselves, break off or reach outside.

#include "SkinParserTestSupport.h"

#include <chrono>

#include "Zarvo/Serialization/MemDataObject.h"

#include <xercesc/sax/SAXParseException.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace ZarvoTest;
using Strings = std::vector<std::string>;
using Zarvo::Containers::CNamedAttributes;
using Zarvo::SkinEngine::IParsedTemplate;

class SkinParserDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        parser.ResetElementHandlers();
        parser.SetRootElementName("SKIN");
    }

    bool ParseText(const std::string& text) { return parser.Parse(folder.Write("main.xml", text).c_str()); }

    CTempFolder folder;
    CMemMessageLog log;
    CSkinParser parser{&log};
    CRecorder recorder;
};

TEST_F(SkinParserDispatch, AFirstElementThatIsNotTheRootIsAnErrorAndItsChildrenAreStillDispatched)
{
    recorder.Register(parser, {"WRONG", "A"});
    EXPECT_FALSE(ParseText("<WRONG><A/></WRONG>"));
    EXPECT_EQ(Messages(log, 0), Strings{"Invalid file: root element must be 'SKIN'"});
    EXPECT_EQ(recorder.events, (Strings{"1 <A>", "1 </A>"}));
}

TEST_F(SkinParserDispatch, TheRootNameIsReservedForTheRootEvenAsTheTopElementOfAnIncludedFile)
{
    folder.Write("inc.xml", "<SKIN/>");
    recorder.Register(parser, {"SKIN", "A"});
    EXPECT_FALSE(ParseText("<SKIN><SKIN x='1'><A/></SKIN><INCLUDE file='inc.xml'/></SKIN>"));
    const std::string reserved = "Invalid file: 'SKIN' is reserved for root element";
    EXPECT_EQ(Messages(log, 0), (Strings{reserved, reserved}));
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <A>", "2 </A>", "1 </SKIN>"}));
}

TEST_F(SkinParserDispatch, AnEmptyRootNameTurnsTheRootCheckOff)
{
    parser.SetRootElementName(nullptr);
    recorder.Register(parser, {"MODEL"});
    EXPECT_TRUE(ParseText("<MODEL/>"));
    EXPECT_EQ(log.GetCount(), 0u) << DumpLog(log);
}

TEST_F(SkinParserDispatch, AnUnknownTagIsSkippedWithOneInformationPerUseWhileItsChildrenAreDispatched)
{
    recorder.Register(parser, {"SKIN", "A"});
    EXPECT_TRUE(ParseText("<SKIN>text is ignored<U><A/></U>more text<U/></SKIN>"));
    const std::string skipped = "Skipping 'U': unknown tag";
    EXPECT_EQ(Messages(log, 2), (Strings{skipped, skipped}));
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <A>", "2 </A>", "1 </SKIN>"}));
}

TEST_F(SkinParserDispatch, AHandlerAnsweringFalseFailsTheParseWhileLaterElementsAreHandled)
{
    recorder.Register(parser, {"SKIN", "A"});
    parser.RegisterElementHandler(
        "FAIL", new CLambdaStartHandler([](const IConstNamedAttributes&) { return false; }));
    EXPECT_FALSE(ParseText("<SKIN><FAIL/><A/></SKIN>"));
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <A>", "2 </A>", "1 </SKIN>"}));
    EXPECT_EQ(log.GetCount(), 0u) << DumpLog(log);
}

TEST_F(SkinParserDispatch, RegisteringUnderANameTwiceKeepsOnlyTheSecondHandlerAndDeletesTheFirstAtOnce)
{
    int deletions = 0;
    std::vector<int> calls;
    parser.RegisterElementHandler("A", new CLambdaStartHandler(
                                           [&calls](const IConstNamedAttributes&)
                                           {
                                               calls.push_back(1);
                                               return true;
                                           },
                                           &deletions));
    EXPECT_TRUE(parser.RegisterElementHandler("A", new CLambdaStartHandler(
                                                       [&calls](const IConstNamedAttributes&)
                                                       {
                                                           calls.push_back(2);
                                                           return true;
                                                       })));
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(parser.RegisterElementHandler(
        nullptr, new CLambdaStartHandler([](const IConstNamedAttributes&) { return true; }, &deletions)));
    EXPECT_EQ(deletions, 2);

    EXPECT_TRUE(ParseText("<SKIN><A/></SKIN>"));
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(SkinParserDispatch, AHandlerMayResetTheHandlersWhileItRuns)
{
    int deletions = 0;
    parser.RegisterElementHandler("RESET", new CLambdaStartHandler(
                                               [this](const IConstNamedAttributes&)
                                               {
                                                   parser.ResetElementHandlers();
                                                   return true;
                                               },
                                               &deletions));
    recorder.Register(parser, {"A"});
    EXPECT_TRUE(ParseText("<SKIN><A/><RESET/><A/></SKIN>"));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(recorder.events, (Strings{"1 <A>", "1 </A>"}));
    EXPECT_EQ(Messages(log, 2), (Strings{"Skipping 'SKIN': unknown tag", "Skipping 'A': unknown tag"}));
}

TEST_F(SkinParserDispatch, AReaderWarningKeepsTheParseSuccessful)
{
    recorder.Register(parser, {"SKIN"});
    EXPECT_TRUE(ParseText("<?xml version='1.0'?>\n"
                          "<!DOCTYPE SKIN [\n"
                          "<!ATTLIST SKIN a CDATA #IMPLIED>\n"
                          "<!ATTLIST SKIN a CDATA #IMPLIED>\n"
                          "]>\n"
                          "<SKIN/>\n"));
    EXPECT_EQ(Messages(log, 1),
              Strings{"4: attribute 'a' has already been declared for element 'SKIN' (main.xml)"});
    EXPECT_EQ(Messages(log, 0), Strings{});
}

TEST_F(SkinParserDispatch, AFatalReaderErrorFailsTheParseAndNamesTheFileRelativeToTheRootFolder)
{
    folder.Write("sub folder/bad.xml", "<PART>\n<A></PART>");
    EXPECT_FALSE(ParseText("<SKIN><INCLUDE file='sub folder/bad.xml'/></SKIN>"));
    const Strings errors = Messages(log, 0);
    ASSERT_EQ(errors.size(), 1u) << DumpLog(log);
    EXPECT_EQ(errors[0].rfind("Fatal error line 2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(" (sub folder/bad.xml)"), std::string::npos) << errors[0];
}

TEST_F(SkinParserDispatch, AReaderErrorFailsTheParseWithItsLinePrefix)
{
    parser.RegisterElementHandler("RAISE", new CLambdaStartHandler(
                                               [this](const IConstNamedAttributes&)
                                               {
                                                   parser.error(xercesc::SAXParseException(
                                                       u"simulated problem", nullptr, nullptr, 7, 3));
                                                   return true;
                                               }));
    recorder.Register(parser, {"SKIN"});
    EXPECT_FALSE(ParseText("<SKIN><RAISE/></SKIN>"));
    EXPECT_EQ(Messages(log, 0), Strings{"line 7: simulated problem (main.xml)"});
}

TEST_F(SkinParserDispatch, AMissingRootFileIsReportedAndFailsTheParse)
{
    const std::string path = folder.Path("nothing here.xml");
    EXPECT_FALSE(parser.Parse(path.c_str()));
    EXPECT_EQ(Messages(log, 0), Strings{path + ": file does not exist"});
    EXPECT_FALSE(parser.Parse(nullptr));
    EXPECT_EQ(Messages(log, 0).back(), ": file does not exist");
}

TEST_F(SkinParserDispatch, AnIncludeWithoutFileAttributeIsTheEmptyPath)
{
    EXPECT_FALSE(ParseText("<SKIN><INCLUDE/></SKIN>"));
    EXPECT_EQ(Messages(log, 0), Strings{": file does not exist"});
}

TEST_F(SkinParserDispatch, TheCurrentElementNameFollowsTheReaderButNotReplays)
{
    std::vector<std::string> seen;
    parser.RegisterElementHandler("A", new CLambdaStartHandler(
                                           [&](const IConstNamedAttributes&)
                                           {
                                               seen.push_back(parser.GetCurrentElementName());
                                               return true;
                                           }));
    EXPECT_STREQ(parser.GetCurrentElementName(), "");
    EXPECT_TRUE(ParseText("<SKIN><A/><TEMPLATE id='T'><A/></TEMPLATE><T/></SKIN>"));
    EXPECT_EQ(seen, (Strings{"A", "T"}));
}

TEST_F(SkinParserDispatch, AParseStartedFromAHandlerOfTheSameParserIsRefused)
{
    bool nested = true;
    const std::string path = folder.Write("other.xml", "<SKIN/>");
    parser.RegisterElementHandler("NEST", new CLambdaStartHandler(
                                              [&](const IConstNamedAttributes&)
                                              {
                                                  nested = parser.Parse(path.c_str());
                                                  return true;
                                              }));
    recorder.Register(parser, {"A"});
    EXPECT_FALSE(ParseText("<SKIN><NEST/><A/></SKIN>"));
    EXPECT_FALSE(nested);
    EXPECT_EQ(Messages(log, 0), Strings{"Internal error"});
    EXPECT_EQ(recorder.events, (Strings{"1 <A>", "1 </A>"}));
}

// --- Content recording ---

TEST_F(SkinParserDispatch, ContentRecordingHandsOutTheExpandedBodyAndTheKeptAttributes)
{
    CNamedAttributes kept;
    CNamedAttributes* handedBack = nullptr;
    std::unique_ptr<IParsedTemplate> body;
    parser.RegisterElementHandler("COLLECT", new CLambdaStartHandler(
                                                 [&](const IConstNamedAttributes&)
                                                 {
                                                     parser.StartRecordingContent(&kept);
                                                     return true;
                                                 }));
    parser.RegisterElementEndHandler("COLLECT", new CLambdaEndHandler(
                                                    [&]
                                                    {
                                                        body.reset(parser.StopRecordingContent(handedBack));
                                                        return true;
                                                    }));
    recorder.Register(parser, {"SKIN", "ITEM", "AFTER"});
    EXPECT_TRUE(ParseText("<SKIN>"
                          "<VARIABLE id='v' value='7'/>"
                          "<DEFINE><BIG base_type='ITEM' size='9'/></DEFINE>"
                          "<TEMPLATE id='PAIR'><ITEM n='$n$'/><ITEM n='$n$'/></TEMPLATE>"
                          "<COLLECT><ITEM v='$v$'><ITEM/></ITEM><BIG/><PAIR n='2'/></COLLECT>"
                          "<AFTER/>"
                          "</SKIN>"));
    // Nothing inside the collection reached a handler.
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <AFTER>", "2 </AFTER>", "1 </SKIN>"}));
    EXPECT_EQ(handedBack, &kept);
    ASSERT_TRUE(body);

    // Replayed into another parser, the body comes with definitions,
    // variables and template uses already expanded.
    CMemMessageLog otherLog;
    CSkinParser other(&otherLog);
    CRecorder replayed;
    replayed.Register(other, {"ITEM"});
    CNamedAttributes none;
    EXPECT_EQ(body->Instantiate(none, &other), nullptr);
    EXPECT_EQ(replayed.events,
              (Strings{"1 <ITEM v=7>", "2 <ITEM>", "2 </ITEM>", "1 </ITEM>", "1 <ITEM base_type=ITEM size=9>",
                       "1 </ITEM>", "1 <ITEM n=2>", "1 </ITEM>", "1 <ITEM n=2>", "1 </ITEM>"}));
}

TEST_F(SkinParserDispatch, StoppingWithoutARecordingAnswersNullAndClearsTheCallersPointer)
{
    CNamedAttributes something;
    CNamedAttributes* kept = &something;
    EXPECT_EQ(parser.StopRecordingContent(kept), nullptr);
    EXPECT_EQ(kept, nullptr);
}

// --- Public state ---

TEST_F(SkinParserDispatch, ThePublicStateHoldsTheRootFolderAndTheCurrentFileAndRoundTrips)
{
    Zarvo::Serialization::CMemDataObject stored;
    parser.RegisterElementHandler(
        "STATE", new CLambdaStartHandler([&](const IConstNamedAttributes&)
                                         { return parser.GetPublicState().Serialize(stored); }));
    folder.Write("parts/part.xml", "<PART><STATE/></PART>");
    EXPECT_TRUE(ParseText("<SKIN><INCLUDE file='parts/part.xml'/></SKIN>")) << DumpLog(log);

    char* text = nullptr;
    ASSERT_TRUE(stored.ReadString("rootFilePath", text));
    EXPECT_EQ(std::string(text), folder.Path());
    delete[] text;
    ASSERT_TRUE(stored.ReadString("currentFile", text));
    EXPECT_EQ(std::string(text), folder.Path("parts/part.xml"));
    delete[] text;

    CMemMessageLog otherLog;
    CSkinParser other(&otherLog);
    EXPECT_TRUE(other.GetPublicState().DeSerialize(stored));
    Zarvo::Serialization::CMemDataObject again;
    EXPECT_TRUE(other.GetPublicState().Serialize(again));
    ASSERT_TRUE(again.ReadString("rootFilePath", text));
    EXPECT_EQ(std::string(text), folder.Path());
    delete[] text;

    // A missing name leaves its string empty.
    Zarvo::Serialization::CMemDataObject partial;
    partial.WriteString("currentFile", "x.xml");
    EXPECT_FALSE(other.GetPublicState().DeSerialize(partial));
    Zarvo::Serialization::CMemDataObject emptied;
    other.GetPublicState().Serialize(emptied);
    ASSERT_TRUE(emptied.ReadString("rootFilePath", text));
    EXPECT_STREQ(text, "");
    delete[] text;
}

// --- Files that reach outside, include themselves or break off ---

TEST(SkinParserSafety, ExternalEntitiesAndDTDsAreNeverRead)
{
    CMemMessageLog log;
    CSkinParser parser(&log);
    parser.SetRootElementName("SKIN");
    Strings attributes;
    for (const char* name : {"SKIN", "X", "Y", "LEAKED"})
    {
        parser.RegisterElementHandler(name, new CLambdaStartHandler(
                                                [&attributes, name](const IConstNamedAttributes& a)
                                                {
                                                    attributes.push_back(std::string(name) + " " +
                                                                         DescribeAttributes(a));
                                                    return true;
                                                }));
    }
    EXPECT_FALSE(parser.Parse(FixturePath("external/external.xml").c_str()));

    for (const std::string& seen : attributes)
        EXPECT_EQ(seen.find("LEAKED"), std::string::npos) << seen;
    const Strings errors = Messages(log, 0);
    auto mentions = [&errors](const std::string& text)
    {
        return std::any_of(errors.begin(), errors.end(),
                           [&text](const std::string& error)
                           { return error.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("external entity 'params.dtd' is not read (external.xml)")) << DumpLog(log);
    EXPECT_TRUE(mentions("external entity 'part.xml' is not read")) << DumpLog(log);
}

TEST(SkinParserSafety, EntityExpansionIsLimited)
{
    CMemMessageLog log;
    CSkinParser parser(&log);
    EXPECT_FALSE(parser.Parse(FixturePath("guards/laughs.xml").c_str()));
    const Strings errors = Messages(log, 0);
    ASSERT_EQ(errors.size(), 1u) << DumpLog(log);
    EXPECT_NE(errors[0].find("entity expansions"), std::string::npos) << errors[0];
}

struct CIncludeGuardCase
{
    const char* file;
    const char* refused;
};

TEST(SkinParserSafety, AFileThatIncludesItselfIsNotReadAgain)
{
    for (const CIncludeGuardCase& c : {CIncludeGuardCase{"guards/self.xml", "guards/../guards/self.xml"},
                                       CIncludeGuardCase{"guards/loop_a.xml", "guards/loop_a.xml"}})
    {
        SCOPED_TRACE(c.file);
        CMemMessageLog log;
        CSkinParser parser(&log);
        parser.SetRootElementName("SKIN");
        CRecorder recorder;
        recorder.Register(parser, {"AFTER"});
        EXPECT_FALSE(parser.Parse(FixturePath(c.file).c_str()));
        EXPECT_EQ(Messages(log, 0),
                  Strings{FixturePath(c.refused) + ": the file includes itself and is not read again"});
        EXPECT_EQ(recorder.events, (Strings{"1 <AFTER>", "1 </AFTER>"}));
    }
}

TEST(SkinParserSafety, AnIncludedFileThatBreaksOffInsideADefineLeavesTheIncludingFileAsItWas)
{
    CMemMessageLog log;
    CSkinParser parser(&log);
    parser.SetRootElementName("SKIN");
    CRecorder recorder;
    recorder.Register(parser, {"SKIN", "PART", "BUTTON", "AFTER"});
    EXPECT_FALSE(parser.Parse(FixturePath("guards/broken_define.xml").c_str()));

    // The part's open elements were closed where the file broke off: the
    // definition made before the break holds, and the elements after the
    // INCLUDE reach their handlers again.
    EXPECT_EQ(recorder.events,
              (Strings{"1 <SKIN>", "2 <PART>", "2 </PART>",
                       "2 <BUTTON base_type=BUTTON colour=red label=defined before the break>", "2 </BUTTON>",
                       "2 <AFTER>", "2 </AFTER>", "1 </SKIN>"}));
    const Strings errors = Messages(log, 0);
    ASSERT_EQ(errors.size(), 1u) << DumpLog(log);
    EXPECT_EQ(errors[0].rfind("Fatal error line 4: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("(broken_part.xml)"), std::string::npos) << errors[0];
}

TEST_F(SkinParserDispatch, ElementsOpenedTooDeeplyByReplaysAreSkippedWithOneError)
{
    // A template of 200 nested levels that uses itself at its deepest: the
    // text stays within kMaxElementDepth, the replays open more than
    // kMaxOpenElements elements at once.
    std::string text = "<SKIN><TEMPLATE id='T'>";
    for (int i = 0; i < 200; ++i)
        text += "<N>";
    text += "<T/>";
    for (int i = 0; i < 200; ++i)
        text += "</N>";
    text += "</TEMPLATE><T/><AFTER/></SKIN>";
    int deepest = 0;
    parser.RegisterElementHandler("N", new CLambdaStartHandler(
                                           [&deepest](const IConstNamedAttributes&)
                                           {
                                               ++deepest;
                                               return true;
                                           }));
    recorder.Register(parser, {"AFTER"});
    EXPECT_FALSE(ParseText(text));
    EXPECT_LT(deepest, CSkinParser::kMaxOpenElements);
    EXPECT_GT(deepest, CSkinParser::kMaxOpenElements - 250);
    EXPECT_EQ(Messages(log, 0), Strings{"N: elements nested more than 2048 levels deep are skipped"});
    EXPECT_EQ(recorder.events, (Strings{"1 <AFTER>", "1 </AFTER>"}));
}

// The text of a skin nested up to `levels` elements deep (SKIN included),
// the deepest element named `name`.
std::string NestedSkin(int levels, const char* name = "N")
{
    std::string text = "<SKIN>";
    for (int i = 1; i < levels; ++i)
        text += std::string("<") + name + ">";
    for (int i = 1; i < levels; ++i)
        text += std::string("</") + name + ">";
    return text + "<AFTER/></SKIN>";
}

TEST_F(SkinParserDispatch, ASkinNestedDeeperThanTheLimitFailsWithOneErrorNamingItAndIsNotReadFurther)
{
    EXPECT_EQ(CSkinParser::kMaxElementDepth, 256);
    int count = 0;
    parser.RegisterElementHandler("N", new CLambdaStartHandler(
                                           [&count](const IConstNamedAttributes&)
                                           {
                                               ++count;
                                               return true;
                                           }));
    recorder.Register(parser, {"AFTER"});

    // At the limit: read whole.
    EXPECT_TRUE(ParseText(NestedSkin(CSkinParser::kMaxElementDepth))) << DumpLog(log);
    EXPECT_EQ(count, CSkinParser::kMaxElementDepth - 1);
    EXPECT_EQ(recorder.events, (Strings{"1 <AFTER>", "1 </AFTER>"}));

    // One deeper: the error, and nothing after it (not even AFTER).
    count = 0;
    recorder.events.clear();
    log.Clear();
    EXPECT_FALSE(ParseText(NestedSkin(CSkinParser::kMaxElementDepth + 1)));
    EXPECT_EQ(count, CSkinParser::kMaxElementDepth - 1);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(Messages(log, 0),
              Strings{"line 1: 'N' is nested more than 256 elements deep (the limit of a skin's nesting); "
                      "the skin is not read further (main.xml)"});
}

TEST_F(SkinParserDispatch, TheNestingOfAnIncludedFileCountsFromItsIncludeAndStopsTheIncludingFileToo)
{
    std::string part;
    for (int i = 0; i < 300; ++i)
        part += "<N>";
    for (int i = 0; i < 300; ++i)
        part += "</N>";
    folder.Write("part.xml", "<PART>" + part + "</PART>");
    recorder.Register(parser, {"AFTER"});
    EXPECT_FALSE(ParseText("<SKIN>\n<INCLUDE file='part.xml'/>\n<AFTER/></SKIN>"));
    EXPECT_TRUE(recorder.events.empty());
    const Strings errors = Messages(log, 0);
    ASSERT_EQ(errors.size(), 1u) << DumpLog(log);
    EXPECT_NE(errors[0].find("'N' is nested more than 256 elements deep"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("(part.xml)"), std::string::npos) << errors[0];

    // The parser is whole again for the next parse.
    log.Clear();
    EXPECT_TRUE(ParseText("<SKIN><AFTER/></SKIN>")) << DumpLog(log);
    EXPECT_EQ(recorder.events, (Strings{"1 <AFTER>", "1 </AFTER>"}));
}

TEST_F(SkinParserDispatch, AHundredThousandNestedElementsAreRefusedWithinASecond)
{
    // 1.1 MB of nested ROW elements: the reader's work grows faster than the
    // depth, and reading the whole nesting would keep a host waiting for
    // about 110 s. The depth limit stops the parse early.
    const std::string text = NestedSkin(100000, "ROW");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ParseText(text));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(Messages(log, 0).size(), 1u) << DumpLog(log);
}

} // namespace
