// Element definitions: the DEFINE table on its own and as the parser applies
// it, with its guards against definitions that come back to themselves.

#include "SkinParserTestSupport.h"

#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/SkinEngine/Parser/DefineParser.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Strings = std::vector<std::string>;
using Zarvo::Containers::CNamedAttributes;
using Zarvo::SkinEngine::CDefineParser;

CNamedAttributes Attributes(const std::vector<std::pair<const char*, const char*>>& pairs)
{
    CNamedAttributes attributes;
    for (const auto& pair : pairs)
        attributes.SetValue(pair.first, pair.second);
    return attributes;
}

TEST(DefineTable, ADefinitionNeedsABaseTypeOtherThanItsOwnName)
{
    CMemMessageLog log;
    CDefineParser table(&log);
    table.Define("NOBASE", Attributes({{"x", "1"}}));
    table.Define("SELF", Attributes({{"base_type", "SELF"}}));
    EXPECT_EQ(table.Find("NOBASE"), nullptr);
    EXPECT_EQ(table.Find("SELF"), nullptr);
    EXPECT_EQ(Messages(log, 0),
              (Strings{"NOBASE: invalid definition, the mandatory 'base_type' attribute is not defined",
                       "SELF: base_type cannot be the same as the defined element name."}));

    CDefineParser silent(nullptr);
    silent.Define("NOBASE", Attributes({}));
    EXPECT_EQ(silent.GetCount(), 0);
}

TEST(DefineTable, RedefiningMergesIntoTheDefinitionWithOneWarning)
{
    CMemMessageLog log;
    CDefineParser table(&log);
    table.Define("BIG", Attributes({{"base_type", "BUTTON"}, {"w", "10"}, {"h", "20"}}));
    table.Define("BIG", Attributes({{"w", "30"}, {"colour", "red"}}));
    EXPECT_EQ(
        Messages(log, 1),
        Strings{
            "BIG: this element has already been defined. The new definition overrides the previous one."});

    CNamedAttributes element = Attributes({{"h", "5"}});
    EXPECT_STREQ(table.Apply("BIG", element), "BUTTON");
    // The element's own attribute wins; base_type is copied like the rest.
    EXPECT_EQ(DescribeAttributes(element), "base_type=BUTTON colour=red h=5 w=30");
    EXPECT_EQ(table.Apply("UNKNOWN", element), nullptr);
}

TEST(DefineTable, RemovingAnUnknownNameDoesNothingAndLogsNothing)
{
    CMemMessageLog log;
    CDefineParser table(&log);
    table.Define("A", Attributes({{"base_type", "B"}}));
    table.Remove("UNKNOWN");
    EXPECT_STREQ(table.Find("A"), "B");
    table.Remove("A");
    EXPECT_EQ(table.Find("A"), nullptr);
    EXPECT_EQ(log.GetCount(), 0u);
}

TEST(DefineTable, TheTableRoundTripsThroughNamedValuesWithoutReplacingExistingDefinitions)
{
    CDefineParser table(nullptr);
    table.Define("A", Attributes({{"base_type", "B"}, {"x", "1"}}));
    table.Define("C", Attributes({{"base_type", "D"}}));
    Zarvo::Serialization::CMemDataObject stream;
    ASSERT_TRUE(table.Serialize(stream));

    CDefineParser copy(nullptr);
    copy.Define("C", Attributes({{"base_type", "KEPT"}}));
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_EQ(copy.GetCount(), 2);
    CNamedAttributes element;
    EXPECT_STREQ(copy.Apply("A", element), "B");
    EXPECT_EQ(DescribeAttributes(element), "base_type=B x=1");
    EXPECT_STREQ(copy.Find("C"), "KEPT");

    Zarvo::Serialization::CMemDataObject empty;
    EXPECT_FALSE(copy.DeSerialize(empty));
}

// --- As the parser applies them ---

class DefinitionsInSkins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        parser.SetRootElementName("SKIN");
        recorder.Register(parser, {"SKIN", "BUTTON", "E"});
    }

    bool ParseText(const std::string& text) { return parser.Parse(folder.Write("main.xml", text).c_str()); }

    CTempFolder folder;
    CMemMessageLog log;
    CSkinParser parser{&log};
    CRecorder recorder;
};

