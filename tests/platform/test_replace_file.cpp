// The all-or-nothing writer: a failure at any step leaves the target as it
// was and no temporary file behind; links are written through, modes kept,
// leftovers of dead writers removed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "Platform/File/ReplaceFile.h"

namespace
{

using Platform::Files::ReplaceFile;
using Platform::Files::SetWriteCallsForTesting;
using Platform::Files::SWriteCalls;

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

mode_t ModeOf(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

int Replace(const std::string& path, const std::string& text)
{
    return ReplaceFile(path.c_str(), text.data(), text.size());
}

class ReplaceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/zarvo replace XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        m_folder = buffer.data();
    }
    void TearDown() override
    {
        SetWriteCallsForTesting(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    std::string m_folder;
};

// The seam's failing calls: each fails with its errno after doing the
// real work where there is some (a close that fails still closes).
ssize_t FailingWrite(int, const void*, std::size_t)
{
    errno = ENOSPC;
    return -1;
}
ssize_t ShortThenFailingWrite(int descriptor, const void* data, std::size_t size)
{
    static int calls = 0;
    if (++calls % 2 == 1)
        return ::write(descriptor, data, size > 3 ? 3 : size);
    errno = EIO;
    return -1;
}
int FailingFsync(int)
{
    errno = EIO;
    return -1;
}
int FailingClose(int descriptor)
{
    ::close(descriptor);
    errno = EDQUOT;
    return -1;
}
ssize_t InterruptedOnceWrite(int descriptor, const void* data, std::size_t size)
{
    static bool interrupted = false;
    if (!interrupted)
    {
        interrupted = true;
        errno = EINTR;
        return -1;
    }
    // One byte at a time: partial writes go on where they stopped.
    return ::write(descriptor, data, size > 0 ? 1 : 0);
}

TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOneWhole)
{
    const std::string path = Path("global.pref");
    ASSERT_EQ(Replace(path, "first"), 0);
    EXPECT_EQ(ReadAll(path), "first");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(path), 0644 & ~mask);

    ASSERT_EQ(Replace(path, "second, longer"), 0);
    EXPECT_EQ(ReadAll(path), "second, longer");
    ASSERT_EQ(Replace(path, ""), 0);
    EXPECT_EQ(ReadAll(path), "");
    EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({"global.pref"}));

    // Partial and interrupted writes go on until every byte is written.
    const SWriteCalls interrupted{&InterruptedOnceWrite, nullptr, nullptr};
    SetWriteCallsForTesting(&interrupted);
    ASSERT_EQ(Replace(path, "byte by byte"), 0);
    EXPECT_EQ(ReadAll(path), "byte by byte");
}

TEST_F(ReplaceFileTest, AFailingStepLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    const struct
    {
        const char* step;
        SWriteCalls calls;
        int error;
    } cases[] = {
        {"write", {&FailingWrite, nullptr, nullptr}, ENOSPC},
        {"write after a short write", {&ShortThenFailingWrite, nullptr, nullptr}, EIO},
        {"fsync", {nullptr, &FailingFsync, nullptr}, EIO},
        {"close", {nullptr, nullptr, &FailingClose}, EDQUOT},
    };
    const std::string path = Path("kept.preset");
    const std::string missing = Path("new.preset");
    for (const auto& entry : cases)
    {
        SetWriteCallsForTesting(nullptr);
        ASSERT_EQ(Replace(path, "<Preset>the user's work</Preset>"), 0);
        SetWriteCallsForTesting(&entry.calls);
        EXPECT_EQ(Replace(path, "<Preset>new content</Preset>"), entry.error) << entry.step;
        EXPECT_EQ(ReadAll(path), "<Preset>the user's work</Preset>") << entry.step;
        // A new file that fails is not made at all.
        EXPECT_EQ(Replace(missing, "anything"), entry.error) << entry.step;
        EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({"kept.preset"})) << entry.step;
    }
}

