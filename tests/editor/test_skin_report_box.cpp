// The box of a skin's parse report: at most kMaxReportBoxLines lines, each
// of a bounded length, then how many more there were; the whole report goes
// to the plug-in's log.
#include "EditorTestSupport.h"
#include "Platform/Log/Log.h"

#include "Zarvo/Audio/Plugin/GUI/SkinParsingReportBoxes.h"
#include "Zarvo/Math/Formula/FormulaBuilders.h"

#include <algorithm>

using namespace EditorTest;
using Zarvo::Audio::Plugin::kMaxReportBoxLineLength;
using Zarvo::Audio::Plugin::kMaxReportBoxLines;
using Zarvo::Audio::Plugin::ShortenSkinParsingReport;

namespace
{

std::string Lines(int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += (i > first ? "\n" : "") + std::string("- error: line ") + std::to_string(i);
    return text;
}

TEST(SkinReportBox, ShowsAtMostTheLineLimitAndCutsLongLinesBetweenCharacters)
{
    static_assert(kMaxReportBoxLines == 12 && kMaxReportBoxLineLength == 100,
                  "the cases below are sized for them");
    // 99 bytes, then a character of two bytes across the cut.
    const std::string wide = std::string(99, 'a') + "\xC3\xA9" + "bc";
    const struct
    {
        const char* name;
        std::string report;
        std::string shown;
    } table[] = {
        {"empty", "", ""},
        {"within the limit", Lines(0, 12), Lines(0, 12)},
        {"one line more", Lines(0, 13), Lines(0, 12) + "\nand 1 more"},
        {"a trailing line break counts as an empty line", Lines(0, 12) + "\n", Lines(0, 12) + "\nand 1 more"},
        {"a thousand lines", Lines(0, 1000), Lines(0, 12) + "\nand 988 more"},
        {"a line of exactly the length", std::string(100, 'a'), std::string(100, 'a')},
        {"a longer line", "x\n" + wide, "x\n" + std::string(99, 'a') + "..."}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShortenSkinParsingReport(row.report.c_str()), row.shown);
    }
    EXPECT_EQ(ShortenSkinParsingReport(nullptr), "");
}

// 128 collections of 128 items each: the report holds one line per outer
// item whose inner collection repeats the identifier 'b' (as many as the
// item budget lets be built), the limit's error and the failure.
TEST_F(EditorFixture, TheReportBoxOfASkinWithHundredsOfErrorsShowsTheFirstLinesAndTheLogAll)
{
    WriteFile(
        defaultSkin,
        SkinText(
            "<COLLECTION id='a' count='128'><COLLECTION id='b' count='128'><CELL/></COLLECTION></COLLECTION>",
            kDefaultSkinAttributes));
    LogLines().clear();
    Platform::Log::SetSinkForTesting(&CatchLogLine);
    D::Headless::QueueFileDialogAnswer(nullptr);
    Open(*effect);
    Platform::Log::SetSinkForTesting(nullptr);

    const auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().title, "Skin Parsing Error");
    const std::string& shown = boxes.front().text;
    ASSERT_FALSE(LogLines().empty());
    const std::string logged = LogLines().front();
    ASSERT_EQ(logged.rfind("Skin Parsing Error: ", 0), 0u) << logged;
    const std::string report = logged.substr(std::string("Skin Parsing Error: ").size());
    const long reportLines = std::count(report.begin(), report.end(), '\n') + 1;
    EXPECT_GT(reportLines, 30) << report;
    EXPECT_EQ(shown, ShortenSkinParsingReport(report.c_str()));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n') + 1, kMaxReportBoxLines + 1) << shown;
    EXPECT_EQ(shown.substr(shown.rfind('\n') + 1),
              "and " + std::to_string(reportLines - kMaxReportBoxLines) + " more");
    EXPECT_EQ(shown.rfind(
                  "There were errors while parsing the skin:\n- error: 'b' : this object identifier already "
                  "exists, use another identifier.",
                  0),
              0u)
        << shown;
    EXPECT_NE(
        report.find("- error: Collection limit reached: more than 4096 collection items built in one parse; "
                    "the rest are left empty"),
        std::string::npos)
        << report;
}

