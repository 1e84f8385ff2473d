// The screen, pointer, cursor, message boxes, window state, and opening
// documents with the desktop's opener.
#include "DisplayFixture.h"

#include "Platform/Display/Display.h"
#include "Platform/Graphics/Cursor.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace DisplayTest;

namespace
{

class DesktopTest : public DisplayFixture
{
};

TEST_F(DesktopTest, OneScreenAndASettablePointer)
{
    EXPECT_EQ(D::GetScreenFrame(), (D::SRect{0, 0, 1920, 1080}));
    D::Headless::SetPointerLocation(D::SPoint{640, 480});
    EXPECT_EQ(D::GetPointerLocation(), (D::SPoint{640, 480}));
}

TEST_F(DesktopTest, TheCursorSetLastIsCurrentAndShownOnce)
{
    Platform::Graphics::CNativeCursor* hand = Platform::Graphics::CreateSystemCursor(Platform::Graphics::kCursorPointingHand);
    const int shows = D::Headless::GetCursorShowCount();
    D::SetCursor(hand);
    D::SetCursor(hand); // already current: not shown again
    EXPECT_EQ(D::GetCurrentCursor(), hand);
    EXPECT_EQ(D::Headless::GetShownCursor(), hand);
    EXPECT_EQ(D::Headless::GetCursorShowCount(), shows + 1);
    // The layer keeps the cursor alive after its maker lets it go.
    Platform::Graphics::Release(hand);
    EXPECT_EQ(Platform::Graphics::GetCursorKind(D::GetCurrentCursor()), Platform::Graphics::kCursorPointingHand);
    D::SetCursor(nullptr);
    EXPECT_EQ(D::GetCurrentCursor(), nullptr);
}

TEST_F(DesktopTest, MessageBoxesAreRecordedAndReturnAtOnce)
{
    D::ShowMessageBox(D::kMessageBoxCritical, "Error", "It failed");
    D::ShowMessageBox(D::kMessageBoxWarning, nullptr, nullptr);
    const auto boxes = D::Headless::GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].style, 2);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].text, "It failed");
    EXPECT_EQ(boxes[1].style, 0);
    EXPECT_EQ(boxes[1].title, "");
}

TEST_F(DesktopTest, WindowStateIsRecorded)
{
    D::CWindow* window = D::CWindow::Create(D::SRect{10, 20, 30, 40});
    EXPECT_FALSE(window->IsVisible());
    window->OrderFront();
    EXPECT_TRUE(window->IsVisible());
    window->SetAlpha(0.5);
    EXPECT_EQ(window->GetAlpha(), 0.5);
    window->SetLevel(D::kWindowLevelAboveNormal);
    EXPECT_TRUE(window->GetFlags() & D::kWindowAboveNormal);
    window->SetLevel(0);
    EXPECT_FALSE(window->GetFlags() & D::kWindowAboveNormal);
    window->SetTitle("Editor");
    EXPECT_EQ(window->GetTitle(), "Editor");
    EXPECT_EQ(window->ConvertToScreen(D::SPoint{1, 2}), (D::SPoint{11, 22}));
    EXPECT_EQ(window->ConvertFromScreen(D::SPoint{11, 22}), (D::SPoint{1, 2}));
    D::CWindow* child = D::CWindow::Create(D::SRect{0, 0, 5, 5});
    window->AddChildWindow(child);
    EXPECT_EQ(child->GetParentWindow(), window);
    child->AddChildWindow(window); // no cycles
    EXPECT_EQ(window->GetParentWindow(), nullptr);
    child->Close();
    EXPECT_TRUE(window->GetChildWindows().empty());
    EXPECT_EQ(D::CWindow::Create(D::SRect{0, 0, 1, 1}, 0, nullptr, 0x1234)->GetFlags() & D::kWindowEmbedded,
              uint32_t(D::kWindowEmbedded));
}

// A folder with a stand-in opener first on PATH for the test's lifetime.
class OpenDocumentTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        char pattern[] = "/tmp/zarvo-open-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const char* path = getenv("PATH");
        savedPath = path ? path : "";
    }

    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        unlink((folder + "/xdg-open").c_str());
        unlink((folder + "/record").c_str());
        rmdir(folder.c_str());
        DisplayFixture::TearDown();
    }

    void InstallOpener()
    {
        const std::string opener = folder + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/record\"\n";
        chmod(opener.c_str(), 0755);
        setenv("PATH", (folder + ":" + savedPath).c_str(), 1);
    }

    std::string Record()
    {
        std::ifstream in(folder + "/record");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
    std::string savedPath;
};

TEST_F(OpenDocumentTest, ThePathReachesTheOpenerAsOneArgument)
{
    InstallOpener();
    const char* paths[] = {
        "/tmp/My Manual.pdf",
        "/tmp/a \"quoted\" 'name'.pdf",
        "/tmp/$(touch /tmp/zarvo-injected) `id` ; rm -rf x.pdf",
        "\"/tmp/already quoted.pdf\"",
        "https://example.org/a?b=1&c=2",
    };
    for (const char* path : paths)
    {
        EXPECT_TRUE(D::OpenDocument(path)) << path;
        D::WaitForStartedChildren();
        EXPECT_EQ(Record(), std::string("1\n") + path);
    }
    EXPECT_NE(access("/tmp/zarvo-injected", F_OK), 0);
    EXPECT_EQ(D::Headless::GetOpenedDocuments().size(), std::size(paths));
    EXPECT_FALSE(D::OpenDocument(""));
    EXPECT_FALSE(D::OpenDocument(nullptr));
}

TEST_F(OpenDocumentTest, FalseWhenNoOpenerIsFound)
{
    setenv("PATH", folder.c_str(), 1);
    EXPECT_FALSE(D::OpenDocument("/tmp/manual.pdf"));
}

TEST_F(OpenDocumentTest, AFinishedOpenerIsReapedAtALaterPump)
{
    InstallOpener();
    ASSERT_TRUE(D::OpenDocument("/tmp/manual.pdf"));
    // Wait for the child to end without reaping it, then let a pump reap it.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    Pump();
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
