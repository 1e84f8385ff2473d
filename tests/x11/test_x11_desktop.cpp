// The editor on a desktop: what a window manager sees of the layer's windows
// (run bare and, as the "_wm" entry, under openbox). Tooltips are pop-ups
// that the manager leaves alone and that take no focus; dialogs are placed
// where the program puts them, take the focus and give it back; the editor
// follows its host's window when the host moves it or moves it elsewhere.

#include "X11Fixture.h"

#include "Platform/Display/FileDialog.h"
#include "Platform/Display/Tooltips.h"

#include <fstream>
#include <sys/stat.h>

namespace X11Test
{
namespace
{

class CTextOwner : public D::ITooltipOwner
{
public:
    bool GetTooltipText(D::CView&, int, D::SPoint, void*, std::string& text) override
    {
        text = "Gain\n+3.0 dB";
        return true;
    }
};

class DesktopTest : public X11Fixture
{
protected:
    xcb_window_t Focus()
    {
        Owned<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(host, xcb_get_input_focus(host), nullptr));
        return reply ? reply->focus : XCB_NONE;
    }

    // Gives the host's window the focus, as a user's click on it would.
    void FocusHost()
    {
        xcb_set_input_focus(host, XCB_INPUT_FOCUS_POINTER_ROOT, hostWindow, XCB_CURRENT_TIME);
        Sync();
        ASSERT_TRUE(WaitUntil([&] { return Focus() == hostWindow; }));
    }

    xcb_window_t Parent(xcb_window_t window)
    {
        Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(host, xcb_query_tree(host, window), nullptr));
        return tree ? tree->parent : XCB_NONE;
    }
};

