// The stereo plug-in's skinned editor in a real X11 window: a copy of the
// plug-in library beside a data folder whose factory default skin is a test
// skin, loaded through the test host library and opened by the id of a host
// window; its pixels are read back from the server, and closing it leaves
// no window, connection or thread.

#include "X11Fixture.h"

#include "TestHost/Host.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace X11Test
{
namespace
{

const int kSkinWidth = 160;
const int kSkinHeight = 90;
const uint32_t kSkinColour = 0x3070A0;

class SkinEditorTest : public X11Fixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        char pattern[] = "/tmp/zarvo-x11-skin-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        library = folder + "/BrannelEQStereo.so";
        std::filesystem::copy_file(ZARVO_STEREO_PLUGIN, library);
        const std::string skins = folder + "/BrannelEQStereo data/Skins";
        std::filesystem::create_directories(skins);
        std::ofstream(skins + "/default.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN width=\"" << kSkinWidth << "\" height=\""
            << kSkinHeight << "\" background_color=\"#3070A0\"></SKIN>\n";
        std::string error;
        effect = testHost.Load(library, error);
        ASSERT_TRUE(effect) << error;
        // The library stays mapped for the rest of the program: the display
        // and graphics layers keep their registries as long as it is, and
        // the leak check at the program's end would count them as lost once
        // it is not.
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
        std::filesystem::remove_all(folder);
    }

    // The host idles the open editor, then waits for its connection.
    void Turn(int timeoutMs) override
    {
        if (open)
            effect->Dispatch(effEditIdle);
        pollfd fd{xcb_get_file_descriptor(host), POLLIN, 0};
        poll(&fd, 1, timeoutMs);
    }

    std::string folder;
    std::string library;
    TestHost::Host testHost;
    std::unique_ptr<TestHost::Effect> effect;
    bool open = false;
};

TEST_F(SkinEditorTest, TheSkinShowsInTheHostWindowByItsIdAndCloseTakesItAll)
{
    const int threadsBefore = TestHost::CountProcessThreads();
    ERect* rect = nullptr;
    ASSERT_EQ(effect->Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, kSkinWidth);
    EXPECT_EQ(rect->bottom, kSkinHeight);
    EXPECT_TRUE(Children(hostWindow).empty()) << "asking the size makes no window";

    ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow))), 1);
    open = true;
    const auto children = Children(hostWindow);
    ASSERT_EQ(children.size(), 1u);
    const xcb_window_t editor = children[0];
    auto geometry = Geometry(editor);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, kSkinWidth);
    EXPECT_EQ(geometry->height, kSkinHeight);
    for (const auto& point : {std::pair<int, int>{1, 1}, {kSkinWidth / 2, kSkinHeight / 2},
                              {kSkinWidth - 1, kSkinHeight - 1}})
        EXPECT_TRUE(PixelIs(editor, point.first, point.second, kSkinColour))
            << point.first << "," << point.second << ": " << std::hex << ReadPixel(editor, point.first, point.second);

    open = false;
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); })) << "the child window goes";
    effect->Close();
    EXPECT_LE(TestHost::CountProcessThreads(), threadsBefore) << "no thread of the editor stays";
}

} // namespace
} // namespace X11Test
