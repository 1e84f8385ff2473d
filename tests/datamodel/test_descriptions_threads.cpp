// Descriptions read from several threads at once.

#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Zarvo::DataModel::Objects;

TEST(CurveInfoThreads, ConcurrentFirstRequestsShareOneDefaultFunction)
{
    for (int round = 0; round < 50; ++round)
    {
        CCurveInfo curve("curve", "");
        curve.SetYInfo(CParamInfo(2, "y", "", "", nullptr, 0.0f, 10.0f, 4.0f));
        constexpr int kReaders = 4;
        std::atomic<int> ready{0};
        std::vector<const Zarvo::Math::IFunction*> seen(kReaders, nullptr);
        std::vector<std::thread> readers;
        for (int i = 0; i < kReaders; ++i)
        {
            readers.emplace_back(
                [&, i]
                {
                    ++ready;
                    while (ready.load() < kReaders)
                        std::this_thread::yield();
                    seen[i] = &curve.GetDefaultFunction();
                });
        }
        for (std::thread& reader : readers)
            reader.join();
        for (const Zarvo::Math::IFunction* function : seen)
        {
            ASSERT_EQ(function, seen[0]);
            EXPECT_EQ(function->GetValue(1.0f), 4.0f);
        }
    }
}
