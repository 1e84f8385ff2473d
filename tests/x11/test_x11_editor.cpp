// The VST 2 editor of the test plug-in in a real X11 window, with the tests as
// its host: the plug-in is loaded through the test host library, the editor
// is opened by the id of a host window on the tests' own connection, idled as
// hosts idle it, and read back and driven through the server (window tree,
// pixels, XTest input) and through the calls the plug-in makes to the host.

#include "X11Fixture.h"

#include "EditorLayout.h"
#include "TestHost/Host.h"
#include "../support/CommandSupport.h"

#include <cairo.h>

#include <dirent.h>
#include <dlfcn.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <set>
#include <thread>

namespace X11Test
{
namespace
{

using TestEditor::SLayout;

// The number of open descriptors of this process.
int CountOpenFiles()
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count - 1; // the listing's own
}

// The probes that the test plug-in exports beside its entry point.
struct SProbes
{
    void* library = nullptr;
    bool (*text)(const AEffect*, char*, int) = nullptr;
    bool (*setSize)(const AEffect*, int, int) = nullptr;
    int (*menuChoice)(const AEffect*) = nullptr;
    bool (*isConnected)() = nullptr;

    // Looked up in the library that the host loaded. The library then stays
    // loaded for the rest of the program: the display and graphics layers
    // keep their registries as long as the library is mapped, and the leak
    // check at the program's end would count them as lost once it is not.
    bool Find()
    {
        library = dlopen(ZARVO_EDITOR_PLUGIN, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        if (!library)
            return false;
        text = reinterpret_cast<decltype(text)>(dlsym(library, "ZarvoTestEditorText"));
        setSize = reinterpret_cast<decltype(setSize)>(dlsym(library, "ZarvoTestEditorSetSize"));
        menuChoice = reinterpret_cast<decltype(menuChoice)>(dlsym(library, "ZarvoTestEditorMenuChoice"));
        isConnected = reinterpret_cast<decltype(isConnected)>(dlsym(library, "ZarvoTestEditorIsConnected"));
        return text && setSize && menuChoice && isConnected;
    }
    ~SProbes()
    {
        if (library)
            dlclose(library);
    }
};

class EditorTest : public X11Fixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        effect = Load();
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(probes.Find());
    }

    void TearDown() override
    {
        for (auto& loaded : effects)
            if (loaded->IsOpen())
            {
                if (idling.count(loaded.get()))
                    loaded->Dispatch(effEditClose);
                loaded->Close();
            }
        idling.clear();
        X11Fixture::TearDown();
    }

    TestHost::Effect* Load()
    {
        std::string error;
        effects.push_back(testHost.Load(ZARVO_EDITOR_PLUGIN, error));
        EXPECT_TRUE(effects.back()) << error;
        return effects.back().get();
    }

    // The host's idle: every open editor is idled, then the host waits for
    // its connection up to the time given (hosts idle about 30 times a second;
    // the tests idle more often).
    void Turn(int timeoutMs) override
    {
        for (TestHost::Effect* open : std::set<TestHost::Effect*>(idling))
            open->Dispatch(effEditIdle);
        pollfd fd{xcb_get_file_descriptor(host), POLLIN, 0};
        poll(&fd, 1, timeoutMs);
    }

    ERect* GetRect(TestHost::Effect* target)
    {
        ERect* rect = nullptr;
        EXPECT_EQ(target->Dispatch(effEditGetRect, 0, 0, &rect), 1);
        return rect;
    }

    intptr_t Open(TestHost::Effect* target, xcb_window_t parent)
    {
        const intptr_t answer =
            target->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
        if (answer)
            idling.insert(target);
        return answer;
    }

    intptr_t Close(TestHost::Effect* target)
    {
        idling.erase(target);
        return target->Dispatch(effEditClose);
    }

    // The one child window of the host window, painted: 0 when there is not
    // exactly one, or it does not show the panel.
    xcb_window_t EditorWindow(xcb_window_t parent)
    {
        const auto children = Children(parent);
        if (children.size() != 1)
            return 0;
        return PixelIs(children[0], 2, 2, SLayout::kPanelColour) ? children[0] : 0;
    }

