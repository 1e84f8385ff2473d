// Shared instances made by concurrent first calls, and concurrent
// evaluation of stateless function objects.

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "FunctionTestSupport.h"
#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/Combinations.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Math/ScaleFunctions.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Runtime/ObjectsFactory.h"

using namespace Zarvo;
using namespace Zarvo::Math;
using namespace ZarvoTest;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

constexpr int kThreadCount = 8;

// What one thread saw on its first calls.
struct SSeen
{
    const void* identity = nullptr;
    const void* average = nullptr;
    const void* round = nullptr;
    const void* power = nullptr;
    const IFunction* curve = nullptr;
    const IFunction* inverse = nullptr;
};

// Runs `work` on kThreadCount threads released together.
template <class Work> void RunTogether(Work work)
{
    std::promise<void> start;
    std::shared_future<void> go = start.get_future().share();
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreadCount; ++i)
        threads.emplace_back(
            [go, &work, i]
            {
                go.wait();
                work(i);
            });
    start.set_value();
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace

// Runs first in this program: nothing has made a shared instance yet.
TEST(MathSharedInstancesThreads, ConcurrentFirstCallsBuildOneInstancePerClass)
{
    std::vector<SSeen> seen(kThreadCount);
    RunTogether(
        [&seen](int i)
        {
            SSeen& mine = seen[i];
            // Half the threads ask in the other order.
            if (i % 2 == 0)
            {
                mine.identity = &TFunction<&FL::Identity>::Instance();
                mine.average = &TBinaryFunction<&FL::Average>::Instance();
            }
            else
            {
                mine.average = &TBinaryFunction<&FL::Average>::Instance();
                mine.identity = &TFunction<&FL::Identity>::Instance();
            }
            mine.round = &TFunction<&FL::Round>::Instance();
            mine.power = &TBinaryFunction<&FL::Power>::Instance();
            GetScaleFunctions(0, mine.curve, mine.inverse);
            // Use them at once.
            EXPECT_EQ(mine.curve->GetValue(0.0f), 0.0f);
            EXPECT_EQ(static_cast<const IBinaryFunction*>(mine.power)->GetValue(2.0f, 3.0f), 8.0f);
        });

    for (const SSeen& s : seen)
    {
        EXPECT_EQ(s.identity, seen[0].identity);
        EXPECT_EQ(s.average, seen[0].average);
        EXPECT_EQ(s.round, seen[0].round);
        EXPECT_EQ(s.power, seen[0].power);
        EXPECT_EQ(s.curve, seen[0].curve);
        EXPECT_EQ(s.inverse, seen[0].inverse);
    }
    EXPECT_EQ(seen[0].curve, &TFunction<&FL::NormLog3>::Instance());
    EXPECT_EQ(seen[0].inverse, &TFunction<&FL::NormExp3>::Instance());
    EXPECT_NE(seen[0].identity, seen[0].round);
}

TEST(MathSharedInstancesThreads, ConcurrentRegistrationRegistersOnce)
{
    RunTogether([](int) { RegisterMathClasses(); });
    EXPECT_EQ(Runtime::CObjectsFactory::Instance().GetCount(), 129);
}

TEST(MathSharedInstancesThreads, ATreeOfFunctionObjectsCanBeEvaluatedByManyThreadsAtOnce)
{
    RegisterMathClasses();
    // (x + x²) / 2 over clones of shared instances and a default combine
    // function.
    const CFunctionsCombination tree(TFunction<&FL::Identity>::Instance().Clone(),
                                     TFunction<&FL::Square>::Instance().Clone(), nullptr, 1);
    std::vector<float> expected;
    for (int k = 0; k < 1000; ++k)
        expected.push_back(tree.GetValue(0.01f * k));

    RunTogether(
        [&tree, &expected](int)
        {
            for (int round = 0; round < 20; ++round)
            {
                for (int k = 0; k < 1000; ++k)
                {
                    if (tree.GetValue(0.01f * k) != expected[k])
                    {
                        ADD_FAILURE() << "value changed at " << k;
                        return;
                    }
                }
                // Clones made and deleted on every thread leave the shared
                // instances usable.
                delete TBinaryFunction<&FL::Average>::Instance().Clone();
            }
        });
    EXPECT_EQ(TBinaryFunction<&FL::Average>::Instance().GetValue(1.0f, 2.0f), 1.5f);
}