// 1,500 plain cells make 1,500 information messages in the pre-parse (the
// cells are not known there), past the message limit: nothing is wrong, so
// no box is shown and the skin opens.
TEST_F(EditorFixture, ASkinWithoutWarningsOrErrorsBringsNoBoxHoweverMuchInformationItLogs)
{
    std::string cells;
    for (int i = 0; i < 1500; ++i)
        cells += "<CELL width=\"1\" height=\"1\"/>";
    WriteFile(defaultSkin, SkinText("<ROW>" + cells + "</ROW>", kDefaultSkinAttributes));
    Open(*effect);
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty()) << D::Headless::GetMessageBoxes().front().text;
}

// A report cut by the message limit: the box shows the limit's warning and
// the first messages after it, within its lines; the log has the whole
// report, the first messages and the limit's warning.
TEST_F(EditorFixture, AReportCutByTheMessageLimitShowsItsFirstMessagesAndTheLimitAndTheLogAll)
{
    WriteFile(defaultSkin, SkinText("<REPEAT count=\"1500\"><VARIABLE/></REPEAT>", kDefaultSkinAttributes));
    LogLines().clear();
    Platform::Log::SetSinkForTesting(&CatchLogLine);
    D::Headless::QueueFileDialogAnswer(nullptr);
    Open(*effect);
    Platform::Log::SetSinkForTesting(nullptr);

    const auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().title, "Skin Parsing Error");
    const std::string limit = "- warning: Too many messages: more than 1000 errors and warnings in one "
                              "parse; the rest are not logged";
    const std::string first = "- error: mandatory id for VARIABLE attribute empty or missing";
    const std::string& shown = boxes.front().text;
    EXPECT_EQ(shown.rfind("There were errors while parsing the skin:\n" +
                              limit.substr(0, kMaxReportBoxLineLength) + "...\n" + first + "\n" + first +
                              "\n",
                          0),
              0u)
        << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n') + 1, kMaxReportBoxLines + 1) << shown;
    ASSERT_FALSE(LogLines().empty());
    const std::string& logged = LogLines().front();
    EXPECT_EQ(logged.rfind("Skin Parsing Error: There were errors while parsing the skin:\n" + limit + "\n" +
                               first + "\n",
                           0),
              0u)
        << logged.substr(0, 400);
    // The heading, the limit's warning and the thousand errors logged.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n') + 1, 1 + 1 + 1000);
}

// A chosen skin refused by the size bound of skin files, itself or a file
// it includes: the report box names the bound and the file, before the box
// that asks for another skin.
TEST_F(EditorFixture, AChosenSkinRefusedByTheFileSizeBoundNamesTheBoundInTheBox)
{
    CScratchFolder elsewhere;
    const std::string large = elsewhere.GetPath() + "/large.xml";
    const std::string padding(Zarvo::SkinEngine::CSkinParser::kMaxSkinFileSize, ' ');
    const std::string bound = "File too large: more than " +
                              std::to_string(Zarvo::SkinEngine::CSkinParser::kMaxSkinFileSize) + " bytes; ";
    WriteFile(large, "<PART/>" + padding);
    const struct
    {
        const char* name;
        std::string file;
        std::string text;
        std::string report;
    } cases[] = {
        {"the skin", elsewhere.GetPath() + "/huge.xml", SkinText(kDefaultSkinBody, kDefaultSkinAttributes) + padding,
         "- error: " + bound + "'huge.xml' and the rest are skipped"},
        {"an included file", elsewhere.GetPath() + "/including.xml",
         SkinText(std::string(kDefaultSkinBody) + "<INCLUDE file=\"large.xml\"/>", kDefaultSkinAttributes),
         "- error: " + bound + "'large.xml' and the rest are skipped"},
    };
    ASSERT_EQ(Open(*effect), 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(c.file, c.text);
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(c.file.c_str());
        D::Headless::QueueFileDialogAnswer(nullptr);
        editor->SetPresetSkin();
        const std::string report = "There were errors while parsing the skin:\n" + c.report;
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{"Skin Parsing Error: " + ShortenSkinParsingReport(report.c_str()),
                                            "Error: Could not load skin. Please choose a valid skin file."}));
        EXPECT_TRUE(editor->GetSkinWindow().IsLoaded()) << "the skin shown before is back";
    }
}