    // A point of the editor's window on the root.
    D::SPoint OnRoot(xcb_window_t editor, int x, int y)
    {
        const D::SPoint origin = RootPosition(editor);
        return D::SPoint{origin.x + x, origin.y + y};
    }

    std::string Text(TestHost::Effect* target)
    {
        char buffer[256] = {};
        EXPECT_TRUE(probes.text(target->Record(), buffer, sizeof buffer));
        return buffer;
    }

    // The opcode and index of the plug-in's calls of the kinds.
    std::vector<std::pair<int32_t, int32_t>> CallsOf(const std::set<int32_t>& opcodes)
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const TestHost::HostCall& call : testHost.Calls())
            if (opcodes.count(call.opcode))
                out.emplace_back(call.opcode, call.index);
        return out;
    }

    TestHost::Host testHost;
    std::vector<std::unique_ptr<TestHost::Effect>> effects;
    std::set<TestHost::Effect*> idling;
    TestHost::Effect* effect = nullptr;
    SProbes probes;
};

TEST_F(EditorTest, TheSizeComesFirstThenOneChildWindowOfItShowsTheWidgetsAndCloseTakesItAll)
{
    ERect* rect = GetRect(effect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->right, SLayout::kWidth);
    EXPECT_EQ(rect->bottom, SLayout::kHeight);
    EXPECT_TRUE(Children(hostWindow).empty()) << "asking the size makes no window";
    EXPECT_FALSE(probes.isConnected()) << "nor a connection";

    ASSERT_EQ(Open(effect, hostWindow), 1);
    EXPECT_TRUE(probes.isConnected());
    const auto children = Children(hostWindow);
    ASSERT_EQ(children.size(), 1u);
    const xcb_window_t editor = children[0];
    EXPECT_TRUE(IsViewable(editor)) << "mapped when open returns";
    auto geometry = Geometry(editor);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, 0);
    EXPECT_EQ(geometry->y, 0);
    EXPECT_EQ(geometry->width, SLayout::kWidth);
    EXPECT_EQ(geometry->height, SLayout::kHeight);
    EXPECT_EQ(geometry->depth, Geometry(hostWindow)->depth);
    EXPECT_EQ(Attributes(editor)->visual, Attributes(hostWindow)->visual);
    EXPECT_FALSE(Attributes(editor)->override_redirect);
    rect = GetRect(effect);
    EXPECT_EQ(rect->right, SLayout::kWidth);

    // The widgets on screen: the panel, the adapter's tree with the control,
    // the text box's field.
    struct Case
    {
        const char* what;
        int x, y;
        uint32_t colour;
    };
    const int controlX = SLayout::kAdapterX + SLayout::kControlX;
    const int controlY = SLayout::kAdapterY + SLayout::kControlY;
    const Case shown[] = {
        {"panel corner", 1, 1, SLayout::kPanelColour},
        {"panel, lower right", SLayout::kWidth - 1, SLayout::kHeight - 1, SLayout::kPanelColour},
        {"adapter", SLayout::kAdapterX + 5, SLayout::kAdapterY + 5, SLayout::kAdapterColour},
        {"adapter, beside the control", controlX + SLayout::kControlSize + 5, controlY + 5, SLayout::kAdapterColour},
        {"control", controlX + 1, controlY + 1, SLayout::kControlColour},
        {"control's middle", controlX + SLayout::kControlSize / 2, controlY + SLayout::kControlSize / 2,
         SLayout::kControlColour},
        {"text field", SLayout::kTextX + SLayout::kTextWidth - 6, SLayout::kTextY + SLayout::kTextHeight / 2,
         0xFFFFFF},
        {"beside the text field", SLayout::kTextX + SLayout::kTextWidth + 4, SLayout::kTextY + 5,
         SLayout::kPanelColour},
    };
    for (const Case& c : shown)
        EXPECT_TRUE(PixelIs(editor, c.x, c.y, c.colour))
            << c.what << " at " << c.x << "," << c.y << ": " << std::hex << ReadPixel(editor, c.x, c.y);
    // The text is drawn: some dark pixel in the field's left part.
    EXPECT_TRUE(WaitUntil([&] {
        for (int x = SLayout::kTextX + 2; x < SLayout::kTextX + 60; ++x)
            if ((ReadPixel(editor, x, SLayout::kTextY + SLayout::kTextHeight / 2) & 0xFF) < 0x60)
                return true;
        return false;
    })) << "the text box shows its text";

    // A skin that changes its size: the window and the host follow.
    ASSERT_TRUE(probes.setSize(effect->Record(), 400, 210));
    EXPECT_TRUE(WaitUntil([&] { return Geometry(editor)->width == 400 && Geometry(editor)->height == 210; }));
    const auto sizes = testHost.CallsOf(audioMasterSizeWindow);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().index, 400);
    EXPECT_EQ(sizes.back().value, 210);
    EXPECT_EQ(GetRect(effect)->right, 400);
    EXPECT_TRUE(PixelIs(editor, 399, 209, SLayout::kPanelColour)) << "the new area is painted";

    EXPECT_EQ(Close(effect), 1);
    EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); })) << "the child window goes";
    EXPECT_FALSE(Attributes(editor));
    EXPECT_FALSE(probes.isConnected()) << "the editor's connection is closed";
}

