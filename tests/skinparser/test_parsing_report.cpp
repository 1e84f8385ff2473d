// The parsing report: which messages it shows, how, and through which sink.

#include "SkinParserTestSupport.h"

#include "Zarvo/SkinEngine/Parser/SkinParsingReportSink.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::SkinEngine::ESkinParsingReportKind;
using Zarvo::SkinEngine::ISkinParsingReportSink;
using Zarvo::SkinEngine::ShowSkinParsingReport;

struct CShown
{
    ESkinParsingReportKind kind;
    std::string title;
    std::string text;
    void* widget;
};

class CRecordingSink : public ISkinParsingReportSink
{
public:
    void Show(ESkinParsingReportKind kind, const char* title, const char* text, void* widget) override
    {
        shown.push_back({kind, title, text, widget});
    }
    std::vector<CShown> shown;
};

class ParsingReport : public ::testing::Test
{
protected:
    void SetUp() override { m_pPrevious = Zarvo::SkinEngine::SetSkinParsingReportSink(&sink); }
    void TearDown() override { Zarvo::SkinEngine::SetSkinParsingReportSink(m_pPrevious); }

    void Fill(bool errors)
    {
        log.Log(2, "first info", 0);
        if (errors)
            log.Log(0, "an error", 0);
        log.Log(1, "a warning", 0);
        log.Log(2, "second info", 0);
    }

    CRecordingSink sink;
    CMemMessageLog log;
    int widget = 0;

private:
    ISkinParsingReportSink* m_pPrevious = nullptr;
};

TEST_F(ParsingReport, ErrorsAreShownWithTheWarningsAndInformationAskedForInLogOrder)
{
    Fill(true);
    ShowSkinParsingReport(log, &widget, true, true);
    ShowSkinParsingReport(log, nullptr, false, false);
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].kind, ESkinParsingReportKind::Error);
    EXPECT_EQ(sink.shown[0].title, "Skin Parsing Error");
    EXPECT_EQ(sink.shown[0].text,
              "There were errors while parsing the skin:\n- info: first info\n- error: an error\n"
              "- warning: a warning\n- info: second info");
    EXPECT_EQ(sink.shown[0].widget, &widget);
    EXPECT_EQ(sink.shown[1].text, "There were errors while parsing the skin:\n- error: an error");
    EXPECT_EQ(sink.shown[1].widget, nullptr);
}

TEST_F(ParsingReport, WarningsAreShownWhenAskedFor)
{
    Fill(false);
    ShowSkinParsingReport(log, nullptr, true, false);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].kind, ESkinParsingReportKind::Warning);
    EXPECT_EQ(sink.shown[0].title, "Skin Parsing Warning");
    EXPECT_EQ(sink.shown[0].text, "There were warnings while parsing the skin:\n- warning: a warning");
}

TEST_F(ParsingReport, WithoutErrorsOrShownWarningsTheParseIsLoggedAsSuccessful)
{
    Fill(false);
    ShowSkinParsingReport(log, nullptr, false, false);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(Messages(log, 2),
              (std::vector<std::string>{"first info", "second info", "Skin parsing successful"}));

    ShowSkinParsingReport(log, &widget, false, true);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].kind, ESkinParsingReportKind::Information);
    EXPECT_EQ(sink.shown[0].title, "Skin Parsing Info");
    EXPECT_EQ(sink.shown[0].text, "Information logged during skin parsing:\n- first info\n- second info\n"
                                  "- Skin parsing successful\n- Skin parsing successful");
}

// A parse past the message limit: information alone brings no box, however
// much of it there is; a report cut by the limit lists the limit's message
// first, so that a box showing only the first lines still tells, and the
// first messages after it.
TEST_F(ParsingReport, APastTheMessageLimitShowsTheLimitFirstAndInformationAloneNoBox)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CSkinParser parser(&log);
    parser.SetRootElementName("SKIN");
    const std::string limitPrefix = CSkinParser::kMessageLimitPrefix;
    const auto parse = [&](const std::string& body)
    {
        log.Clear();
        sink.shown.clear();
        return parser.Parse(folder.Write("skin.xml", "<SKIN>" + body + "</SKIN>").c_str());
    };

    EXPECT_TRUE(parse("<REPEAT count='1500'><UNKNOWN/></REPEAT>"));
    ShowSkinParsingReport(log, nullptr, true, false);
    EXPECT_TRUE(sink.shown.empty()) << sink.shown.front().text;
    ShowSkinParsingReport(log, nullptr, true, true);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].kind, ESkinParsingReportKind::Information);
    EXPECT_EQ(sink.shown[0].text.rfind(
                  "Information logged during skin parsing:\n- " + limitPrefix +
                      "more than 1000 information messages in one parse; the rest are not "
                      "logged\n- Skipping 'SKIN': unknown tag\n- Skipping 'UNKNOWN': unknown tag\n",
                  0),
              0u)
        << sink.shown[0].text.substr(0, 300);

    EXPECT_FALSE(parse("<REPEAT count='1500'><VARIABLE/></REPEAT>"));
    for (const bool showWarnings : {true, false})
    {
        sink.shown.clear();
        ShowSkinParsingReport(log, nullptr, showWarnings, false);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].kind, ESkinParsingReportKind::Error);
        EXPECT_EQ(
            sink.shown[0].text.rfind("There were errors while parsing the skin:\n- warning: " + limitPrefix +
                                         "more than 1000 errors and warnings in one parse; the rest are not "
                                         "logged\n- error: mandatory id for VARIABLE attribute empty or "
                                         "missing\n",
                                     0),
            0u)
            << sink.shown[0].text.substr(0, 300);
    }
}

TEST_F(ParsingReport, TheDefaultSinkShowsNothingAndInstallingAnswersThePreviousSink)
{
    CRecordingSink other;
    EXPECT_EQ(Zarvo::SkinEngine::SetSkinParsingReportSink(&other), &sink);
    EXPECT_EQ(&Zarvo::SkinEngine::GetSkinParsingReportSink(), &other);
    EXPECT_EQ(Zarvo::SkinEngine::SetSkinParsingReportSink(nullptr), &other);
    ISkinParsingReportSink& silent = Zarvo::SkinEngine::GetSkinParsingReportSink();
    EXPECT_NE(&silent, &other);
    Fill(true);
    ShowSkinParsingReport(log, nullptr, true, true);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(other.shown.empty());
    Zarvo::SkinEngine::SetSkinParsingReportSink(&sink);
}

} // namespace
