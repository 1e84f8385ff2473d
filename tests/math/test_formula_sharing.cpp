// Formulas that call formulas: what they call is shared, not copied, and a
// binding that would make one evaluation go through more than
// kMaxFormulaSize function objects is refused.

#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/Math/Formula/ParametrizedFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FunctionTestSupport.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/Proxies.h"
#include "Zarvo/Math/UnaryFunctions.h"

namespace Lib = Zarvo::Math::FunctionsLibrary;
using namespace Zarvo::Math;
using ZarvoTest::CCountedFunction;

namespace
{

using Formula = std::unique_ptr<TIParametrizedFunction<IFunction>>;
using BinaryFormula = std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>;

class FormulaSharing : public ::testing::Test
{
protected:
    void SetUp() override { CCountedFunction::alive = 0; }
    void TearDown() override { EXPECT_EQ(CCountedFunction::alive, 0) << "counted functions leaked"; }
};

Formula Build(const char* text)
{
    Formula formula(FormulaToParametrizedFunction(text, "x"));
    EXPECT_NE(formula, nullptr) << text;
    return formula;
}

// The evaluation size of "f(x) + f(x)" with f of size `called`: the
// combination, its Sum and twice a composition of x (the identity) and the
// proxy with its target.
EvaluationSize DoubledCallSize(EvaluationSize called)
{
    return 2 + 2 * (3 + called);
}

// 40 formulas, each calling the one before twice: the chain that copied
// formulas would make 2^40 objects of. Each level shares the level below;
// the counted function bound at the bottom is cloned once, whatever the
// depth. A level whose size would pass the bound takes its input as 0, and
// the levels above it go on from there.
TEST_F(FormulaSharing, AChainOfFormulasCallingTheLevelBelowTwiceSharesItAndStopsAtTheBound)
{
    std::vector<Formula> chain;
    chain.push_back(Build("g(x) + 1"));
    {
        const CCountedFunction g(2.0f);
        ASSERT_TRUE(chain[0]->SetFunctionParameter("g", g));
    }
    EXPECT_EQ(CCountedFunction::alive, 1);

    EvaluationSize expectedSize = 7; // 2 * x + 1
    float expectedValue = 3.0f;      // at x = 1
    std::vector<int> refusedLevels;
    for (int level = 1; level <= 40; ++level)
    {
        chain.push_back(Build("f(x) + f(x)"));
        TIParametrizedFunction<IFunction>& formula = *chain.back();
        ASSERT_TRUE(formula.SetFunctionParameter("f", *chain[level - 1]->GetObject())) << level;

        if (DoubledCallSize(expectedSize) > kMaxFormulaSize)
        {
            refusedLevels.push_back(level);
            ASSERT_NE(formula.GetRefusedParameter(), nullptr) << level;
            EXPECT_STREQ(formula.GetRefusedParameter(), "f");
            expectedSize = DoubledCallSize(1); // f is a constant of 0
            expectedValue = 0.0f;
        }
        else
        {
            EXPECT_EQ(formula.GetRefusedParameter(), nullptr) << level;
            expectedSize = DoubledCallSize(expectedSize);
            expectedValue *= 2.0f;
        }
        EXPECT_EQ(formula.GetObject()->GetEvaluationSize(), expectedSize) << level;
        EXPECT_LE(formula.GetObject()->GetEvaluationSize(), kMaxFormulaSize);
        EXPECT_EQ(CCountedFunction::alive, 1) << level; // shared, never copied
    }
    // 15 * 2^n - 8 passes 2^16 at level 13; from 10 there, 18 * 2^n - 8
    // twelve levels up, at 25 and 37.
    EXPECT_EQ(refusedLevels, (std::vector<int>{13, 25, 37}));
    EXPECT_EQ(chain[12]->GetObject()->GetValue(1.0f), 3.0f * 4096.0f);
    EXPECT_EQ(chain[13]->GetObject()->GetValue(1.0f), 0.0f);
    EXPECT_EQ(chain[25]->GetObject()->GetValue(1.0f), 0.0f);

    // The refused name stays refused until a binding that fits: the same
    // binding again changes nothing, a small one is taken.
    TIParametrizedFunction<IFunction>& refused = *chain[13];
    EXPECT_FALSE(refused.SetFunctionParameter("f", *chain[12]->GetObject()));
    EXPECT_STREQ(refused.GetRefusedParameter(), "f");
    EXPECT_TRUE(refused.SetFunctionParameter("f", *chain[3]->GetObject()));
    EXPECT_EQ(refused.GetRefusedParameter(), nullptr);
    EXPECT_EQ(refused.GetObject()->GetValue(1.0f), 2.0f * 24.0f);

    // The bottom goes first: the levels above still hold what they share.
    chain.erase(chain.begin(), chain.begin() + 10);
    EXPECT_EQ(CCountedFunction::alive, 1);
    EXPECT_EQ(chain[0]->GetObject()->GetValue(1.0f), 3.0f * 1024.0f);
}

// A clone shares the proxies' targets, which are never changed in place:
// binding the formula again, or deleting it, leaves the clone as it was.
TEST_F(FormulaSharing, ACloneKeepsWhatItSharedWhenTheFormulaIsBoundAgainOrDeleted)
{
    Formula formula = Build("f(x) * 10 + f(2)");
    ASSERT_TRUE(formula->SetFunctionParameter("f", CCountedFunction(3.0f)));
    EXPECT_EQ(CCountedFunction::alive, 1);
    std::unique_ptr<IFunction> clone(formula->GetObject()->Clone());
    std::unique_ptr<IFunction> cloneOfClone(clone->Clone());
    EXPECT_EQ(CCountedFunction::alive, 1);
    EXPECT_EQ(clone->GetValue(1.0f), 36.0f);

    ASSERT_TRUE(formula->SetFunctionParameter("f", CCountedFunction(5.0f)));
    EXPECT_EQ(CCountedFunction::alive, 2); // the clones keep the first one
    EXPECT_EQ(formula->GetObject()->GetValue(1.0f), 60.0f);
    EXPECT_EQ(clone->GetValue(1.0f), 36.0f);

    formula.reset();
    clone.reset();
    EXPECT_EQ(CCountedFunction::alive, 1);
    EXPECT_EQ(cloneOfClone->GetValue(1.0f), 36.0f);
    cloneOfClone.reset();
}

// Proxies share what they own and copy what they borrow: a borrowed target
// may change or die with its owner.
TEST_F(FormulaSharing, AProxyCopySharesAnOwnedTargetAndClonesABorrowedOne)
{
    const CFunctionProxy owning(new CCountedFunction(2.0f), 1);
    std::unique_ptr<IFunction> shared(owning.Clone());
    EXPECT_EQ(CCountedFunction::alive, 1);
    EXPECT_EQ(shared->GetEvaluationSize(), 2u);

    std::unique_ptr<IFunction> copy;
    {
        CCountedFunction borrowed(3.0f);
        const CFunctionProxy borrowing(&borrowed, 0);
        copy.reset(borrowing.Clone());
        EXPECT_EQ(CCountedFunction::alive, 3);
    }
    EXPECT_EQ(CCountedFunction::alive, 2);
    EXPECT_EQ(copy->GetValue(2.0f), 6.0f);

    // Setting an owned target that is held already changes nothing.
    CFunctionProxy proxy;
    auto* target = new CCountedFunction(4.0f);
    proxy.SetTarget(target, 1);
    proxy.SetTarget(target, 1);
    EXPECT_EQ(proxy.GetValue(1.0f), 4.0f);
}

// Surfaces called by a formula count as functions do.
TEST_F(FormulaSharing, AChainOfSurfacesStopsAtTheBoundToo)
{
    BinaryFormula inner(FormulaToParametrizedBinaryFunction("x * y", "x", "y"));
    ASSERT_NE(inner, nullptr);
    std::vector<BinaryFormula> chain;
    const IBinaryFunction* below = inner->GetObject();
    int refusedAt = 0;
    for (int level = 1; level <= 24 && refusedAt == 0; ++level)
    {
        chain.emplace_back(FormulaToParametrizedBinaryFunction("s(x, y) - s(y, x)", "x", "y"));
        ASSERT_NE(chain.back(), nullptr);
        ASSERT_TRUE(chain.back()->SetBinaryFunctionParameter("s", *below));
        EXPECT_LE(chain.back()->GetObject()->GetEvaluationSize(), kMaxFormulaSize);
        if (chain.back()->GetRefusedParameter() != nullptr)
            refusedAt = level;
        below = chain.back()->GetObject();
    }
    EXPECT_EQ(refusedAt, 13); // 14 * 2^n - 10 passes 2^16
    EXPECT_STREQ(chain.back()->GetRefusedParameter(), "s");
    EXPECT_EQ(chain.back()->GetObject()->GetValue(2.0f, 3.0f), 0.0f);
}

} // namespace
