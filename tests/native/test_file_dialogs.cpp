// Open and save dialogs: the framework's dialog classes over the layer's
// file dialog, answered by the headless back end's queued answers, by
// stand-in dialog programs placed first on PATH, and by the layer's own
// dialog window when no program is found.
#include "DisplayFixture.h"

#include "../graphics/PngFixtures.h"

#include "Platform/Display/Controls/Clipboard.h"
#include "Platform/Display/Controls/MessageBoxWindow.h"
#include "Platform/Display/Controls/TextField.h"
#include "Platform/Display/FileDialog.h"
#include "Zarvo/GUI/Native/FileDialog.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace DisplayTest;
namespace Dialogs = Zarvo::GUI::Dialogs;
namespace C = Platform::Display::Controls;

namespace
{

struct RunResult
{
    bool chosen;
    std::string path;
    bool resultNull;
};

RunResult RunDialog(Dialogs::CFileDialog& dialog)
{
    char* result = reinterpret_cast<char*>(1); // must be set to null first
    const bool chosen = dialog.Run(nullptr, &result);
    RunResult run{chosen, result ? result : "", result == nullptr};
    delete[] result;
    return run;
}

class FileDialogTest : public DisplayFixture
{
protected:
    void TearDown() override
    {
        D::Headless::ClearRecords();
        DisplayFixture::TearDown();
    }

    static D::FileDialogRequest LastRequest()
    {
        const auto requests = D::Headless::GetFileDialogRequests();
        return requests.empty() ? D::FileDialogRequest{} : requests.back();
    }
};

TEST_F(FileDialogTest, TheBackEndRecordsTheRequestAndAnswersWithTheQueuedPath)
{
    D::Headless::QueueFileDialogAnswer("/home/user/Presets/Warm Pad.preset");
    Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle("Load \"Preset\" $(id)");
    dialog.AddFileType("Presets Files (*.preset)", "preset");
    dialog.AddFileType(nullptr, nullptr); // no extension: nothing added
    dialog.SetDefaultPath("/home/user//Presets/Init.preset");
    const RunResult run = RunDialog(dialog);
    EXPECT_TRUE(run.chosen);
    EXPECT_EQ(run.path, "/home/user/Presets/Warm Pad.preset");

    const D::FileDialogRequest request = LastRequest();
    EXPECT_EQ(request.kind, D::kFileDialogOpen);
    EXPECT_EQ(request.title, "Load \"Preset\" $(id)");
    ASSERT_EQ(request.types.size(), 1u);
    EXPECT_EQ(request.types[0].description, "Presets Files (*.preset)");
    EXPECT_EQ(request.types[0].extension, "preset");
    EXPECT_EQ(request.folder, "/home/user/Presets/");
    EXPECT_EQ(request.fileName, "Init.preset");

    // A save dialog without types, start path or title: no filter, nowhere in particular.
    D::Headless::QueueFileDialogAnswer("/tmp/out.preset");
    Dialogs::CFileSaveDialog save;
    EXPECT_TRUE(RunDialog(save).chosen);
    const D::FileDialogRequest saveRequest = LastRequest();
    EXPECT_EQ(saveRequest.kind, D::kFileDialogSave);
    EXPECT_TRUE(saveRequest.confirmOverwrite);
    EXPECT_TRUE(saveRequest.types.empty());
    EXPECT_EQ(saveRequest.title, "");
    EXPECT_EQ(saveRequest.folder, "");
    EXPECT_EQ(saveRequest.fileName, "");
    EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 2u);
}

