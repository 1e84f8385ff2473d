// Model files that would crash, hang or corrupt a model unguarded: each case
// is the smallest such file, built, used and cleared as the plug-in would.

#include "ModelBuilderTestSupport.h"
#include "SkinModelTestSupport.h"

#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/Math/Formula/ParametrizedFunction.h"
#include "Zarvo/SkinEngine/Model/ParametrizedCaptureObject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    ASSERT_TRUE(ParseBody(
        R"(<CURVE id="c" y_default="3"/><CURVE_VALUE_PARAM id="cv" curve_id="c" x_param_id="cv"/>)"));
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

// 40 formula curves, each calling the one before twice: copied into each
// other they made 2^40 objects. They share what they call, and the three
// curves whose evaluation would go through more than kMaxFormulaSize
// (2^16) functions take that input as 0, each with one error naming it:
// fc13 (9 * 2^13 - 8 functions) and, counting from its 0, fc25 and fc37.
// The result does not depend on the order of the lines, which changes the
// order of the bindings.
TEST_F(HostileModelFiles, AChainOfFormulasCallingTheLineBeforeTwiceStopsAtTheSizeBound)
{
    std::vector<std::string> lines{R"(<FORMULA_CURVE id="fc0" formula="x"/>)"};
    for (int i = 1; i <= 40; ++i)
    {
        const std::string below = "fc" + std::to_string(i - 1);
        lines.push_back("<FORMULA_CURVE id=\"fc" + std::to_string(i) + "\" formula=\"" + below + "(x) + " +
                        below + "(x)\"/>");
    }
    const auto message = [](int level)
    {
        const std::string id = "fc" + std::to_string(level);
        const std::string input = "'fc" + std::to_string(level - 1) + "'";
        return id + ": formula too large with " + input + ": over " +
               std::to_string(Zarvo::Math::kMaxFormulaSize) + " calls per value; " + input +
               " is taken as 0.";
    };
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "last line first" : "first line first");
        std::string body;
        for (const std::string& line : lines)
            body = reversed ? line + "\n" + body : body + line + "\n";
        CMemMessageLog rowLog;
        CSkinModel rowModel(&timers, &invoker, &rowLog);
        CSkinParser rowParser(&rowLog);
        CSkinModelFactory rowBuilder(&rowLog, &rowParser, &rowModel);
        EXPECT_FALSE(rowBuilder.ParseModel(scratch.WriteModel(body).c_str(), false));

        std::vector<std::string> errors;
        for (const auto& entry : rowLog.GetEntries())
        {
            if (entry.code == 0)
                errors.emplace_back(entry.text.GetString());
        }
        // Then the section's end fails, as for an input that does not link.
        std::sort(errors.begin(), errors.end());
        EXPECT_EQ(errors,
                  (std::vector<std::string>{"Fatal error: model parsing failed", message(13), message(25),
                                            message(37)}));

        const auto value = [&rowModel](int level)
        {
            const std::string id = "fc" + std::to_string(level);
            auto* curve = FindModelObject<IConstCaptureCurve>(rowModel.GetAllObjects(), id.c_str(), false);
            EXPECT_NE(curve, nullptr) << id;
            if (curve == nullptr)
                return -1.0f;
            EXPECT_LE(curve->GetValue().GetEvaluationSize(), Zarvo::Math::kMaxFormulaSize) << id;
            return curve->GetValue().GetValue(1.0f);
        };
        EXPECT_EQ(value(12), 4096.0f);
        for (const int level : {13, 14, 25, 40})
            EXPECT_EQ(value(level), 0.0f) << level;
        rowModel.Clear();
    }
}