TEST_F(DesktopTest, TooltipIsAnUnmanagedPopUpNextToThePointerThatTakesNoFocus)
{
    D::CWindow* editor = Embed(300, 200);
    D::CView* view = Fill(editor, &Make("editor", 0xFF406080));
    ASSERT_TRUE(PixelIs(D::X11::GetWindowId(editor), 5, 5, 0x406080));
    CTextOwner owner;
    ASSERT_GT(D::AddTooltipRect(view, view->GetBounds(), &owner, nullptr), 0);
    FocusHost();
    const D::SPoint origin = RootPosition(D::X11::GetWindowId(editor));

    MoveTo(origin.x + 50, origin.y + 40);
    ASSERT_TRUE(WaitUntil([&] { return D::GetTooltipWindow() != nullptr; }));
    const xcb_window_t tip = D::X11::GetWindowId(D::GetTooltipWindow());
    ASSERT_NE(tip, 0u);
    ASSERT_TRUE(WaitUntil([&] { return IsViewable(tip); }));
    // Left alone by a window manager: no frame (a child of the root), not
    // asked to take the keyboard, and the focus stays with the host.
    EXPECT_TRUE(Attributes(tip)->override_redirect);
    EXPECT_EQ(Parent(tip), root);
    const std::vector<uint32_t> hints = Property(tip, XCB_ATOM_WM_HINTS).Words();
    EXPECT_TRUE(hints.size() < 2 || !(hints[0] & 1) || hints[1] == 0) << "no input hint";
    EXPECT_TRUE(Property(tip, XCB_ATOM_WM_TRANSIENT_FOR).bytes.empty());
    for (int i = 0; i < 20; ++i)
        Pump(5);
    EXPECT_EQ(Focus(), hostWindow) << (Managed() ? "under the window manager" : "bare");
    // Placed by us, below the pointer.
    const D::SPoint at = RootPosition(tip);
    EXPECT_EQ(at.x, origin.x + 50);
    EXPECT_EQ(at.y, origin.y + 40 + 20);

    // Near the screen's bottom right corner it is kept on the screen. The
    // editor moves there with its host.
    D::HideTooltip();
    const uint32_t corner[] = {screen->width_in_pixels - 300u, screen->height_in_pixels - 200u};
    xcb_configure_window(host, hostWindow, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    Sync();
    D::SPoint moved;
    ASSERT_TRUE(WaitUntil([&] {
        moved = RootPosition(D::X11::GetWindowId(editor));
        return moved.x + 300 > screen->width_in_pixels - 20 && moved.y + 200 > screen->height_in_pixels - 20;
    }));
    MoveTo(moved.x + 295, moved.y + 195);
    ASSERT_TRUE(WaitUntil([&] { return D::GetTooltipWindow() != nullptr; }));
    const xcb_window_t tip2 = D::X11::GetWindowId(D::GetTooltipWindow());
    ASSERT_TRUE(WaitUntil([&] { return IsViewable(tip2); }));
    const D::SPoint at2 = RootPosition(tip2);
    auto geometry = Geometry(tip2);
    ASSERT_TRUE(geometry);
    EXPECT_GE(at2.x, 0);
    EXPECT_LE(at2.x + geometry->width, screen->width_in_pixels);
    EXPECT_LE(at2.y + geometry->height, screen->height_in_pixels);
    EXPECT_LT(at2.y + geometry->height, moved.y + 195) << "above the pointer";
    EXPECT_EQ(Focus(), hostWindow);
    D::RemoveAllTooltips(view);
}

TEST_F(DesktopTest, ADialogTakesTheFocusWhenItOpensTakesKeysAndGivesTheFocusBack)
{
    D::CWindow* editor = Embed(300, 200);
    Fill(editor, &Make("editor", 0xFF406080));
    ASSERT_TRUE(PixelIs(D::X11::GetWindowId(editor), 5, 5, 0x406080));
    FocusHost();

    // A dialog as the settings dialog is made: no minimise or maximise, and
    // one view that takes keys; the rest of the window is its background.
    D::CWindow* dialog = D::CWindow::Create(D::SRect{300, 200, 240, 160},
                                            D::kWindowTitled | D::kWindowClosable |
                                                D::kWindowMiniaturizeButtonHidden | D::kWindowZoomButtonHidden);
    auto& field = Make("field", 0xFFFFFFFF);
    field.acceptsFocus = true;
    D::CView* view = D::CView::Create(D::SRect{20, 20, 100, 30}, &field);
    dialog->GetContentView()->AddSubview(view);
    view->Release();
    ASSERT_TRUE(dialog->MakeFirstResponder(view));
    dialog->OrderFront();
    dialog->MakeKeyWindow();
    const xcb_window_t id = D::X11::GetWindowId(dialog);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(WaitUntil([&] { return Focus() == id; })) << (Managed() ? "managed" : "bare");

    EXPECT_EQ(Property(id, "_NET_WM_WINDOW_TYPE").Words(), std::vector<uint32_t>{Atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    EXPECT_EQ(Property(id, XCB_ATOM_WM_TRANSIENT_FOR).Words(), std::vector<uint32_t>{hostWindow});
    const std::vector<uint32_t> motif = Property(id, "_MOTIF_WM_HINTS").Words();
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[1] & (8u | 16u), 0u) << "no minimise or maximise";
    EXPECT_NE(motif[1] & 32u, 0u) << "close";
    // Placed where the program put it: the manager's frame starts there.
    const D::SPoint at = RootPosition(id);
    EXPECT_GE(at.x, 300);
    EXPECT_LE(at.x, 300 + 12);
    EXPECT_GE(at.y, 200);
    EXPECT_LE(at.y, 200 + 40);
    // The whole window is painted: outside the view, the background.
    EXPECT_TRUE(PixelIs(id, 5, 5, D::kTitledWindowBackground & 0xFFFFFF));
    EXPECT_TRUE(PixelIs(id, 200, 140, D::kTitledWindowBackground & 0xFFFFFF));
    EXPECT_TRUE(PixelIs(id, 30, 30, 0xFFFFFF));

    // Typed without a click.
    const xcb_keycode_t a = Keycode('a');
    ASSERT_NE(a, 0u);
    Tap(a);
    EXPECT_TRUE(WaitUntil([&] {
        for (const D::EventRecord& event : field.events)
            if (event.type == D::kEventKeyDown && event.characters == u"a")
                return true;
        return false;
    }));

    // Closed: the focus goes back where it was.
    dialog->Close();
    EXPECT_TRUE(WaitUntil([&] { return Focus() == hostWindow; })) << std::hex << Focus();
    EXPECT_TRUE(WaitUntil([&] { return editor->IsKeyWindow(); }));
}

TEST_F(DesktopTest, MakeKeyWindowMovesTheFocusBetweenTheEditorAndADialog)
{
    D::CWindow* editor = Embed(300, 200);
    auto& editorView = Make("editor", 0xFF406080);
    editorView.acceptsFocus = true;
    D::CView* inEditor = Fill(editor, &editorView);
    ASSERT_TRUE(editor->MakeFirstResponder(inEditor));
    const xcb_window_t editorId = D::X11::GetWindowId(editor);
    ASSERT_TRUE(PixelIs(editorId, 5, 5, 0x406080));
    FocusHost();

    D::CWindow* dialog = D::CWindow::Create(D::SRect{300, 200, 200, 120}, D::kWindowTitled | D::kWindowClosable);
    auto& dialogView = Make("dialog", 0xFFFFFFFF);
    dialogView.acceptsFocus = true;
    D::CView* inDialog = Fill(dialog, &dialogView);
    ASSERT_TRUE(dialog->MakeFirstResponder(inDialog));
    dialog->OrderFront();
    const xcb_window_t dialogId = D::X11::GetWindowId(dialog);
    ASSERT_TRUE(WaitUntil([&] { return IsViewable(dialogId); }));
    ASSERT_TRUE(PixelIs(dialogId, 5, 5, 0xFFFFFF));

    const xcb_keycode_t b = Keycode('b');
    ASSERT_NE(b, 0u);
    const auto typed = [&](CRecordingDelegate& recorder) {
        return WaitUntil([&] {
            for (const D::EventRecord& event : recorder.events)
                if (event.type == D::kEventKeyDown && event.characters == u"b")
                    return true;
            return false;
        });
    };
    dialog->MakeKeyWindow();
    EXPECT_TRUE(WaitUntil([&] { return Focus() == dialogId; }));
    Tap(b);
    EXPECT_TRUE(typed(dialogView));
    editor->MakeKeyWindow();
    EXPECT_TRUE(WaitUntil([&] { return Focus() == editorId; })) << std::hex << Focus();
    Tap(b);
    EXPECT_TRUE(typed(editorView));
    dialog->Close();
}

TEST_F(DesktopTest, TheEditorFollowsItsHostsMovesWithoutThePointer)
{
    // The editor sits in a child window of the host's top-level.
    const xcb_window_t container = MakeHostWindow(hostWindow, 10, 10, 320, 220);
    D::CWindow* editor = Embed(300, 200, container);
    const xcb_window_t id = D::X11::GetWindowId(editor);
    ASSERT_NE(id, 0u);
    const auto agrees = [&] {
        const D::SPoint at = RootPosition(id);
        return editor->GetFrame().x == at.x && editor->GetFrame().y == at.y;
    };
    ASSERT_TRUE(WaitUntil(agrees));
    const D::SPoint before = RootPosition(id);
    // The host moves its top-level, then the child inside it.
    const uint32_t place[] = {200, 150};
    xcb_configure_window(host, hostWindow, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    Sync();
    ASSERT_TRUE(WaitUntil([&] { return RootPosition(id).x != before.x || RootPosition(id).y != before.y; }));
    EXPECT_TRUE(WaitUntil(agrees)) << "layer " << editor->GetFrame().x << "," << editor->GetFrame().y << " X "
                                   << RootPosition(id).x << "," << RootPosition(id).y;
    const D::SPoint moved = RootPosition(id);
    const uint32_t inner[] = {30, 25};
    xcb_configure_window(host, container, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, inner);
    Sync();
    ASSERT_TRUE(WaitUntil([&] { return RootPosition(id).x == moved.x + 20; }));
    EXPECT_TRUE(WaitUntil(agrees));
    // Conversions use the new origin.
    const D::SPoint screenPoint = editor->ConvertToScreen(D::SPoint{5, 6});
    EXPECT_EQ(screenPoint.x, RootPosition(id).x + 5);
    EXPECT_EQ(screenPoint.y, RootPosition(id).y + 6);
}

TEST_F(DesktopTest, AfterTheHostReparentsItsWindowTheNewTopLevelIsFollowed)
{
    const xcb_window_t container = MakeHostWindow(hostWindow, 10, 10, 320, 220);
    D::CWindow* editor = Embed(300, 200, container);
    Fill(editor, &Make("editor", 0xFF406080));
    const xcb_window_t id = D::X11::GetWindowId(editor);
    ASSERT_NE(id, 0u);
    const xcb_atom_t opacity = Atom("_NET_WM_WINDOW_OPACITY");
    editor->SetAlpha(0.5);
    ASSERT_TRUE(WaitUntil([&] { return !Property(hostWindow, opacity).bytes.empty(); }));

    // The host moves the container into another top-level of its own.
    const xcb_window_t other = MakeHostWindow(root, 500, 300, 400, 300);
    xcb_reparent_window(host, container, other, 40, 50);
    Sync();
    ASSERT_TRUE(WaitUntil([&] { return Children(other) == std::vector<xcb_window_t>{container}; }));
    const auto agrees = [&] {
        const D::SPoint at = RootPosition(id);
        return editor->GetFrame().x == at.x && editor->GetFrame().y == at.y;
    };
    EXPECT_TRUE(WaitUntil(agrees));
    // The opacity goes with the editor: the old top-level gets its own back.
    EXPECT_TRUE(WaitUntil([&] {
        return Property(hostWindow, opacity).bytes.empty() &&
               Property(other, opacity).Words() == std::vector<uint32_t>{0x80000000u};
    }));
    // Focus on the new top-level makes the editor key; on the old one not.
    xcb_set_input_focus(host, XCB_INPUT_FOCUS_POINTER_ROOT, hostWindow, XCB_CURRENT_TIME);
    Sync();
    EXPECT_TRUE(WaitUntil([&] { return !editor->IsKeyWindow(); }));
    xcb_set_input_focus(host, XCB_INPUT_FOCUS_POINTER_ROOT, other, XCB_CURRENT_TIME);
    Sync();
    EXPECT_TRUE(WaitUntil([&] { return editor->IsKeyWindow(); }));
    editor->Close();
    EXPECT_TRUE(WaitUntil([&] { return Property(other, opacity).bytes.empty(); }));
    xcb_destroy_window(host, other);
    Sync();
}

TEST_F(DesktopTest, AFileDialogProgramIsAttachedToTheHostsTopLevel)
{
    // The editor in a child of the host's top-level, as hosts embed it.
    const xcb_window_t container = MakeHostWindow(hostWindow, 10, 10, 320, 220);
    D::CWindow* editor = Embed(300, 200, container);
    ASSERT_NE(D::X11::GetWindowId(editor), 0u);
    editor->MakeKeyWindow();
    // A stand-in for zenity that writes its arguments and cancels.
    char folderName[] = "/tmp/zarvo-attach-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string folder = folderName;
    std::ofstream(folder + "/zenity") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder << "/args'\nexit 1\n";
    chmod((folder + "/zenity").c_str(), 0755);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", folder.c_str(), 1);
    std::string path;
    D::FileDialogRequest request;
    request.title = "Load Preset";
    EXPECT_FALSE(D::RunFileDialog(request, path));
    setenv("PATH", savedPath.c_str(), 1);
    std::vector<std::string> arguments;
    std::ifstream in(folder + "/args");
    for (std::string line; std::getline(in, line);)
        arguments.push_back(line);
    unlink((folder + "/args").c_str());
    unlink((folder + "/zenity").c_str());
    rmdir(folder.c_str());
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--attach=" + std::to_string(hostWindow)),
              arguments.end());
}

} // namespace
} // namespace X11Test
