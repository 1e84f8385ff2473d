#pragma once

// Counts the heap allocations of one thread: this header replaces the
// global allocation functions (all of them on malloc and free), so it is
// included by exactly one source file of a test program. With
// ZARVO_ABORT_ON_ALLOC set in the environment, the first counted allocation
// aborts, so that a debugger shows where it came from.

// The replaced delete frees what the replaced new allocated; the compiler
// cannot see that the two match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cstdlib>
#include <new>

namespace ZarvoTest
{
namespace AllocationCounting
{

// Volatile: an optimiser may take a new-expression for a built-in that
// touches no memory of the program's and keep a count read before it (clang
// does), so the count would stay 0 whatever was allocated.
inline thread_local volatile bool t_bCounting = false;
inline thread_local volatile long t_nAllocations = 0;

inline void* Allocate(std::size_t size)
{
    if (t_bCounting)
    {
        t_nAllocations = t_nAllocations + 1;
        if (std::getenv("ZARVO_ABORT_ON_ALLOC") != nullptr)
            std::abort();
    }
    return std::malloc(size != 0 ? size : 1);
}

} // namespace AllocationCounting

// Counts the allocations of the constructing thread while it lives.
class CAllocationCounter
{
public:
    CAllocationCounter()
    {
        AllocationCounting::t_nAllocations = 0;
        AllocationCounting::t_bCounting = true;
    }
    ~CAllocationCounter() { AllocationCounting::t_bCounting = false; }
    CAllocationCounter(const CAllocationCounter&) = delete;
    CAllocationCounter& operator=(const CAllocationCounter&) = delete;

    long Count() const { return AllocationCounting::t_nAllocations; }
};

} // namespace ZarvoTest

#define ZARVO_TEST_EXPORT __attribute__((visibility("default")))

ZARVO_TEST_EXPORT void* operator new(std::size_t size)
{
    if (void* p = ZarvoTest::AllocationCounting::Allocate(size))
        return p;
    throw std::bad_alloc();
}
ZARVO_TEST_EXPORT void* operator new[](std::size_t size)
{
    if (void* p = ZarvoTest::AllocationCounting::Allocate(size))
        return p;
    throw std::bad_alloc();
}
ZARVO_TEST_EXPORT void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return ZarvoTest::AllocationCounting::Allocate(size);
}
ZARVO_TEST_EXPORT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ZarvoTest::AllocationCounting::Allocate(size);
}
ZARVO_TEST_EXPORT void operator delete(void* p) noexcept
{
    std::free(p);
}
ZARVO_TEST_EXPORT void operator delete[](void* p) noexcept
{
    std::free(p);
}
ZARVO_TEST_EXPORT void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
ZARVO_TEST_EXPORT void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
ZARVO_TEST_EXPORT void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
ZARVO_TEST_EXPORT void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
