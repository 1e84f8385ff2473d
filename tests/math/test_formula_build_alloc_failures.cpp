// Allocation failures inside the formula builders: this program replaces the
// global operator new with one that can be told to fail at the n-th
// allocation, and checks that every such failure leaves the entry point as
// std::bad_alloc with every object made so far deleted.

#include "Zarvo/Math/Formula/FormulaBuilders.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

namespace
{

// Injection state; the test is single-threaded.
long g_failAt = -1;     // the allocation to fail, counting from 0; -1: none
long g_allocations = 0; // allocations since the injection was armed
long g_live = 0;        // allocations minus deletions since then
bool g_failed = false;  // whether the armed failure happened
bool g_armed = false;

void Arm(long failAt)
{
    g_failAt = failAt;
    g_allocations = 0;
    g_live = 0;
    g_failed = false;
    g_armed = true;
}

void Disarm()
{
    g_armed = false;
}

} // namespace

void* operator new(std::size_t size)
{
    if (g_armed)
    {
        if (g_allocations++ == g_failAt)
        {
            g_failed = true;
            throw std::bad_alloc();
        }
        ++g_live;
    }
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void operator delete(void* p) noexcept
{
    if (p != nullptr && g_armed)
        --g_live;
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace
{

using Zarvo::Math::IBinaryFunction;
using Zarvo::Math::IConstant;
using Zarvo::Math::IFunction;
using Zarvo::Math::TIParametrizedFunction;

// Runs `build` (which builds, checks and deletes its result) with a failure
// injected at every allocation in turn, until a run completes without
// reaching the injected failure. Each failing run must end in
// std::bad_alloc with as many deletions as allocations.
void FailEveryAllocation(const char* formula, const std::function<bool()>& build)
{
    SCOPED_TRACE(formula);
    // A first run outside the injection makes the shared instances and
    // anything else that lives for the whole process.
    ASSERT_TRUE(build());
    testing::internal::CaptureStderr();
    for (long failAt = 0;; ++failAt)
    {
        bool threw = false;
        bool built = false;
        Arm(failAt);
        try
        {
            built = build();
        }
        catch (const std::bad_alloc&)
        {
            threw = true;
        }
        Disarm();
        const long live = g_live;
        const bool failed = g_failed;
        if (!failed)
        {
            testing::internal::GetCapturedStderr();
            EXPECT_TRUE(built) << "complete run after " << failAt << " allocations";
            EXPECT_EQ(live, 0);
            EXPECT_GT(failAt, 0);
            return;
        }
        if (!threw || live != 0)
        {
            testing::internal::GetCapturedStderr();
            EXPECT_TRUE(threw) << "allocation " << failAt << " failed without std::bad_alloc";
            EXPECT_EQ(live, 0) << "allocation " << failAt << " failed, objects left behind";
            return;
        }
    }
}

TEST(FormulaBuildAllocationFailures, PropagateAsBadAllocAndReleaseEveryPartialObject)
{
    const char* const constants[] = {"1 + 2 * 3", "-sqrt(16) + max(pi, 1)", "not (1 < 2) or true"};
    for (const char* formula : constants)
    {
        FailEveryAllocation(formula,
                            [formula]
                            {
                                const std::unique_ptr<IConstant> c(Zarvo::Math::FormulaToConstant(formula));
                                return c != nullptr;
                            });
    }

    FailEveryAllocation("exp(-x) * min(x, 2)",
                        []
                        {
                            const std::unique_ptr<IFunction> f(
                                Zarvo::Math::FormulaToFunction("exp(-x) * min(x, 2)", "x"));
                            return f != nullptr && f->GetValue(0.0f) == 0.0f;
                        });

    FailEveryAllocation("a * f(x) + g(x, b) + a",
                        []
                        {
                            const std::unique_ptr<TIParametrizedFunction<IFunction>> f(
                                Zarvo::Math::FormulaToParametrizedFunction("a * f(x) + g(x, b) + a", "x"));
                            return f != nullptr && f->GetObject()->GetValue(2.0f) == 1.0f;
                        });

    FailEveryAllocation(
        "k * h(y) - m(x, y)",
        []
        {
            const std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> f(
                Zarvo::Math::FormulaToParametrizedBinaryFunction("k * h(y) - m(x, y)", "x", "y"));
            return f != nullptr && f->GetObject()->GetValue(2.0f, 4.0f) == -3.0f;
        });

    FailEveryAllocation("c + d(1)",
                        []
                        {
                            const std::unique_ptr<TIParametrizedFunction<IConstant>> f(
                                Zarvo::Math::FormulaToParametrizedConstant("c + d(1)"));
                            return f != nullptr && f->GetObject()->GetValue() == 1.0f;
                        });
}

TEST(FormulaBuildAllocationFailures, LeaveFailingFormulasFailingWithoutLeaks)
{
    // A failing formula under injected failures ends either in bad_alloc or
    // in its ordinary null result, and leaves nothing behind.
    const char* const formulas[] = {"min(a, 'x')", "f(g(b)) + 'x'", "1 + x"};
    testing::internal::CaptureStderr();
    for (const char* formula : formulas)
    {
        for (long failAt = 0;; ++failAt)
        {
            bool threw = false;
            Arm(failAt);
            try
            {
                delete Zarvo::Math::FormulaToParametrizedConstant(formula);
                delete Zarvo::Math::FormulaToConstant(formula);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            Disarm();
            EXPECT_EQ(g_live, 0) << formula << ", allocation " << failAt;
            EXPECT_EQ(threw, g_failed) << formula << ", allocation " << failAt;
            if (!g_failed)
                break;
        }
    }
    testing::internal::GetCapturedStderr();
}

} // namespace