TEST_F(EditorTest, ADragOnTheControlReachesTheHostAsOneAutomationGestureOfParameterTwo)
{
    ASSERT_EQ(Open(effect, hostWindow), 1);
    const xcb_window_t editor = EditorWindow(hostWindow);
    ASSERT_NE(editor, 0u);
    const float before = effect->GetParameter(2);
    testHost.ClearCalls();

    const int x = SLayout::kAdapterX + SLayout::kControlX + SLayout::kControlSize / 2;
    const int y = SLayout::kAdapterY + SLayout::kControlY + SLayout::kControlSize / 2;
    const D::SPoint start = OnRoot(editor, x, y);
    MoveTo(start.x, start.y);
    Turn(0);
    Button(1, true);
    // Upwards by steps, and on beyond the control and the adapter.
    for (int step = 1; step <= 8; ++step)
    {
        MoveTo(start.x + step, start.y - 6 * step);
        Turn(0);
    }
    Button(1, false);
    const std::set<int32_t> edits = {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit};
    ASSERT_TRUE(WaitUntil([&] { return testHost.CountCalls(audioMasterEndEdit) > 0; }));

    const auto calls = CallsOf(edits);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), std::make_pair(int32_t(audioMasterBeginEdit), int32_t(2)));
    EXPECT_EQ(calls.back(), std::make_pair(int32_t(audioMasterEndEdit), int32_t(2)));
    for (size_t i = 1; i + 1 < calls.size(); ++i)
        EXPECT_EQ(calls[i], std::make_pair(int32_t(audioMasterAutomate), int32_t(2))) << "call " << i;
    EXPECT_EQ(testHost.CountCalls(audioMasterBeginEdit), 1u);
    EXPECT_EQ(testHost.CountCalls(audioMasterEndEdit), 1u);
    const auto automations = testHost.CallsOf(audioMasterAutomate);
    ASSERT_FALSE(automations.empty());
    EXPECT_GT(automations.back().opt, before) << "dragging up raises the value";
    EXPECT_FLOAT_EQ(effect->GetParameter(2), automations.back().opt);
    for (const TestHost::HostCall& call : testHost.Calls())
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << "from the host's user-interface thread";
}

TEST_F(EditorTest, ARightClickMapsAnOverrideRedirectMenuThatEscapeUnmapsAndReturnChooses)
{
    ASSERT_EQ(Open(effect, hostWindow), 1);
    const xcb_window_t editor = EditorWindow(hostWindow);
    ASSERT_NE(editor, 0u);
    const xcb_keycode_t escape = Keycode(0xFF1B);
    const xcb_keycode_t down = Keycode(0xFF54);
    const xcb_keycode_t enter = Keycode(0xFF0D);
    ASSERT_TRUE(escape && down && enter);
    const D::SPoint onPanel = OnRoot(editor, SLayout::kWidth - 40, SLayout::kHeight - 30);
    MoveTo(onPanel.x, onPanel.y);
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
    EXPECT_TRUE(WaitUntil([&] { return !IsViewable(shown); })) << "Escape took it away";
    EXPECT_EQ(probes.menuChoice(effect->Record()), -1);

    // Again, and the first item chosen from the keyboard resets the value.
    effect->SetParameter(2, 0.9f);
    {
        CPerson person(root, {down, enter});
        MoveTo(onPanel.x, onPanel.y);
        Click(3);
        ASSERT_TRUE(WaitUntil([&] { return person.done.load(); }));
        ASSERT_NE(person.menu.load(), 0u);
        EXPECT_TRUE(WaitUntil([&] { return !IsViewable(person.menu); }));
    }
    EXPECT_TRUE(WaitUntil([&] { return probes.menuChoice(effect->Record()) == 0; }));
    EXPECT_NE(effect->GetParameter(2), 0.9f) << "reset to the default";
    EXPECT_TRUE(IsViewable(editor)) << "the editor lives on";
}