TEST_F(FileDialogTest, TheStartPathIsSplitIntoFolderAndFileName)
{
    struct Case
    {
        const char* startPath;
        const char* folder;
        const char* fileName;
    };
    const Case cases[] = {
        {"/a/b/skin.xml", "/a/b/", "skin.xml"},
        {"skin.xml", "", "skin.xml"},
        {"/a/b/", "/a/b/", ""},
        {"a\\b//c.xml", "a/b/", "c.xml"},
        {"/a.b/c", "/a.b/", "c"},
        {"", "", ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
    {
        D::Headless::QueueFileDialogAnswer(nullptr);
        Dialogs::CFileOpenDialog dialog;
        dialog.SetDefaultPath("/somewhere/else.xml");
        dialog.SetDefaultPath(c.startPath);
        RunDialog(dialog);
        const D::FileDialogRequest request = LastRequest();
        EXPECT_EQ(request.folder, c.folder) << (c.startPath ? c.startPath : "(null)");
        EXPECT_EQ(request.fileName, c.fileName) << (c.startPath ? c.startPath : "(null)");
    }
}

TEST_F(FileDialogTest, ASavedNameGetsTheDefaultExtensionUnlessItEndsInIt)
{
    struct Case
    {
        const char* defaultExtension;
        const char* chosen;
        const char* expected;
    };
    // Only the end of the file name counts: a dot inside the name or in a
    // folder's name does not stand for the extension.
    const Case cases[] = {
        {"preset", "/a/b/preset", "/a/b/preset.preset"},
        {"preset", "/a.b/preset", "/a.b/preset.preset"},
        {"preset", "/a.b/c.d/My Sound", "/a.b/c.d/My Sound.preset"},
        {"preset", "/a/Bass v1.2", "/a/Bass v1.2.preset"},
        {"preset", "/a/x.txt", "/a/x.txt.preset"},
        {"preset", "/a/x.preset", "/a/x.preset"},
        {"preset", "/a/MINE.PRESET", "/a/MINE.PRESET"},
        {"preset", "/a/x.preset.bak", "/a/x.preset.bak.preset"},
        {"preset", "/a/xpreset", "/a/xpreset.preset"},
        {"preset", "/a/.hidden", "/a/.hidden.preset"},
        {"preset", "/a/.preset", "/a/.preset.preset"},
        {"preset", "relative", "relative.preset"},
        {"preset", "/a/b/", "/a/b/"},
        {"", "/a/b/preset", "/a/b/preset"},
        {nullptr, "/a/b/preset", "/a/b/preset"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(D::AddDefaultExtension(c.chosen, c.defaultExtension ? c.defaultExtension : ""), c.expected)
            << c.chosen;
        for (bool save : {true, false})
        {
            D::Headless::QueueFileDialogAnswer(c.chosen);
            std::unique_ptr<Dialogs::CFileDialog> dialog;
            if (save)
                dialog = std::make_unique<Dialogs::CFileSaveDialog>();
            else
                dialog = std::make_unique<Dialogs::CFileOpenDialog>();
            dialog->SetDefaultExtension(c.defaultExtension);
            const RunResult run = RunDialog(*dialog);
            EXPECT_TRUE(run.chosen);
            // An open dialog chooses a file that is there, as it is named.
            EXPECT_EQ(run.path, save ? c.expected : c.chosen) << c.chosen << (save ? " (save)" : " (open)");
            EXPECT_EQ(LastRequest().defaultExtension,
                      save && c.defaultExtension ? c.defaultExtension : "")
                << c.chosen;
        }
    }
}

// A name answered without the extension whose file with it exists: nobody
// asked about that file yet, so the layer asks; a No brings the dialog back
// at that name. The headless back end records the question and answers no.
TEST_F(FileDialogTest, AnExistingFileThatTheExtensionNamesIsAskedAboutBeforeItIsReplaced)
{
    char pattern[] = "/tmp/fdl-replace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string existing = folder + "/mine.preset";
    std::ofstream(existing) << "kept";
    D::CWindow* owner = D::CWindow::Create(D::SRect{0, 0, 40, 40});

    D::FileDialogRequest request;
    request.kind = D::kFileDialogSave;
    request.defaultExtension = "preset";
    request.owner = owner;
    std::string path;
    D::Headless::QueueFileDialogAnswer((folder + "/mine").c_str());
    D::Headless::QueueFileDialogAnswer(nullptr);
    EXPECT_FALSE(D::RunFileDialog(request, path));
    EXPECT_EQ(path, "");
    auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "\"mine.preset\" already exists. Do you want to replace it?");
    EXPECT_EQ(boxes[0].text, "The file is in \"" + folder + "/\". Replacing it overwrites what it holds.");
    EXPECT_EQ(boxes[0].style, D::kMessageBoxWarning);
    EXPECT_EQ(boxes[0].owner, owner);
    auto requests = D::Headless::GetFileDialogRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].folder, folder + "/");
    EXPECT_EQ(requests[1].fileName, "mine.preset");

    // A name with the extension was asked about by the dialog that answered;
    // a file that is not there needs no question; without the question
    // (confirmOverwrite off) nothing is asked.
    D::Headless::ClearRecords();
    D::Headless::QueueFileDialogAnswer(existing.c_str());
    EXPECT_TRUE(D::RunFileDialog(request, path));
    EXPECT_EQ(path, existing);
    D::Headless::QueueFileDialogAnswer((folder + "/new").c_str());
    EXPECT_TRUE(D::AnswerFileDialogFromBackend(request, path));
    EXPECT_EQ(path, folder + "/new.preset");
    request.confirmOverwrite = false;
    D::Headless::QueueFileDialogAnswer((folder + "/mine").c_str());
    EXPECT_TRUE(D::RunFileDialog(request, path));
    EXPECT_EQ(path, existing);
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty());
    request.confirmOverwrite = true;

    // Answered in the layer's question box: Escape says no, Return replaces.
    D::Headless::ClearRecords();
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    std::vector<std::string> shown;
    int returns = 0;
    const auto person = D::CRunLoop::Get().AddTimer(
        0,
        [&] {
            C::CMessageBoxWindow* box = C::CMessageBoxWindow::GetOpen();
            if (!box || !box->GetWindow() || D::Headless::GetPendingEventCount() > 0)
                return;
            shown.push_back(box->GetHeadlineLines().empty() ? "" : box->GetHeadlineLines()[0]);
            EXPECT_TRUE(box->IsQuestion());
            EXPECT_EQ(D::CWindow::GetKeyWindow(), box->GetWindow());
            const char16_t key = returns++ == 0 ? u'\x1b' : u'\r';
            D::Headless::InjectKey(box->GetWindow(), D::kEventKeyDown, std::u16string(1, key), std::u16string(1, key));
        },
        D::kTimerModal);
    D::Headless::QueueFileDialogAnswer((folder + "/mine").c_str());
    D::Headless::QueueFileDialogAnswer((folder + "/mine").c_str());
    EXPECT_TRUE(D::RunFileDialog(request, path));
    D::CRunLoop::Get().RemoveTimer(person);
    EXPECT_EQ(path, existing);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 2u);

    owner->Close();
    unlink(existing.c_str());
    rmdir(folder.c_str());
}

