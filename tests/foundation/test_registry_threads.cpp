#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Runtime/Registrations.h"
#include "Zarvo/Serialization/DataBuffer.h"

using namespace Zarvo;

TEST(FoundationRegistrationsThreads, RegisterOnceWhenCalledFromSeveralThreadsAndAreThenReadConcurrently)
{
    std::atomic<bool> go(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&go]
            {
                while (!go.load())
                    std::this_thread::yield();
                Runtime::RegisterFoundationClasses();
            });
    }
    go.store(true);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Runtime::CObjectsFactory::Instance().GetCount(), 1);

    // Once registration is over, readers need no lock.
    std::atomic<int> created(0);
    threads.clear();
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&created]
            {
                for (int i = 0; i < 200; ++i)
                {
                    void* object = Runtime::CObjectsFactory::Instance().Create(Runtime::CLSID_CDataBuffer);
                    if (object != nullptr)
                        ++created;
                    delete static_cast<Serialization::CDataBuffer*>(object);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(created.load(), 800);
}