TEST_F(EditorTest, AfterAClickOnTheTextBoxKeysReachIt)
{
    ASSERT_EQ(Open(effect, hostWindow), 1);
    const xcb_window_t editor = EditorWindow(hostWindow);
    ASSERT_NE(editor, 0u);
    EXPECT_EQ(Text(effect), "Brannel");
    const xcb_keycode_t end = Keycode(0xFF57);
    const xcb_keycode_t x = Keycode('x');
    const xcb_keycode_t two = Keycode('2');
    ASSERT_TRUE(end && x && two);

    // Typed before the click: nothing has the keyboard.
    Tap(x);
    for (int i = 0; i < 5; ++i)
        Turn(2);
    EXPECT_EQ(Text(effect), "Brannel");

    const D::SPoint box = OnRoot(editor, SLayout::kTextX + 20, SLayout::kTextY + SLayout::kTextHeight / 2);
    MoveTo(box.x, box.y);
    Click(1);
    // The editor's window takes the X input focus.
    ASSERT_TRUE(WaitUntil([&] {
        Owned<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(host, xcb_get_input_focus(host), nullptr));
        return focus && focus->focus == editor;
    }));
    Tap(end);
    Tap(x);
    Tap(two);
    EXPECT_TRUE(WaitUntil([&] { return Text(effect) == "Brannelx2"; })) << Text(effect);
}

TEST_F(EditorTest, OpenCloseAndOpenAgainOpenTwiceAndNoThreadOrConnectionStays)
{
    const int threadsBefore = TestHost::CountProcessThreads();
    ASSERT_GT(threadsBefore, 0);

    ASSERT_EQ(Open(effect, hostWindow), 1);
    const xcb_window_t first = EditorWindow(hostWindow);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Close(effect), 1);
    EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); }));
    EXPECT_FALSE(probes.isConnected());
    // The layer keeps its wake-up descriptors for the library's life; the
    // opens and closes from here on leave no other.
    const int filesAfterFirstClose = CountOpenFiles();

    // Open again: the editor is made anew in the new window.
    ASSERT_EQ(Open(effect, hostWindow), 1);
    const xcb_window_t second = EditorWindow(hostWindow);
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(PixelIs(second, SLayout::kAdapterX + SLayout::kControlX + 2, SLayout::kAdapterY + SLayout::kControlY + 2,
                        SLayout::kControlColour));

    // Open without a close: the first window goes (the server tells the host,
    // which now listens to its children), one remains. (The new window may
    // have the same id: the last window took the connection with it, and the
    // next connection numbers its windows alike.)
    const uint32_t mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                          XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(host, hostWindow, XCB_CW_EVENT_MASK, &mask);
    Sync();
    ASSERT_EQ(Open(effect, hostWindow), 1);
    EXPECT_TRUE(WaitUntil([&] { return HostSaw(XCB_DESTROY_NOTIFY, hostWindow); }))
        << "the window of the earlier open is gone";
    const xcb_window_t third = EditorWindow(hostWindow);
    ASSERT_NE(third, 0u);
    EXPECT_TRUE(PixelIs(third, SLayout::kTextX + SLayout::kTextWidth - 6, SLayout::kTextY + 11, 0xFFFFFF));

    EXPECT_EQ(Close(effect), 1);
    EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); }));
    EXPECT_FALSE(probes.isConnected());
    // Pango's own short threads (see the skin editor's test) end by themselves.
    EXPECT_TRUE(WaitUntil([&] { return TestHost::CountProcessThreads() <= threadsBefore; }))
        << "no thread of the editor stays: " << TestHost::CountProcessThreads() << " threads, " << threadsBefore
        << " before";
    EXPECT_EQ(CountOpenFiles(), filesAfterFirstClose) << "no descriptor is left behind";

    // A parent that does not exist: open fails and leaves no connection.
    const xcb_window_t missing = xcb_generate_id(host);
    EXPECT_EQ(Open(effect, missing), 0);
    EXPECT_FALSE(probes.isConnected());
    // A close without a window is harmless.
    EXPECT_EQ(Close(effect), 1);
}