TEST_F(FileDialogTest, CancelGivesFalseAndANullResult)
{
    Dialogs::CFileSaveDialog dialog;
    dialog.SetDefaultExtension("preset");
    D::Headless::QueueFileDialogAnswer(nullptr);
    const RunResult run = RunDialog(dialog);
    EXPECT_FALSE(run.chosen);
    EXPECT_TRUE(run.resultNull);

    // Running again repeats the same request; a chosen answer after a cancel is not spoiled by it.
    dialog.SetTitle("Save Preset As");
    D::Headless::QueueFileDialogAnswer("/p/x");
    EXPECT_EQ(RunDialog(dialog).path, "/p/x.preset");
    EXPECT_EQ(LastRequest().title, "Save Preset As");

    // No result pointer: nothing runs.
    D::Headless::ClearRecords();
    EXPECT_FALSE(dialog.Run(nullptr, nullptr));
    EXPECT_TRUE(D::Headless::GetFileDialogRequests().empty());
}

// The dialog programs: stand-in scripts in a folder placed first on PATH
// (or alone on it), recording their arguments.
class DialogProgramTest : public FileDialogTest
{
protected:
    void SetUp() override
    {
        FileDialogTest::SetUp();
        char pattern[] = "/tmp/fdl-programs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const char* path = getenv("PATH");
        savedPath = path ? path : "";
        // The scripts run with PATH reduced to their folder: they name what they use in full.
        for (const char* candidate : {"/bin/sleep", "/usr/bin/sleep"})
            if (access(candidate, X_OK) == 0 && sleepProgram.empty())
                sleepProgram = candidate;
        ASSERT_FALSE(sleepProgram.empty());
    }

    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        RemoveFolder(folder);
        FileDialogTest::TearDown();
    }

    static void RemoveFolder(const std::string& path)
    {
        for (const char* name : {"zenity", "kdialog", "zenity.args", "kdialog.args", "go", "chosen file"})
            unlink((path + "/" + name).c_str());
        rmdir(path.c_str());
    }

    // A stand-in that records its arguments, then runs the body.
    void Install(const std::string& program, const std::string& body)
    {
        const std::string script = folder + "/" + program;
        std::ofstream(script) << "#!/bin/sh\n"
                              << ": > '" << folder << "/" << program << ".args'\n"
                              << "for a in \"$@\"; do printf '%s\\n<end>\\n' \"$a\" >> '" << folder << "/"
                              << program << ".args'; done\n"
                              << body << "\n";
        chmod(script.c_str(), 0755);
    }

    // Only the stand-ins are found.
    void UseOnlyStandIns() { setenv("PATH", folder.c_str(), 1); }

    std::vector<std::string> Arguments(const std::string& program)
    {
        std::ifstream in(folder + "/" + program + ".args");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> arguments;
        std::string all = text.str();
        const std::string end = "\n<end>\n";
        for (size_t at; (at = all.find(end)) != std::string::npos; all.erase(0, at + end.size()))
            arguments.push_back(all.substr(0, at));
        return arguments;
    }

    // The own dialog, reached after a failed program, is cancelled as soon as it shows.
    static D::CRunLoop::TimerId EscapeShownWindows()
    {
        auto escape = [] {
            for (D::CWindow* window : D::CWindow::GetAll())
                if (window->IsVisible() && D::Headless::GetPendingEventCount() == 0)
                    D::Headless::InjectKey(window, D::kEventKeyDown, u"\x1b", u"\x1b");
        };
        return D::CRunLoop::Get().AddTimer(0, escape, D::kTimerModal);
    }

    std::string folder;
    std::string savedPath;
    std::string sleepProgram;
};

