// The library's registries at unload, with users on several threads: a
// registry of numbers whose users come and go around the unload, and the
// registry of live native objects while objects end on two threads as the
// library unloads (the process exits, which runs the library's static
// destructors as a host's unload does).

#include "Platform/Graphics/NativeObject.h"
#include "Platform/Module/LibraryRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace PG = Platform::Graphics;
using Platform::TLibraryRegistry;

namespace
{

// Numbers registered by their users, guarded as the library's registries
// guard theirs; counts how many registries were made and freed.
struct SNumbers
{
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> freed{0};

    std::mutex lock;
    std::set<int> numbers;

    SNumbers() { ++made; }
    ~SNumbers() { ++freed; }
    bool IsIdle() const { return numbers.empty(); }
};

void Add(TLibraryRegistry<SNumbers>& registry, int number)
{
    const auto numbers = registry.Get();
    std::lock_guard<std::mutex> guard(numbers->lock);
    numbers->numbers.insert(number);
}

// Whether the number was there; it is not any more.
bool Remove(TLibraryRegistry<SNumbers>& registry, int number)
{
    const auto numbers = registry.Find();
    if (!numbers)
        return false;
    std::lock_guard<std::mutex> guard(numbers->lock);
    return numbers->numbers.erase(number) == 1;
}

TEST(LibraryRegistryThreads, AUserOnAnotherThreadKeepsTheRegistryUntilItLeaves)
{
    SNumbers::made = 0;
    SNumbers::freed = 0;
    TLibraryRegistry<SNumbers> registry;
    EXPECT_FALSE(registry.Find()) << "nothing made before the first use";
    Add(registry, 1);

    std::atomic<bool> holding(false);
    std::atomic<bool> leave(false);
    std::thread finder(
        [&]
        {
            const auto numbers = registry.Find();
            holding.store(true);
            while (!leave.load())
                std::this_thread::yield();
            std::lock_guard<std::mutex> guard(numbers->lock);
            EXPECT_TRUE(numbers->numbers.empty());
        });
    while (!holding.load())
        std::this_thread::yield();

    EXPECT_TRUE(Remove(registry, 1));
    EXPECT_TRUE(registry.Find()) << "kept while the library is loaded, idle or not";
    registry.Unload();
    EXPECT_EQ(SNumbers::freed.load(), 0) << "idle and unloading, but still in use on the other thread";
    leave.store(true);
    finder.join();
    EXPECT_EQ(SNumbers::freed.load(), 1) << "freed by the last user to leave";
    EXPECT_FALSE(registry.Find());

    // A user that comes after the unload makes a registry again, and its
    // leaving frees it: nothing stays allocated.
    Add(registry, 2);
    EXPECT_EQ(SNumbers::freed.load(), 1);
    EXPECT_TRUE(Remove(registry, 2));
    EXPECT_EQ(SNumbers::made.load(), 2);
    EXPECT_EQ(SNumbers::freed.load(), 2);
    EXPECT_FALSE(registry.Find());
}

TEST(LibraryRegistryThreads, UsersRemovingThemselvesOnSeveralThreadsAsTheLibraryUnloadsFreeItOnce)
{
    constexpr int kRounds = 100;
    constexpr int kThreads = 3;
    constexpr int kPerThread = 50;
    SNumbers::made = 0;
    SNumbers::freed = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        TLibraryRegistry<SNumbers> registry;
        for (int number = 0; number < kThreads * kPerThread; ++number)
            Add(registry, number);
        std::atomic<int> ready(0);
        std::atomic<int> missing(0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back(
                [&, t]
                {
                    ++ready;
                    while (ready.load() <= kThreads)
                        std::this_thread::yield();
                    for (int i = 0; i < kPerThread; ++i)
                        if (!Remove(registry, t * kPerThread + i))
                            ++missing;
                });
        }
        while (ready.load() < kThreads)
            std::this_thread::yield();
        ++ready;
        registry.Unload();
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(missing.load(), 0) << "round " << round;
        ASSERT_EQ(SNumbers::made.load(), round + 1) << "round " << round;
        ASSERT_EQ(SNumbers::freed.load(), round + 1)
            << "freed once, by the unload or the last user; round " << round;
        ASSERT_FALSE(registry.Find()) << "round " << round;
    }
}

class CTestObject : public PG::CNativeObject
{
public:
    CTestObject() = default;
};

// Each object is looked up (a user that only finds the registry) and then
// ended; a lookup that misses ends the process with status 2.
void LookUpAndEnd(const std::vector<PG::CNativeObject*>& objects)
{
    for (PG::CNativeObject* object : objects)
    {
        if (PG::AsNativeObject(object, PG::ENativeObjectKind::kOther) != object)
            std::_Exit(2);
        PG::Release(object);
    }
}

// Native objects that end, half on another thread, once the library's
// statics are destroyed. This holder is made before any of the library's
// statics (the first priority open to a program), so it is destroyed after
// them: the registry of live objects knows by then that the library is being
// unloaded, and the last object to end frees it.
struct SObjectsEndingAtUnload
{
    static constexpr int kPerThread = 2000;
    std::vector<PG::CNativeObject*> objects[2];
    bool armed = false;

    void Arm()
    {
        for (std::vector<PG::CNativeObject*>& some : objects)
            for (int i = 0; i < kPerThread; ++i)
                some.push_back(new CTestObject);
        armed = true;
    }

    ~SObjectsEndingAtUnload()
    {
        if (!armed)
            return;
        std::thread other([this] { LookUpAndEnd(objects[1]); });
        LookUpAndEnd(objects[0]);
        other.join();
    }
};

__attribute__((init_priority(101))) SObjectsEndingAtUnload g_endingAtUnload;

TEST(LibraryRegistryThreads, NativeObjectsEndOnTwoThreadsWhileTheLibraryUnloads)
{
    // A child process of its own (this one may have threads) that exits
    // with the objects alive. A sanitizer's report (a data race or a use of
    // the freed registry) or a missed lookup makes its exit status fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            g_endingAtUnload.Arm();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
