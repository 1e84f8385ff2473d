// The layer's own save dialog on an X server (bare and, as the "_wm" entry,
// under openbox), with no dialog program on PATH: a person selects the
// start name with Control+A and types another over it, is asked whether the
// existing preset that the name stands for is replaced, says no, and then
// pastes a path with Control+V and saves to it.
//
// The dialog runs modally inside the test's call; the person's steps run
// from a modal timer, each once what it waits for shows (the window with the
// X focus included), so that keys go where a person's would.

#include "X11Fixture.h"

#include "Platform/Display/Controls/Clipboard.h"
#include "Platform/Display/Controls/MessageBoxWindow.h"
#include "Platform/Display/Controls/TextField.h"
#include "Platform/Display/FileDialog.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace X11Test
{
namespace
{

namespace C = Platform::Display::Controls;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileDialogX11Test : public X11Fixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (HasFatalFailure())
            return;
        char pattern[] = "/tmp/x11-fdl-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const char* path = getenv("PATH");
        savedPath = path ? path : "";
        // No zenity, no kdialog: the layer's own dialog.
        setenv("PATH", folder.c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        for (const char* name : {"mine.preset", "Bass v1.2.preset"})
            unlink((folder + "/" + name).c_str());
        rmdir(folder.c_str());
        X11Fixture::TearDown();
    }

    // The window that has the X input focus (or the client window inside
    // the window manager's frame that has it).
    bool HasFocus(const D::CWindow* window)
    {
        Owned<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(host, xcb_get_input_focus(host), nullptr));
        return window && focus && focus->focus == D::X11::GetWindowId(window);
    }

    void Chord(uint32_t modifier, uint32_t keysym)
    {
        const xcb_keycode_t held = Keycode(modifier);
        Key(held, true);
        Tap(Keycode(keysym));
        Key(held, false);
    }

    void Type(const std::string& letters)
    {
        for (char c : letters)
            Tap(Keycode(static_cast<uint32_t>(c)));
    }

    std::string folder;
    std::string savedPath;
};

// One step of the person: done once `ready` holds.
struct SStep
{
    std::function<bool()> ready;
    std::function<void()> act;
};

TEST_F(FileDialogX11Test, SelectAllAndTypeReplacesTheNameTheQuestionKeepsThePresetAndAPastedPathIsChosen)
{
    const std::string existing = folder + "/mine.preset";
    const std::string kept = "<Preset>kept</Preset>\n";
    std::ofstream(existing, std::ios::binary) << kept;
    D::CWindow* editor = Embed(200, 100);
    ASSERT_TRUE(WaitUntil([&] { return IsViewable(D::X11::GetWindowId(editor)); }));
    // Copied before (on the display's clipboard, which the layer serves).
    const std::string pasted = folder + "/Bass v1.2";
    C::SetClipboardText(pasted.c_str());
    D::FileDialogRequest request;
    request.kind = D::kFileDialogSave;
    request.title = "Save Preset As";
    request.types.push_back(D::FileDialogType{"Presets Files (*.preset)", "preset"});
    request.defaultExtension = "preset";
    request.folder = folder + "/";
    request.fileName = "Init.preset";
    request.owner = editor;

    D::CWindow* dialog = nullptr;
    const auto field = [&] { return dialog ? dialog->GetContentView()->GetSubviews()[0] : nullptr; };
    const auto fieldText = [&] {
        const char* text = dialog && dialog->IsAlive() ? C::GetTextFieldString(field()) : nullptr;
        return std::string(text ? text : "(none)");
    };
    const auto question = [] {
        C::CMessageBoxWindow* box = C::CMessageBoxWindow::GetOpen();
        return box ? box->GetWindow() : nullptr;
    };
    std::string typed;
    std::string keptAfterNo;
    std::string afterNo;
    const std::vector<SStep> steps = {
        // The dialog shows with the start name selected: Control+A, then a name.
        {[&] {
             dialog = D::CWindow::GetModalWindow();
             return dialog && dialog != editor && D::CWindow::GetKeyWindow() == dialog && HasFocus(dialog) &&
                    fieldText() == "Init.preset";
         },
         [&] {
             Chord(XKB_KEY_Control_L, XKB_KEY_a);
             Type("mine");
         }},
        {[&] { return fieldText() == "mine"; },
         [&] {
             typed = fieldText();
             Tap(Keycode(XKB_KEY_Return));
         }},
        // The question about mine.preset has the focus: Escape says no.
        {[&] { return question() && D::CWindow::GetKeyWindow() == question() && HasFocus(question()); },
         [&] { Tap(Keycode(XKB_KEY_Escape)); }},
        // Back in the dialog: select all and paste the path.
        {[&] { return !question() && D::CWindow::GetKeyWindow() == dialog && HasFocus(dialog); },
         [&] {
             keptAfterNo = ReadAll(existing);
             afterNo = fieldText();
             Chord(XKB_KEY_Control_L, XKB_KEY_a);
             Chord(XKB_KEY_Control_L, XKB_KEY_v);
         }},
        {[&] { return fieldText() == pasted; }, [&] { Tap(Keycode(XKB_KEY_Return)); }},
    };
    size_t next = 0;
    std::string lastSeen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    D::CRunLoop& loop = D::CRunLoop::Get();
    const auto person = loop.AddTimer(
        10,
        [&] {
            if (next < steps.size() && steps[next].ready())
                steps[next++].act();
            else if (std::chrono::steady_clock::now() > deadline)
            {
                lastSeen = fieldText();
                // Stuck: end the dialog (and any question) so that the test fails instead of hanging.
                if (D::CWindow* box = question())
                    box->Close();
                else if (dialog && dialog->IsAlive())
                    dialog->Close();
            }
        },
        D::kTimerModal);
    std::string path;
    const bool chosen = D::RunFileDialog(request, path);
    loop.RemoveTimer(person);

    EXPECT_EQ(next, steps.size()) << "steps done; the path box showed " << lastSeen;
    EXPECT_EQ(typed, "mine") << "select all and type replaces the text";
    EXPECT_EQ(afterNo, "mine");
    EXPECT_EQ(keptAfterNo, kept);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(path, pasted + ".preset");
    EXPECT_EQ(ReadAll(existing), kept);
}

} // namespace
} // namespace X11Test
