#pragma once

// A host of one built plug-in whose editor opens in the fixture's host
// window: the host idles the open editors in every turn of the waits, as a
// host's idle timer does, and closes editors and plug-ins at the end. Further
// instances of the library open their editors in host windows of their own.
// The library may be a copy in a scratch folder, beside a data folder for
// the test's skin.

#include "X11Fixture.h"

#include "TestHost/Host.h"

#include <dlfcn.h>
#include <poll.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace X11Test
{

class PluginEditorFixture : public X11Fixture
{
protected:
    // Copies the built plug-in library at `built` into a scratch folder of
    // the fixture's (removed at the end) and makes the Skins folder of the
    // copy's data folder, for the test's skin files: copyLibrary and
    // copySkins. LoadPlugin(copyLibrary) then loads the copy.
    void CopyPlugin(const std::string& built)
    {
        char pattern[] = "/tmp/zarvo-x11-plugin-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        copyFolder = pattern;
        const std::filesystem::path source(built);
        copyLibrary = copyFolder + "/" + source.filename().string();
        std::filesystem::copy_file(source, copyLibrary);
        copySkins = copyFolder + "/" + source.stem().string() + " data/Skins";
        std::filesystem::create_directories(copySkins);
    }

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

    // Loads another instance of the library (after LoadPlugin), idled and
    // closed like the first: instances[i].
    void LoadInstance()
    {
        std::string error;
        instances.push_back(SInstance{testHost.Load(library, error), false});
        ASSERT_TRUE(instances.back().effect) << error;
    }

    void TearDown() override
    {
        Close(effect, open);
        for (SInstance& instance : instances)
            Close(instance.effect, instance.open);
        instances.clear();
        X11Fixture::TearDown();
        if (!copyFolder.empty())
            std::filesystem::remove_all(copyFolder);
    }

    // The host idles the open editors, then waits for its connection.
    void Turn(int timeoutMs) override
    {
        if (open)
            effect->Dispatch(effEditIdle);
        for (const SInstance& instance : instances)
            if (instance.open)
                instance.effect->Dispatch(effEditIdle);
        pollfd fd{xcb_get_file_descriptor(host), POLLIN, 0};
        poll(&fd, 1, timeoutMs);
    }

    // Opens the editor in the host window, which first takes the size the
    // editor asks (as hosts do); the editor's window.
    xcb_window_t Open() { return OpenIn(hostWindow); }

    // The same in another host window.
    xcb_window_t OpenIn(xcb_window_t window) { return OpenEditor(*effect, open, window); }

    // Opens the editor of instances[i] in a host window in the same way.
    xcb_window_t OpenInstance(std::size_t i, xcb_window_t window)
    {
        return OpenEditor(*instances.at(i).effect, instances.at(i).open, window);
    }

    // A further instance and whether its editor is open.
    struct SInstance
    {
        std::unique_ptr<TestHost::Effect> effect;
        bool open = false;
    };

    std::string library;
    TestHost::Host testHost;
    std::unique_ptr<TestHost::Effect> effect;
    bool open = false;
    std::vector<SInstance> instances;
    // CopyPlugin's scratch folder, the copy and its data folder's Skins.
    std::string copyFolder;
    std::string copyLibrary;
    std::string copySkins;

private:
    xcb_window_t OpenEditor(TestHost::Effect& instance, bool& isOpen, xcb_window_t window)
    {
        ERect* rect = nullptr;
        EXPECT_EQ(instance.Dispatch(effEditGetRect, 0, 0, &rect), 1);
        if (rect != nullptr)
        {
            const uint32_t size[] = {static_cast<uint32_t>(rect->right - rect->left),
                                     static_cast<uint32_t>(rect->bottom - rect->top)};
            xcb_configure_window(host, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            Sync();
        }
        EXPECT_EQ(
            instance.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))), 1);
        isOpen = true;
        const auto children = Children(window);
        return children.size() == 1 ? children[0] : 0;
    }

    static void Close(std::unique_ptr<TestHost::Effect>& instance, bool isOpen)
    {
        if (instance && instance->IsOpen())
        {
            if (isOpen)
                instance->Dispatch(effEditClose);
            instance->Close();
        }
        instance.reset();
    }
};

} // namespace X11Test