// Formula parameters where each level reads both parameters of the level
// below: a change of a0 reaches aN along 2^N paths. Raised straight away
// on every input's change, the events doubled at each level, and with the
// last line first each binding of the section's end went up through every
// level already bound (30 levels: minutes). A change is now passed on once
// per object and wave, so the counts below follow the levels, not the paths.
TEST_F(HostileModelFiles, AChainOfFormulasReadingBothParametersBelowRaisesEachEventOnce)
{
    const auto chain = [](int levels, bool reversed)
    {
        std::vector<std::string> lines{R"(<PARAM id="a0" min="0" max="10" default="1"/>)",
                                       R"(<PARAM id="b0" min="0" max="10" default="0"/>)"};
        for (int i = 1; i <= levels; ++i)
        {
            const std::string a = "a" + std::to_string(i - 1);
            const std::string b = "b" + std::to_string(i - 1);
            lines.push_back("<FORMULA_PARAM id=\"a" + std::to_string(i) + "\" formula=\"" + a + " + " + b +
                            "\"/>");
            lines.push_back("<FORMULA_PARAM id=\"b" + std::to_string(i) + "\" formula=\"" + a + " - " + b +
                            "\"/>");
        }
        std::string body;
        for (const std::string& line : lines)
            body = reversed ? line + "\n" + body : body + line + "\n";
        return body;
    };
    for (const int levels : {30, 40})
    {
        for (const bool reversed : {true, false})
        {
            SCOPED_TRACE(std::to_string(levels) + (reversed ? " levels, last line first" : " levels"));
            CMemMessageLog rowLog;
            CSkinModel rowModel(&timers, &invoker, &rowLog);
            CSkinParser rowParser(&rowLog);
            CSkinModelFactory rowBuilder(&rowLog, &rowParser, &rowModel);
            ASSERT_TRUE(rowBuilder.ParseModel(scratch.WriteModel(chain(levels, reversed)).c_str(), false));
            for (const auto& entry : rowLog.GetEntries())
                EXPECT_NE(entry.code, 0) << entry.text.GetString();

            const auto find = [&rowModel](const std::string& id)
            { return FindModelObject<IConstCaptureParam>(rowModel.GetAllObjects(), id.c_str(), false); };
            auto* top = find("a" + std::to_string(levels));
            auto* topB = find("b" + std::to_string(levels));
            auto* a0 = FindModelObject<ICaptureParam>(rowModel.GetAllObjects(), "a0", false);
            ASSERT_TRUE(top != nullptr && topB != nullptr && a0 != nullptr);
            // From (1, 0), every second level doubles a and brings b back to 0.
            EXPECT_EQ(top->GetValue(), std::ldexp(1.0f, levels / 2));
            EXPECT_EQ(topB->GetValue(), 0.0f);

            // a0 has two readers, a1 and b1: each passes the change on once.
            SkinModelTest::CRaiseCounter topChanges(top->GetValueChangedEvent());
            a0->SetValue(2.0f);
            EXPECT_EQ(topChanges.count, 2);
            EXPECT_EQ(top->GetValue(), std::ldexp(2.0f, levels / 2));
            EXPECT_EQ(topB->GetValue(), 0.0f);
            topChanges.Detach();
            rowModel.Clear();
        }
    }
}

// Formulas that read each other, directly or through a link: each change of
// one changed the other, without end (the section's end overflowed the
// stack). The change stops when it has come back to one object
// kMaxFormulaRaisesPerChange times, with one error naming the object where
// it stopped, long before the event bound; the model stays usable and a
// later change stops the same way.
TEST_F(HostileModelFiles, FormulasThatReadEachOtherStopWhenTheChangeComesBackTooOften)
{
    using Zarvo::DataModel::Objects::kMaxFormulaRaisesPerChange;
    struct SCase
    {
        const char* name;
        const char* body;
        // The parameter that moves the change, the formula whose value
        // settles (none: it does not), and the ids that the error may name.
        const char* input;
        const char* formula;
        std::vector<std::string> ids;
    };
    const SCase cases[] = {
        {"two formulas",
         R"(<PARAM id="p" min="0" max="10" default="1"/>
                            <FORMULA_PARAM id="fa" formula="fb + p"/>
                            <FORMULA_PARAM id="fb" formula="fa * 0.5"/>)",
         "p",
         "fa",
         {"fa", "fb"}},
        // No value settles: the change comes back until the bound.
        {"two formulas that grow each other",
         R"(<PARAM id="r" min="0" max="10" default="1"/>
                            <FORMULA_PARAM id="fg" formula="gg + 1"/>
                            <FORMULA_PARAM id="gg" formula="fg + r"/>)",
         "r",
         "",
         {"fg", "gg"}},
    };
    const auto dropped = [this]
    {
        std::vector<std::string> errors;
        for (const std::string& error : Errors())
        {
            if (error.find("the rest of it is not passed on") != std::string::npos)
                errors.push_back(error);
        }
        return errors;
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = dropped().size();
        // Every link is made: the section answers true.
        EXPECT_TRUE(ParseBody(c.body));
        const std::vector<std::string> errors = dropped();
        // One error a wave: the section's end starts one for each formula
        // whose input was still to come.
        ASSERT_GT(errors.size(), before);
        ASSERT_LE(errors.size(), before + 2);
        bool named = false;
        for (const std::string& id : c.ids)
            named = named || errors.back() == id + ": a change comes back to it more than " +
                                                  std::to_string(kMaxFormulaRaisesPerChange) +
                                                  " times (formulas that read each other); the rest of it is "
                                                  "not passed on.";
        EXPECT_TRUE(named) << errors.back();
        // A later change stops the same way, with one error.
        Param(c.input)->SetValue(3.0f);
        EXPECT_EQ(dropped().size(), errors.size() + 1);
        if (*c.formula == '\0')
            continue;
        // x = x / 2 + 1 settles at 2, x = x / 2 + 3 at 6.
        SkinModelTest::CRaiseCounter changes(ConstParam(c.formula)->GetValueChangedEvent());
        Param(c.input)->SetValue(1.0f);
        EXPECT_EQ(dropped().size(), errors.size() + 2);
        EXPECT_LE(changes.count, kMaxFormulaRaisesPerChange + 1);
        EXPECT_NEAR(ConstParam(c.formula)->GetValue(), 2.0f, 1e-4f);
        changes.Detach();
    }
}