const char* const kTitle = "Save \"My\" 'Preset' $(touch /tmp/fdl-injected) `id`; *";

TEST_F(DialogProgramTest, ZenityGetsAnArgumentVectorWithTitleFiltersAndOverwriteQuestion)
{
    UseOnlyStandIns();
    Install("zenity", "printf '%s\\n' '/home/user/My Presets/Warm'\nexit 0");
    Dialogs::CFileSaveDialog save;
    save.SetTitle(kTitle);
    save.AddFileType("Presets Files (*.preset)", "preset");
    save.AddFileType("Images", "png");
    save.AddFileType("Images", "jpg");
    save.SetDefaultPath("/home/user/My Presets/Init.preset");
    save.SetDefaultExtension("preset");
    const RunResult run = RunDialog(save);
    EXPECT_TRUE(run.chosen);
    EXPECT_EQ(run.path, "/home/user/My Presets/Warm.preset");
    EXPECT_EQ(Arguments("zenity"), (std::vector<std::string>{
                                       "--file-selection",
                                       std::string("--title=") + kTitle,
                                       "--save",
                                       "--confirm-overwrite",
                                       "--filename=/home/user/My Presets/Init.preset",
                                       "--file-filter=Presets Files (*.preset) | *.preset",
                                       "--file-filter=Images | *.png *.jpg",
                                   }));
    EXPECT_NE(access("/tmp/fdl-injected", F_OK), 0);

    // An open dialog without title, start path or types: no such arguments.
    Dialogs::CFileOpenDialog open;
    EXPECT_TRUE(RunDialog(open).chosen);
    EXPECT_EQ(Arguments("zenity"), (std::vector<std::string>{"--file-selection"}));
    // The headless back end saw both requests but had no answer queued.
    EXPECT_EQ(D::Headless::GetFileDialogRequests().size(), 2u);
}

TEST_F(DialogProgramTest, ExitCodesOfTheProgramDecideTheAnswer)
{
    UseOnlyStandIns();
    struct Case
    {
        const char* body;
        bool chosen;
        const char* path;
    };
    const Case cases[] = {
        {"printf '/a/b c.xml\\n'; exit 0", true, "/a/b c.xml"},
        {"printf '/a/no-newline.xml'; exit 0", true, "/a/no-newline.xml"},
        {"printf '/a/b.xml\\n'; exit 1", false, ""},
        {"exit 1", false, ""},
        {"exit 0", false, ""},
        // An error exit or a crash of zenity, and no kdialog and no own dialog answer: cancel.
        {"exit 5", false, ""},
        {"kill -KILL $$", false, ""},
    };
    for (const Case& c : cases)
    {
        Install("zenity", c.body);
        Dialogs::CFileOpenDialog dialog;
        dialog.AddFileType("Skin Files (*.xml)", "xml");
        const auto escape = EscapeShownWindows();
        const RunResult run = RunDialog(dialog);
        D::CRunLoop::Get().RemoveTimer(escape);
        EXPECT_EQ(run.chosen, c.chosen) << c.body;
        EXPECT_EQ(run.path, c.path) << c.body;
        EXPECT_EQ(run.resultNull, !c.chosen) << c.body;
    }
}

