// The stereo plug-in's skinned editor in a real X11 window: a copy of the
// plug-in library beside a data folder whose factory default skin is a test
// skin, loaded through the test host library and opened by the id of a host
// window; its pixels are read back from the server, and closing it leaves
// no window, connection or thread. And each built plug-in, beside its built
// data folder, on the factory skin: a person's drag on a knob, a right click
// that maps the menu, a host that destroys its window first.

#include "PluginEditorFixture.h"

#include "TestHost/Host.h"
#include "../support/CommandSupport.h"

#include <cairo.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/stat.h>

#include <cstring>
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

class SkinEditorTest : public PluginEditorFixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        CopyPlugin(ZARVO_STEREO_PLUGIN);
        if (HasFatalFailure())
            return;
        std::ofstream(copySkins + "/default.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN width=\"" << kSkinWidth << "\" height=\""
            << kSkinHeight << "\" background_color=\"#3070A0\"></SKIN>\n";
        LoadPlugin(copyLibrary);
    }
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
    // Pango starts short threads of its own when a font map is first made
    // ("[pango] FcInit") and may match font sets on others; on a loaded
    // machine such a thread may not even have run yet when the editor has
    // closed. They end by themselves: what must not happen is a thread that
    // stays.
    EXPECT_TRUE(WaitUntil([&] { return TestHost::CountProcessThreads() <= threadsBefore; }))
        << "no thread of the editor stays: " << TestHost::CountProcessThreads() << " threads, " << threadsBefore
        << " before";
}

// A built plug-in as a host loads it from the build's plug-in folder, its
// data folder (the factory skin, its images, the manual) beside it.
class FactoryEditorTest : public PluginEditorFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        LoadPlugin(std::string(ZARVO_BUILT_PLUGINS_DIR) + "/" + GetParam() + ".so");
        if (HasFatalFailure())
            return;
        effect->SetSampleRate(44100.0f);
        effect->SetBlockSize(256);
        effect->Resume();
    }
    D::SPoint OnRoot(xcb_window_t editor, int x, int y)
    {
        const D::SPoint origin = RootPosition(editor);
        return D::SPoint{origin.x + x, origin.y + y};
    }
};

TEST_P(FactoryEditorTest, AKnobDraggedByAPersonReachesTheHostAndARightClickMapsTheMenu)
{
    const xcb_window_t editor = Open();
    ASSERT_NE(editor, 0u);
    auto geometry = Geometry(editor);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 640);
    EXPECT_EQ(geometry->height, 400);
    EXPECT_TRUE(WaitUntil([&] { return PixelIs(editor, 5, 5, 0x1F2329); })) << "the skin's header is drawn";

    // The Gain knob's centre, dragged up by 30 pixels.
    testHost.ClearCalls();
    const D::SPoint knob = OnRoot(editor, 42 + 28, 292 + 28);
    MoveTo(knob.x, knob.y);
    Turn(0);
    Button(1, true);
    Turn(0);
    for (int dy = 3; dy <= 30; dy += 3)
    {
        MoveTo(knob.x, knob.y - dy);
        Turn(5);
    }
    Button(1, false);
    EXPECT_TRUE(WaitUntil([&] { return !testHost.CallsOf(audioMasterEndEdit).empty(); }));
    const auto begins = testHost.CallsOf(audioMasterBeginEdit);
    const auto automations = testHost.CallsOf(audioMasterAutomate);
    const auto ends = testHost.CallsOf(audioMasterEndEdit);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].index, 1);
    ASSERT_FALSE(automations.empty());
    EXPECT_EQ(automations.back().index, 1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GT(effect->GetParameter(1), 0.5f) << "Gain went up from 0 dB";

    // A right click on the background maps the menu as a window of its own;
    // Escape takes it away and the editor lives on.
    const xcb_keycode_t escape = Keycode(0xFF1B);
    ASSERT_NE(escape, 0);
    const D::SPoint background = OnRoot(editor, 320, 246);
    MoveTo(background.x, background.y);
    Turn(0);
    xcb_window_t shown = 0;
    {
        CPerson person(root, {escape});
        Click(3);
        Turn(0);
        ASSERT_TRUE(WaitUntil([&] { return person.done.load(); }));
        shown = person.menu;
        EXPECT_TRUE(person.overrideRedirect);
    }
    ASSERT_NE(shown, 0u) << "a menu window showed";
    EXPECT_TRUE(WaitUntil([&] { return !IsViewable(shown); }));
    EXPECT_TRUE(IsViewable(editor));
}

