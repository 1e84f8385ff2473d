// The first block of a new audio thread allocates nothing, in the plug-in
// libraries as a host loads them (dlopen): the heap functions of the whole
// process are replaced here, so that an allocation that the C library makes
// for the plug-in (the block of a library's thread-locals, which glibc
// allocates at a thread's first access to them) is counted as well as the
// plug-in's own. A thread that existed before the library was loaded and
// one started after are both tried, with processReplacing, the accumulating
// call, and a program change on a thread that has not called the plug-in
// before.
//
// Built without sanitizers only: they replace the heap functions
// themselves.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HostMisuseSupport.h"
#include "ThreadTestSupport.h"
#include "Platform/VST2/AEffect.h"

extern "C"
{
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace
{

// Counted on the thread that sets the flag; static TLS of the program.
thread_local bool t_counting = false;
thread_local long t_allocations = 0;

void Count()
{
    if (t_counting)
        ++t_allocations;
}

} // namespace

// The process's heap functions, counting, over the C library's own.
extern "C"
{
__attribute__((visibility("default"))) void* malloc(size_t size)
{
    Count();
    return __libc_malloc(size);
}
__attribute__((visibility("default"))) void* calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}
__attribute__((visibility("default"))) void* realloc(void* block, size_t size)
{
    Count();
    return __libc_realloc(block, size);
}
__attribute__((visibility("default"))) void free(void* block)
{
    __libc_free(block);
}
__attribute__((visibility("default"))) void* memalign(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}
__attribute__((visibility("default"))) void* aligned_alloc(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}
__attribute__((visibility("default"))) int posix_memalign(void** block, size_t alignment, size_t size)
{
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *block = p;
    return 0;
}
}

namespace
{

using namespace ZarvoTest;

// Counts the allocations of the calling thread inside `work`.
long AllocationsOf(const std::function<void()>& work)
{
    t_allocations = 0;
    t_counting = true;
    work();
    t_counting = false;
    return t_allocations;
}

// The host: answers without allocating; every thread is a real-time one,
// so that a program change on a thread that never processed a block is on
// the audio path too.
intptr_t QuietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetCurrentProcessLevel:
        return kVstProcessLevelRealtime;
    default:
        return 0;
    }
}

constexpr int kBlock = 256;

struct SBuffers
{
    explicit SBuffers(int channels)
        : in(static_cast<size_t>(channels), std::vector<float>(kBlock, 0.25f)),
          out(static_cast<size_t>(channels), std::vector<float>(kBlock, 0.0f))
    {
        for (int c = 0; c < channels; ++c)
        {
            inputs.push_back(in[static_cast<size_t>(c)].data());
            outputs.push_back(out[static_cast<size_t>(c)].data());
        }
    }
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    std::vector<float*> inputs;
    std::vector<float*> outputs;
};

TEST(FreshThreadAllocations, TheCounterSeesTheCLibrarysAllocationsOfThisThreadOnly)
{
    void* block = nullptr;
    EXPECT_EQ(AllocationsOf([&] { block = std::malloc(16); }), 1);
    std::free(block);
    std::thread other([] { std::free(std::malloc(16)); });
    EXPECT_EQ(AllocationsOf([&] { other.join(); }), 0);
}

TEST(FreshThreadAllocations, TheFirstBlockAndProgramChangeOfANewThreadAllocateNothing)
{
    for (const SPluginProduct& product : PluginProducts())
    {
        SCOPED_TRACE(product.name);
        // Threads that exist before the library is loaded.
        CAudioThread before, beforeAccumulating, beforeProgram;
        CInstalledPlugin plugin(product.library, product.name);
        void* library = dlopen(plugin.Library().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        using Entry = AEffect* (*)(audioMasterCallback);
        const Entry entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
        ASSERT_NE(entry, nullptr);
        AEffect* effect = entry(&QuietHost);
        ASSERT_NE(effect, nullptr);
        auto dispatch = [effect](int32_t opcode, int32_t index, intptr_t value, float opt)
        { return effect->dispatcher(effect, opcode, index, value, nullptr, opt); };
        dispatch(effOpen, 0, 0, 0.0f);
        dispatch(effSetSampleRate, 0, 0, 48000.0f);
        dispatch(effSetBlockSize, 0, kBlock, 0.0f);
        dispatch(effMainsChanged, 0, 1, 0.0f);

        SBuffers buffers(product.channels);
        auto block = [&] { effect->processReplacing(effect, buffers.inputs.data(), buffers.outputs.data(), kBlock); };
        auto accumulating = [&] { effect->process(effect, buffers.inputs.data(), buffers.outputs.data(), kBlock); };
        auto programChange = [&] { dispatch(effSetProgram, 0, 3, 0.0f); };
        // Warm: a thread that has seen the largest block and published every
        // curve once allocates nothing more (the effect's own promise).
        {
            CAudioThread warm;
            ASSERT_TRUE(warm.Run(
                [&]
                {
                    for (int k = 0; k < 64; ++k)
                        block();
                    accumulating();
                }));
        }

        CAudioThread after, afterAccumulating, afterProgram;
        struct SCase
        {
            const char* name;
            CAudioThread& thread;
            std::function<void()> first;
        };
        const SCase cases[] = {
            {"processReplacing, a thread older than the library", before, block},
            {"the accumulating call, a thread older than the library", beforeAccumulating, accumulating},
            {"a program change, a thread older than the library", beforeProgram, programChange},
            {"processReplacing, a thread started after the library", after, block},
            {"the accumulating call, a thread started after the library", afterAccumulating, accumulating},
            {"a program change, a thread started after the library", afterProgram, programChange},
        };
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            long first = -1;
            long next = -1;
            ASSERT_TRUE(c.thread.Run(
                [&]
                {
                    first = AllocationsOf(c.first);
                    // And a program change on the thread that just processed.
                    next = AllocationsOf(programChange);
                }));
            EXPECT_EQ(first, 0);
            EXPECT_EQ(next, 0);
        }

        dispatch(effMainsChanged, 0, 0, 0.0f);
        dispatch(effClose, 0, 0, 0.0f);
        dlclose(library);
    }
}

} // namespace
