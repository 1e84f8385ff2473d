// Each built plug-in loaded, its editor opened on the factory skin in a host
// window, closed, and the library unloaded, three times in one process, as
// a host that rescans or reopens projects does: the first round loads a
// fresh library, the later ones load it again after a full unload (its
// static state made anew). The library must be gone
// after each round, and it must take its own memory with it, the registries
// of its display and graphics layers (live native objects, views, tooltip
// rectangles, event records) included: a registry left allocated would be
// lost at each unload. The leak checker's report at the end of this
// program (the AddressSanitizer build runs every suite with detect_leaks=1)
// is the check: a registry lost at one unload is reported as a leak, so
// rounds beyond the few that load the library again add nothing but time
// (each opens an editor under the sanitizers). No library is kept mapped
// here (no RTLD_NODELETE).

#include "X11Fixture.h"

#include "TestHost/Host.h"

#include <dlfcn.h>
#include <poll.h>

#include <string>

namespace X11Test
{
namespace
{

bool LibraryIsLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

constexpr int kRounds = 3;

TEST_F(X11Fixture, EachPluginWithItsEditorLoadedAndUnloadedAgainAndAgainLeavesNothingBehind)
{
    for (const char* name : {"BrannelEQStereo", "BrannelEQMono"})
    {
        SCOPED_TRACE(name);
        const std::string library = std::string(ZARVO_BUILT_PLUGINS_DIR) + "/" + name + ".so";
        for (int round = 0; round < kRounds; ++round)
        {
            SCOPED_TRACE(round);
            {
                TestHost::Host testHost;
                std::string error;
                std::unique_ptr<TestHost::Effect> effect = testHost.Load(library, error);
                ASSERT_TRUE(effect) << error;
                effect->SetSampleRate(44100.0f);
                effect->SetBlockSize(256);
                effect->Resume();
                ERect* rect = nullptr;
                ASSERT_EQ(effect->Dispatch(effEditGetRect, 0, 0, &rect), 1);
                const xcb_window_t window = MakeHostWindow(root, 60, 40, 640, 400);
                ASSERT_EQ(
                    effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))), 1);
                const auto children = Children(window);
                ASSERT_EQ(children.size(), 1u);
                // Drawn, with the pointer moved over it (events, tooltip
                // rectangles under the pointer).
                EXPECT_TRUE(WaitUntil([&] {
                    effect->Dispatch(effEditIdle);
                    return PixelIs(children[0], 5, 5, 0x1F2329);
                })) << "the factory skin's header";
                const D::SPoint origin = RootPosition(children[0]);
                MoveTo(origin.x + 100, origin.y + 100);
                MoveTo(origin.x + 101, origin.y + 101);
                for (int i = 0; i < 5; ++i)
                {
                    effect->Dispatch(effEditIdle);
                    Sync();
                }
                EXPECT_EQ(effect->Dispatch(effEditClose), 1);
                effect->Suspend();
                effect->Close();
                xcb_destroy_window(host, window);
                Sync();
            }
            ASSERT_FALSE(LibraryIsLoaded(library)) << "the host let go of the library";
        }
    }
}

} // namespace
} // namespace X11Test