TEST_F(DefinitionsInSkins, ADefinedNameIsDispatchedUnderItsBaseTypeThroughAChain)
{
    EXPECT_TRUE(ParseText("<SKIN>"
                          "<VARIABLE id='c' value='blue'/>"
                          "<DEFINE><OUTER base_type='INNER' w='1'/><INNER base_type='BUTTON' w='2' h='2' "
                          "colour='$c$'/></DEFINE>"
                          "<OUTER h='3'><E/></OUTER>"
                          "</SKIN>"))
        << DumpLog(log);
    // The outer defaults win over the inner ones; the variable was
    // substituted when the definition was made.
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <BUTTON base_type=INNER colour=blue h=3 w=1>", "3 <E>",
                                        "3 </E>", "2 </BUTTON>", "1 </SKIN>"}));
}

TEST_F(DefinitionsInSkins, DefiningAReservedNameIsAnError)
{
    EXPECT_FALSE(ParseText("<SKIN><DEFINE><BUTTON base_type='E'/><VARIABLE base_type='E'/></DEFINE></SKIN>"));
    EXPECT_EQ(
        Messages(log, 0),
        (Strings{
            "BUTTON: you cannot redefine reserved elements. Please choose another name for your definition",
            "VARIABLE: you cannot redefine reserved elements. Please choose another name for your "
            "definition"}));
}

TEST_F(DefinitionsInSkins, AnElementWhoseDefinitionFailedIsAnUnknownTag)
{
    // A definition that cannot be stored is reported but does not fail the
    // DEFINE body element.
    EXPECT_TRUE(ParseText("<SKIN><DEFINE><LOST w='1'/></DEFINE><LOST/></SKIN>"));
    EXPECT_EQ(Messages(log, 0),
              Strings{"LOST: invalid definition, the mandatory 'base_type' attribute is not defined"});
    EXPECT_EQ(Messages(log, 2), Strings{"Skipping 'LOST': unknown tag"});
}

TEST_F(DefinitionsInSkins, UndefineRemovesDefinitionsSilentlyAndDefinitionsEndWithTheParse)
{
    const std::string text = "<SKIN><DEFINE><A base_type='BUTTON'/></DEFINE><A/>"
                             "<UNDEFINE><A/><NEVER_DEFINED/></UNDEFINE><A/></SKIN>";
    EXPECT_TRUE(ParseText(text));
    EXPECT_EQ(Messages(log, 2), Strings{"Skipping 'A': unknown tag"});
    EXPECT_TRUE(ParseText("<SKIN><A/></SKIN>"));
    EXPECT_EQ(Messages(log, 2), (Strings{"Skipping 'A': unknown tag", "Skipping 'A': unknown tag"}));
}

struct CCycleCase
{
    const char* name;
    const char* definitions;
    const char* message;
};

TEST_F(DefinitionsInSkins, ADefinitionThatComesBackToItselfIsAnErrorAndNotFollowed)
{
    for (const CCycleCase& c :
         {CCycleCase{"two names", "<DEFINE><A base_type='B'/><B base_type='A'/></DEFINE>",
                     "A: circular definition"},
          CCycleCase{"merge onto itself",
                     "<DEFINE><A base_type='B'/></DEFINE><DEFINE><A base_type='A'/></DEFINE>",
                     "A: circular definition"}})
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        recorder.events.clear();
        EXPECT_FALSE(ParseText(std::string("<SKIN>") + c.definitions + "<A><E/></A><E/></SKIN>"));
        EXPECT_EQ(Messages(log, 0), Strings{c.message});
        // The refused element's children and the elements after it go on.
        EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <E>", "2 </E>", "2 <E>", "2 </E>", "1 </SKIN>"}));
    }
}

TEST_F(DefinitionsInSkins, AnUndefineOfTheEnclosingDefinedNameStillEndsTheElementAsItStarted)
{
    EXPECT_TRUE(ParseText("<SKIN><DEFINE><MINE base_type='BUTTON'/></DEFINE>"
                          "<MINE><UNDEFINE><MINE/></UNDEFINE><LOCAL_VARIABLE id='v' value='1'/></MINE>"
                          "<E v='$v$'/></SKIN>"))
        << DumpLog(log);
    // BUTTON's end handler is called and the local variable ended with the
    // element: the depth came back where it was.
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <BUTTON base_type=BUTTON>", "2 </BUTTON>",
                                        "2 <E v=$v$>", "2 </E>", "1 </SKIN>"}));
}

} // namespace
