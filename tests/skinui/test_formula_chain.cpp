// A skin whose model holds 40 formula curves, each calling the one before
// twice, drawn by a curve graph: copied into each other they made 2^40
// objects at the skin's open. They share what they call; the three curves
// whose evaluation would pass the formula size bound (2^16) are refused,
// each with one error, and the skin does not open, as with any input that
// does not link.
#include "SkinWindowTestSupport.h"

#include "Zarvo/Math/Formula/ParametrizedFunction.h"

#include <string>

using namespace SkinUITest;

namespace
{

std::string Chain(int levels)
{
    std::string model = R"(<FORMULA_CURVE id="fc0" formula="x" x_min="0" x_max="1" y_min="0" y_max="2"/>)";
    for (int i = 1; i <= levels; ++i)
    {
        const std::string below = "fc" + std::to_string(i - 1);
        model += "\n<FORMULA_CURVE id=\"fc" + std::to_string(i) + "\" formula=\"" + below + "(x) + " + below +
                 "(x)\" x_min=\"0\" x_max=\"1\" y_min=\"0\" y_max=\"2\"/>";
    }
    return model;
}

using FormulaChainTest = SkinWindowTest;

TEST_F(FormulaChainTest, AChainOfFormulaCurvesPastTheSizeBoundIsRefusedWithOneErrorPerCurve)
{
    CRecordingReports reports;
    EXPECT_FALSE(Open(Chain(40) + R"(
<CURVE_GRAPH curve_id="fc40" width="120" height="60" color="#ffc020"/>)",
                      R"( margin="0")"));

    std::string expectedReport = "There were errors while parsing the skin:";
    for (const int level : {13, 25, 37})
    {
        const std::string input = "'fc" + std::to_string(level - 1) + "'";
        const std::string expected = "fc" + std::to_string(level) + ": formula too large with " + input +
                                     ": over " + std::to_string(Zarvo::Math::kMaxFormulaSize) +
                                     " calls per value; " + input + " is taken as 0.";
        expectedReport += "\n- error: " + expected;
    }
    // The report box: the three errors, each once, then the parse's end.
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0].rfind(expectedReport, 0), 0u) << reports.texts[0];
}

} // namespace
