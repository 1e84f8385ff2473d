#pragma once

// A host of one built plug-in whose editor opens in the fixture's host
// window: the host idles the open editor in every turn of the waits, as a
// host's idle timer does, and closes editor and plug-in at the end.

#include "X11Fixture.h"

#include "TestHost/Host.h"

#include <dlfcn.h>
#include <poll.h>

#include <memory>
#include <string>

namespace X11Test
{

class PluginEditorFixture : public X11Fixture
{
protected:
    // Loads the plug-in library at the path. The display and graphics layers
    // keep their registries as long as the library is mapped: it stays for
    // the rest of the program.
    void LoadPlugin(const std::string& path)
    {
        library = path;
        std::string error;
        effect = testHost.Load(library, error);
        ASSERT_TRUE(effect) << error;
        dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }

    void TearDown() override
    {
        if (effect && effect->IsOpen())
        {
            if (open)
                effect->Dispatch(effEditClose);
            effect->Close();
        }
        effect.reset();
        X11Fixture::TearDown();
    }

    // The host idles the open editor, then waits for its connection.
    void Turn(int timeoutMs) override
    {
        if (open)
            effect->Dispatch(effEditIdle);
        pollfd fd{xcb_get_file_descriptor(host), POLLIN, 0};
        poll(&fd, 1, timeoutMs);
    }

    // Opens the editor in the host window, which first takes the size the
    // editor asks (as hosts do); the editor's window.
    xcb_window_t Open()
    {
        ERect* rect = nullptr;
        EXPECT_EQ(effect->Dispatch(effEditGetRect, 0, 0, &rect), 1);
        if (rect != nullptr)
        {
            const uint32_t size[] = {static_cast<uint32_t>(rect->right - rect->left),
                                     static_cast<uint32_t>(rect->bottom - rect->top)};
            xcb_configure_window(host, hostWindow, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            Sync();
        }
        EXPECT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow))),
                  1);
        open = true;
        const auto children = Children(hostWindow);
        return children.size() == 1 ? children[0] : 0;
    }

    std::string library;
    TestHost::Host testHost;
    std::unique_ptr<TestHost::Effect> effect;
    bool open = false;
};

} // namespace X11Test