// A chosen skin that a bound of the formula parser refuses: the report box
// names the element and the bound, without quoting the formula, before the
// box that asks for another skin. The formula elements are refused by the
// pre-parse, the rest by the parse.
TEST_F(EditorFixture, AChosenSkinRefusedByAFormulaBoundNamesTheElementAndTheBoundInTheBox)
{
    const std::size_t length = Zarvo::Math::kMaxFormulaLength;
    const int parentheses = Zarvo::Math::CFormulaSyntaxTree::kMaxParenthesesDepth;
    const int levels = Zarvo::Math::CFormulaSyntaxTree::kMaxTreeDepth;
    std::string tooLong = "2 + 1";
    tooLong.resize(length + 1, ' ');
    const std::string tooDeep = std::string(parentheses + 1, '(') + "x" + std::string(parentheses + 1, ')');
    // A chain of n operators over names is a tree of n + 2 levels.
    std::string tooManyLevels = "x";
    for (int i = 1; i < levels; ++i)
        tooManyLevels += "^x";
    ASSERT_LE(tooManyLevels.size(), length);
    const std::string links = R"(<PARAM id="p"/><PARAM id="q"/>)";
    const struct
    {
        const char* name;
        std::string body;
        std::string report;
    } cases[] = {
        {"param over the length", R"(<FORMULA_PARAM id="f" formula=")" + tooLong + R"("/>)",
         "- error: FORMULA_PARAM 'f': formula longer than 2048 characters."},
        {"curve with parentheses too deep", R"(<FORMULA_CURVE id="c" formula=")" + tooDeep + R"("/>)",
         "- error: FORMULA_CURVE 'c': parentheses nested deeper than 256."},
        {"surface with too many levels", R"(<FORMULA_SURFACE id="s" formula=")" + tooManyLevels + R"("/>)",
         "- error: FORMULA_SURFACE 's': formula nested deeper than 1024 levels."},
        {"variable over the length", R"(<VARIABLE id="v" formula=")" + tooLong + R"("/>)",
         "- error: VARIABLE 'v': formula longer than 2048 characters."},
        {"repeat count over the length", R"(<REPEAT count=")" + tooLong + R"("></REPEAT>)",
         "- error: Line 2: REPEAT count: formula longer than 2048 characters."},
        {"link with parentheses too deep",
         links + R"(<PARAM_LINK from="p" to="q" formula=")" + tooDeep + R"("/>)",
         "- error: PARAM_LINK from 'p' to 'q': parentheses nested deeper than 256. Cannot create curve for "
         "link, invalid formula.\n- error: Fatal error: skin parsing failed"},
    };
    CScratchFolder elsewhere;
    const std::string chosen = elsewhere.GetPath() + "/chosen.xml";
    ASSERT_EQ(Open(*effect), 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(chosen, SkinText(kDefaultSkinBody + c.body, kDefaultSkinAttributes));
        D::Headless::ClearRecords();
        D::Headless::QueueFileDialogAnswer(chosen.c_str());
        D::Headless::QueueFileDialogAnswer(nullptr);
        ::testing::internal::CaptureStderr();
        editor->SetPresetSkin();
        ::testing::internal::GetCapturedStderr();
        const std::string report = "There were errors while parsing the skin:\n" + c.report;
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{"Skin Parsing Error: " + ShortenSkinParsingReport(report.c_str()),
                                            "Error: Could not load skin. Please choose a valid skin file."}));
        EXPECT_TRUE(editor->GetSkinWindow().IsLoaded()) << "the skin shown before is back";
    }
}

} // namespace
