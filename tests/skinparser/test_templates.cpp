// Skin templates: recording, replay with parameters and the inner-content
// placeholder, the recursion guard, the replay budget and serialisation of
// the recorded templates.

#include "SkinParserTestSupport.h"

#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/SkinEngine/Parser/TemplateParser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace ZarvoTest;
using Strings = std::vector<std::string>;
using Zarvo::Containers::CNamedAttributes;
using Zarvo::SkinEngine::CTemplateContentNode;
using Zarvo::SkinEngine::CTemplateNode;
using Zarvo::SkinEngine::CTemplateParser;
using Zarvo::SkinEngine::CTemplateRootNode;
using Zarvo::SkinEngine::IParsedTemplate;

class TemplatesInSkins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        parser.SetRootElementName("SKIN");
        recorder.Register(parser, {"SKIN", "ROW", "A", "B", "P", "L"});
    }

    bool ParseText(const std::string& text) { return parser.Parse(folder.Write("main.xml", text).c_str()); }

    int Count(const std::string& event) const
    {
        return static_cast<int>(std::count(recorder.events.begin(), recorder.events.end(), event));
    }

    CTempFolder folder;
    CMemMessageLog log;
    CSkinParser parser{&log};
    CRecorder recorder;
};

TEST_F(TemplatesInSkins, TheChildrenOfTheUsingElementGoWhereThePlaceholderStands)
{
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='T' h='1'><ROW h='$h$' id='$id$'><TEMPLATE_INNER_CONTENT>"
                          "<A never='emitted'/></TEMPLATE_INNER_CONTENT></ROW><B p='$p$'/></TEMPLATE>"
                          "<T id='first' h='5'><A/><B/></T></SKIN>"))
        << DumpLog(log);
    // The using element's own "id" is a parameter too; a parameter given
    // nowhere stays as written; what was written inside the placeholder is
    // never emitted; ROW closes after the children.
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <ROW h=5 id=first>", "3 <A>", "3 </A>", "3 <B>",
                                        "3 </B>", "2 </ROW>", "2 <B p=$p$>", "2 </B>", "1 </SKIN>"}));
}

TEST_F(TemplatesInSkins, WithoutPlaceholderTheBodyComesFirstAndTheChildrenFollowAtTheSameLevel)
{
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='EMPTY'/><TEMPLATE id='T'><A/></TEMPLATE>"
                          "<EMPTY><B/></EMPTY><T><B/></T></SKIN>"));
    EXPECT_EQ(recorder.events,
              (Strings{"1 <SKIN>", "2 <B>", "2 </B>", "2 <A>", "2 </A>", "2 <B>", "2 </B>", "1 </SKIN>"}));
}

TEST_F(TemplatesInSkins, ParametersReplaceValuesOnlyAndTheParsersVariablesComeAfterThem)
{
    EXPECT_TRUE(ParseText("<SKIN><VARIABLE id='v' value='variable'/>"
                          "<TEMPLATE id='T' p='default'><A p='$p$' v='$v$' q='$q$'/></TEMPLATE>"
                          "<T/><T p='given' q='extra'/></SKIN>"));
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <A p=default q=$q$ v=variable>", "2 </A>",
                                        "2 <A p=given q=extra v=variable>", "2 </A>", "1 </SKIN>"}));
}

TEST_F(TemplatesInSkins, DefinitionErrorsSkipTheBody)
{
    EXPECT_FALSE(ParseText("<SKIN><TEMPLATE><A/><TEMPLATE id='NESTED'/></TEMPLATE>"
                           "<TEMPLATE id='T'><A/></TEMPLATE><TEMPLATE id='T'><B/></TEMPLATE>"
                           "<T/><NESTED/></SKIN>"));
    EXPECT_EQ(Messages(log, 0),
              (Strings{"id attribute missing in template definition.", "'T': template already defined."}));
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <A>", "2 </A>", "1 </SKIN>"}));
    EXPECT_EQ(Messages(log, 2), Strings{"Skipping 'NESTED': unknown tag"});
}

TEST_F(TemplatesInSkins, ASecondPlaceholderIsWarnedAboutAndReplayedAsAnOrdinaryElement)
{
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='T'><ROW><TEMPLATE_INNER_CONTENT/></ROW>"
                          "<TEMPLATE_INNER_CONTENT/></TEMPLATE><T/></SKIN>"));
    EXPECT_EQ(Messages(log, 1),
              Strings{"TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE"});
    EXPECT_EQ(Messages(log, 2), Strings{"Skipping 'TEMPLATE_INNER_CONTENT': unknown tag"});
}