TEST_P(FactoryEditorTest, AHostThatDestroysItsWindowBeforeTheCloseIsTolerated)
{
    const xcb_window_t editor = Open();
    ASSERT_NE(editor, 0u);
    xcb_destroy_window(host, hostWindow);
    Sync();
    EXPECT_TRUE(WaitUntil([&] { return !Attributes(editor); }));
    for (int i = 0; i < 10; ++i)
        Turn(2);
    open = false;
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    hostWindow = MakeHostWindow(root, 40, 30, 420, 300);
    EXPECT_NE(Open(), 0u) << "and it opens again in a new window";
}

INSTANTIATE_TEST_SUITE_P(BuiltPlugins, FactoryEditorTest, ::testing::Values("BrannelEQStereo", "BrannelEQMono"));

// Installed into a scratch prefix, each plug-in finds the factory skin in
// its installed data folder and shows it in a host window of its own.
TEST_F(X11Fixture, InstalledPluginsShowTheFactorySkin)
{
    char pattern[] = "/tmp/zarvo-x11-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string prefix = pattern;
    // A plug-in folder given as an absolute path lands under DESTDIR.
    const std::string vstFolder = ZARVO_VST_INSTALL_DIR;
    const bool absolute = !vstFolder.empty() && vstFolder[0] == '/';
    const std::string folder = absolute ? prefix + vstFolder : prefix + "/" + vstFolder;
    std::string output;
    ASSERT_EQ(ZarvoTest::RunCommand((absolute ? "DESTDIR=" + ZarvoTest::ShellQuoted(prefix) + " " : std::string()) +
                                        ZarvoTest::ShellQuoted(ZARVO_CMAKE_COMMAND) + " --install " +
                                        ZarvoTest::ShellQuoted(ZARVO_BUILD_DIR) + " --prefix " +
                                        ZarvoTest::ShellQuoted(prefix) + " --component plugins",
                                    output),
              0)
        << output;
    for (const char* name : {"BrannelEQStereo", "BrannelEQMono"})
    {
        SCOPED_TRACE(name);
        const std::string library = folder + "/" + name + ".so";
        TestHost::Host testHost;
        std::string error;
        std::unique_ptr<TestHost::Effect> effect = testHost.Load(library, error);
        ASSERT_TRUE(effect) << error;
        dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        const xcb_window_t window = MakeHostWindow(root, 60, 40, 640, 400);
        ASSERT_EQ(effect->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))), 1);
        const auto children = Children(window);
        ASSERT_EQ(children.size(), 1u);
        EXPECT_TRUE(WaitUntil([&] {
            effect->Dispatch(effEditIdle);
            return PixelIs(children[0], 5, 5, 0x1F2329);
        })) << "the factory skin's header";
        EXPECT_EQ(effect->Dispatch(effEditClose), 1);
        effect->Close();
        xcb_destroy_window(host, window);
        Sync();
    }
    std::filesystem::remove_all(prefix);
}

// The test host's --screenshot of each built plug-in: a PNG of the host
// window with the factory skin drawn in it.
TEST_F(X11Fixture, TheTestHostsScreenshotShowsEachPluginsFactorySkin)
{
    char pattern[] = "/tmp/zarvo-x11-shot-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    for (const char* name : {"BrannelEQStereo", "BrannelEQMono"})
    {
        SCOPED_TRACE(name);
        const std::string png = folder + "/" + name + ".png";
        const char* asan = std::getenv("ASAN_OPTIONS");
        // The tool unloads the plug-in before it ends; that is not what this
        // test looks at.
        const std::string command =
            "ASAN_OPTIONS=" + ZarvoTest::ShellQuoted((asan ? std::string(asan) + ":" : "") + "detect_leaks=0") +
            " timeout 60 " + ZarvoTest::ShellQuoted(ZARVO_TESTHOST_TOOL) + " " +
            ZarvoTest::ShellQuoted(std::string(ZARVO_BUILT_PLUGINS_DIR) + "/" + name + ".so") + " --screenshot " +
            ZarvoTest::ShellQuoted(png);
        std::string output;
        ASSERT_EQ(ZarvoTest::RunCommand(command, output), 0) << output;
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(image), 640);
        EXPECT_EQ(cairo_image_surface_get_height(image), 400);
        uint32_t header = 0;
        std::memcpy(&header, cairo_image_surface_get_data(image) + 5 * cairo_image_surface_get_stride(image) + 5 * 4,
                    4);
        EXPECT_EQ(header & 0xFFFFFFu, 0x1F2329u) << "the skin's header";
        cairo_surface_destroy(image);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace X11Test
