// A small shared library for the shared-loop tests: it links the framework and
// hands out the shared message loop as seen from inside the library. It is
// built twice, as two plug-in libraries of one host would be.

#include "Zarvo/Core/SingletonInstance.h"
#include "Zarvo/System/CriticalSection.h"
#include "Zarvo/System/MessageLoop.h"

namespace
{

using CSharedLoop =
    Zarvo::Core::TSingletonInstance<Zarvo::System::CMessageLoopThread, Zarvo::System::CCriticalSection>;
CSharedLoop* g_holder = nullptr;

} // namespace

// Acquires the library's holder (made on the first call) and returns the loop.
extern "C" __attribute__((visibility("default"))) void* ZarvoProbeAcquireSharedLoop()
{
    if (g_holder == nullptr)
        g_holder = new CSharedLoop();
    return g_holder->Acquire();
}

// Releases the library's holder.
extern "C" __attribute__((visibility("default"))) void ZarvoProbeReleaseSharedLoop()
{
    delete g_holder;
    g_holder = nullptr;
}
