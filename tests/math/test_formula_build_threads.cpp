#include "Zarvo/Math/Formula/FormulaBuilders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/UnaryFunctions.h"

namespace Lib = Zarvo::Math::FunctionsLibrary;
using namespace Zarvo::Math;

namespace
{

// One build and the check of its result; false on a wrong result.
using BuildCheck = bool (*)();

bool ConstantFormula()
{
    const std::unique_ptr<IConstant> c(FormulaToConstant("1 + 2 * 3 - sqrt(16) + max(pi, 3) * 0"));
    return c != nullptr && c->GetValue() == 3.0f;
}

bool FailingConstantFormula()
{
    return std::unique_ptr<IConstant>(FormulaToConstant("x + 'a'")) == nullptr &&
           std::unique_ptr<IConstant>(FormulaToConstant("1 + 2 @")) == nullptr;
}

bool FunctionFormula()
{
    const std::unique_ptr<IFunction> f(FormulaToFunction("-t^2 + abs(t) / 2", "t"));
    return f != nullptr && f->GetValue(2.0f) == 5.0f && f->GetValue(-1.0f) == 1.5f;
}

bool ParametrizedFormula()
{
    const std::unique_ptr<TIParametrizedFunction<IFunction>> f(
        FormulaToParametrizedFunction("gain * shape(x) + bend(x, gain)", "x"));
    if (f == nullptr || f->GetObject()->GetValue(4.0f) != 2.0f)
        return false;
    return f->SetConstantParameter("gain", 2.0f) &&
           f->SetFunctionParameter("shape", TFunction<&Lib::Square>::Instance()) &&
           f->SetBinaryFunctionParameter("bend", TBinaryFunction<&Lib::Difference>::Instance()) &&
           f->GetObject()->GetValue(4.0f) == 32.0f + 2.0f;
}

bool ParametrizedBinaryFormula()
{
    const std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> f(
        FormulaToParametrizedBinaryFunction("k * (x < y) + not f(y)", "x", "y"));
    if (f == nullptr)
        return false;
    return f->SetConstantParameter("k", 5.0f) && f->GetObject()->GetValue(1.0f, 2.0f) == 5.0f &&
           f->SetFunctionParameter("f", TFunction<&Lib::Floor>::Instance()) &&
           f->GetObject()->GetValue(1.0f, 0.5f) == 1.0f;
}

bool FailingParametrizedFormula()
{
    return std::unique_ptr<TIParametrizedFunction<IConstant>>(FormulaToParametrizedConstant("min(a, 'x')")) ==
           nullptr;
}

const BuildCheck kChecks[] = {
    &ConstantFormula,     &FailingConstantFormula,    &FunctionFormula,
    &ParametrizedFormula, &ParametrizedBinaryFormula, &FailingParametrizedFormula,
};

} // namespace

TEST(FormulaBuildThreads, BuildsOnSeveralThreadsAtOnceGiveTheirOwnResults)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;

    // The first builds also make the shared library instances, on whichever
    // thread comes first. Failing formulas print to standard error.
    testing::internal::CaptureStderr();
    std::atomic<int> mismatches{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                while (!go.load())
                    std::this_thread::yield();
                for (int round = 0; round < kRounds; ++round)
                {
                    // Each thread starts at another check, so that different
                    // builds are in flight at the same time.
                    for (std::size_t i = 0; i < std::size(kChecks); ++i)
                    {
                        if (!kChecks[(i + static_cast<std::size_t>(t)) % std::size(kChecks)]())
                            ++mismatches;
                    }
                }
            });
    }
    go = true;
    for (auto& thread : threads)
        thread.join();
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(mismatches.load(), 0);
}