TEST_F(DialogProgramTest, KDialogIsUsedWithoutZenityAndWhenZenityFails)
{
    UseOnlyStandIns();
    Install("kdialog", "printf '/home/user/skin.xml\\n'");
    Dialogs::CFileOpenDialog open;
    open.SetTitle(kTitle);
    open.AddFileType("Skin Files (*.xml)", "xml");
    open.AddFileType("Text", "txt");
    open.AddFileType("", "cfg");
    open.SetDefaultPath("/home/user/skins/Default.xml");
    RunResult run = RunDialog(open);
    EXPECT_TRUE(run.chosen);
    EXPECT_EQ(run.path, "/home/user/skin.xml");
    EXPECT_EQ(Arguments("kdialog"), (std::vector<std::string>{
                                        "--title",
                                        kTitle,
                                        "--getopenfilename",
                                        "/home/user/skins/Default.xml",
                                        "Skin Files (*.xml)\nText (*.txt)\n*.cfg",
                                    }));

    Dialogs::CFileSaveDialog save;
    EXPECT_TRUE(RunDialog(save).chosen);
    EXPECT_EQ(Arguments("kdialog"), (std::vector<std::string>{"--getsavefilename", ""}));

    // A zenity that cannot show its dialog hands over to kdialog; one that cancels does not.
    Install("zenity", "exit 255");
    Install("kdialog", "printf '/from/kdialog.xml\\n'");
    EXPECT_EQ(RunDialog(open).path, "/from/kdialog.xml");
    Install("zenity", "exit 1");
    Install("kdialog", "printf '/from/kdialog.xml\\n'");
    EXPECT_FALSE(RunDialog(open).chosen);
}

TEST_F(DialogProgramTest, TheRunLoopPumpsModallyWhileTheProgramRuns)
{
    UseOnlyStandIns();
    // The stand-in answers only once a posted command has run (or gives up after two seconds).
    Install("zenity", "i=0\n"
                      "while [ ! -e '" + folder + "/go' ] && [ $i -lt 200 ]; do " + sleepProgram +
                          " 0.01; i=$((i+1)); done\n"
                          "[ -e '" + folder + "/go' ] || exit 1\n"
                          "printf '/chosen\\n'");

    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 40, 40});
    CRecordingDelegate& paint = Make("paint", 0xFF00FF00);
    D::CView* view = AddView(window->GetContentView(), D::SRect{0, 0, 40, 40}, &paint);
    window->OrderFront();
    Pump();
    const int drawsBefore = paint.draws;
    bool modalTimerFired = false;
    bool ordinaryTimerFired = false;
    D::CRunLoop& loop = D::CRunLoop::Get();
    const auto modalTimer = loop.AddTimer(0, [&] { modalTimerFired = true; }, D::kTimerModal);
    const auto ordinaryTimer = loop.AddTimer(0, [&] { ordinaryTimerFired = true; });
    // A click on the window while the dialog runs is dropped.
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{5, 5});
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{5, 5});
    std::string goFile = folder + "/go";
    loop.Post([&] {
        view->SetNeedsDisplay();
        // The next pump has drawn the view: let the program answer.
        loop.Post([goFile] { std::ofstream(goFile) << "go"; });
    });

    Dialogs::CFileOpenDialog dialog;
    const RunResult run = RunDialog(dialog);
    EXPECT_TRUE(run.chosen);
    EXPECT_EQ(run.path, "/chosen");
    EXPECT_GT(paint.draws, drawsBefore);
    EXPECT_TRUE(modalTimerFired);
    EXPECT_FALSE(ordinaryTimerFired);
    EXPECT_TRUE(paint.events.empty());
    loop.RemoveTimer(modalTimer);
    loop.RemoveTimer(ordinaryTimer);

    // Afterwards input reaches the window again and no stray window is left.
    EXPECT_EQ(D::CWindow::GetModalWindow(), nullptr);
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{5, 5});
    Pump();
    EXPECT_EQ(paint.events.size(), 1u);
    EXPECT_EQ(D::CWindow::GetAll().size(), 1u);
}