TEST_F(ReplaceFileTest, RefusesWhatIsNoRegularFileAndReportsAMissingFolder)
{
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
    EXPECT_EQ(Replace(Path("folder"), "x"), EISDIR);
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(Replace(Path("pipe"), "x"), EINVAL);
    EXPECT_EQ(Replace(Path("gone/global.pref"), "x"), ENOENT);
    EXPECT_EQ(Replace(Path("folder/"), "x"), EISDIR);
    EXPECT_EQ(ReplaceFile(nullptr, "x", 1), EINVAL);
    EXPECT_EQ(ReplaceFile("", "x", 1), EINVAL);
    // A loop of links.
    ASSERT_EQ(symlink("b", Path("a").c_str()), 0);
    ASSERT_EQ(symlink("a", Path("b").c_str()), 0);
    EXPECT_EQ(Replace(Path("a"), "x"), ELOOP);
    EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({"a", "b", "folder", "pipe"}));
}

TEST_F(ReplaceFileTest, ALinkIsWrittenThroughAndTheModeIsKept)
{
    // A dotfiles setup: the settings file is a relative link into another
    // folder, through a second, absolute link.
    ASSERT_EQ(mkdir(Path("dotfiles").c_str(), 0700), 0);
    const std::string real = Path("dotfiles/global.pref");
    {
        std::ofstream(real) << "old";
    }
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink(real.c_str(), Path("middle").c_str()), 0);
    ASSERT_EQ(symlink("middle", Path("global.pref").c_str()), 0);

    ASSERT_EQ(Replace(Path("global.pref"), "new"), 0);
    struct stat status;
    ASSERT_EQ(lstat(Path("global.pref").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(lstat(Path("middle").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(ReadAll(real), "new");
    EXPECT_EQ(ModeOf(real), 0640u);
    EXPECT_EQ(ZarvoTest::FolderEntries(Path("dotfiles")), std::vector<std::string>({"global.pref"}));

    // A link to a file not yet written makes that file.
    ASSERT_EQ(symlink("dotfiles/later.preset", Path("later.preset").c_str()), 0);
    ASSERT_EQ(Replace(Path("later.preset"), "made"), 0);
    EXPECT_EQ(ReadAll(Path("dotfiles/later.preset")), "made");
}

TEST_F(ReplaceFileTest, LeftoversOfWritersThatDiedAreRemovedByTheNextWrite)
{
    const std::string path = Path("global.pref");
    // A process that is gone, this process with no write under way, and an
    // old file of a live process are leftovers; a file of another target,
    // a recent one of a live process and a user's file are not.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string dead = ".global.pref.save-" + std::to_string(child) + "-abcdef";
    const std::string mine = ".global.pref.save-" + std::to_string(getpid()) + "-ghijkl";
    const std::string oldLive = ".global.pref.save-1-mnopqr";
    const std::string recentLive = ".global.pref.save-" + std::to_string(getppid()) + "-stuvwx";
    const std::string otherTarget = ".other.pref.save-" + std::to_string(child) + "-abcdef";
    const std::string usersFile = "global.pref.backup";
    for (const std::string& name : {dead, mine, oldLive, recentLive, otherTarget, usersFile})
        std::ofstream(Path(name)) << "left";
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path(oldLive).c_str(), times, 0), 0);

    ASSERT_EQ(Replace(path, "content"), 0);
    std::vector<std::string> expected{recentLive, otherTarget, "global.pref", usersFile};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), expected);
}

TEST_F(ReplaceFileTest, AFullDiskLeavesTheFileWhole)
{
    // A small tmpfs filled to the last byte, where the machine lets the test
    // mount one.
    const std::string disk = Path("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << ")";
    const std::string path = disk + "/global.pref";
    const std::string good(2000, 'g');
    ASSERT_EQ(Replace(path, good), 0);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    EXPECT_EQ(Replace(path, std::string(8192, 'n')), ENOSPC);
    EXPECT_EQ(ReadAll(path), good);
    EXPECT_EQ(ZarvoTest::FolderEntries(disk), std::vector<std::string>({"filler", "global.pref"}));
    ASSERT_EQ(umount(disk.c_str()), 0);
}

} // namespace
