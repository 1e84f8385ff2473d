// Model files that would crash, hang or corrupt a model unguarded: each case
// is the smallest such file, built, used and cleared as the plug-in would.

#include "ModelBuilderTestSupport.h"

#include <cmath>

namespace
{

using namespace ModelBuilderTest;

using HostileModelFiles = ModelBuilderFixture;

// A value parameter whose position is the parameter itself, directly or
// through a formula that reads it: reading it would go round without end
// (overflowing the stack while the section end binds the formula). A read
// that comes back to the parameter answers its default.
TEST_F(HostileModelFiles, AValueParameterThatReadsItselfAnswersItsDefault)
{
    ASSERT_TRUE(ParseBody(R"(<CURVE id="c" y_default="3"/><CURVE_VALUE_PARAM id="cv" curve_id="c" x_param_id="cv"/>)"));
    EXPECT_FLOAT_EQ(ConstParam("cv")->GetValue(), 3.0f);

    // Through formulas: each read ends, and reads the same value.
    const char* const bodies[] = {
        R"(<CURVE_VALUE_PARAM id="cv" curve_id="fc" x_param_id="cv"/><FORMULA_CURVE id="fc" formula="x*cv+2"/>)",
        R"(<FORMULA_CURVE id="fc" formula="x+1"/>
           <CURVE_VALUE_PARAM id="cv" curve_id="fc" x_param_id="other"/>
           <CURVE_VALUE_PARAM id="other" curve_id="fc" x_param_id="cv"/>)",
        R"(<PARAM id="p"/>
           <SURFACE_VALUE_PARAM id="cv" surface_id="fs" x_param_id="cv" y_param_id="p"/>
           <FORMULA_SURFACE id="fs" formula="x+y+cv+1"/>)",
    };
    for (const char* body : bodies)
    {
        CMemMessageLog rowLog;
        CSkinModel rowModel(&timers, &invoker, &rowLog);
        CSkinParser rowParser(&rowLog);
        CSkinModelFactory rowBuilder(&rowLog, &rowParser, &rowModel);
        ASSERT_TRUE(rowBuilder.ParseModel(scratch.WriteModel(body).c_str(), false)) << body;
        auto* cv = FindModelObject<IConstCaptureParam>(rowModel.GetAllObjects(), "cv", false);
        ASSERT_NE(cv, nullptr) << body;
        const float value = cv->GetValue();
        EXPECT_TRUE(std::isfinite(value)) << body;
        EXPECT_FLOAT_EQ(cv->GetValue(), value) << body;
        rowModel.Clear();
    }
}

} // namespace