TEST_F(DialogProgramTest, AModalWindowThatWasRunningStaysModal)
{
    UseOnlyStandIns();
    Install("zenity", "printf '/x\\n'");
    D::CWindow* modal = D::CWindow::Create(D::SRect{0, 0, 10, 10});
    D::CWindow::SetModalWindow(modal);
    std::string path;
    EXPECT_TRUE(D::RunFileDialog(D::FileDialogRequest{}, path));
    EXPECT_EQ(path, "/x");
    EXPECT_EQ(D::CWindow::GetModalWindow(), modal);
    D::CWindow::SetModalWindow(nullptr);
}

// The layer's own dialog, with no dialog program on PATH: a driver takes
// one step at a time, at modal pumps, once the events of the step before
// have been delivered.
class OwnDialogTest : public DialogProgramTest
{
protected:
    void SetUp() override
    {
        DialogProgramTest::SetUp();
        UseOnlyStandIns();
        files = folder + "/files";
        mkdir(files.c_str(), 0700);
        mkdir((files + "/sub").c_str(), 0700);
        for (const char* name : {"a.preset", "B.PRESET", "b.txt", ".hidden.preset", "sub/in.preset"})
            std::ofstream(files + "/" + name) << "x";
    }

    void TearDown() override
    {
        D::CRunLoop::Get().RemoveTimer(driver);
        for (const char* name :
             {"a.preset", "B.PRESET", "b.txt", ".hidden.preset", "sub/in.preset", "sub/new.preset"})
            unlink((files + "/" + name).c_str());
        rmdir((files + "/sub").c_str());
        rmdir(files.c_str());
        DialogProgramTest::TearDown();
    }

    using Step = std::function<void(D::CWindow*)>;

    void Drive(std::vector<Step> steps)
    {
        D::CRunLoop::Get().RemoveTimer(driver);
        pendingSteps = std::move(steps);
        nextStep = 0;
        driver = D::CRunLoop::Get().AddTimer(
            0,
            [this] {
                D::CWindow* window = D::CWindow::GetKeyWindow();
                if (!window || !window->IsVisible() || D::Headless::GetPendingEventCount() > 0 ||
                    nextStep >= pendingSteps.size())
                    return;
                pendingSteps[nextStep++](window);
            },
            D::kTimerModal);
    }

    static Step Type(const std::u16string& text)
    {
        return [text](D::CWindow* window) {
            for (char16_t c : text)
                D::Headless::InjectKey(window, D::kEventKeyDown, std::u16string(1, c), std::u16string(1, c));
        };
    }

    // The parts in the window's content view: path box, list, Cancel, OK.
    static D::CView* Part(D::CWindow* window, size_t index) { return window->GetContentView()->GetSubviews()[index]; }

    static void Click(D::CWindow* window, D::CView* view, D::SPoint point, int clickCount = 1)
    {
        const D::SPoint at = view->ConvertToWindow(point);
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at, 0, clickCount);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at, 0, clickCount);
    }

    // A click on a row of the list (rows are 20 pixels high below a one-pixel border).
    static Step ClickRow(int row, int clickCount = 1)
    {
        return [=](D::CWindow* window) {
            Click(window, Part(window, 1), D::SPoint{30, 1 + row * 20 + 10}, clickCount);
        };
    }

    static Step ClickOK()
    {
        return [](D::CWindow* window) { Click(window, Part(window, 3), D::SPoint{10, 10}); };
    }

    std::string files;
    std::vector<Step> pendingSteps;
    size_t nextStep = 0;
    D::CRunLoop::TimerId driver = 0;
};

TEST_F(OwnDialogTest, ATypedPathIsAnsweredOnReturn)
{
    Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset As");
    dialog.AddFileType("Presets Files (*.preset)", "preset");
    dialog.SetDefaultExtension("preset");
    dialog.SetDefaultPath((files + "/Init.preset").c_str());
    std::string shownTitle;
    bool modal = false;
    Drive({
        [&](D::CWindow* window) {
            shownTitle = window->GetTitle();
            modal = D::CWindow::GetModalWindow() == window;
        },
        // The start file's name is in the box: erase it and type another.
        Type(std::u16string(11, u'\x7f')),
        Type(u"Warm Pad \u00e9"),
        Type(u"\r"),
    });
    const RunResult run = RunDialog(dialog);
    EXPECT_TRUE(run.chosen);
    EXPECT_EQ(run.path, files + "/Warm Pad \u00e9.preset");
    EXPECT_EQ(shownTitle, "Save Preset As");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(D::CWindow::GetAll().empty());
    EXPECT_EQ(D::CWindow::GetModalWindow(), nullptr);

    // An absolute typed path is taken as it is; Escape cancels.
    dialog.SetDefaultPath((files + "/").c_str());
    Drive({Type(u"/elsewhere/x.preset\r")});
    EXPECT_EQ(RunDialog(dialog).path, "/elsewhere/x.preset");
    Drive({Type(u"ignored\x1b")});
    const RunResult cancelled = RunDialog(dialog);
    EXPECT_FALSE(cancelled.chosen);
    EXPECT_TRUE(cancelled.resultNull);
}