TEST_F(EditorTest, TwoInstancesShowTheirEditorsAtOnceInOneProcess)
{
    TestHost::Effect* other = Load();
    ASSERT_NE(other, nullptr);
    const xcb_window_t otherHost = MakeHostWindow(root, 500, 30, 420, 300);
    ASSERT_EQ(Open(effect, hostWindow), 1);
    ASSERT_EQ(Open(other, otherHost), 1);
    const xcb_window_t one = EditorWindow(hostWindow);
    const xcb_window_t two = EditorWindow(otherHost);
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);

    // Each editor edits its own instance.
    effect->SetParameter(2, 0.2f);
    other->SetParameter(2, 0.2f);
    testHost.ClearCalls();
    const D::SPoint start = OnRoot(two, SLayout::kAdapterX + SLayout::kControlX + 10, SLayout::kAdapterY + SLayout::kControlY + 30);
    MoveTo(start.x, start.y);
    Turn(0);
    Button(1, true);
    MoveTo(start.x, start.y - 20);
    Turn(0);
    Button(1, false);
    ASSERT_TRUE(WaitUntil([&] { return testHost.CountCalls(audioMasterEndEdit) > 0; }));
    for (const TestHost::HostCall& call : testHost.CallsOf(audioMasterAutomate))
        EXPECT_EQ(call.effect, other->Record());
    EXPECT_FLOAT_EQ(effect->GetParameter(2), 0.2f);
    EXPECT_GT(other->GetParameter(2), 0.2f);

    // One closes; the other lives on the same connection.
    EXPECT_EQ(Close(effect), 1);
    EXPECT_TRUE(WaitUntil([&] { return Children(hostWindow).empty(); }));
    EXPECT_TRUE(probes.isConnected());
    EXPECT_TRUE(IsViewable(two));
    xcb_clear_area(host, 1, two, 0, 0, 0, 0);
    EXPECT_TRUE(PixelIs(two, 1, 1, SLayout::kPanelColour));
    EXPECT_EQ(Close(other), 1);
    EXPECT_TRUE(WaitUntil([&] { return Children(otherHost).empty(); }));
    EXPECT_FALSE(probes.isConnected());
}

TEST_F(EditorTest, AHostThatDestroysItsWindowBeforeTheCloseIsTolerated)
{
    ASSERT_EQ(Open(effect, hostWindow), 1);
    const xcb_window_t editor = EditorWindow(hostWindow);
    ASSERT_NE(editor, 0u);
    xcb_destroy_window(host, hostWindow);
    Sync();
    EXPECT_TRUE(WaitUntil([&] { return !Attributes(editor); }));
    for (int i = 0; i < 10; ++i)
        Turn(2);
    EXPECT_EQ(Close(effect), 1) << "the close succeeds";
    EXPECT_FALSE(probes.isConnected());

    // And the editor opens again in a new window.
    hostWindow = MakeHostWindow(root, 40, 30, 420, 300);
    ASSERT_EQ(Open(effect, hostWindow), 1);
    EXPECT_NE(EditorWindow(hostWindow), 0u);
}