// Formula texts up to Math::kMaxFormulaLength bytes are parsed; a longer
// one is refused before it is parsed (a text of a megabyte took tens of
// seconds and a gigabyte), with one short error that names the element and
// quotes none of the text, for each element that reads a formula.
TEST_F(HostileModelFiles, AFormulaTextLongerThanTheBoundIsRefusedWithOneErrorNamingTheElement)
{
    const std::size_t bound = Zarvo::Math::kMaxFormulaLength;
    const std::string over = " formula longer than " + std::to_string(bound) + " characters. ";
    const struct
    {
        const char* before;
        const char* after;
        const char* id;
        std::string error;
    } cases[] = {
        {R"(<FORMULA_PARAM id="f" formula=")", R"("/>)", "f",
         "FORMULA_PARAM 'f':" + over + "Cannot create param, invalid formula."},
        {R"(<FORMULA_CURVE id="f" formula=")", R"("/>)", "f",
         "FORMULA_CURVE 'f':" + over + "Cannot create curve, invalid formula."},
        {R"(<FORMULA_SURFACE id="f" formula=")", R"("/>)", "f",
         "FORMULA_SURFACE 'f':" + over + "Cannot create surface, invalid formula."},
        {R"(<PARAM id="p"/><PARAM id="q"/><PARAM_LINK from="p" to="q" formula=")", R"("/>)", "q",
         "PARAM_LINK from 'p' to 'q':" + over + "Cannot create curve for link, invalid formula."},
    };
    for (const auto& c : cases)
    {
        for (const std::size_t length : {bound, bound + 1, std::size_t(1000000)})
        {
            SCOPED_TRACE(c.error.substr(0, c.error.find(':')) + ", " + std::to_string(length) + " characters");
            // "2 + 1" and blanks.
            std::string formula = "2 + 1";
            formula.resize(length, ' ');
            CMemMessageLog rowLog;
            CSkinModel rowModel(&timers, &invoker, &rowLog);
            CSkinParser rowParser(&rowLog);
            CSkinModelFactory rowBuilder(&rowLog, &rowParser, &rowModel);
            const bool parsed =
                rowBuilder.ParseModel(scratch.WriteModel(c.before + formula + c.after).c_str(), false);
            std::vector<std::string> errors;
            for (const auto& entry : rowLog.GetEntries())
            {
                if (entry.code == 0)
                    errors.emplace_back(entry.text.GetString());
            }
            if (length <= bound)
            {
                EXPECT_TRUE(parsed);
                EXPECT_EQ(errors, std::vector<std::string>{});
                EXPECT_NE(rowModel.GetAllObjects().Find(c.id), nullptr);
            }
            else
            {
                EXPECT_FALSE(parsed);
                EXPECT_EQ(errors, (std::vector<std::string>{c.error, "Fatal error: model parsing failed"}));
            }
            rowModel.Clear();
        }
    }
}

} // namespace