TEST_F(OwnDialogTest, TheListShowsSubFoldersAndMatchingFilesAndClicksChooseThem)
{
    Dialogs::CFileOpenDialog dialog;
    dialog.AddFileType("Presets Files (*.preset)", "preset");
    dialog.SetDefaultPath((files + "/").c_str());
    // Rows: "../", "sub/", "B.PRESET", "a.preset"; b.txt and the hidden file are not listed.
    Drive({ClickRow(3), ClickRow(4), ClickOK()});
    EXPECT_EQ(RunDialog(dialog).path, files + "/a.preset");
    Drive({ClickRow(2, 2)});
    EXPECT_EQ(RunDialog(dialog).path, files + "/B.PRESET");
    // A double click opens a folder; "../" goes back up.
    Drive({ClickRow(1, 2), ClickRow(0, 2), ClickRow(1, 2), ClickRow(1, 2)});
    EXPECT_EQ(RunDialog(dialog).path, files + "/sub/in.preset");

    // Without types every file is listed: "../", "sub/", "B.PRESET", "a.preset", "b.txt".
    Dialogs::CFileOpenDialog all;
    all.SetDefaultPath((files + "/").c_str());
    Drive({ClickRow(4), ClickOK()});
    EXPECT_EQ(RunDialog(all).path, files + "/b.txt");
}

TEST_F(OwnDialogTest, OpenWantsAnExistingFileAndSaveAsksBeforeReplacingOne)
{
    Dialogs::CFileOpenDialog open;
    open.SetDefaultPath((files + "/").c_str());
    Drive({Type(u"missing.preset\r"), Type(u"\x1b")});
    EXPECT_FALSE(RunDialog(open).chosen);

    // The question is the layer's box, the key window while it shows.
    D::Headless::SetMessageBoxMode(D::Headless::kMessageBoxShow);
    Dialogs::CFileSaveDialog save;
    save.AddFileType("Presets Files (*.preset)", "preset");
    save.SetDefaultExtension("preset");
    save.SetDefaultPath((files + "/a.preset").c_str());
    std::vector<std::string> asked;
    const Step question = [&](D::CWindow* window) {
        C::CMessageBoxWindow* box = C::CMessageBoxWindow::GetOpen();
        std::string headline;
        for (const std::string& line : box && box->GetWindow() == window ? box->GetHeadlineLines()
                                                                         : std::vector<std::string>{"(none)"})
            headline += (headline.empty() ? "" : " ") + line;
        asked.push_back(headline);
    };
    // Escape in the box says no and the dialog stays; Return replaces.
    Drive({Type(u"\r"), question, Type(u"\x1b"), Type(u"\r"), question, Type(u"\r")});
    EXPECT_EQ(RunDialog(save).path, files + "/a.preset");
    const std::string headline = "\"a.preset\" already exists. Do you want to replace it?";
    EXPECT_EQ(asked, (std::vector<std::string>{headline, headline}));

    // A name typed without the extension is asked about as the file it
    // names; after No the name stays in the box and Escape cancels.
    asked.clear();
    save.SetDefaultPath((files + "/").c_str());
    Drive({Type(u"a\r"), question, Type(u"\x1b"), [&](D::CWindow* window) {
               asked.push_back(window == D::CWindow::GetModalWindow() ? "dialog" : "(not the dialog)");
               asked.push_back(C::GetTextFieldString(Part(window, 0)));
           },
           Type(u"\x1b")});
    EXPECT_FALSE(RunDialog(save).chosen);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "\"a.preset\" already exists. Do you want to replace it?");
    EXPECT_EQ(asked[1], "dialog");
    EXPECT_EQ(asked[2], "a");
    std::ifstream kept(files + "/a.preset");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "x");
    // A folder typed into the box is opened; a new name needs no question.
    Drive({Type(u"sub\r"), Type(u"new\r")});
    EXPECT_EQ(RunDialog(save).path, files + "/sub/new.preset");
}