// --screenshot: the tool shows the editor, writes a PNG of its window once
// the editor has drawn, and ends by itself.
TEST_F(EditorTest, TheTestHostWritesAScreenshotOfTheEditorsWindowAndEnds)
{
    char folder[] = "/tmp/zarvo-screenshot-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string png = std::string(folder) + "/editor.png";
    const char* asan = std::getenv("ASAN_OPTIONS");
    // As above: the tool's unloading of the plug-in is not what this test
    // looks at.
    const std::string command = "ASAN_OPTIONS=" + ZarvoTest::ShellQuoted((asan ? std::string(asan) + ":" : "") +
                                                                         "detect_leaks=0") +
                                " timeout 60 " + ZarvoTest::ShellQuoted(ZARVO_TESTHOST_TOOL) + " " +
                                ZarvoTest::ShellQuoted(ZARVO_EDITOR_PLUGIN) + " --screenshot " +
                                ZarvoTest::ShellQuoted(png);
    std::string output;
    ASSERT_EQ(ZarvoTest::RunCommand(command, output), 0) << output;
    EXPECT_NE(output.find("wrote the editor's window to " + png), std::string::npos) << output;

    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), SLayout::kWidth);
    EXPECT_EQ(cairo_image_surface_get_height(image), SLayout::kHeight);
    const int x = SLayout::kAdapterX + SLayout::kControlX + 5;
    const int y = SLayout::kAdapterY + SLayout::kControlY + 5;
    const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * 4, 4);
    EXPECT_EQ(pixel & 0xFFFFFFu, SLayout::kControlColour) << "the picture shows the drawn control";
    cairo_surface_destroy(image);
    std::remove(png.c_str());
    rmdir(folder);
    // No window of the tool is left.
    for (xcb_window_t window : TopLevels())
        EXPECT_NE(Property(window, "_NET_WM_NAME").Text().rfind("zarvo-testhost: ", 0), 0u);
}

TEST_F(EditorTest, TheTestHostShowsTheEditorInAWindowOfItsOwnUntilItIsClosed)
{
    const char* const arguments[] = {ZARVO_TESTHOST_TOOL, ZARVO_EDITOR_PLUGIN, "--editor", nullptr};
    // The tool unloads the plug-in before it ends, which leaves the layers'
    // registries to a sanitizer's leak check (see SProbes); it has no say in
    // what this test looks at.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0)
            variables.emplace_back(*entry);
    const char* asan = std::getenv("ASAN_OPTIONS");
    variables.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t tool = 0;
    ASSERT_EQ(posix_spawn(&tool, ZARVO_TESTHOST_TOOL, nullptr, nullptr, const_cast<char* const*>(arguments),
                          environment.data()),
              0);
    int status = -1;
    const auto finished = [&] { return status != -1 || waitpid(tool, &status, WNOHANG) == tool; };

    // Its top-level, by its title, holding the editor's window of the same size.
    xcb_window_t top = 0;
    xcb_window_t editor = 0;
    EXPECT_TRUE(WaitUntil([&] {
        for (xcb_window_t window : TopLevels())
            if (Property(window, "_NET_WM_NAME").Text().rfind("zarvo-testhost: ", 0) == 0 && IsViewable(window))
            {
                top = window;
                editor = EditorWindow(window);
            }
        return editor != 0 || finished();
    }));
    ASSERT_NE(editor, 0u) << "the tool shows the editor";
    EXPECT_EQ(Geometry(top)->width, SLayout::kWidth);
    EXPECT_EQ(Geometry(top)->height, SLayout::kHeight);
    EXPECT_EQ(Property(top, "WM_PROTOCOLS").Words(), std::vector<uint32_t>{Atom("WM_DELETE_WINDOW")});
    EXPECT_TRUE(PixelIs(editor, SLayout::kAdapterX + SLayout::kControlX + 5, SLayout::kAdapterY + SLayout::kControlY + 5,
                        SLayout::kControlColour))
        << "the tool idles the editor, which paints";

    // The window manager's close ends the tool, which closes the editor first.
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = top;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    char buffer[32] = {};
    std::memcpy(buffer, &message, sizeof message);
    xcb_send_event(host, 0, top, XCB_EVENT_MASK_NO_EVENT, buffer);
    xcb_flush(host);
    EXPECT_TRUE(WaitUntil(finished)) << "the tool ends";
    if (status == -1)
    {
        kill(tool, SIGKILL);
        waitpid(tool, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(Attributes(top)) << "its window is gone";
}

} // namespace
} // namespace X11Test