TEST_F(TemplatesInSkins, ANestedTemplateIsDefinedByEachUseOfTheOuterOne)
{
    EXPECT_FALSE(ParseText("<SKIN><TEMPLATE id='OUTER'><TEMPLATE id='INNER'><P><TEMPLATE_INNER_CONTENT/></P>"
                           "</TEMPLATE></TEMPLATE><OUTER/><OUTER/><INNER><A/></INNER></SKIN>"));
    EXPECT_EQ(Messages(log, 0), Strings{"'INNER': template already defined."});
    // The nested placeholder became the placeholder of INNER.
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <P>", "3 <A>", "3 </A>", "2 </P>", "1 </SKIN>"}));
}

TEST_F(TemplatesInSkins, TheEndOfAnElementNamedLikeATemplateDefinedInsideItReachesItsHandler)
{
    recorder.Register(parser, {"BOX", "INNER", "E"});
    EXPECT_TRUE(ParseText("<SKIN><BOX><TEMPLATE id='BOX'><INNER/></TEMPLATE>"
                          "<LOCAL_VARIABLE id='v' value='1'/></BOX><E v='$v$'/><BOX/></SKIN>"))
        << DumpLog(log);
    EXPECT_EQ(recorder.events, (Strings{"1 <SKIN>", "2 <BOX>", "2 </BOX>", "2 <E v=$v$>", "2 </E>",
                                        "2 <INNER>", "2 </INNER>", "1 </SKIN>"}));
}

TEST_F(TemplatesInSkins, ATemplateThatUsesItselfIsRefusedAtThe257thNestedUse)
{
    EXPECT_FALSE(ParseText("<SKIN><TEMPLATE id='T'><L><T/></L></TEMPLATE><T/><A/></SKIN>"));
    EXPECT_EQ(Messages(log, 1),
              Strings{"Recursion detected: 'T has been recursively instantiated more than 256 times."});
    EXPECT_EQ(Count("2 <L>"), 1);
    EXPECT_EQ(Count("257 <L>"), 1);
    EXPECT_EQ(Count("258 <L>"), 0);
    EXPECT_EQ(recorder.Depth(), 0);
    EXPECT_EQ(recorder.events.size(), 2u * 256 + 4);
}

struct CBudgetCase
{
    const char* name;
    const char* body;
};

TEST_F(TemplatesInSkins, ReplaysThatWouldNeverEndStopQuicklyWithOneError)
{
    for (const CBudgetCase& c :
         {CBudgetCase{"template used twice in its own body", "<TEMPLATE id='T'><L/><T/><T/></TEMPLATE><T/>"},
          CBudgetCase{"huge repeat", "<REPEAT count='2000000000'><L/></REPEAT>"},
          CBudgetCase{"huge repeat of an empty body", "<REPEAT count='2000000000'></REPEAT>"},
          CBudgetCase{"nested repeats",
                      "<REPEAT count='100000'><REPEAT count='100000'><L/></REPEAT></REPEAT>"}})
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        recorder.events.clear();
        // A plain counter for the replayed element keeps the test itself
        // cheap.
        int replayed = 0;
        parser.RegisterElementHandler("L", new CLambdaStartHandler(
                                               [&replayed](const IConstNamedAttributes&)
                                               {
                                                   ++replayed;
                                                   return true;
                                               }));
        parser.RegisterElementEndHandler("L", new CLambdaEndHandler([] { return true; }));
        EXPECT_FALSE(ParseText(std::string("<SKIN>") + c.body + "<A/></SKIN>"));
        EXPECT_LE(replayed, static_cast<int>(CSkinParser::kReplayBudget));
        EXPECT_EQ(
            Messages(log, 0),
            Strings{"Replay limit reached: more than 1000000 elements replayed or repeated in one parse; "
                    "the rest is skipped"});
        // The recursion warning comes once per template, however often the
        // guard refuses a use.
        EXPECT_LE(Messages(log, 1).size(), 1u);
        // What follows the replay is still read.
        EXPECT_EQ(Count("2 <A>"), 1);
        EXPECT_EQ(recorder.Depth(), 0);
    }
}

// --- The recorder on its own ---

CNamedAttributes TemplateAttributes(const std::vector<std::pair<const char*, const char*>>& pairs)
{
    CNamedAttributes attributes;
    for (const auto& pair : pairs)
        attributes.SetValue(pair.first, pair.second);
    return attributes;
}

