#include "Zarvo/Math/Formula/FormulaSyntaxTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using Zarvo::Math::CFormulaSyntaxTree;

namespace
{

struct SCase
{
    const char* formula;
    const char* tree; // null: the parse fails
};

// clang-format off
const SCase kCases[] = {
    {"min(gain * 2, 1)", "(min (* (PARAM gain) 2) 1)"},
    {"2^3^2", "(^ (^ 2 3) 2)"},
    {"-2^2 + sin (x) / .5", "(+ (^ (NEGATE 2) 2) (/ (sin (PARAM x)) .5))"},
    {"a or not b and c <> 'it\\'s'", "(or (PARAM a) (and (not (PARAM b)) (<> (PARAM c) 'it\\'s')))"},
    {"--2", nullptr},
    {"1 + 2 @", nullptr},
    {"a | b", nullptr},
    {"", nullptr},
};
// clang-format on

TEST(FormulaParseThreads, ParsesOnSeveralThreadsAtOnceAreIndependent)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 100;

    // Failing parses print to standard error; keep that out of the test log.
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
                    // Each thread walks the cases from its own starting point,
                    // so different formulas are in flight at the same time.
                    for (std::size_t i = 0; i < std::size(kCases); ++i)
                    {
                        const SCase& c = kCases[(i + static_cast<std::size_t>(t)) % std::size(kCases)];
                        CFormulaSyntaxTree tree(c.formula);
                        const bool ok = c.tree == nullptr
                                            ? !tree.IsValid()
                                            : tree.IsValid() && tree.GetRoot().ToStringTree() == c.tree;
                        if (!ok)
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

} // namespace