// The path box is the layer's text field: Control+A selects all, typing
// replaces the selection, Control+C, X and V go through the layer's
// clipboard; a name with a dot is saved with the extension and listed by
// the open dialog.
TEST_F(OwnDialogTest, ThePathBoxSelectsCopiesCutsAndPastes)
{
    Dialogs::CFileSaveDialog save;
    save.AddFileType("Presets Files (*.preset)", "preset");
    save.SetDefaultExtension("preset");
    save.SetDefaultPath((files + "/Init.preset").c_str());
    const auto control = [](char16_t letter) {
        return Step([letter](D::CWindow* window) {
            D::Headless::InjectKey(window, D::kEventKeyDown, std::u16string(1, static_cast<char16_t>(letter & 0x1F)),
                                   std::u16string(1, letter), D::kModifierControl);
        });
    };
    std::vector<std::string> seen;
    const Step look = [&](D::CWindow* window) { seen.push_back(C::GetTextFieldString(Part(window, 0))); };
    const Step clipboard = [&](D::CWindow*) { seen.push_back("clipboard: " + C::GetClipboardText()); };
    const std::string pasted = files + "/sub/Bass v1.2";
    Drive({Type(u"x"), look, control(u'a'), Type(u"Pad"), look, control(u'a'), control(u'c'), clipboard,
           Type(u"y"), look, control(u'a'), control(u'x'), look, clipboard, control(u'v'), look,
           [&](D::CWindow*) { C::SetClipboardText(pasted.c_str()); }, control(u'a'), control(u'v'), look,
           Type(u"\r")});
    const RunResult run = RunDialog(save);
    // Focus selects the start name: the first key replaces it.
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "Pad", "clipboard: Pad", "y", "", "clipboard: y", "y", pasted}));
    ASSERT_TRUE(run.chosen);
    EXPECT_EQ(run.path, files + "/sub/Bass v1.2.preset");
    std::ofstream(run.path) << "x";

    // The open dialog lists it.
    Dialogs::CFileOpenDialog open;
    open.AddFileType("Presets Files (*.preset)", "preset");
    open.SetDefaultPath((files + "/sub/").c_str());
    // Rows: "../", "Bass v1.2.preset", "in.preset".
    Drive({ClickRow(1, 2)});
    EXPECT_EQ(RunDialog(open).path, files + "/sub/Bass v1.2.preset");
    unlink(run.path.c_str());
}

TEST_F(OwnDialogTest, TheDialogDrawsItsParts)
{
    Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset As");
    dialog.AddFileType("Presets Files (*.preset)", "preset");
    dialog.SetDefaultPath((files + "/Init.preset").c_str());
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    D::SRect listFrame;
    Drive({ClickRow(3), [&](D::CWindow* window) {
               window->DisplayIfNeeded();
               width = window->GetPixelSize().width;
               height = window->GetPixelSize().height;
               pixels.assign(window->GetPixels(), window->GetPixels() + width * height);
               listFrame = Part(window, 1)->GetFrame();
           },
           Type(u"\x1b")});
    RunDialog(dialog);
    ASSERT_GT(width, 0);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x] | 0xFF000000u; };
    // The chosen row is in the selection colour, the list's background white.
    EXPECT_EQ(at(listFrame.x + listFrame.width - 5, listFrame.y + 1 + 3 * 20 + 10), 0xFFA0C0F0u);
    EXPECT_EQ(at(listFrame.x + listFrame.width - 5, listFrame.y + 1 + 8 * 20 + 10), 0xFFFFFFFFu);

    std::vector<std::uint8_t> samples;
    for (uint32_t pixel : pixels)
        for (int shift : {16, 8, 0})
            samples.push_back(static_cast<std::uint8_t>(pixel >> shift));
    const auto png = ZarvoTest::CPngWriter::Encode(width, height, ZarvoTest::kPngRGB, 8, samples);
    std::ofstream("/tmp/fdl-look.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                static_cast<std::streamsize>(png.size()));
}

} // namespace