// "NAME(attributes)[children]", placeholders marked with '*'.
std::string DescribeTree(const CTemplateNode& node)
{
    std::string text = node.GetName();
    if (dynamic_cast<const CTemplateContentNode*>(&node) != nullptr)
        text += "*";
    text += "(" + DescribeAttributes(node.GetAttributes()) + ")";
    if (node.GetChildCount() > 0)
    {
        text += "[";
        for (int i = 0; i < node.GetChildCount(); ++i)
            text += (i > 0 ? "," : "") + DescribeTree(*node.GetChild(i));
        text += "]";
    }
    return text;
}

void RecordTemplate(CTemplateParser& recorder, const char* id)
{
    ASSERT_TRUE(recorder.BeginDefinition(TemplateAttributes({{"id", id}, {"p", "default"}})));
    recorder.RecordElement("ROW", TemplateAttributes({{"h", "$p$"}}));
    recorder.RecordElement("TEMPLATE_INNER_CONTENT", TemplateAttributes({}));
    recorder.RecordEndElement("TEMPLATE_INNER_CONTENT");
    recorder.RecordElement("CELL", TemplateAttributes({}));
    recorder.RecordEndElement("CELL");
    recorder.RecordEndElement("ROW");
    recorder.EndDefinition();
}

TEST(TemplateRecorder, TheTemplatesRoundTripThroughNamedValuesWithPlaceholdersAsOrdinaryNodes)
{
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    RecordTemplate(recorder, "T1");
    RecordTemplate(recorder, "T2");
    auto* t1 = dynamic_cast<CTemplateRootNode*>(recorder.GetParsedTemplates().Find("T1"));
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(DescribeTree(*t1), "T1(p=default)[ROW(h=$p$)[TEMPLATE_INNER_CONTENT*(),CELL()]]");

    Zarvo::Serialization::CMemDataObject stream;
    ASSERT_TRUE(recorder.GetParsedTemplates().Serialize(stream));

    CTemplateParser copy("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    ASSERT_TRUE(copy.GetParsedTemplates().DeSerialize(stream));
    EXPECT_EQ(copy.GetTemplatesMap().GetCount(), 2);
    for (const char* id : {"T1", "T2"})
    {
        auto* read = dynamic_cast<CTemplateRootNode*>(copy.GetParsedTemplates().Find(id));
        ASSERT_NE(read, nullptr) << id;
        EXPECT_EQ(DescribeTree(*read),
                  std::string(id) + "(p=default)[ROW(h=$p$)[TEMPLATE_INNER_CONTENT(),CELL()]]");
        EXPECT_EQ(read->GetInstanceCount(), 0);
    }

    // Read again into a map that has the ids: the existing templates stay.
    EXPECT_TRUE(recorder.GetParsedTemplates().DeSerialize(stream));
    EXPECT_EQ(recorder.GetParsedTemplates().Find("T1"), t1);

    Zarvo::Serialization::CMemDataObject empty;
    EXPECT_FALSE(copy.GetParsedTemplates().DeSerialize(empty));
}

TEST(TemplateRecorder, DetachHandsTheTemplateOverAndForgetsIt)
{
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    RecordTemplate(recorder, "T");
    EXPECT_EQ(recorder.GetParsedTemplates().Detach("UNKNOWN"), nullptr);
    std::unique_ptr<IParsedTemplate> detached(recorder.GetParsedTemplates().Detach("T"));
    ASSERT_TRUE(detached);
    EXPECT_EQ(recorder.GetParsedTemplates().Find("T"), nullptr);
    EXPECT_EQ(recorder.GetParsedTemplates().Detach("T"), nullptr);

    // A detached template still replays; its paused instance completes.
    CMemMessageLog log;
    CSkinParser sink(&log);
    CRecorder events;
    events.Register(sink, {"ROW", "CELL", "CHILD"});
    std::unique_ptr<Zarvo::SkinEngine::IParsedTemplateInstance> paused(
        detached->Instantiate(TemplateAttributes({{"p", "given"}}), &sink));
    ASSERT_TRUE(paused);
    EXPECT_EQ(detached->GetInstanceCount(), 0);
    sink.OnStartElement("CHILD", TemplateAttributes({}));
    sink.OnEndElement("CHILD");
    EXPECT_TRUE(paused->Continue());
    EXPECT_EQ(events.events,
              (Strings{"1 <ROW h=given>", "2 <CHILD>", "2 </CHILD>", "2 <CELL>", "2 </CELL>", "1 </ROW>"}));
}

} // namespace
